// obj_web, user event 0: a web cell on its room's own floor writes the web tile its web
// neighbours give; a cell webbed on all four sides pulls the structure and the room's hero
// figure onto itself (the last such cell decides where they stand).
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_floor_tilemap);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(type);
KV_VARIABLE(parent_obj);
KV_VARIABLE(parent_room);
KV_FUNCTION(place_meeting);
KV_FUNCTION(instance_place);
KV_FUNCTION(tilemap_set);

using ksl::Value;
using namespace map_tiles;

namespace {

using namespace assets;
constexpr int32_t kWebTiles = 80;
constexpr int32_t kHeroFigure = 33;

}  // namespace

KV_OBJECT_EVENT(obj_web, Other, 10) {
  auto& self = ksl.self;
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  if (ksl.Call(f_place_meeting, x, y, kObjWall).Truth()) return;
  const Value floor = ksl.Call(f_instance_place, x, y, kObjFloor);
  const Value room = self[v_parent_room].Get();
  if (!Found(floor) || FieldOf(floor, v_parent_room).Get() != room) return;
  const int32_t tile = NeighbourMask(ksl, kObjWeb);
  self[v_tile] = tile;
  ksl.Call(f_tilemap_set, ksl.global[v_g_floor_tilemap].Get(), kWebTiles + tile, x / Value(kCell), y / Value(kCell));
  if (tile != 15) return;
  const Value structure = self[v_parent_obj].Get();
  if (Found(structure)) {
    FieldOf(structure, v_x) = x;
    FieldOf(structure, v_y) = y;
  }
  ksl.With(kObjMapInteractable, [&] {
    if (ksl.self[v_type].Get() != Value(kHeroFigure) || ksl.self[v_parent_room].Get() != room) return;
    ksl.self[v_x] = x;
    ksl.self[v_y] = y;
  });
}
