#!/usr/bin/env python3
"""The interpreter's rows beside `luajit -joff` and the value rows beside Lua 5.4, in one run.

Usage: bench/interpreter_peers.py BUILD/bench [core] [rounds] [--instructions]
(bench/run_interpreter_peers.sh runs it after checking that the peers are installed.)

The interpreter rows are bench_interpreter's four workloads and bench_vm_dispatch's loops on the
engine's handlers, set beside the same Lua code (interpreter_standalone.lua, vm_dispatch_countdown.lua)
run by LuaJIT's interpreter alone; the value rows are bench_game_hot_paths' member set and get and
script call through KSL.h, beside game_hot_paths_values.lua in lua5.4. Every program runs on one
core (default 12); each round runs the project's programs and the peers', the order turning every
round, and a row's figure is the median over the rounds (default 3). Below 1: the project is ahead.

With --instructions each row is also counted by callgrind, which does not move with the machine's
load: a run of the row is the count of two runs less the count of one (the project's benchmark
function called twice against once, a peer's script running the row twice against once), so that
what a process does once (start-up, the code's preparation, the first run's check) is left out.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LUAJIT = ["luajit", "-joff"]
LUA54 = ["lua5.4"]

# name, program, benchmark, the project's runs a call of its function, turns a run, what a turn is,
# peer command, peer script, the peer script's row
ROWS = [
    ("Sum loop, 1,000,000 iterations", "bench_interpreter", "Engine_SumLoop", 2, 1000000, "iteration",
     LUAJIT, "interpreter_standalone.lua", "SumLoop"),
    ("Loop of 100,000 adding a script's answer", "bench_interpreter", "Engine_LoopCalls", 2, 100000, "iteration",
     LUAJIT, "interpreter_standalone.lua", "LoopCalls"),
    ("fib(25), recursive script calls", "bench_interpreter", "Engine_Fib25", 2, 242785, "call",
     LUAJIT, "interpreter_standalone.lua", "Fib25"),
    ("`with` over 1,000 instances setting a member", "bench_interpreter", "Engine_WithSetMember", 2, 1000,
     "instance", LUAJIT, "interpreter_standalone.lua", "WithSetMember"),
    ("Counting loop, fused", "bench_vm_dispatch", "EngineCountingLoopFused", 1, 100000, "iteration",
     LUAJIT, "vm_dispatch_countdown.lua", "Countdown"),
    ("Counting loop, one instruction at a time", "bench_vm_dispatch", "EngineCountingLoopOneByOne", 1, 100000,
     "iteration", LUAJIT, "vm_dispatch_countdown.lua", "Countdown"),
    ("Counting loop with a script call", "bench_vm_dispatch", "EngineScriptCallPerIteration", 1, 100000,
     "iteration", LUAJIT, "vm_dispatch_countdown.lua", "ScriptCall"),
    ("Counting loop with a built-in call", "bench_vm_dispatch", "EngineBuiltinCallPerIteration", 1, 100000,
     "iteration", LUAJIT, "vm_dispatch_countdown.lua", "BuiltinCall"),
    ("Struct member set `s.b = i` (KSL.h)", "bench_game_hot_paths", "MemberSet", 1, 1000000, "set",
     LUA54, "game_hot_paths_values.lua", "MemberSet"),
    ("Struct member get `x = x + s.b` (KSL.h)", "bench_game_hot_paths", "MemberGet", 1, 1000000, "get",
     LUA54, "game_hot_paths_values.lua", "MemberGet"),
    ("Script call `x = f(x)` (KSL.h)", "bench_game_hot_paths", "ScriptCall", 1, 1000000, "call",
     LUA54, "game_hot_paths_values.lua", "ScriptCall"),
]
NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
# What each peer script prints a line: a time and its unit, which a run's turns make ns a turn.
PEER_UNIT_NS = {"ms": 1e6, "us": 1e3, "ns": 1}


def pinned(core, command):
    return ["taskset", "-c", core] + command


def project_times(bench, program, benchmarks, core, folder):
    """ns a turn of each benchmark of the program (its cpu_time over the turns of a run)."""
    turns = {row[2]: row[4] for row in ROWS}
    # The figures go to a file of their own: some programs print lines of their own after the run.
    out = os.path.join(folder, "times.json")
    subprocess.run(pinned(core, [os.path.join(bench, program), f"--benchmark_out={out}",
                                 "--benchmark_filter=^(" + "|".join(benchmarks) + ")(/[0-9]+)?$"]),
                   cwd=folder, capture_output=True, check=True)
    with open(out) as figures:
        benchmarks = json.load(figures)["benchmarks"]
    times = {}
    for b in benchmarks:
        name = b["run_name"].split("/")[0]
        times[name] = b["cpu_time"] * NS[b["time_unit"]] / turns[name]
    return times


def peer_times(command, script, core, folder):
    """ns a turn of each row the peer script prints (a time a run, or ns per iteration)."""
    turns = {row[8]: row[4] for row in ROWS if row[7] == script}
    out = subprocess.run(pinned(core, command + [os.path.join(HERE, script)]), cwd=folder, capture_output=True,
                         text=True, check=True).stdout
    times = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[0] in turns:
            per_run = fields[2] in ("ms", "us")  # a run's time, else one a turn
            times[fields[0]] = float(fields[1]) * PEER_UNIT_NS[fields[2]] / (turns[fields[0]] if per_run else 1)
    return times


def callgrind_total(command, folder, collect=None):
    """Instructions callgrind counts in the command (only inside `collect` when given)."""
    out = os.path.join(folder, "callgrind.out")
    options = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"]
    if collect:
        options.append(f"--toggle-collect={collect}")
    subprocess.run(options + command, cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as lines:
        for line in lines:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    sys.exit(f"callgrind counted nothing in {' '.join(command)}")


def instructions(bench, row, folder):
    """The project's and the peer's instructions a turn of the row."""
    _, program, benchmark, runs, turns, _, peer, script, peer_row = row

    def project(calls):
        return callgrind_total([os.path.join(bench, program), f"--benchmark_filter=^{benchmark}(/[0-9]+)?$",
                                "--benchmark_min_time=0", f"--benchmark_repetitions={calls}"], folder,
                               f"*::{benchmark}(benchmark::State&)")

    def lua(count):
        return callgrind_total(peer + [os.path.join(HERE, script), peer_row, str(count)], folder)

    return (project(2) - project(1)) / (runs * turns), (lua(2) - lua(1)) / turns


def main():
    flags = [a for a in sys.argv[1:] if a.startswith("--")]
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    bench = os.path.abspath(args[0])
    core = args[1] if len(args) > 1 else "12"
    rounds = int(args[2]) if len(args) > 2 else 3
    programs = {}
    for row in ROWS:
        programs.setdefault(row[1], []).append(row[2])
    peers = {}
    for row in ROWS:
        peers.setdefault(row[7], row[6])
    ours, theirs = {}, {}
    with tempfile.TemporaryDirectory() as folder:
        for turn in range(rounds):
            sides = ["project", "peers"] if turn % 2 == 0 else ["peers", "project"]
            for side in sides:
                if side == "project":
                    for program, benchmarks in programs.items():
                        for name, ns in project_times(bench, program, benchmarks, core, folder).items():
                            ours.setdefault(name, []).append(ns)
                else:
                    for script, command in peers.items():
                        for name, ns in peer_times(command, script, core, folder).items():
                            theirs.setdefault((script, name), []).append(ns)
        counted = {row[2]: instructions(bench, row, folder) for row in ROWS} if "--instructions" in flags else {}

    print(f"Medians of {rounds} rounds on core {core}, ns a turn; project / peer below 1: the project is ahead.")
    print("| Row | Peer | Project | Peer's | Project / peer | Instructions a turn, project / peer |")
    print("|---|---|---|---|---|---|")
    for row in ROWS:
        title, _, benchmark, _, _, turn, peer, script, peer_row = row
        mine = statistics.median(ours[benchmark])
        other = statistics.median(theirs[(script, peer_row)])
        count = ""
        if benchmark in counted:
            a, b = counted[benchmark]
            count = f"{a:.1f} / {b:.1f} ({a / b:.2f}x)"
        print(f"| {title} | {' '.join(peer)} | {mine:.2f} ns a {turn} | {other:.2f} | **{mine / other:.2f}x** "
              f"| {count} |")


if __name__ == "__main__":
    main()
