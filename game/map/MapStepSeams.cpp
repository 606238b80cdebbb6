// The section of the map controller's step that the floor build fills: until it is built it lets
// the step go on.
#include "game/map/MapStep.h"

namespace map_screen {

bool BuildFloorStep(ksl::Context&) { return true; }

}  // namespace map_screen
