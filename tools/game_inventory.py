#!/usr/bin/env python3
"""The inventory of the default game data and the manifests written from it.

  python3 tools/game_inventory.py merge FRAGMENT.json... [-o data/inventory.json]
      Merges inventory fragments (one per reader of the game's text) into one inventory: one
      entry per asset, facts accumulated (without the section numbers the readings cite); two different values for one field become a
      conflict. Each conflict takes its ruling from data/inventory_rulings.json (keyed by the
      conflict's "what"): "ruling" and "why" are copied into the inventory, "drop" leaves out a
      fragment's entry that a ruling rejects, "set" changes the merged entries it names, "name"
      gives slots their names before named-only entries are matched to them. A
      conflict without a ruling stops the merge.
  python3 tools/game_inventory.py manifests [data/inventory.json] [data/]
      Writes the per-kind manifests (objects.json, rooms.json, sprites.json, ...) from the
      inventory: every slot of each kind's range at its index; unused slots keep a minimal entry;
      assets named only by text take indices after the range, marked as ours.
"""
import json
import os
import re
import sys

# Slot ranges the game's code names by index.
SLOTS = {"objects": 98, "rooms": 9, "sprites": 1084, "sounds": 207, "fonts": 7, "shaders": 6,
         "curves": 7, "sequences": 1, "tilesets": 8}
INDEXED = list(SLOTS)
LIST_FIELDS = {"facts", "parts", "events", "placements", "uniforms", "samplers", "channels"}
OURS = "index ours: named only by text"


def union(a, b):
    out = list(a or [])
    for x in b or []:
        if x not in out:
            out.append(x)
    return out


def is_asset_name(name):
    """A single asset's name, not a pattern the code fills ("spr_quest_box_<n>") or a list."""
    return bool(name) and not any(c in name for c in "<>/ *") and not name.endswith("_")


def merge_entry(kind, into, other, source, conflicts):
    for key, value in other.items():
        if key.startswith("_"):
            continue
        if key in LIST_FIELDS:
            into[key] = union(into.get(key), value)
        elif into.get(key) is None:
            into[key] = value
        elif value is not None and value != into[key]:
            label = into.get("index") if into.get("index") is not None else into.get("name")
            conflicts.append({"what": f"{kind} {label} {key}",
                              "statements": [{"source": into.get("_source"), "says": into[key]},
                                             {"source": source, "says": value}]})


def dropped(rulings, source, kind, entry):
    for r in rulings.values():
        for d in r.get("drop", []):
            if d["source"] == source and d["kind"] == kind and d.get("index") == entry.get("index"):
                return True
    return False


