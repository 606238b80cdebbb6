// get_items_border(rarity): the slot border sprite of an item's rarity 0-3.
#include "runtime/Files/Code/KSL.h"

KV_SCRIPT(get_items_border) {
  static constexpr int32_t kBorders[] = {411, 95, 700, 884};
  const ksl::Value rarity = args[0];
  for (int32_t i = 0; i < 4; ++i) {
    if (rarity == ksl::Value(i)) return kBorders[i];
  }
  return kBorders[0];
}
