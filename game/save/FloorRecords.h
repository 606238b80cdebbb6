// What the floor records of both save layouts share: the room cells visited in save order, the
// two rooms a door joins, and the stacks a load leaves for the map screen.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "runtime/Files/Code/KSL.h"

namespace save {

// Every room instance on a grid point of the floor, row by row, with the room as self; a map
// entered before any floor was built has no borders yet, and so no rooms.
void ForEachRoomCell(ksl::Context& ksl, const std::function<void(int32_t x, int32_t y)>& visit);

// With a door tile as self: the grid positions of its parent room and of its second one.
std::array<ksl::Value, 4> DoorEnds(ksl::Context& ksl);

// A new record struct made by its constructor from `count` values.
ksl::Value NewRecord(ksl::Context& ksl, CompiledScriptFunction constructor, const ksl::Value* values, int32_t count);

// The floor's stacks begin again (the records of an earlier floor go with the old stacks), the
// elevator remembers where the run stands, and the floor's loose items are emptied.
struct FloorStacks {
  ksl::Value rooms, doors, bridges;
};
FloorStacks BeginFloorRecords(ksl::Context& ksl);

}  // namespace save
