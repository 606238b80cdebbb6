// The enemy's decisions share these reads of the battle: effective stats, the enemy's slot
// tables and the debug lines that narrate a decision.
#pragma once
#include "game/battle/BattleState.h"

KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(get_stat_value);

namespace enemies {

// The effective value of a stat of a side, as the battle uses it.
inline ksl::Value Stat(ksl::Context& ksl, int32_t stat, int32_t side) {
  return ksl.Call(ksl_Script_get_stat_value, stat, side);
}
// One line on the debug console; no effect on play.
inline void Debug(ksl::Context& ksl, const ksl::Value& text) { ksl.Call(f_show_debug_message, text); }

}  // namespace enemies
