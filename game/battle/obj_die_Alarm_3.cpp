// obj_die, Alarm 3: a delayed reroll.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(die_anim);

KV_OBJECT_EVENT(obj_die, Alarm, 3) { ksl.Call(ksl_Script_die_anim, "_reroll"); }
