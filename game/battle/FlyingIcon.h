// What the flying icon of an item reads of its inventory button.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace battle {

// The container and the slot of the item that the icon's button (`parent_obj`) shows.
struct ItemSlot {
  ksl::Value container, slot;
};
ItemSlot IconItemSlot(ksl::Context& ksl);

}  // namespace battle
