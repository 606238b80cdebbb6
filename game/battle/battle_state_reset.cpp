// battle_state_reset(): on the battle controller, the battle state a battle starts from: no
// stamina committed and no dice values on the four nest stats, every multiplier 1, no wound on
// either body, no draft, DEF_is_ATK off, no trap, the per-side turn flags off, no pending
// debuffs and a new draft queue. The enemy's values come from its own set-up.
#include <initializer_list>

#include "game/battle/BattleState.h"

KV_GLOBAL(battle_state_reset);
KV_GLOBAL(g_stamina);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_stat_multiplier);
KV_GLOBAL(g_body);
KV_GLOBAL(draft);
KV_GLOBAL(DEF_is_ATK);
KV_GLOBAL(g_new_draft_queue);
KV_VARIABLE(trap_is_active);
KV_VARIABLE(trap_is_active_enemy);
KV_VARIABLE(trap_is_active_player);
KV_VARIABLE(trap_id);
KV_VARIABLE(used_sta_this_turn);
KV_VARIABLE(stun_spawn);
KV_VARIABLE(tech_used);
KV_VARIABLE(buff_used);
KV_VARIABLE(debuff_array);
KV_FUNCTION(array_create);
KV_FUNCTION(ds_queue_create);

using namespace battle;

KV_SCRIPT(battle_state_reset) {
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t stat = 0; stat < kNestStats; ++stat) {
      SetCell(ksl, v_g_stamina, stat, side, 0);
      SetCell(ksl, v_g_stat_value, stat, side, 0);
    }
    for (int32_t stat = 0; stat < kStats; ++stat) SetCell(ksl, v_g_stat_multiplier, stat, side, 1);
    for (int32_t slot = 0; slot < kBodySlots; ++slot) SetCell(ksl, v_g_body, slot, side, 0);
  }
  ksl.global[v_draft] = false;
  ksl.global[v_DEF_is_ATK] = false;
  ksl.self[v_trap_is_active] = false;
  ksl.self[v_trap_is_active_enemy] = false;
  ksl.self[v_trap_is_active_player] = false;
  ksl.self[v_trap_id] = -4;
  for (const ksl::Name* flags : {&v_used_sta_this_turn, &v_stun_spawn, &v_tech_used, &v_buff_used}) {
    ksl.self[*flags] = ksl.Call(f_array_create, 2, false);
  }
  ksl.self[v_debuff_array] = ksl.Call(f_array_create, 2, 0);
  for (int32_t side = 0; side < 2; ++side) ksl.self[v_debuff_array][side] = ksl.Call(f_array_create, 0);
  ksl.global[v_g_new_draft_queue] = ksl.Call(f_ds_queue_create);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(battle_state_reset) {
  ksl.self[v_battle_state_reset] = ksl.Method(ksl_Script_battle_state_reset, ksl.self.Object());
  return ksl::Value();
}
