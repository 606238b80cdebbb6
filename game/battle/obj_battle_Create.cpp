// obj_battle, Create: the battle controller's start so far: the battle state is reset and both
// combatants idle (the enemy first). The rest of the battle's set-up joins it as it is built.
#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(battle_state_reset);
KV_DECLARE_SCRIPT(set_anim_state);

KV_OBJECT_EVENT(obj_battle, Create, 0) {
  ksl.Call(ksl_Script_battle_state_reset);
  ksl.Call(ksl_Script_set_anim_state, battle::kEnemy, "_idle");
  ksl.Call(ksl_Script_set_anim_state, battle::kHero, "_idle");
}
