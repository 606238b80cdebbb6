#!/usr/bin/env python3
"""Finds the C++ files that cannot share a compile batch with their neighbours.

Libraries and test programs compile their files a few at a time (cmake/KvBatch.cmake); two
files that define the same file-local name (a helper, a constant, a KV_FUNCTION record) cannot
be in one batch. Every batch of a configured build folder is checked whole; in a batch that
fails, its files are added one at a time to a growing source, and a file that fails is listed to
be compiled alone. Batches hold a fixed eight of a target's sorted files whether or not some of
them compile alone, so one pass finds them all.

  tools/batch_clashes.py <build-folder>

Prints the files of cmake/CompiledAlone.cmake, for every target of the folder that has batches.
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor, as_completed

SIZE = 8


def compiler_command(entry):
    """The compile command without its launcher (env, the compiler cache) and its output."""
    words = shlex.split(entry["command"])
    while words and (words[0] == "env" or "=" in words[0] or words[0].endswith("ccache")):
        words.pop(0)
    out = words.index("-o")
    del words[out:out + 2]
    if "-c" in words:
        words.remove("-c")
    return [w for w in words if w != entry["file"]]


def syntax_ok(entry, files):
    source = "".join(f'#include "{f}"\n' for f in files)
    run = subprocess.run(compiler_command(entry) + ["-fsyntax-only", "-x", "c++", "-"],
                         cwd=entry["directory"], input=source, capture_output=True, text=True)
    return run.returncode == 0


def alone_in(entry, files):
    if syntax_ok(entry, files):
        return []
    kept, alone = [], []
    for f in files:
        if syntax_ok(entry, kept + [f]):
            kept.append(f)
        else:
            alone.append(f)
    return alone


def target_files(build):
    """Every batched target's C++ files of the checkout, sorted, and a compile command of it."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    targets = {}
    for entry in entries:
        match = re.search(r" -o \S*CMakeFiles/([^/ ]+)\.dir/", entry["command"])
        if not match:
            continue
        files, batch = targets.setdefault(match.group(1), ([], []))
        path = entry["file"]
        if "/batches/" in path:
            batch.append(entry)
            files.extend(line.split('"')[1] for line in open(path) if line.startswith("#include"))
        elif path.endswith(".cpp") and not path.startswith(build + "/"):
            files.append(os.path.relpath(path, root))
    return {name: (sorted(files), batch[0]) for name, (files, batch) in targets.items() if batch}


def main():
    build = os.path.abspath(sys.argv[1])
    work = []
    for files, entry in target_files(build).values():
        for start in range(0, len(files), SIZE):
            chunk = files[start:start + SIZE]
            if len(chunk) > 1:
                work.append((entry, chunk))
    # Each file as it is found (a long run can be followed), then the whole list sorted.
    alone = set()
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for done in as_completed([pool.submit(alone_in, *w) for w in work]):
            for f in done.result():
                print(f, file=sys.stderr, flush=True)
                alone.add(f)
    for f in sorted(alone):
        print(f)


if __name__ == "__main__":
    main()
