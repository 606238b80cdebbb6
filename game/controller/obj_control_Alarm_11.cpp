// obj_control, Alarm 11: the conversation an item or an inventory button asked for (dialog_ref);
// conversation 90 is the secret one. The game runs on afterwards.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(dialog_ref);
KV_GLOBAL(g_paused);

KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(award_achievement);

KV_OBJECT_EVENT(obj_control, Alarm, 11) {
  const ksl::Value dialog = ksl.self[v_dialog_ref].Get();
  ksl.Call(ksl_Script_dialog_create, dialog);
  if (dialog == ksl::Value(90)) ksl.Call(ksl_Script_award_achievement, "SECRET");
  ksl.global[v_g_paused] = false;
}
