// set_attack_to_noone(side, slot): empties the slot (id -4, texts 6 and 14, no damage); the
// button's short name and the side's count stay as they were.
#include "game/enemies/AttackSlots.h"
#include "game/enemies/AttackTable.h"

KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_wound_name);
KV_GLOBAL(g_wound_desc);
KV_GLOBAL(g_wound_damage);
KV_GLOBAL(g_wound_should_connect);
KV_GLOBAL(g_wound_duration);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_wound_is_a_tech);

KV_DECLARE_SCRIPT(gtxt);

using enemies::SetSlot;

KV_SCRIPT(set_attack_to_noone) {
  const int32_t side = args[0].Int();
  const int32_t slot = args[1].Int();
  SetSlot(ksl, v_g_wound_id, side, slot, enemies::kEmptyAttack);
  SetSlot(ksl, v_g_wound_name, side, slot, ksl.Call(ksl_Script_gtxt, 6));
  SetSlot(ksl, v_g_wound_desc, side, slot, ksl.Call(ksl_Script_gtxt, 14));
  SetSlot(ksl, v_g_wound_damage, side, slot, 0);
  SetSlot(ksl, v_g_wound_should_connect, side, slot, true);
  SetSlot(ksl, v_g_wound_duration, side, slot, 0);
  SetSlot(ksl, v_g_wound_is_a_trap, side, slot, false);
  SetSlot(ksl, v_g_wound_is_a_tech, side, slot, false);
  return ksl::Value();
}
