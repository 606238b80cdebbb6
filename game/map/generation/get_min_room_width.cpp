// get_min_room_width(cx, cy): the narrowest room the cell takes (its structure plus two walls).
#include "game/map/generation/Rooms.h"

KV_SCRIPT(get_min_room_width) { return floor_gen::MinRoomSide(ksl, args[0], args[1], 0); }
