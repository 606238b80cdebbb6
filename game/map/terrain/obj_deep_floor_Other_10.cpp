// obj_deep_floor, user event 0: the deep layer's tile from the deep neighbours present (96 alone
// .. 111 surrounded), `tile` from the ones missing (16 surrounded .. 31 alone); the inner corners
// come a step later, once every deep floor has its `tile`.
#include "game/map/terrain/Terrain.h"

KV_GLOBAL(g_deep_floor_tilemap);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(alarm);
KV_FUNCTION(tilemap_set);

using namespace map_terrain;

KV_OBJECT_EVENT(obj_deep_floor, Other, 10) {
  auto& self = ksl.self;
  const int32_t present = PresentSides(ksl, map_tiles::kObjDeepFloor);
  const ksl::Value column = self[v_x].Get().Int() / map_tiles::kCell, row = self[v_y].Get().Int() / map_tiles::kCell;
  ksl.Call(f_tilemap_set, ksl.global[v_g_deep_floor_tilemap].Get(), 96 + present, column, row);
  self[v_tile] = 16 + (kAllSides & ~present);
  self[v_alarm][0] = 1;
}
