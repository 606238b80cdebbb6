// inv_count(item, [delete]): how many slots of the current character's container for the item
// (equipment for equipment, else the bag) hold it, counting only slots that a button shows; with
// delete, removes the first such slot instead and answers true (0 when none holds it).
#include "game/items/OwnContainers.h"

KV_GLOBAL(inv_count);

KV_DECLARE_SCRIPT(get_inv);

using namespace items;

KV_SCRIPT(inv_count) {
  if (args[1].Truth()) {
    if (DeleteFirstShown(ksl, args[0])) return true;
    return 0;
  }
  const int32_t c = OwnContainerFor(ksl, args[0]);
  const ksl::Value container = ksl.Call(ksl_Script_get_inv, c);
  int32_t count = 0;
  FindShownSlot(ksl, c, [&](int32_t slot) {
    if (At(container, slot, kItemId) == args[0]) ++count;
    return false;
  });
  return count;
}

KV_GLOBAL_SCRIPT(inv_count) {
  ksl.self[v_inv_count] = ksl.Method(ksl_Script_inv_count, ksl.self.Object());
  return ksl::Value();
}
