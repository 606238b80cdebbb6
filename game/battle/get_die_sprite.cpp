// get_die_sprite(): on a die, the body sprite of its animation state: "spr_die" + the state, the
// degrade sprite's first frame for an idle die, the reroll sprite for a reroll that keeps the face.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(state);
KV_FUNCTION(asset_get_index);

using ksl::Value;

KV_SCRIPT(get_die_sprite) {
  const Value state = ksl.self[v_state].Get();
  Value suffix = state;
  if (state == Value("")) {
    suffix = "_degrade";
  } else if (state == Value("_reroll_no_update")) {
    suffix = "_reroll";
  }
  return ksl.Call(f_asset_get_index, Value("spr_die") + suffix);
}
