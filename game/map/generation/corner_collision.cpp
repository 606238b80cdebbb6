// corner_collision(x, y, deep): what a tile's corner piece asks of a neighbouring point. A deep
// floor asks whether the point lacks deep floor; a floor whether it holds a wall.
#include "game/map/tiles/MapTiles.h"

KV_FUNCTION(place_meeting);

using namespace map_tiles;

KV_SCRIPT(corner_collision) {
  if (args[2].Truth()) return !ksl.Call(f_place_meeting, args[0], args[1], kObjDeepFloor).Truth();
  return ksl.Call(f_place_meeting, args[0], args[1], kObjWall).Truth();
}
