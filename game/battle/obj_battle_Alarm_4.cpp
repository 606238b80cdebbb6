// obj_battle, Alarm 4: a scripted survival's talk: the hero's in quest 1, else the necromancer's.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(dialog_create);

KV_GLOBAL(g_current_quest);

KV_OBJECT_EVENT(obj_battle, Alarm, 4) {
  ksl.Call(ksl_Script_dialog_create, ksl.global[v_g_current_quest].Get() == ksl::Value(1) ? 6 : 58);
}
