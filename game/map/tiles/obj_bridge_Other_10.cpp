// obj_bridge, user event 0: the bridge takes its picture once the floor's tiles are written. A
// crystal bridge turns its end towards a door beside it. An ordinary one joins its bridge
// neighbours; on a door's cell its picture goes into the floor tilemap, elsewhere it re-tiles
// every floor of its room as an abyss by the back walls round each floor.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_floor_tilemap);
KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(crystal);
KV_VARIABLE(parent_room);
KV_VARIABLE(vertical);
KV_FUNCTION(place_meeting);
KV_FUNCTION(instance_place);
KV_FUNCTION(tilemap_set);

using ksl::Value;
using namespace map_tiles;

namespace {

bool Meets(ksl::Context& ksl, int32_t dx, int32_t dy, int32_t object) {
  return ksl.Call(f_place_meeting, ksl.self[v_x].Get() + Value(dx), ksl.self[v_y].Get() + Value(dy), object).Truth();
}
void SetFloorTile(ksl::Context& ksl, const Value& tile) {
  ksl.Call(f_tilemap_set, ksl.global[v_g_floor_tilemap].Get(), tile, ksl.self[v_x].Get() / Value(kCell),
           ksl.self[v_y].Get() / Value(kCell));
}

// The crystal run's end towards a door: below, above, right, left; the first found wins.
void CrystalEnd(ksl::Context& ksl) {
  constexpr struct {
    int32_t dx, dy, tile;
  } kEnds[4] = {{0, kCell, 9}, {0, -kCell, 8}, {kCell, 0, 7}, {-kCell, 0, 6}};
  for (const auto& end : kEnds) {
    if (Meets(ksl, end.dx, end.dy, kObjDoor)) {
      ksl.self[v_tile] = end.tile;
      return;
    }
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_bridge, Other, 10) {
  auto& self = ksl.self;
  if (self[v_crystal].Get().Truth()) {
    CrystalEnd(ksl);
    return;
  }
  int32_t tile = NeighbourMask(ksl, kObjBridge);
  if (tile == 9 && Meets(ksl, 0, -kCell, kObjDoor)) tile = 0;
  self[v_tile] = tile;
  const Value door = ksl.Call(f_instance_place, self[v_x].Get(), self[v_y].Get(), kObjDoor);
  if (Found(door)) {
    if (!FieldOf(door, v_vertical).Get().Truth()) {
      SetFloorTile(ksl, 34 + (Meets(ksl, kCell, 0, kObjBridge) ? 1 : 0));
    } else if (ksl.global[v_g_current_zone].Get() == Value(3)) {
      SetFloorTile(ksl, 36 + (Meets(ksl, 0, kCell, kObjBridge) ? 1 : 0));
    }
    return;
  }
  const Value room = self[v_parent_room].Get();
  ksl.With(kObjFloor, [&] {
    if (ksl.self[v_parent_room].Get() != room) return;
    const int32_t t = AbyssTileByBackWalls(ksl, ksl.self[v_x].Get(), ksl.self[v_y].Get());
    ksl.self[v_tile] = t;
    SetFloorTile(ksl, t);
  });
}
