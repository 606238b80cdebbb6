// get_gold_ammount_by_enemy(name): the gold an enemy carries; 0 for an id outside the table.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(get_gold_ammount_by_enemy);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

namespace {

struct Gold {
  const char* id;
  int32_t gold;
};
constexpr Gold kGold[] = {
    {"weasel", 3},
    {"spearman", 3},
    {"insect", 3},
    {"crab", 3},
    {"badger", 5},
    {"raccoon", 5},
    {"skeleton", 5},
    {"water_digger", 8},
    {"lava_digger", 8},
    {"mineral_digger", 8},
    {"graverobber", 8},
    {"corrupted_weasel", 10},
    {"corrupted_raccoon", 10},
    {"corrupted_badger", 10},
    {"corrupted_water_digger", 10},
    {"corrupted_lava_digger", 10},
    {"corrupted_mineral_digger", 10},
    {"kohler", 10},
    {"fleet", 10},
    {"greed", 10},
    {"necromancer", 10},
};

}  // namespace

KV_SCRIPT(get_gold_ammount_by_enemy) {
  const ksl::Value name = ksl.Call(f_string, args[0]);
  ksl.Call(f_show_debug_message, ksl::Value("getting gold for--") + name);
  for (const Gold& entry : kGold) {
    if (name == ksl::Value(entry.id)) return entry.gold;
  }
  ksl.Call(f_show_debug_message, "Could not load enemy _stats. Enemy name unlisted");
  return 0;
}

KV_GLOBAL_SCRIPT(get_gold_ammount_by_enemy) {
  ksl.self[v_get_gold_ammount_by_enemy] = ksl.Method(ksl_Script_get_gold_ammount_by_enemy, ksl.self.Object());
  return ksl::Value();
}
