// The map's rooms and doors as a door key sees them: the room at the hero's cell and the locked
// doors that join it.
#pragma once
#include "game/items/ItemRecord.h"
#include "game/setup/ObjectIndices.h"

namespace items {

using assets::kObjDoor, assets::kObjRoom;

// The instance number of the first (or the last) map room at the hero's cell; -1 for none. Rooms
// are matched by instance number: a stored reference and `id` may differ in their tag.
double HeroMapRoom(ksl::Context& ksl, bool last);
// Run inside a door: locked, not already opening, and one of its two rooms is `room`.
bool IsLockedDoorOf(ksl::Context& ksl, double room);

}  // namespace items
