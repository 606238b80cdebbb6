// The map block of a positional file, written by save_map_state and read back by the loader:
// the hero's place and run totals, the slots' starting flags, the floor's loose items, and its
// locked doors, moveable bridges and room cells.
#pragma once
#include <functional>

#include "game/save/FloorRecords.h"
#include "game/save/Positional.h"

namespace save {

// With each slot button of the current hero's bag, then equipment, as self, in slot order.
void ForEachStartingSlot(ksl::Context& ksl, const std::function<void()>& visit);

// The hero's wounds and stamina, the floor and the zone: all a preview reads of the block.
void ReadRunPlace(ksl::Context& ksl, FieldReader& in);
// The rest of the block, its records pushed onto the floor's fresh stacks.
void ReadFloor(ksl::Context& ksl, FieldReader& in);

}  // namespace save
