// Least stand-ins of the map functions that a game's start calls, until the map and floor
// generation areas are built: each records its call and answers undefined; the owning issue
// replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(init_map_globals);
KV_STAND_IN(define_structures_spawn_chance);
