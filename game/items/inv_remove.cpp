// inv_remove(item): deletes the first slot of the current character's container for the item
// that a button shows holding it; true when one was deleted.
#include "game/items/OwnContainers.h"

KV_GLOBAL(inv_remove);

KV_DECLARE_SCRIPT(inv_count);

KV_SCRIPT(inv_remove) {
  // Counting with delete is the same search: true after a deletion, the count 0 otherwise.
  const ksl::Value deleted = ksl.Call(ksl_Script_inv_count, args[0], true);
  return deleted.Kind() == KIND_BOOL && deleted.Truth();
}

KV_GLOBAL_SCRIPT(inv_remove) {
  ksl.self[v_inv_remove] = ksl.Method(ksl_Script_inv_remove, ksl.self.Object());
  return ksl::Value();
}
