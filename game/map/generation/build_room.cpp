// build_room(cx, cy): the room of the cell becomes tiles, a ring of walls around its floor. A
// tile that already stands (a wall shared with a room built before) keeps its first room; the
// Kohler room has no top wall but its two corners.
#include "game/map/generation/Rooms.h"

KV_FUNCTION(instance_position);
KV_DECLARE_SCRIPT(is_kohler_room);
KV_DECLARE_SCRIPT(tile_add);

using ksl::Value;
using namespace floor_gen;
using namespace map_tiles;

KV_SCRIPT(build_room) {
  const Value room = RoomOf(ksl, args[0].Int(), args[1].Int());
  if (!Found(room)) return Value();
  const bool openTop = ksl.Call(ksl_Script_is_kohler_room, args[0], args[1]).Truth();
  const TileRect r = RectOf(room);
  for (int32_t i = 0; i < r.width; ++i) {
    for (int32_t j = 0; j < r.height; ++j) {
      const int32_t tx = r.x + i, ty = r.y + j;
      if (Found(ksl.Call(f_instance_position, tx * kCell, ty * kCell, kObjMapObject))) continue;
      const bool wall = i == 0 || i == r.width - 1 || j == r.height - 1 || (j == 0 && !openTop);
      ksl.Call(ksl_Script_tile_add, wall ? 1 : 2, tx, ty, room);
    }
  }
  return Value();
}
