// Least stand-ins of the dialogue functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(draw_nameplate);
KV_STAND_IN(dialog_thud);
KV_STAND_IN(dialog_smack);
KV_STAND_IN(dialog_flinch);
KV_STAND_IN(dialog_shudder);
KV_STAND_IN(dialog_flash);

// A conversation box answers noone: no box is made, so none closes; a test runs the closing
// action of the conversation it expects itself.
KV_SCRIPT(dialog_create) {
  ksl::LogCall("dialog_create", args);
  return -4;
}
