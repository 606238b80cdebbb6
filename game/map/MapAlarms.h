// What the map controller's alarms share: the structure of a type in the hero's cell and the
// rewards they put into the trade slot for the hero to take.
#pragma once
#include <cstdint>

#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace map_alarms {

using assets::kObjControl, assets::kObjMap, assets::kObjMapInteractable;
constexpr int32_t kTradeSlot = 1;
constexpr int32_t kHeroSpot = 33;
constexpr int32_t kKohler = 34;

// find_current_room(type): the structure of the type in the hero's cell, or -1.
ksl::Value AtTheHero(ksl::Context& ksl, int32_t type);
// The trade slot holds just the item (a stack of count, 0 for one item), shown by a bubble the
// hero takes it from.
void Reward(ksl::Context& ksl, const ksl::Value& item, int32_t count, int32_t text, int32_t wanted, int32_t owner);
// A random droppable item of the kind (100 any) with a rarity drawn by the four weights.
ksl::Value DrawItem(ksl::Context& ksl, int32_t kind, int32_t w0, int32_t w1, int32_t w2, int32_t w3);

}  // namespace map_alarms