def merge(fragments, previous, rulings):
    inv = {"fragments": [], "pieces": []}
    for kind in INDEXED:
        inv[kind] = {}
    by_name = {kind: {} for kind in INDEXED}
    texture_groups, texts, other_files, conflicts = {}, {}, [], []
    for path in fragments:
        frag = json.load(open(path))
        source = os.path.basename(path)
        inv["fragments"].append(source)
        inv["pieces"] = union(inv["pieces"], frag.get("pieces", []))
        for kind in INDEXED:
            for e in frag.get(kind, []):
                if dropped(rulings, source, kind, e):
                    continue
                e = dict(e, _source=source)
                if e.get("index") is None:
                    if not is_asset_name(e.get("name")):  # facts about the kind, or a name pattern
                        inv.setdefault(kind + "_unplaced", []).append(e)
                        continue
                    table, key = by_name[kind], e["name"]
                else:
                    table, key = inv[kind], e["index"]
                if key in table:
                    merge_entry(kind, table[key], e, source, conflicts)
                else:
                    table[key] = e
        for e in frag.get("objects_by_name_only", []):
            e = dict(e, _source=source)
            if e["name"] in by_name["objects"]:
                merge_entry("objects", by_name["objects"][e["name"]], e, source, conflicts)
            else:
                by_name["objects"][e["name"]] = e
        for e in frag.get("texture_groups", []):
            if e["name"] in texture_groups:
                merge_entry("texture_groups", texture_groups[e["name"]], e, source, conflicts)
            else:
                texture_groups[e["name"]] = dict(e)
        for e in frag.get("text_ids", []):
            if e["id"] in texts:
                t = texts[e["id"]]
                t["placeholders"] = union(t.get("placeholders"), e.get("placeholders"))
                t["parts"] = union(t.get("parts"), e.get("parts"))
                t["facts"] = union(t.get("facts"), e.get("facts"))
            else:
                texts[e["id"]] = dict(e)
        other_files += frag.get("other_files", [])
        inv["notes"] = union(inv.get("notes"), frag.get("notes", []))
        for c in frag.get("conflicts", []):
            conflicts.append(dict(c, source=source))

    # Rulings that give a slot its name ("name": [{"kind", "index", "name"}]), before the
    # named-only entries are matched to the slots by name.
    for ruled in rulings.values():
        for n in ruled.get("name", []):
            slot = inv[n["kind"]].setdefault(n["index"], {"index": n["index"]})
            slot["name"] = n["name"]

    # A named-only asset whose name an indexed entry carries is that entry.
    for kind in INDEXED:
        named = {e.get("name"): e for e in inv[kind].values() if e.get("name")}
        for name in list(by_name[kind]):
            if name in named:
                merge_entry(kind, named[name], by_name[kind].pop(name), "name", conflicts)

    # Indices of our own after each range: kept from the previous inventory, new names appended.
    kept = {}
    for kind in INDEXED:
        for e in previous.get(kind, []):
            if e.get("index_ours"):
                kept[(kind, e["name"])] = e["index"]
    for kind in INDEXED:
        taken = set(kept.get((kind, n)) for n in by_name[kind])
        next_index = max([SLOTS[kind] - 1] + [i for i in taken if i is not None]) + 1
        for name in sorted(by_name[kind]):
            e = by_name[kind][name]
            index = kept.get((kind, name))
            if index is None:
                index, next_index = next_index, next_index + 1
            e["index"], e["index_ours"] = index, True
            inv[kind][index] = e

    for c in conflicts:
        ruled = rulings.get(c["what"])
        if ruled:
            for key in ("ruling", "why", "set", "drop", "name"):
                if key in ruled:
                    c[key] = ruled[key]
    for kind in INDEXED:
        inv[kind] = [inv[kind][i] for i in sorted(inv[kind])]
    for c in conflicts:
        for change in c.get("set", []):
            apply_set(inv, change)
    inv["texture_groups"] = list(texture_groups.values())
    dropped_conflicts = [w for w, r in rulings.items() if r.get("drop")]
    for w in dropped_conflicts:  # a dropped entry no longer conflicts: keep the record of the ruling
        if not any(c["what"] == w for c in conflicts):
            conflicts.append(dict(rulings[w], what=w))
    for i in sorted(texts):
        if not 0 <= i < 8100:  # the game skips such lines: a number read as an id by mistake
            conflicts.append({"what": f"text id {i}", "statements": [{"part": ", ".join(texts[i]["parts"]),
                                                                       "says": texts[i]["facts"]}],
                              "ruling": "not a text id; left out of the texts",
                              "why": "ids are 0..8099 (the text file's reader skips the rest)"})
            del texts[i]
    inv["text_ids"] = [texts[i] for i in sorted(texts)]
    inv["other_files"] = other_files
    inv["conflicts"] = conflicts
    for kind in INDEXED:
        for e in inv[kind]:
            e.pop("_source", None)
    return without_references(inv)


# The readings name the numbered sections of the game's text they come from; the inventory in the
# tree keeps the facts and leaves the section numbers with the readings.
REFERENCE_KEYS = {"parts", "part", "mentioned_in", "pieces"}
SECTION_TEXT = re.compile(r"\s*\((?:Parts?\s+)?\d+\.\d+(?:[a-z])?(?:\s*(?:,|and|/|-|\u2013)\s*\d+\.\d+)*\)"
                          r"|\bParts?\s+\d+\.\d+(?:\s*(?:,|and|/|-|\u2013)\s*\d+\.\d+)*"
                          r"|\bpiece-\d\d(?:\.md)?")
SECTION_NUMBER = re.compile(r"(?:,\s*|\s+in\s+|\s+)?\b(?:[1-9]|[1-3]\d|40)\.[12]\d\d[a-z]?\b")
LEFTOVER = re.compile(r"\(\s*[,;/]?\s*\)")


