// get_stat_value(stat, side, [minus_stamina], [from_prediction]): what a stat of a side is worth
// now: the raw value times its multiplier (the hero's ATK is worth the hero's DEF while
// DEF_is_ATK holds), or the caller's own `prediction`, less the stamina committed to the stat
// when asked. No clamping, no rounding.
#include "game/battle/BattleState.h"

KV_GLOBAL(get_stat_value);
KV_GLOBAL(DEF_is_ATK);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_stat_multiplier);
KV_GLOBAL(g_stamina);
KV_VARIABLE(prediction);

using ksl::Value;

KV_SCRIPT(get_stat_value) {
  const int32_t stat = battle::Index(args[0]);
  const int32_t side = battle::Index(args[1]);
  Value value;
  if (ksl.global[v_DEF_is_ATK].Get().Truth() && stat == battle::kAtk && side == battle::kHero) {
    value = ksl.Call(ksl_Script_get_stat_value, battle::kDef, battle::kHero);
  } else {
    value = battle::Cell(ksl, v_g_stat_value, stat, side) * battle::Cell(ksl, v_g_stat_multiplier, stat, side);
  }
  if (args[3].Truth()) value = battle::At(ksl.self[v_prediction].Get(), stat);
  if (args[2].Truth()) {
    // Stat 4 has no committed stamina: nothing to take off.
    const Value committed = battle::Cell(ksl, v_g_stamina, stat, side);
    if (!committed.IsUndefined()) value = value - committed;
  }
  return value;
}

KV_GLOBAL_SCRIPT(get_stat_value) {
  ksl.self[v_get_stat_value] = ksl.Method(ksl_Script_get_stat_value, ksl.self.Object());
  return Value();
}
