#!/usr/bin/env python3
"""Checks which C++ files can share a compile batch with their neighbours.

Libraries and test programs compile their files a few at a time (cmake/KvBatch.cmake); two
files that define the same file-local name (a helper, a constant) cannot be in one batch. A
configured build folder lists its batches (<build>/batches/batches.txt). Each batch not checked
yet is compiled whole (syntax only, as cmake/KvWriteBatch.cmake writes it); when that fails, its
files are added one at a time to a growing source, and the files that fail are checked the same
way as a second batch of that cut: those kept there are listed for the second batch, the others to
compile alone. The result is written to cmake/CompiledAlone.cmake: the files of second batches,
the files that compile alone and the batches checked (the set of files each compiles together).

  tools/batch_clashes.py <build-folder>          checks the batches that changed
  tools/batch_clashes.py --all <build-folder>    checks every batch again

Run it after adding, removing or merging C++ files (a configuration names the files of
unchecked batches, which compile alone until then), then configure again; --all after an edit
that gives a file a new file-local name, when a batch no longer compiles.
"""
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST = os.path.join(ROOT, "cmake", "CompiledAlone.cmake")
WRITER = os.path.join(ROOT, "cmake", "KvWriteBatch.cmake")


def checked_key(files):
    """The key cmake/KvBatch.cmake gives a set of files compiled together."""
    return hashlib.sha1(";".join(files).encode()).hexdigest()[:12]


def read_list():
    """The alone files and checked batch keys of cmake/CompiledAlone.cmake."""
    text = open(LIST).read() if os.path.exists(LIST) else ""

    def names(variable):
        match = re.search(r"set\(%s\n(.*?)\)" % variable, text, re.S)
        return set(match.group(1).split()) if match else set()

    return names("KV_COMPILED_ALONE"), names("KV_SECOND_BATCH"), names("KV_CHECKED_BATCHES")


def write_list(alone, second, checked):
    with open(LIST, "w") as f:
        f.write("# Written by tools/batch_clashes.py (run it after adding or removing C++ files).\n"
                "# C++ files compiled on their own rather than in a batch with their neighbours: each\n"
                "# defines a file-local name (a helper, a constant) that another file of its batch\n"
                "# defines too.\n")
        f.write("set(KV_COMPILED_ALONE\n%s)\n" % "".join("  %s\n" % a for a in sorted(alone)))
        f.write("# The files that leave their batch for a second one of the same cut.\n")
        f.write("set(KV_SECOND_BATCH\n%s)\n" % "".join("  %s\n" % a for a in sorted(second)))
        f.write("# The batches checked to compile together: a key of each one's set of files.\n")
        f.write("set(KV_CHECKED_BATCHES\n%s)\n" % "".join("  %s\n" % c for c in sorted(checked)))


def compiler_commands(build):
    """A compile command of each target (without its launcher, output and source)."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        match = re.search(r" -o \S*CMakeFiles/([^/ ]+)\.dir/", entry["command"])
        if not match or match.group(1) in commands or not entry["file"].endswith(".cpp"):
            continue
        words = shlex.split(entry["command"])
        while words and (words[0] == "env" or "=" in words[0] or words[0].endswith("ccache")):
            words.pop(0)
        out = words.index("-o")
        del words[out:out + 2]
        words = [w for w in words if w not in ("-c", entry["file"])]
        commands[match.group(1)] = (words, entry["directory"])
    return commands


def syntax_ok(command, files):
    words, directory = command
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "batch.cpp")
        subprocess.run(["cmake", "-DKV_ROOT=" + ROOT, "-DKV_FILES=" + "|".join(files),
                        "-DKV_OUT=" + source, "-P", WRITER], check=True)
        run = subprocess.run(words + ["-fsyntax-only", source], cwd=directory,
                             capture_output=True, text=True)
    return run.returncode == 0


def alone_in(command, files):
    """The files of a batch that must compile alone."""
    if syntax_ok(command, files):
        return []
    kept, alone = [], []
    for f in files:
        if not kept or syntax_ok(command, kept + [f]):
            kept.append(f)
        else:
            alone.append(f)
    return alone


def split(command, files):
    """The files of a batch that leave it for a second batch, and those that compile alone."""
    first = alone_in(command, files)
    alone = alone_in(command, first) if len(first) > 1 else first
    second = [f for f in first if f not in alone]
    if len(second) < 2:
        return [], first
    return second, alone


def main():
    args = sys.argv[1:]
    every = "--all" in args
    args = [a for a in args if a != "--all"]
    if len(args) != 1:
        sys.exit(__doc__)
    build = os.path.abspath(args[0])
    batches = []
    with open(os.path.join(build, "batches", "batches.txt")) as f:
        for line in f:
            target, files = line.rstrip("\n").split("\t")
            batches.append((target, files.split(";")))
    commands = compiler_commands(build)
    was_alone, was_second, was_checked = read_list()

    def checked_set(group):
        return len(group) < 2 or checked_key(group) in was_checked

    alone, second, checked, work = set(), set(), set(), []
    for target, files in batches:
        together = [f for f in files if f not in was_alone and f not in was_second]
        apart = [f for f in files if f in was_second]
        if not every and checked_set(together) and len(apart) != 1 and checked_set(apart):
            alone.update(f for f in files if f in was_alone)
            second.update(apart)
            checked.update(checked_key(g) for g in (together, apart) if len(g) > 1)
        elif len(files) > 1:
            work.append((target, files))
    print("%d of %d batches to check" % (len(work), len(batches)), file=sys.stderr)
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        results = pool.map(lambda w: (w[1], split(commands[w[0]], w[1])), work)
        for files, (apart, found) in results:
            for f in found:
                print("compiles alone: " + f, file=sys.stderr, flush=True)
            alone.update(found)
            second.update(apart)
            together = [f for f in files if f not in found and f not in apart]
            checked.update(checked_key(g) for g in (together, apart) if len(g) > 1)
    write_list(alone, second, checked)


if __name__ == "__main__":
    main()
