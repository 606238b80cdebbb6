// is_back_wall(x, y): whether the caller moved to the point meets a wall, or else a door.
#include "game/map/tiles/MapTiles.h"

KV_FUNCTION(place_meeting);

using namespace map_tiles;

KV_SCRIPT(is_back_wall) {
  return ksl.Call(f_place_meeting, args[0], args[1], kObjWall).Truth() ||
         ksl.Call(f_place_meeting, args[0], args[1], kObjDoor).Truth();
}
