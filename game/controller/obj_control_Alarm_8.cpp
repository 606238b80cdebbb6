// obj_control, Alarm 8: rolls the dice.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(roll_dice);

KV_OBJECT_EVENT(obj_control, Alarm, 8) { ksl.Call(ksl_Script_roll_dice); }
