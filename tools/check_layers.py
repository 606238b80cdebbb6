#!/usr/bin/env python3
"""Checks that includes run one way through the house: from the game down to the host.

Each source file belongs to a layer by its folder; an include of a project header must land in a
layer the table lets that layer use. Arrows that break the table today and are not yet moved are
listed in tools/layers_known.txt ("file -> included header", one a line): they are reported as
known, and a listed arrow that no longer exists must leave the list. A new arrow against the
table fails, naming file and line.

The areas inside runtime/Files may include each other, but two areas that include each other
make a loop. The loops of today are listed in the same file ("loop A <-> B"); a new loop fails,
naming one include each way, and a listed loop that is cut must leave the list.

  tools/check_layers.py            check (exit 1 on a new arrow or a stale known line)
  tools/check_layers.py --write    rewrite the known list from today's arrows (after a move)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KNOWN = os.path.join(ROOT, "tools", "layers_known.txt")
SCANNED = ("host", "runtime", "game", "tools")
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp|inc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

# The game reaches the engine through these two headers alone.
GAME_GATEWAY = {"runtime/Files/Code/KSL.h", "runtime/Files/Code/KSLGraphics.h"}


def layer_of(path):
    """The layer a project path belongs to, or None for what the table does not cover."""
    parts = path.split("/")
    top = parts[0]
    if top == "host":
        return "host"
    if top == "game":
        # The game's pure rules (no engine in them), which the data tools draw by too.
        return "rules" if len(parts) > 1 and parts[1] == "rules" else "game"
    if top == "tools":
        return "tools"
    if top != "runtime" or len(parts) < 2:
        return None
    second = parts[1]
    if second == "Platform":
        return "platform"
    if second == "Win32":
        return "shell"
    if second == "multiplayer":
        return "multiplayer"
    if second == "Files":
        return "core" if len(parts) > 2 and parts[2] == "Code" else "areas"
    return "startup"  # runtime/Startup*.cpp and what start-up assembles beside it


# What each layer may include, lowest first. The shell and the start-up stand on top of the runtime.
ALLOWED = {
    "host": {"host"},
    "platform": {"platform", "host"},
    "core": {"core", "platform", "host"},
    "areas": {"areas", "core", "platform", "host"},
    "multiplayer": {"multiplayer", "areas", "core", "platform", "host"},
    "startup": {"startup", "shell", "multiplayer", "areas", "core", "platform", "host"},
    "shell": {"shell", "startup", "multiplayer", "areas", "core", "platform", "host"},
    "tools": {"tools", "rules", "multiplayer", "areas", "core", "platform", "host"},
    "game": {"game", "rules"},
    "rules": {"rules"},
}


def resolve(including, name):
    """The project path of an include, tried beside the file first, then from the top."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if os.path.isfile(os.path.join(ROOT, beside)):
        return beside.replace(os.sep, "/")
    if os.path.isfile(os.path.join(ROOT, name)):
        return name
    return None  # a system or generated header


def allowed(source, target):
    src, dst = layer_of(source), layer_of(target)
    if src is None or dst is None:
        return True
    if src == "game" and target in GAME_GATEWAY:
        return True
    return dst in ALLOWED[src]


def includes():
    """Every include of a project header: (file, line, target)."""
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for name in sorted(files):
                if not SOURCE.search(name):
                    continue
                path = os.path.relpath(os.path.join(folder, name), ROOT).replace(os.sep, "/")
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        target = resolve(path, m.group(1))
                        if target:
                            yield path, number, target


def arrows(found):
    """Every include against the table: (file, line, target)."""
    return [(path, number, target) for path, number, target in found if not allowed(path, target)]


def area_of(path):
    """The runtime/Files area of a path, or None."""
    parts = path.split("/")
    if len(parts) > 3 and parts[0] == "runtime" and parts[1] == "Files":
        return parts[2]
    return None


def loops(found):
    """Every pair of areas that include each other: {"A <-> B": (an include A -> B, one B -> A)}."""
    first = {}
    for path, number, target in found:
        a, b = area_of(path), area_of(target)
        if a and b and a != b and (a, b) not in first:
            first[(a, b)] = f"{path}:{number} includes {target}"
    return {f"{a} <-> {b}": (first[(a, b)], first[(b, a)])
            for a, b in sorted(first) if a < b and (b, a) in first}


def read_known():
    """The known arrows and the known loops."""
    if not os.path.isfile(KNOWN):
        return set(), set()
    with open(KNOWN, encoding="utf-8") as f:
        lines = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    known_loops = {line[len("loop "):] for line in lines if line.startswith("loop ")}
    return {line for line in lines if not line.startswith("loop ")}, known_loops


def main():
    every = list(includes())
    found = arrows(every)
    pairs = loops(every)
    keys = {f"{path} -> {target}" for path, _, target in found}
    if "--write" in sys.argv[1:]:
        with open(KNOWN, "w", encoding="utf-8") as f:
            f.write("# Includes against the layer table not yet moved (tools/check_layers.py). Shorten, never grow.\n")
            for key in sorted(keys):
                f.write(key + "\n")
            f.write("# Areas of runtime/Files that include each other. Shorten, never grow.\n")
            for pair in sorted(pairs):
                f.write(f"loop {pair}\n")
        print(f"check_layers: {len(keys)} known arrows and {len(pairs)} known loops written")
        return 0
    known, known_loops = read_known()
    new = [(p, n, t) for p, n, t in found if f"{p} -> {t}" not in known]
    stale = sorted(known - keys)
    new_loops = sorted(set(pairs) - known_loops)
    stale_loops = sorted(known_loops - set(pairs))
    listed = os.path.relpath(KNOWN, ROOT)
    for path, number, target in new:
        print(f"{path}:{number}: includes {target}: {layer_of(path)} may not use {layer_of(target)}")
    for pair in new_loops:
        there, back = pairs[pair]
        print(f"new loop {pair}: {there}; {back}")
    for key in stale:
        print(f"{listed}: '{key}' no longer exists: take it off the list")
    for pair in stale_loops:
        print(f"{listed}: 'loop {pair}' is cut: take it off the list")
    if new or stale or new_loops or stale_loops:
        return 1
    print(f"check_layers: no new arrow against the layers ({len(keys)} known, not yet moved), "
          f"no new loop between areas ({len(pairs)} known)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
