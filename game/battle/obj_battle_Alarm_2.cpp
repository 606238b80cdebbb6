// obj_battle, Alarm 2: the hero died or fled: the game controller fades the battle out.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(screen_fade);

KV_OBJECT_EVENT(obj_battle, Alarm, 2) { ksl.Call(ksl_Script_screen_fade); }
