// get_min_room_height(cx, cy): the lowest room the cell takes (its structure plus two walls).
#include "game/map/generation/Rooms.h"

KV_SCRIPT(get_min_room_height) { return floor_gen::MinRoomSide(ksl, args[0], args[1], 1); }
