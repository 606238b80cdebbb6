// get_btn_text(type): a button type's caption, the localised text whose id is the type number.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(gtxt);

KV_SCRIPT(get_btn_text) { return ksl.Call(ksl_Script_gtxt, args[0]); }
