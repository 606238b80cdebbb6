// The map camera's scroll bounds, which every map structure widens to where it stands.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace map_structures {

// Widens the bounds to the point (x, y), as a structure made there does.
void WidenScrollBounds(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y);

}  // namespace map_structures
