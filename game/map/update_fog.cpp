// update_fog(): lifts the fog from the hero's cell and from those of its four direct neighbours
// that exist on the floor; a revealed cell stays revealed for the rest of the floor.
#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_fog);
KV_GLOBAL(g_rooms);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);

KV_SCRIPT(update_fog) {
  using namespace floor_gen;
  const int32_t hx = ksl.global[v_g_hero_x].Get().Int(), hy = ksl.global[v_g_hero_y].Get().Int();
  SetCell(ksl, v_g_fog, hx, hy, false);
  for (const map_tiles::Step& d : {map_tiles::Step{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const int32_t x = hx + d.dx, y = hy + d.dy;
    if (x < 0 || y < 0 || x >= kGrid || y >= kGrid) continue;
    // A walk distance of 1 or more: the cell is on the floor.
    if (Cell(ksl, v_g_rooms, x, y).Real() > 0.5) SetCell(ksl, v_g_fog, x, y, false);
  }
  return ksl::Value();
}
