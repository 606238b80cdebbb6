// obj_control, User event 0: the autosave, when the option is on.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_autosave_enabled);

KV_DECLARE_SCRIPT(save_game);

KV_OBJECT_EVENT(obj_control, Other, 10) {
  if (ksl.global[v_g_autosave_enabled].Get().Truth()) ksl.Call(ksl_Script_save_game);
}
