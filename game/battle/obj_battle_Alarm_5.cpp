// obj_battle, Alarm 5: the enemy picks one die.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(AI_pick_die);

KV_OBJECT_EVENT(obj_battle, Alarm, 5) { ksl.Call(ksl_Script_AI_pick_die); }
