// get_challenge_tier_by_enemy(id): the challenge tier (1..3) of an enemy; false for an id
// outside the tiers (the heroes, "dummy", "chest").
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

namespace {

struct Tier {
  const char* id;
  int32_t tier;
};
constexpr Tier kTiers[] = {
    {"weasel", 1},          {"raccoon", 1},           {"skeleton", 1},
    {"badger", 2},          {"spearman", 2},          {"insect", 2},
    {"crab", 2},            {"corrupted_weasel", 2},  {"corrupted_raccoon", 2},
    {"corrupted_badger", 2}, {"water_digger", 3},     {"lava_digger", 3},
    {"mineral_digger", 3},  {"graverobber", 3},       {"corrupted_water_digger", 3},
    {"corrupted_lava_digger", 3}, {"corrupted_mineral_digger", 3}, {"kohler", 3},
    {"greed", 1},           {"necromancer", 1},
};

}  // namespace

KV_SCRIPT(get_challenge_tier_by_enemy) {
  for (const Tier& entry : kTiers) {
    if (args[0] != ksl::Value(entry.id)) continue;
    ksl.Call(f_show_debug_message, ksl::Value("this enemy is tier---") + ksl.Call(f_string, entry.tier));
    return entry.tier;
  }
  ksl.Call(f_show_debug_message, "Could not load enemy. Enemy name unlisted");
  return false;
}
