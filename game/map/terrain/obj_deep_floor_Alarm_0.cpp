// obj_deep_floor, alarm 0: in the lava, crypts and corrupted zones a deep floor rounds the inner
// corners of the deep area: a quarter piece where the diagonal lacks deep floor and the side
// beside it has some.
#include "game/map/terrain/Terrain.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);

using namespace map_tiles;

KV_OBJECT_EVENT(obj_deep_floor, Alarm, 0) {
  if (!IsOneOf(ksl.global[v_g_current_zone].Get(), {2, 4, 5})) return;
  AddInnerCorners(ksl, map_terrain::kObjDeepFloorCorner, true, ksl.self[v_tile].Get(), ksl.self[v_x].Get(),
                  ksl.self[v_y].Get());
}
