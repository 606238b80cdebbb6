// obj_control, Alarm 4: closes the pause menu.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(pause_resume);

KV_OBJECT_EVENT(obj_control, Alarm, 4) { ksl.Call(ksl_Script_pause_resume); }
