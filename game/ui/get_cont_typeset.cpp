// get_cont_typeset(action, [set]): the text engine's markup of an action's prompt, as
// draw_cont_icon gives it in markup mode.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(draw_cont_icon);

KV_SCRIPT(get_cont_typeset) {
  const ksl::Value set = args.Count() > 1 ? args[1] : ksl::Value(0);
  return ksl.Call(ksl_Script_draw_cont_icon, 0, 0, args[0], 0, set, true);
}
