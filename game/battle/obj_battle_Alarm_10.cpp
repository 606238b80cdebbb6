// obj_battle, Alarm 10: after a turn's start, the tutorial's hint of that turn.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(dialog_create);

KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_bait_tutorial);

KV_OBJECT_EVENT(obj_battle, Alarm, 10) {
  auto& g = ksl.global;
  if (g[v_g_tutorial_progression].Get() == ksl::Value(9)) ksl.Call(ksl_Script_dialog_create, 75);
  if (g[v_g_bait_tutorial].Get() == ksl::Value(4)) {
    ksl.Call(ksl_Script_dialog_create, 92);
    g[v_g_bait_tutorial] = g[v_g_bait_tutorial].Get() + ksl::Value(1);
  }
}
