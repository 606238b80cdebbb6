// obj_flying_icon, Alarm 1: an item's icon goes after its effect, and the enemy takes up its pose
// again (idle while its attack is buffed).
#include "game/battle/BattleState.h"

KV_GLOBAL(attack_buff);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(set_anim_state);

KV_OBJECT_EVENT(obj_flying_icon, Alarm, 1) {
  ksl.Call(f_instance_destroy);
  ksl.Call(ksl_Script_set_anim_state, battle::kEnemy, ksl.global[v_attack_buff].Get().Truth() ? "_idle" : "_attack");
}
