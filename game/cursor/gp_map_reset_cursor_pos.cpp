// gp_map_reset_cursor_pos (): puts the reticle on the hero's room of the dungeon map (nothing
// changes when the room cannot be found).
#include "game/cursor/MapRoom.h"

KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);

using namespace cursor;

KV_SCRIPT(gp_map_reset_cursor_pos) {
  const HeroRoom room = FindHeroRoom(ksl);
  if (!room.usable) return Value();
  ksl.global[v_gp_x_real] = room.x + kRoomMiddleX;
  ksl.global[v_gp_y_real] = RoomReticleY(room);
  return Value();
}
