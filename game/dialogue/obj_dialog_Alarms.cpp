// obj_dialog, Alarms: 0 shows the next line after a delay; 1 moves the tutorial on past its food
// line and hides the highlight circle; 2 starts the tutorial's conversation 72 (after 71); 3 the
// bait lesson: the hint box goes on, conversation 91 starts and the lesson counts one more.
#include "game/dialogue/Dialogue.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_bait_tutorial);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(tutorial_proceed);
KV_DECLARE_SCRIPT(hicircle_reset);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(dialog_proceed);

using namespace dialogue;

KV_OBJECT_EVENT(obj_dialog, Alarm, 0) { ksl.Call(f_event_user, 0); }

KV_OBJECT_EVENT(obj_dialog, Alarm, 1) {
  ksl.Call(ksl_Script_tutorial_proceed, 7);
  ksl.Call(ksl_Script_hicircle_reset);
}

KV_OBJECT_EVENT(obj_dialog, Alarm, 2) { ksl.Call(ksl_Script_dialog_create, 72); }

KV_OBJECT_EVENT(obj_dialog, Alarm, 3) {
  if (buttons::Exists(ksl, kObjDialogPointer)) ksl.Call(ksl_Script_dialog_proceed);
  ksl.Call(ksl_Script_dialog_create, 91);
  ksl.global[v_g_bait_tutorial] += 1;
}
