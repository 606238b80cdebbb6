// obj_battle, Alarm 1: in a pick-3 draft the enemy picks one die every 10 steps until six dice are
// drafted.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(AI_pick_die);

KV_GLOBAL(dice_drafted);
KV_VARIABLE(alarm);

KV_OBJECT_EVENT(obj_battle, Alarm, 1) {
  if (!(ksl.global[v_dice_drafted].Get() < ksl::Value(6))) return;
  ksl.Call(ksl_Script_AI_pick_die);
  ksl.self[v_alarm][1] = 10;
}
