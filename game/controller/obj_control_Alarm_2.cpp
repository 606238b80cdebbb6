// obj_control, Alarm 2: the accuracy tutorial's conversation, a while after the stat changed.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(dialog_create);

KV_OBJECT_EVENT(obj_control, Alarm, 2) { ksl.Call(ksl_Script_dialog_create, 94); }
