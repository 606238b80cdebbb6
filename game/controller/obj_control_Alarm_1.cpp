// obj_control, Alarm 1: closes the speech bubble.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(tooltip_clear);

KV_OBJECT_EVENT(obj_control, Alarm, 1) { ksl.Call(ksl_Script_tooltip_clear); }
