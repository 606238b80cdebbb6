// obj_control, Alarm 9: announces that character class 2 is unlocked.
#include "runtime/Files/Code/KSL.h"

// Builds the title by passing text 63 into text 5120, takes text 5110 as the body, and hands both
// to the popup with class 2.
KV_DECLARE_SCRIPT(show_unlocked_popup);
KV_DECLARE_SCRIPT(gtxt);

KV_OBJECT_EVENT(obj_control, Alarm, 9) {
  const ksl::Value title = ksl.Call(ksl_Script_gtxt, 5120, ksl.Call(ksl_Script_gtxt, 63));
  const ksl::Value text = ksl.Call(ksl_Script_gtxt, 5110);
  ksl.Call(ksl_Script_show_unlocked_popup, title, text, false, 2, ksl::Value(), ksl::Value());
}
