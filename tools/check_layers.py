#!/usr/bin/env python3
"""Checks that includes run one way through the house: from the game down to the host.

Each source file belongs to a layer by its folder; an include of a project header must land in a
layer the table lets that layer use. Arrows that break the table today and are not yet moved are
listed in tools/layers_known.txt ("file -> included header", one a line): they are reported as
known, and a listed arrow that no longer exists must leave the list. A new arrow against the
table fails, naming file and line.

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
        return "game"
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
    "tools": {"tools", "multiplayer", "areas", "core", "platform", "host"},
    "game": {"game"},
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


def arrows():
    """Every include against the table: (file, line, target)."""
    found = []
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
                        if target and not allowed(path, target):
                            found.append((path, number, target))
    return found


def read_known():
    if not os.path.isfile(KNOWN):
        return set()
    with open(KNOWN, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def main():
    found = arrows()
    keys = {f"{path} -> {target}" for path, _, target in found}
    if "--write" in sys.argv[1:]:
        with open(KNOWN, "w", encoding="utf-8") as f:
            f.write("# Includes against the layer table not yet moved (tools/check_layers.py). Shorten, never grow.\n")
            for key in sorted(keys):
                f.write(key + "\n")
        print(f"check_layers: {len(keys)} known arrows written")
        return 0
    known = read_known()
    new = [(p, n, t) for p, n, t in found if f"{p} -> {t}" not in known]
    stale = sorted(known - keys)
    for path, number, target in new:
        print(f"{path}:{number}: includes {target}: {layer_of(path)} may not use {layer_of(target)}")
    for key in stale:
        print(f"{os.path.relpath(KNOWN, ROOT)}: '{key}' no longer exists: take it off the list")
    if new or stale:
        return 1
    print(f"check_layers: no new arrow against the layers ({len(keys)} known, not yet moved)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
