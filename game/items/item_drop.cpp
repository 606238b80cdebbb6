// item_drop(): throws away the item of the calling slot button. The gem slot is never emptied:
// the starting gem goes back into it instead.
#include "game/items/OwnContainers.h"

KV_GLOBAL(item_drop);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(player);

KV_DECLARE_SCRIPT(inv_push_starting_weapon);
KV_DECLARE_SCRIPT(inv_delete);
KV_DECLARE_SCRIPT(handle_map_trading);

KV_SCRIPT(item_drop) {
  if (ksl.self[v_type].Get() == ksl::Value(0) && ksl.self[v_player].Get().Truth()) {
    ksl.Call(ksl_Script_inv_push_starting_weapon);
    return ksl::Value();
  }
  ksl.Call(ksl_Script_inv_delete, ksl.self[v_alignment].Get(), ksl.self[v_type].Get());
  ksl.Call(ksl_Script_handle_map_trading);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(item_drop) {
  ksl.self[v_item_drop] = ksl.Method(ksl_Script_item_drop, ksl.self.Object());
  return ksl::Value();
}
