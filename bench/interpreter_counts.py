#!/usr/bin/env python3
"""Instructions a run of each bench_interpreter row, the engine's and Lua's, counted by callgrind.

Usage: bench/interpreter_counts.py BUILD/bench/bench_interpreter [row ...]

Each row and side runs alone under `valgrind --tool=callgrind`, collecting only inside the function
that runs one side's row (RunEngine, RunLua). A run's count is the measuring loop's inclusive count
over its calls (the first, checking run is left out: it also makes what the later runs reuse); the
`Empty` row (a function that returns 0) is taken off every other row, so what is left is the work
of the row itself. The counts do not move with the machine's load. The engine's counts repeat
exactly; Lua's move by a few per cent from one process to the next (its string hashes take a
seed from the address space and the clock, and the global lookups' probes with them), so each
Lua row runs in several processes (3, or KV_LUA_RUNS) and shows their least and most.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

# Row: (loop turns a run: iterations, calls or instances visited; what a turn is).
ROWS = {
    "SumLoop": (1000000, "iteration"),
    "LoopCalls": (100000, "iteration"),
    "Fib25": (242785, "call"),
    "WithSetMember": (1000, "instance"),
}
SIDES = {"Engine": "RunEngine", "Lua": "RunLua"}


def measured_run(binary, side, row, folder):
    """Instructions of one run of a row: the measuring loop's count over its calls."""
    for old in glob.glob(os.path.join(folder, "callgrind.out.*")):
        os.remove(old)
    runner = SIDES[side]
    subprocess.run(
        ["valgrind", "--tool=callgrind", f"--toggle-collect=*{runner}*", binary,
         f"--benchmark_filter=^{side}_{row}$", "--benchmark_min_time=0.01"],
        cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    (out,) = glob.glob(os.path.join(folder, "callgrind.out.*"))
    names = {}
    sites = []  # (calls, inclusive) of each call site of the runner
    target = calls = None
    with open(out) as lines:
        for line in lines:
            named = re.match(r"(c?)fn=\((\d+)\)(?: (.*))?", line)
            if named:
                if named.group(3):
                    names[named.group(2)] = named.group(3).strip()
                target = names.get(named.group(2), "") if named.group(1) else None
            elif line.startswith("calls=") and target is not None:
                calls = int(line.split()[0][len("calls="):])
            elif calls is not None:
                # The cost line after a call: the call's inclusive count.
                if runner + "(" in target:
                    sites.append((calls, int(line.split()[1])))
                target = calls = None
    if not sites:
        sys.exit(f"{side}_{row}: no call of {runner} counted")
    # The measuring loop's runs: the checking run (one call) also makes what later runs reuse.
    return min(inclusive / calls for calls, inclusive in sites)


def spread(low, high, digits):
    """One figure, or "low to high" where they differ at that many digits."""
    a, b = f"{low:.{digits}f}", f"{high:.{digits}f}"
    return a if a == b else f"{a} to {b}"


def main():
    binary = os.path.abspath(sys.argv[1])
    rows = sys.argv[2:] or list(ROWS)
    runs = int(os.environ.get("KV_LUA_RUNS", "3"))
    with tempfile.TemporaryDirectory() as folder:
        def counts(side, row):
            return [measured_run(binary, side, row, folder) for _ in range(1 if side == "Engine" else runs)]

        empty = {side: min(counts(side, "Empty")) for side in SIDES}
        print(f"Empty run: engine {empty['Engine']:.0f}, Lua {empty['Lua']:.0f} instructions")
        print("| Row | Engine a run | Lua a run | Engine a turn | Lua a turn | Engine / Lua |")
        print("|---|---|---|---|---|---|")
        for row in rows:
            turns, turn = ROWS[row]
            engine = counts("Engine", row)[0] - empty["Engine"]
            lua = [count - empty["Lua"] for count in counts("Lua", row)]
            low, high = min(lua), max(lua)
            print(f"| {row} | {engine:.0f} | {spread(low, high, 0)} | {engine / turns:.1f} a {turn} | "
                  f"{spread(low / turns, high / turns, 1)} a {turn} | {spread(engine / high, engine / low, 2)} |")


if __name__ == "__main__":
    main()
