// Least stand-ins of the map functions that a game's start calls, until the map area is built:
// each records its call and answers undefined; the owning issue replaces each line with the
// function's body in place.
#include "runtime/Files/Code/KSL.h"

// The map's trading offers after an item changed hands.
KV_STAND_IN(handle_map_trading);