def without_references(x):
    if isinstance(x, dict):
        return {k: without_references(v) for k, v in x.items() if k not in REFERENCE_KEYS}
    if isinstance(x, list):
        return [without_references(v) for v in x]
    if isinstance(x, str):
        x = SECTION_TEXT.sub("", x)
        x = SECTION_NUMBER.sub("", x)
        return LEFTOVER.sub("", x)
    return x


def apply_set(inv, change):
    """{"kind": "sprites", "index": 229 | "name": "obj_x", "field": "frames", "value": 22}"""
    for e in inv[change["kind"]]:
        if ("index" in change and e.get("index") == change["index"]) or \
                ("name" in change and e.get("name") == change["name"]):
            e[change["field"]] = change["value"]
            return
    raise SystemExit(f"ruling names no entry: {change}")


# The manifests.

def slots(kind, inv):
    """The entries of a kind by index, over its whole range and the indices of ours after it."""
    table = {e["index"]: e for e in inv[kind]}
    last = max([SLOTS[kind] - 1] + list(table))
    return [(i, table.get(i)) for i in range(last + 1)]


def index_of(inv, kind, ref):
    if ref is None or isinstance(ref, int):
        return ref
    for e in inv[kind]:
        if e.get("name") == ref:
            return e["index"]
    raise SystemExit(f"{kind} \"{ref}\" is not in the inventory")


PLACEMENT = re.compile(r"^(\S+) \((\d+)\)(?: at \((-?\d+), ?(-?\d+)\))?$")


def placements(room):
    """The instances a room holds: "obj_menu (97)" or "obj_x (5) at (10, 20)". A room with creation
    code makes the instances its facts list (its code is added with it), so it places none."""
    if room.get("creation_code"):
        return []
    out = []
    for text in room.get("placements", []):
        m = PLACEMENT.match(text)
        if m:
            out.append((int(m.group(2)), int(m.group(3) or 0), int(m.group(4) or 0)))
    return out


def object_records(inv):
    out = []
    for i, e in slots("objects", inv):
        r = {"index": i}
        if e is None:
            r["comment"] = "unused slot"
            out.append(r)
            continue
        r["name"] = e["name"]
        parent = index_of(inv, "objects", e.get("parent"))
        if parent is not None:
            r["parent"] = parent
        if e.get("persistent"):
            r["persistent"] = True
        if e.get("visible") is False:
            r["visible"] = False
        if isinstance(e.get("depth"), int):
            r["depth"] = e["depth"]
        sprite = e.get("sprite")
        if isinstance(sprite, str) and not sprite.isdigit():
            sprite = index_of(inv, "sprites", sprite)
        if sprite is not None:
            r["sprite"] = int(sprite)
        if e.get("index_ours"):
            r["comment"] = OURS
        out.append(r)
    return out


def room_records(inv):
    out = []
    next_id = 100001
    for i, e in slots("rooms", inv):
        e = e or {}
        notes = []
        r = {"index": i, "name": e.get("name") or f"rm_{i}"}
        if not e.get("name"):
            notes.append("name ours")
        for key, default in (("width", 480), ("height", 270), ("speed", 60)):
            r[key] = e.get(key) if e.get(key) is not None else default
            if e.get(key) is None:
                notes.append(f"{key} ours")
        if e.get("persistent"):
            r["persistent"] = True
        instances = []
        for obj, x, y in placements(e):
            instances.append({"object": obj, "x": x, "y": y, "id": next_id})
            next_id += 1
        if instances:
            r["instances"] = instances
            if not any("at (" in t for t in e.get("placements", [])):
                notes.append("placement positions ours")
        if e.get("creation_code"):
            notes.append("has creation code (added with its code)")
        if notes:
            r["comment"] = "; ".join(notes)
        out.append(r)
    return out


def plain_records(kind, inv, fields):
    out = []
    for i, e in slots(kind, inv):
        if e is None:
            out.append({"index": i, "unused": True})
            continue
        r = {"index": i, "name": e.get("name")}
        for src, dst in fields:
            if e.get(src) is not None:
                r[dst] = e[src]
        if e.get("index_ours"):
            r["comment"] = OURS
        out.append(r)
    return out


