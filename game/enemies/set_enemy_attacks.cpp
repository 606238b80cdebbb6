// set_enemy_attacks(id): run in a new enemy instance. The five fixed-set enemies fill the enemy
// side's slots at once; every other enemy keeps the attacks picked for the current chapter in
// its `attacks`, which the map loads into the slots when the hero meets it. Slot 0 is always
// emptied; the enemy side's count is the callers' to reset.
#include <string>

#include "game/enemies/AttackSlots.h"
#include "game/enemies/EnemyAttackSets.h"
#include "game/enemies/WholeValue.h"

// Tries four sources of attacks in a fixed order, and the first that applies ends the script: a
// fixed set, the enemy's own chapter table, the short list of the first quest, and the default
// table. The native lists and tables are rebuilt as script arrays on the way, because
// populate_abilities_by_chapter works on those.
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_VARIABLE(attacks);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(populate_abilities_by_chapter);
KV_DECLARE_SCRIPT(scr_load_attacks_boilerplate);
KV_DECLARE_SCRIPT(set_attack_to_noone);

using ksl::Value;
using namespace enemies;

namespace {

// Keeps the order of the picks. A pick without an alternative becomes a plain id; one with an
// alternative becomes a nested array of two, the form in which populate_abilities_by_chapter
// recognises a choice and draws one of them.
Value ListValue(ksl::Context& ksl, const ChapterList& list) {
  Value out = ksl.Call(f_array_create, 0);
  for (int32_t i = 0; i < list.count; ++i) {
    const AttackPick& pick = list.picks[i];
    if (pick.second == kNoChoice) {
      ksl.Call(f_array_push, out, pick.first);
    } else {
      Value choice = ksl.Call(f_array_create, 0);
      ksl.Call(f_array_push, choice, pick.first);
      ksl.Call(f_array_push, choice, pick.second);
      ksl.Call(f_array_push, out, choice);
    }
  }
  return out;
}

// List 0 must belong to chapter 1, list 1 to chapter 2 and so on, since the picking script indexes
// the result by chapter less one.
Value TableValue(ksl::Context& ksl, const ChapterTable& table) {
  Value out = ksl.Call(f_array_create, 0);
  for (int32_t c = 0; c < table.count; ++c) ksl.Call(f_array_push, out, ListValue(ksl, table.lists[c]));
  return out;
}

int32_t HeroClass(ksl::Context& ksl) { return WholeIn(ksl.global[v_g_character_class].Get(), 0, 3); }

}  // namespace

KV_SCRIPT(set_enemy_attacks) {
  const Value& id = args[0];
  // Done ahead of all the returns below, so slot 0 is emptied on every path.
  ksl.Call(ksl_Script_set_attack_to_noone, 1, 0);
  ksl.Call(f_show_debug_message, Value("loading attacks for: ") + ksl.Call(f_string, id));
  const std::string name = id.Kind() == KIND_STRING ? id.Text() : "";

  if (const ChapterList* fixed = FixedAttackSet(name.c_str())) {
    int32_t slot = kFirstSlot;
    for (int32_t i = 0; i < fixed->count; ++i) {
      // Only the first id of a pick is used here, so a fixed set involves no draw. Each load also
      // raises the enemy side's attack count.
      ksl.Call(ksl_Script_scr_load_attacks_boilerplate, 1, slot++, fixed->picks[i].first);
    }
    // Empties the places after the set, so that a shorter set leaves no attacks of an earlier
    // enemy behind; these calls do not change the count.
    for (; slot <= kLastSlot; ++slot) ksl.Call(ksl_Script_set_attack_to_noone, 1, slot);
    return Value();
  }
  ChapterTable table;
  if (EnemyChapterTable(name.c_str(), HeroClass(ksl), &table)) {
    ksl.self[v_attacks] = ksl.Call(ksl_Script_populate_abilities_by_chapter, TableValue(ksl, table));
    return Value();
  }
  const Value quest = ksl.global[v_g_current_quest].Get();
  ksl.Call(f_show_debug_message, Value("current quest---") + ksl.Call(f_string, quest));
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  ksl.Call(f_show_debug_message, Value("currentget_chapterquest---") + ksl.Call(f_string, chapter));
  // Stored directly, without the picking script: no chapter lookup, limit of seven or draw applies
  // to this list.
  if (chapter == Value(1) && quest == Value(1)) {
    ksl.self[v_attacks] = ListValue(ksl, Attacks({0, 6}));
    return Value();
  }
  // Floor 1 counts only outside a challenge run; the flag selects between variants of the default
  // table.
  const bool firstFloorOfStory =
      ksl.global[v_g_dungeon_floor].Get() == Value(1) && !ksl.global[v_g_challenge_mode].Get().Truth();
  ksl.self[v_attacks] =
      ksl.Call(ksl_Script_populate_abilities_by_chapter, TableValue(ksl, DefaultChapterTable(HeroClass(ksl), firstFloorOfStory)));
  return Value();
}
