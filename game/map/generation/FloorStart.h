// The steps of a floor start that generate_floor runs in order.
#pragma once
#include <string>

#include "runtime/Files/Code/KSL.h"

namespace floor_gen {

// The floor generation state at its start values.
void ResetFloorState(ksl::Context& ksl);
// The random walk's cells (the running instance gets the farthest cell in ci, cj).
void LayRandomWalk(ksl::Context& ksl);
// The campaign floor's layout name ("Q3F1").
std::string LayoutName(ksl::Context& ksl);
// The first room and, on a fixed floor, that floor's extra first rooms.
void PlaceFirstRooms(ksl::Context& ksl, const std::string& layout);

}  // namespace floor_gen
