// can_inflict_wound(side): whether the side's selected attack would wound: never from slot 0 or
// while the opponent's attack of that slot has its wound on; else when the raw ATK beats the
// opponent's raw DEF.
#include "game/battle/AttackRules.h"

KV_GLOBAL(can_inflict_wound);
KV_GLOBAL(g_stat_value);

KV_DECLARE_SCRIPT(has_wound);

using ksl::Value;
using namespace battle;

KV_SCRIPT(can_inflict_wound) {
  const int32_t side = Index(args[0]);
  const int32_t foe = 1 - side;
  const int32_t slot = SelectedSlot(ksl, side);
  if (slot == 0) return false;
  // has_wound takes an attack id: the selected slot's, not the slot number.
  if (ksl.Call(ksl_Script_has_wound, foe, SelectedAttack(ksl, side)).Truth()) return false;
  return Cell(ksl, v_g_stat_value, kAtk, side) > Cell(ksl, v_g_stat_value, kDef, foe);
}

KV_GLOBAL_SCRIPT(can_inflict_wound) {
  ksl.self[v_can_inflict_wound] = ksl.Method(ksl_Script_can_inflict_wound, ksl.self.Object());
  return Value();
}