# A curve's channels in the manifest: each channel the game reads gets a linear ramp from (0, 0) to
# (1, 1) (the shape no text states is ours); the inventory lists the indices of the channels read.
def curve_records(inv):
    out = plain_records("curves", inv, [])
    for i, e in slots("curves", inv):
        if e is None or not e.get("channels"):
            continue
        r = out[i]
        r["channels"] = [{"name": "curve%d" % c, "type": 0, "iterations": 16,
                          "points": [[0, 0, 0, 0, 0, 0], [1, 1, 0, 0, 0, 0]]}
                         for c in range(max(e["channels"]) + 1)]
        r["comment"] = "channel shapes ours (a 0-1 ramp)"
    return out


def font_records(inv):
    out = plain_records("fonts", inv, [])
    for r in out:
        if not r.get("unused"):
            r["file"] = "DejaVuSans.ttf"
    return out


def text_records(inv):
    out = []
    for t in inv["text_ids"]:
        r = {"id": t["id"]}
        if t.get("placeholders"):
            r["placeholders"] = t["placeholders"]
        out.append(r)
    return out


# The keys the manifests take from the inventory; any other key of a record (an object's events,
# a room's creation code, a text's wording) was added by hand with its code and is kept when the
# manifests are written again.
MANAGED = {"index", "name", "comment", "unused", "parent", "persistent", "visible", "depth", "sprite",
           "width", "height", "speed", "instances", "frames", "origin", "mask", "bbox", "nineSlice",
           "uniforms", "samplers", "channels", "file", "placeholders", "id"}


def keep_added(path, key, records):
    if not os.path.exists(path):
        return
    old = json.load(open(path)).get(key, [])
    ident = "id" if key == "texts" else ("name" if key == "textureGroups" else "index")
    by_id = {r.get(ident): r for r in old}
    for r in records:
        before = by_id.get(r.get(ident))
        if before is None or before.get("name") != r.get("name"):
            continue
        for k, v in before.items():
            if k not in MANAGED:
                r[k] = v


def write(path, key, records):
    keep_added(path, key, records)
    with open(path, "w") as f:
        f.write("{\"%s\": [\n" % key)
        f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in records))
        f.write("\n]}\n")


def manifests(inv, folder):
    write(os.path.join(folder, "objects.json"), "objects", object_records(inv))
    write(os.path.join(folder, "rooms.json"), "rooms", room_records(inv))
    write(os.path.join(folder, "sprites.json"), "sprites", plain_records(
        "sprites", inv, [("width", "width"), ("height", "height"), ("frames", "frames"), ("origin", "origin"),
                         ("mask", "mask"), ("bbox", "bbox"), ("nine_slice", "nineSlice")]))
    write(os.path.join(folder, "sounds.json"), "sounds", plain_records("sounds", inv, []))
    write(os.path.join(folder, "fonts.json"), "fonts", font_records(inv))
    write(os.path.join(folder, "shaders.json"), "shaders", plain_records(
        "shaders", inv, [("uniforms", "uniforms"), ("samplers", "samplers")]))
    write(os.path.join(folder, "curves.json"), "curves", curve_records(inv))
    write(os.path.join(folder, "sequences.json"), "sequences", plain_records("sequences", inv, []))
    write(os.path.join(folder, "tilesets.json"), "tilesets", plain_records("tilesets", inv, []))
    write(os.path.join(folder, "texture_groups.json"), "textureGroups",
          [{"name": g["name"]} for g in inv["texture_groups"]])
    write(os.path.join(folder, "texts.json"), "texts", text_records(inv))


def main(argv):
    if len(argv) >= 2 and argv[1] == "merge":
        args = argv[2:]
        out = "data/inventory.json"
        if "-o" in args:
            at = args.index("-o")
            out = args[at + 1]
            del args[at:at + 2]
        previous = json.load(open(out)) if os.path.exists(out) else {}
        rulings_path = os.path.join(os.path.dirname(out), "inventory_rulings.json")
        rulings = json.load(open(rulings_path)) if os.path.exists(rulings_path) else {}
        inv = merge(args, previous, rulings)
        missing = [c["what"] for c in inv["conflicts"] if "ruling" not in c]
        if missing:
            sys.exit("conflicts without a ruling in " + rulings_path + ": " + "; ".join(missing))
        with open(out, "w") as f:
            json.dump(inv, f, indent=1, ensure_ascii=False)
            f.write("\n")
    elif len(argv) >= 2 and argv[1] == "manifests":
        path = argv[2] if len(argv) > 2 else "data/inventory.json"
        folder = argv[3] if len(argv) > 3 else os.path.dirname(path)
        manifests(json.load(open(path)), folder)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
