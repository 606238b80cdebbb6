#!/usr/bin/env python3
"""Keeps the code indices of the default data in step with the game's sources, and checks them.

A data file's code list (data/scripts.json "code") names each compiled function; an object
event, a script, a room's creation code and a script file's body name theirs by its place in that
list, and the program binds each place to the function of that name. This script reads every
registration in game/ (KV_SCRIPT, KV_STAND_IN, KV_GLOBAL_SCRIPT, KV_OBJECT_EVENT, KV_ROOM_CREATE)
and:
- keeps the list's order, drops names no source registers any more and adds new ones at its end
  (so the places of the others stay where they are);
- fills every index from the name it must run: each event of data/objects.json, each script and
  script-file body (in the order of data/script_files.json) and each compiled room creation code
  (data/rooms.json);
- reports an event whose object has no compiled function for it.
Run it after adding or removing a game function: python3 tools/game_code_index.py
With --check it writes nothing and fails when a file would change: python3 tools/game_code_index.py --check
"""
import json
import os
import re
import sys

EVENT_NAMES = ["Create", "Destroy", "Alarm", "Step", "Collision", "Keyboard", "Mouse", "Other",
               "Draw", "KeyPress", "KeyRelease", "Trigger", "CleanUp", "Gesture", "PreCreate"]
PATTERNS = [
    (re.compile(r"^\s*KV_(?:SCRIPT|STAND_IN)\((\w+)\)", re.M), lambda m: "ksl_Script_" + m[0]),
    (re.compile(r"^\s*KV_GLOBAL_SCRIPT\((\w+)\)", re.M), lambda m: "ksl_GlobalScript_" + m[0]),
    (re.compile(r"^\s*KV_OBJECT_EVENT\((\w+),\s*(\w+),\s*(\d+)\)", re.M),
     lambda m: "ksl_Object_%s_%s_%s" % m),
    (re.compile(r"^\s*KV_ROOM_CREATE\((\w+)\)", re.M), lambda m: "ksl_Room_%s_Create" % m[0]),
]
# Names made inside the collection file's X-macro list: X(name) or ASSIGNED(name).
COLLECTED = re.compile(r"^\s*(?:X|ASSIGNED)\((\w+)\)", re.M)


def entry_names(root):
    names = set()
    for folder, _, files in os.walk(os.path.join(root, "game")):
        for f in files:
            if not f.endswith(".cpp"):
                continue
            text = open(os.path.join(folder, f)).read()
            for pattern, name in PATTERNS:
                for m in pattern.findall(text):
                    names.add(name(m if isinstance(m, tuple) else (m,)))
    # byte order, as strcmp orders the program's table
    return sorted(names, key=lambda n: n.encode())


def write_text(path, text, check, changed):
    with open(path) as f:
        if f.read() == text:
            return
    changed.append(os.path.relpath(path))
    if not check:
        with open(path, "w") as f:
            f.write(text)


def records_text(key, records):
    return ("{\"%s\": [\n" % key + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in records)
            + "\n]}\n")


def main(root, check):
    registered = entry_names(root)
    data = os.path.join(root, "data")
    scripts_path = os.path.join(data, "scripts.json")
    listed = json.load(open(scripts_path))["code"]
    known = set(registered)
    # The list keeps its order; vanished names go, new ones follow.
    names = [n for n in listed if n in known]
    names += [n for n in registered if n not in set(names)]
    index = {n: i for i, n in enumerate(names)}
    problems = []
    files = json.load(open(os.path.join(data, "script_files.json")))["scriptFiles"]
    scripts = [{"name": n, "code": index[n]} for n in names if n.startswith("ksl_Script_")]
    global_init = []
    for f in files:
        name = "ksl_GlobalScript_" + f
        if name in index:
            global_init.append(index[name])
        else:
            problems.append("script file %s has no compiled body in game/" % f)
    changed = []
    write_text(scripts_path, "{\"code\": [\n" + ",\n".join("  " + json.dumps(n) for n in names)
               + "\n],\n \"scripts\": [\n" + ",\n".join("  " + json.dumps(s) for s in scripts)
               + "\n],\n \"globalInit\": %s}\n" % json.dumps(global_init), check, changed)
    objects_path = os.path.join(data, "objects.json")
    objects = json.load(open(objects_path))["objects"]
    for o in objects:
        for e in o.get("events", []) if o else []:
            name = "ksl_Object_%s_%s_%d" % (o["name"], EVENT_NAMES[e["type"]], e.get("number", 0))
            if name not in index:
                problems.append("%s has no compiled function in game/" % name)
                continue
            e["code"] = index[name]
    write_text(objects_path, records_text("objects", objects), check, changed)
    rooms_path = os.path.join(data, "rooms.json")
    rooms = json.load(open(rooms_path))["rooms"]
    for r in rooms:
        name = "ksl_Room_%s_Create" % (r or {}).get("name")
        if name in index:
            r["creationCode"] = index[name]
        elif r and "creationCode" in r:
            problems.append("%s has no compiled function in game/" % name)
    write_text(rooms_path, records_text("rooms", rooms), check, changed)
    for p in problems:
        print(p, file=sys.stderr)
    if check and changed:
        print("not in step with game/ (run python3 tools/game_code_index.py): " + ", ".join(changed),
              file=sys.stderr)
    return 1 if problems or (check and changed) else 0


if __name__ == "__main__":
    if any(a in ("-h", "--help") for a in sys.argv[1:]):
        print(__doc__ + "\nUsage: game_code_index.py [--check] [checkout folder]")
        sys.exit(0)
    args = [a for a in sys.argv[1:] if a != "--check"]
    top = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sys.exit(main(top, "--check" in sys.argv[1:]))
