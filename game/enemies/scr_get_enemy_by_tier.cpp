// scr_get_enemy_by_tier(tier, zone, [allow_corrupted]): an enemy id of the tier (1..4) for the
// zone (0..5), a random one where the zone offers two, and when allowed one chance in five of
// the corrupted variants; the empty string outside the table.
#include "game/enemies/WholeValue.h"

KV_GLOBAL(scr_get_enemy_by_tier);
KV_GLOBAL(get_challenge_tier_by_enemy);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(irandom);
KV_FUNCTION(choose);

KV_DECLARE_SCRIPT(get_challenge_tier_by_enemy);

using ksl::Value;
using enemies::WholeIn;

KV_SCRIPT(scr_get_enemy_by_tier) {
  bool corrupted = false;
  if (args[2].Truth()) corrupted = ksl.Call(f_irandom, 100) < Value(20);
  const char* w = corrupted ? "corrupted_weasel" : "weasel";
  const char* b = corrupted ? "corrupted_badger" : "badger";
  const char* r = corrupted ? "corrupted_raccoon" : "raccoon";
  const char* wd = corrupted ? "corrupted_water_digger" : "water_digger";
  const char* ld = corrupted ? "corrupted_lava_digger" : "lava_digger";
  const char* md = corrupted ? "corrupted_mineral_digger" : "mineral_digger";
  int32_t tier = WholeIn(args[0], 1, 4);
  const int32_t zone = WholeIn(args[1], 0, 5);
  if (zone == 0 && tier == 4) tier = 3;  // the caves have no fourth tier

  // [tier][zone 0..4], zone 5 as zone 4; a second name is the other choice.
  struct Entry {
    const char* first;
    const char* second;
  };
  const Entry kTable[4][5] = {
      {{w, nullptr}, {w, nullptr}, {w, nullptr}, {w, nullptr}, {"corrupted_weasel", nullptr}},
      {{r, nullptr}, {r, nullptr}, {r, nullptr}, {r, nullptr}, {"corrupted_raccoon", "skeleton"}},
      {{b, nullptr}, {b, "spearman"}, {b, "crab"}, {b, "insect"}, {"corrupted_badger", nullptr}},
      {{nullptr, nullptr}, {wd, nullptr}, {ld, nullptr}, {md, nullptr}, {"graverobber", nullptr}},
  };
  Value result = "";
  if (tier >= 1 && zone >= 0) {
    const Entry& entry = kTable[tier - 1][zone < 4 ? zone : 4];
    result = entry.second == nullptr ? Value(entry.first) : ksl.Call(f_choose, entry.first, entry.second);
  }
  ksl.Call(f_show_debug_message, Value("PICK----") + ksl.Call(f_string, result));
  return result;
}

KV_GLOBAL_SCRIPT(scr_get_enemy_by_tier) {
  ksl.self[v_scr_get_enemy_by_tier] = ksl.Method(ksl_Script_scr_get_enemy_by_tier, ksl.self.Object());
  ksl.self[v_get_challenge_tier_by_enemy] = ksl.Method(ksl_Script_get_challenge_tier_by_enemy, ksl.self.Object());
  return Value();
}
