// handle_power_ring(): kept inert. Rewriting a ring's description by replacing its number's
// character would also change every other place that character appears in the text, and no part
// of the game calls it; the ring descriptions stay as the item table and update_item_desc leave
// them.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(handle_power_ring);

KV_SCRIPT(handle_power_ring) { return ksl::Value(); }

KV_GLOBAL_SCRIPT(handle_power_ring) {
  ksl.self[v_handle_power_ring] = ksl.Method(ksl_Script_handle_power_ring, ksl.self.Object());
  return ksl::Value();
}
