#!/usr/bin/env python3
"""Fills the code indices of the default data from the game's sources.

The data file names each compiled function by its position in the program's table, which is
ordered by entry name. This script reads every registration in game/ (KV_SCRIPT, KV_STAND_IN,
KV_GLOBAL_SCRIPT, KV_OBJECT_EVENT, KV_ROOM_CREATE), orders the names as the program does, and
writes data/scripts.json (the code list, every script, and the file bodies in the order of
data/script_files.json), the "code" of each object event in data/objects.json and the
"creationCode" of each room whose creation code is compiled (data/rooms.json). Run it after
adding or removing a game function: python3 tools/game_code_index.py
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


def write_records(path, key, records):
    with open(path, "w") as f:
        f.write("{\"%s\": [\n" % key)
        f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in records))
        f.write("\n]}\n")


def main(root):
    names = entry_names(root)
    index = {n: i for i, n in enumerate(names)}
    data = os.path.join(root, "data")
    files = json.load(open(os.path.join(data, "script_files.json")))["scriptFiles"]
    scripts = [{"name": n, "code": index[n]} for n in names if n.startswith("ksl_Script_")]
    out = {"scripts": scripts, "globalInit": [index["ksl_GlobalScript_" + f] for f in files]}
    with open(os.path.join(data, "scripts.json"), "w") as f:
        f.write("{\"code\": [\n")
        f.write(",\n".join("  " + json.dumps(n) for n in names))
        f.write("\n],\n \"scripts\": [\n")
        f.write(",\n".join("  " + json.dumps(s) for s in scripts))
        f.write("\n],\n \"globalInit\": %s}\n" % json.dumps(out["globalInit"]))
    objects_path = os.path.join(data, "objects.json")
    objects = json.load(open(objects_path))["objects"]
    for o in objects:
        for e in o.get("events", []):
            name = "ksl_Object_%s_%s_%d" % (o["name"], EVENT_NAMES[e["type"]], e.get("number", 0))
            if name not in index:
                sys.exit("%s has no compiled function in game/" % name)
            e["code"] = index[name]
    write_records(objects_path, "objects", objects)
    # A room whose creation code is compiled names it by its position too.
    rooms_path = os.path.join(data, "rooms.json")
    rooms = json.load(open(rooms_path))["rooms"]
    for r in rooms:
        name = "ksl_Room_%s_Create" % r.get("name")
        if name in index:
            r["creationCode"] = index[name]
        elif "creationCode" in r:
            sys.exit("%s has no compiled function in game/" % name)
    write_records(rooms_path, "rooms", rooms)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
