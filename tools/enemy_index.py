#!/usr/bin/env python3
"""Writes game/enemies/EnemyFacts.md: for each combatant of the roster (kCombatants in
game/enemies/Roster.h), one line per fact the game keeps of it, naming the file and the table or
script that holds it (no line numbers, so that an edit elsewhere in a file leaves the index as it
is): its row first, then the enemy area's tables, then the other areas'.

The game's scripts read their own tables (stats, attack sets, gold, tiers, anchors ...), each
keyed by the combatant's id; this index is the one place to learn where an enemy's facts are.
A fact is every place a source of game/ or of kvdgen's figures names the id in quotes, described by the FACTS table below,
and every sprite slot of data/sprites.json named spr_<id>_<state>.

Run it after adding an enemy or moving a table: python3 tools/enemy_index.py
With --check it writes nothing and fails when the index would change: python3 tools/enemy_index.py --check
"""
import json
import os
import re
import sys

# What a table or script holds, by file and, where a file holds several, by the table's name.
FACTS = {
    ("game/enemies/Roster.h", "kCombatants"): "its row: display name, floor-layout code, gold, challenge tier, "
                                             "impact frame, innate ability, advanced behaviour chance, challenge-run stats rule and life",
    ("game/enemies/EnemyStats.cpp", None): "story stats by chapter and hero (ATK, DEF, ACC, SPD, STA, life; the hard stat)",
    ("game/enemies/set_enemy_stats_challenge_mode.cpp", None): "challenge-run stats",
    ("game/enemies/EnemyAttackSets.cpp", None): "attack set (fixed, or a list per chapter)",
    ("game/enemies/scr_get_enemy_by_tier.cpp", None): "challenge floors' pick by tier",
    ("game/enemies/generate_enemy_drop.cpp", None): "loot rule",
    ("game/enemies/get_character_y.cpp", None): "effect anchor shift",
    ("game/setup/BootTables.cpp", "kAnchorIds"): "effect anchor (x, y)",
    ("game/setup/BootTables.cpp", "kParryOffsets"): "parry effect offset",
    ("game/effects/get_shadow_yshift.cpp", None): "shadow shift",
    ("game/effects/FX_CONTROLLER_Other_10.cpp", None): "hit effect offset",
    ("game/battle/CombatantAnimation.cpp", None): "animation rule",
    ("game/map/generation/EnemySetUp.cpp", None): "floor generator's fallback enemy",
    ("game/map/obj_map_KeyRelease.cpp", None): "development key that starts its battle",
    ("game/cursor/StepEveryMode.cpp", None): "development key list of opponents",
    ("game/battle/TrapDisplay.cpp", "kShifts"): "trap display shift",
    ("game/battle/set_anim_state.cpp", "kTimings"): "animation timings",
    ("game/battle/inflict_wound.cpp", None): "a rule of its hits and wounds",
    ("game/battle/obj_battle_Alarm_7.cpp", "kDiggers"): "digger's burrow",
    ("game/enemies/AI_pick_die.cpp", "ColourBias"): "die colours it prefers in the draft",
    ("game/enemies/AI_aim.cpp", None): "aiming rule",
    ("game/enemies/AI_use_stamina.cpp", None): "stamina rule",
    ("game/enemies/AI_die.cpp", None): "defeat rule",
    ("game/menus/TitleDemoStep.cpp", "kScenes"): "title demo fight",
    ("game/town/get_digger_lock_color.cpp", None): "town lock colour",
    ("game/effects/sprite_get_ease.cpp", None): "animation easing",
    ("tools/kvdgen/KvdgenCharacters.cpp", None): "placeholder figure: its body plan and colours",
    ("tools/kvdgen/KvdgenFigureProgram.cpp", None): "placeholder figure: its pose program",
}

TABLE = re.compile(r"\b(k[A-Z]\w*)\s*(\[[^\]]*\])?\s*=")
SCRIPT = re.compile(r"KV_(?:SCRIPT|OBJECT_EVENT)\((\w+(?:, \w+, \d+)?)\)|^(?:\w[\w:<>&* ]*\s)?(\w+)\([^;]*\)\s*(?:const\s*)?\{\s*$")


def roster(root):
    text = open(os.path.join(root, "game/enemies/Roster.h"), encoding="utf-8").read()
    body = text[text.index("kCombatants[] = {"):text.index("};", text.index("kCombatants[] = {"))]
    return re.findall(r'\{\.id = "(\w+)"', body)


def sources(root):
    for top in ("game", "tools/kvdgen"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                figures = top != "tools/kvdgen" or "Character" in name or "Figure" in name
                if name.endswith((".cpp", ".h")) and figures:
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root), open(path, encoding="utf-8").read().split("\n")


def holder(lines, i):
    """The table or script around line i: the nearest table start or function head above it."""
    for j in range(i, -1, -1):
        m = TABLE.search(lines[j])
        if m and "{" in lines[j]:
            return m.group(1)
        m = SCRIPT.search(lines[j])
        if m:
            return m.group(1) or m.group(2)
    return None


def index(root):
    ids = roster(root)
    facts = {i: [] for i in ids}
    def rank(item):
        path = item[0]
        return (path != "game/enemies/Roster.h", not path.startswith("game/enemies/"), path)

    for path, lines in sorted(sources(root), key=rank):
        for n, line in enumerate(lines):
            if line.lstrip().startswith("//"):
                continue
            for combatant in ids:
                if '"%s"' % combatant not in line:
                    continue
                table = holder(lines, n) or "-"
                what = FACTS.get((path, table)) or FACTS.get((path, None)) or "a rule of `%s`" % table
                fact = "- %s: `%s` (`%s`)" % (what, path, table)
                if fact not in facts[combatant]:
                    facts[combatant].append(fact)
    sprites = json.load(open(os.path.join(root, "data/sprites.json"), encoding="utf-8"))["sprites"]
    for combatant in ids:
        slots = ["`%s` %d" % (r["name"], slot) for slot, r in enumerate(sprites)
                 if r and (r.get("name") or "").startswith("spr_%s_" % combatant)]
        if slots:
            facts[combatant].append("- sprite slots of `data/sprites.json`: " + ", ".join(slots))
    out = ["# Where each combatant's facts live", "",
           "Written by `python3 tools/enemy_index.py` from the game's sources; do not edit by hand.",
           "Each line names a fact, the file that holds it, and the table or script there.",
           "A combatant without an attack-set line takes the default path of",
           "`game/enemies/EnemyAttackSets.cpp` (`DefaultChapterTable`). Stats rows shared by a",
           "corrupted form sit under the plain form's row.", ""]
    for combatant in ids:
        out += ["## %s" % combatant, ""] + facts[combatant] + [""]
    return "\n".join(out)


def main(argv):
    check = "--check" in argv
    rest = [a for a in argv if a != "--check"]
    root = rest[0] if rest else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if rest and not os.path.isdir(root) or len(rest) > 1:
        print(__doc__ + "\nUsage: enemy_index.py [--check] [checkout folder]", file=sys.stderr)
        return 2
    path = os.path.join(root, "game/enemies/EnemyFacts.md")
    text = index(root)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if check:
        if old != text:
            print("game/enemies/EnemyFacts.md is not in step with game/ (run python3 tools/enemy_index.py)", file=sys.stderr)
            return 1
        return 0
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
