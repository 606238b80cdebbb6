// obj_battle, Create: the battle controller's start so far: the battle state is reset, both
// combatants idle (the enemy first) and the enemy's passives showcase begins (a triggering enemy
// passive interrupts it; triggered entries show no description). The rest of the battle's set-up joins it as it is built.
#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(battle_state_reset);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(begin_passives_showcase);

KV_VARIABLE(enemy_passive_interrupts_showcase);
KV_VARIABLE(passives_triggered_descriptions);

KV_OBJECT_EVENT(obj_battle, Create, 0) {
  ksl.Call(ksl_Script_battle_state_reset);
  ksl.Call(ksl_Script_set_anim_state, battle::kEnemy, "_idle");
  ksl.Call(ksl_Script_set_anim_state, battle::kHero, "_idle");
  ksl.self[v_enemy_passive_interrupts_showcase] = true;
  ksl.self[v_passives_triggered_descriptions] = false;
  ksl.Call(ksl_Script_begin_passives_showcase);
}
