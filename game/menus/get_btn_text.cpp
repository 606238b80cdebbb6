// get_btn_text(type): a button type's caption, the localised text whose id is the type number.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(get_btn_text);
KV_DECLARE_SCRIPT(gtxt);

KV_SCRIPT(get_btn_text) { return ksl.Call(ksl_Script_gtxt, args[0]); }

// The script file's body binds the script's name.
KV_GLOBAL_SCRIPT(get_btn_text) {
  ksl.self[v_get_btn_text] = ksl.Method(ksl_Script_get_btn_text, ksl.self.Object());
  return ksl::Value();
}
