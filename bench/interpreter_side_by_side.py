#!/usr/bin/env python3
"""bench_interpreter and bench_vm_dispatch of two builds side by side, with Lua 5.4 standalone.

Usage: bench/interpreter_side_by_side.py BEFORE/bench AFTER/bench [core] [rounds]

Each round runs both builds' programs (medians of 3 repetitions each; the order turns every round,
so that a load that comes and goes falls on both) and interpreter_standalone.lua in lua5.4, all on
one core (default 12, 3 rounds). Prints a row's median over the rounds: processor time, after over
before, the engine over Lua standalone and (bench_interpreter's own engine_over_lua) in the same
process. On a loaded machine a time moves by a tenth from round to round: only a ratio within one
run holds, and instructions (interpreter_counts.py) are the steadier figure.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

WORKLOADS = {"SumLoop": 1e6, "LoopCalls": 1e6, "Fib25": 1e6, "WithSetMember": 1e3}  # ns to ms, us
SCALE = {"ns": 1, "us": 1e3, "ms": 1e6}


def medians(program, core, folder):
    """Each benchmark's median processor time (ns) and engine_over_lua, where it has one."""
    out = subprocess.run(["taskset", "-c", core, program, "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         cwd=folder, capture_output=True, text=True, check=True).stdout
    rows = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            rows[b["run_name"]] = (b["cpu_time"] * SCALE[b["time_unit"]], b.get("engine_over_lua"))
    return rows


def main():
    # The programs run from a folder of their own: relative paths are taken from where this starts.
    sides = {"before": os.path.abspath(sys.argv[1]), "after": os.path.abspath(sys.argv[2])}
    core = sys.argv[3] if len(sys.argv) > 3 else "12"
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    standalone = os.path.join(os.path.dirname(os.path.abspath(__file__)), "interpreter_standalone.lua")
    times = {side: {} for side in sides}
    lua = {}
    with tempfile.TemporaryDirectory() as folder:
        for turn in range(rounds):
            order = list(sides) if turn % 2 == 0 else list(reversed(list(sides)))
            for side in order:
                for program in ("bench_interpreter", "bench_vm_dispatch"):
                    for name, value in medians(os.path.join(sides[side], program), core, folder).items():
                        times[side].setdefault(name, []).append(value)
            out = subprocess.run(["taskset", "-c", core, "lua5.4", standalone], cwd=folder, capture_output=True,
                                 text=True, check=True).stdout
            for line in out.split("\n"):
                fields = line.split()
                if fields and fields[0] in WORKLOADS:
                    lua.setdefault(fields[0], []).append(float(fields[1]))

    def median(side, name, part=0):
        values = [v[part] for v in times[side].get(name, []) if v[part] is not None]
        return statistics.median(values) if values else float("nan")

    print("| Row | Before | After | After / before | Engine / Lua standalone, before → after "
          "| Engine / Lua same process, before → after |")
    print("|---|---|---|---|---|---|")
    for workload, scale in WORKLOADS.items():
        before, after = median("before", "Engine_" + workload) / scale, median("after", "Engine_" + workload) / scale
        alone = statistics.median(lua[workload])
        print(f"| {workload} | {before:.3f} | {after:.3f} | {after / before:.2f} | {before / alone:.2f} → "
              f"{after / alone:.2f} | {median('before', 'Lua_' + workload, 1):.2f} → "
              f"{median('after', 'Lua_' + workload, 1):.2f} |")
    for name in times["before"]:
        if name.startswith(("Engine_", "Lua_", "CoreClock")):
            continue
        before, after = median("before", name), median("after", name)
        print(f"| {name} | {before / 1e6:.3f} ms | {after / 1e6:.3f} ms | {after / before:.2f} | | |")


if __name__ == "__main__":
    main()
