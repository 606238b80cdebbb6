// obj_battle, Alarm 3: the hero fell to Kohler before his tip: his talk first (its closing arms
// the fade).
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(dialog_create);

KV_OBJECT_EVENT(obj_battle, Alarm, 3) { ksl.Call(ksl_Script_dialog_create, 11); }
