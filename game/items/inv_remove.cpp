// inv_remove(item): deletes the first slot of the current character's container for the item
// that a button shows holding it; true when one was deleted.
#include "game/items/OwnContainers.h"

KV_GLOBAL(inv_remove);

KV_SCRIPT(inv_remove) { return items::DeleteFirstShown(ksl, args[0]); }

KV_GLOBAL_SCRIPT(inv_remove) {
  ksl.self[v_inv_remove] = ksl.Method(ksl_Script_inv_remove, ksl.self.Object());
  return ksl::Value();
}
