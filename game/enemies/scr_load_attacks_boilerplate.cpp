// scr_load_attacks_boilerplate(side, slot, attack_id): loads the attack's texts and battle
// properties into the slot and counts the load for the side. The hero's attack 1 tells in its
// description how it works in a story or a challenge run. An id outside the attack table (the
// chapter lists' -4) counts as a load and leaves the slot empty.
#include "game/enemies/AttackSlots.h"
#include "game/enemies/AttackTable.h"

KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_wound_name);
KV_GLOBAL(g_wound_short_name);
KV_GLOBAL(g_wound_desc);
KV_GLOBAL(g_wound_damage);
KV_GLOBAL(g_wound_should_connect);
KV_GLOBAL(g_wound_duration);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_wound_is_a_tech);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(set_attack_to_noone);

using ksl::Value;
using enemies::SetSlot;

KV_SCRIPT(scr_load_attacks_boilerplate) {
  const int32_t side = args[0].Int();
  const int32_t slot = args[1].Int();
  ksl.global[v_g_attack_number][side] += 1;
  const int32_t id = enemies::AttackIndex(args[2]);
  if (id < 0) {
    ksl.Call(ksl_Script_set_attack_to_noone, side, slot);
    return Value();
  }
  const enemies::Attack& attack = enemies::kAttacks[id];
  SetSlot(ksl, v_g_wound_id, side, slot, args[2]);
  const Value name = ksl.Call(ksl_Script_gtxt, attack.nameText);
  SetSlot(ksl, v_g_wound_name, side, slot, name);
  SetSlot(ksl, v_g_wound_short_name, side, slot, name);
  Value desc = ksl.Call(ksl_Script_gtxt, attack.nameText + 1);
  if (side == 0 && id == 1) {
    desc = desc + Value(" ") + ksl.Call(ksl_Script_gtxt, Value(2004) + ksl.global[v_g_challenge_mode].Get());
  }
  SetSlot(ksl, v_g_wound_desc, side, slot, desc);
  SetSlot(ksl, v_g_wound_damage, side, slot, attack.damage);
  SetSlot(ksl, v_g_wound_should_connect, side, slot, attack.shouldConnect);
  SetSlot(ksl, v_g_wound_duration, side, slot, attack.duration);
  SetSlot(ksl, v_g_wound_is_a_trap, side, slot, attack.isATrap);
  SetSlot(ksl, v_g_wound_is_a_tech, side, slot, attack.isATech);
  return Value();
}
