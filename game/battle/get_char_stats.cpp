// get_char_stats(class, stat): a character class's base value of a stat (stat 4 its stamina);
// "fleet" has its own row in the first stage of the tutorial. Undefined for a class outside 0-3
// or a stat outside 0-4.
#include "game/battle/BattleState.h"
#include "game/battle/CharacterClasses.h"

KV_GLOBAL(get_char_stats);
KV_GLOBAL(g_tutorial_progression);

namespace {

// The whole number 0..count-1 that the value equals, or -1.
int32_t WholeIndex(const ksl::Value& value, int32_t count) {
  if (!value.IsNumber()) return -1;
  for (int32_t i = 0; i < count; ++i) {
    if (value == ksl::Value(i)) return i;
  }
  return -1;
}

}  // namespace

KV_SCRIPT(get_char_stats) {
  const int32_t c = WholeIndex(args[0], battle::kClasses);
  const int32_t stat = WholeIndex(args[1], battle::kStats);
  if (c < 0 || stat < 0) return ksl::Value();
  if (c == 0 && ksl.global[v_g_tutorial_progression].Get() == ksl::Value(1)) return battle::kTutorialFleetStats[stat];
  return battle::kCharacterClasses[c].stats[stat];
}

KV_GLOBAL_SCRIPT(get_char_stats) {
  ksl.self[v_get_char_stats] = ksl.Method(ksl_Script_get_char_stats, ksl.self.Object());
  return ksl::Value();
}
