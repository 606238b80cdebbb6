// Least stand-ins of the map functions that a game's start calls, until the map area is built:
// each records its call and answers undefined; the owning issue replaces each line with the
// function's body in place.
#include "runtime/Files/Code/KSL.h"

// The map structures of a type in the hero's map room (-1 for none), the floor graph.
KV_SCRIPT(find_current_room) {
  ksl::LogCall("find_current_room", args);
  return -1;
}
// The map's trading offers after an item changed hands.
KV_STAND_IN(handle_map_trading);
// Lights a dark map room (a key opening its door).
KV_STAND_IN(light_room);
// Puts the hero figure on a room's hero spot and lights the room (room, ...).
KV_STAND_IN(place_hero);
// Runs what a map room holds as the hero enters it (room).
KV_STAND_IN(activate_cell);
