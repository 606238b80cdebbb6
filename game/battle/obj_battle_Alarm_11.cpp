// obj_battle, Alarm 11: the battle's tips, each on its own: the tutorial's, the pink dice's after
// the fifth quest, and the chest's in a first chest challenge.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(dialog_create);

KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_pink_dice_tip);
KV_GLOBAL(g_chest_tip);
KV_GLOBAL(challenge);

using ksl::Value;

KV_OBJECT_EVENT(obj_battle, Alarm, 11) {
  auto& g = ksl.global;
  const bool challenge = g[v_challenge].Get().Truth();
  if (g[v_g_tutorial_progression].Get() == Value(11)) ksl.Call(ksl_Script_dialog_create, 73);
  if (g[v_g_current_quest].Get() > Value(5) && !g[v_g_pink_dice_tip].Get().Truth() && !challenge) {
    ksl.Call(ksl_Script_dialog_create, 83);
  }
  if (challenge && !g[v_g_chest_tip].Get().Truth()) {
    ksl.Call(ksl_Script_dialog_create, 78);
    g[v_g_chest_tip] = true;
  }
}
