#!/usr/bin/env python3
"""Finds the test files that cannot share a compile batch with their neighbours.

Test programs compile their files a few at a time (tests/CMakeLists.txt); two files that
define the same file-local name (a helper, a constant, a KV_FUNCTION record) cannot be in one
batch. For every batch of a configured build folder this adds the batch's files one at a time
to a growing source and checks its syntax; a file that fails is listed to be compiled alone.

  tools/test_batch_clashes.py <build-folder> [offset...]

Offsets other than 0 shift where batches begin, to find clashes with other neighbours. Prints
the files to add to tests/CompiledAlone.cmake.
"""
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def batch_commands(build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        for entry in json.load(f):
            if "/tests/batches/" in entry["file"]:
                yield entry


def syntax_ok(entry, root, files):
    source = "".join(f'#include "{f}"\n' for f in files)
    command = entry["command"].split(" -o ")[0]
    command = command.replace("ccache ", "").replace("env CCACHE_BASEDIR=" + root + " ", "")
    run = subprocess.run(command + " -fsyntax-only -x c++ -", shell=True, cwd=entry["directory"],
                         input=source, capture_output=True, text=True)
    return run.returncode == 0


def alone_in(entry, root, files):
    kept, alone = [], []
    for f in files:
        if syntax_ok(entry, root, kept + [f]):
            kept.append(f)
        else:
            alone.append(f)
    return alone


def main():
    build = os.path.abspath(sys.argv[1])
    offsets = [int(o) for o in sys.argv[2:]] or [0]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    size = 8
    groups = {}
    for entry in batch_commands(build):
        program = os.path.basename(entry["file"]).rsplit("_", 1)[0]
        files = [line.split('"')[1] for line in open(entry["file"]) if line.startswith("#include")]
        groups.setdefault(program, (entry, []))[1].extend(files)
    work = []
    for program, (entry, files) in groups.items():
        files.sort()
        for offset in offsets:
            starts = range(-offset % size - size if offset else 0, len(files), size)
            for s in starts:
                chunk = files[max(s, 0):s + size]
                if len(chunk) > 1:
                    work.append((entry, chunk))
    alone = set()
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for result in pool.map(lambda w: alone_in(w[0], root, w[1]), work):
            alone.update(result)
    for f in sorted(alone):
        print(f)


if __name__ == "__main__":
    main()
