// tutorial_proceed(line): the tutorial line that waits for an action moves on once the player has
// done it. Callers call it whenever the action happens: it does nothing outside a lesson, without
// a conversation, or while the conversation shows another line.
#include "game/tutorial/Tutorial.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_tutorial_progression);
KV_VARIABLE(current_text);

KV_DECLARE_SCRIPT(dialog_proceed);

KV_SCRIPT(tutorial_proceed) {
  if (!ksl.global[v_g_tutorial_progression].Get().Truth()) return ksl::Value();
  if (!buttons::Exists(ksl, tutorial::kObjDialog)) return ksl::Value();
  if (buttons::Field(tutorial::kObjDialog, v_current_text).Get() == args[0]) ksl.Call(ksl_Script_dialog_proceed);
  return ksl::Value();
}
