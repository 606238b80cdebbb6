// obj_map_object, user event 0: the tile-writing pass. Once the whole floor exists each wall,
// floor and door settles its tile value from its four neighbours and writes it into one of the
// map's three tilemaps; walls and floors arm alarm 0, whose corner pieces need every neighbour's
// value and so follow a step later. The event branches on the exact object, not its ancestors;
// every neighbour test is place_meeting, so kinds of the tested object count too.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_floor_tilemap);
KV_GLOBAL(g_wall_tilemap);
KV_GLOBAL(g_deep_floor_tilemap);
KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(object_index);
KV_VARIABLE(tile);
KV_VARIABLE(index);
KV_VARIABLE(last);
KV_VARIABLE(vertical);
KV_VARIABLE(alarm);
KV_FUNCTION(place_meeting);
KV_FUNCTION(irandom);
KV_FUNCTION(tilemap_set);
KV_DECLARE_SCRIPT(is_islands_zone);

using ksl::Value;
using namespace map_tiles;

namespace {

constexpr int32_t kPlainWall = 112;
constexpr int32_t kWallVariant = 112;
constexpr int32_t kCorruptedVariant = 128;
constexpr int32_t kBaseFloor = 16;
constexpr int32_t kDoorTile = 32;
constexpr int32_t kHallFloor = 112;  // rooms of type 18 and 20
constexpr int32_t kBigTile = 90;     // above it a tile shows on the deep-floor layer as it is

int32_t WallTile(ksl::Context& ksl) {
  int32_t tile = NeighbourMask(ksl, kObjMapNonSolid);
  const Value zone = ksl.global[v_g_current_zone].Get();
  if (zone >= Value(4) && ksl.Call(f_irandom, 10) < Value(3)) {
    tile += kWallVariant;
  } else if (zone == Value(5) && ksl.Call(f_irandom, 10) > Value(3)) {
    tile += kCorruptedVariant;
  }
  return tile;
}

int32_t FloorIndex(ksl::Context& ksl) {
  int32_t index = kBaseFloor + NeighbourMask(ksl, kObjWall);
  const Value type = RoomType(ksl);
  if (type == Value(18) || type == Value(20)) index += kHallFloor;
  if (type == Value(25)) {
    index = ksl.self[v_last].Get().Truth() ? 102 : 96 + 3 * ksl.self[v_vertical].Get().Int() + ksl.Call(f_irandom, 2).Int();
  }
  return index;
}

void SetCell(ksl::Context& ksl, const ksl::Name& tilemap, const Value& value) {
  ksl.Call(f_tilemap_set, ksl.global[tilemap].Get(), value, ksl.self[v_x].Get() / Value(kCell),
           ksl.self[v_y].Get() / Value(kCell));
}

}  // namespace

KV_OBJECT_EVENT(obj_map_object, Other, 10) {
  auto& self = ksl.self;
  const int32_t object = self[v_object_index].Get().Int();
  const ksl::Name* target = &v_g_floor_tilemap;
  if (object == kObjWall) {
    self[v_tile] = WallTile(ksl);
    target = &v_g_wall_tilemap;
    self[v_alarm][0] = 1;
  }
  if (object == kObjFloor) {
    const int32_t index = FloorIndex(ksl);
    self[v_index] = index;
    self[v_tile] = index;
    self[v_alarm][0] = 1;
  }
  if (object == kObjAbyss) return;
  const bool walkable = object == kObjFloor || object == kObjDoor;
  const bool islands = walkable && ksl.Call(ksl_Script_is_islands_zone).Truth();
  if (object == kObjDoor) {
    if (self[v_tile].Get() == Value(0)) self[v_tile] = Value(kDoorTile) + self[v_vertical].Get();
    if (islands) self[v_tile] = kBaseFloor;
  }
  if (walkable) {
    if (!islands) {
      if (ksl.Call(f_place_meeting, self[v_x].Get(), self[v_y].Get(), kObjDeepFloor).Truth()) return;
      const Value tile = self[v_tile].Get();
      SetCell(ksl, v_g_deep_floor_tilemap, tile > Value(kBigTile) ? tile : Value(kBaseFloor));
    } else if (object == kObjFloor) {
      SetCell(ksl, v_g_floor_tilemap, kBaseFloor);
    }
  }
  Value tile = self[v_tile].Get();
  if (tile == Value(0)) tile = kPlainWall;
  if (tile == Value(kBaseFloor)) return;
  SetCell(ksl, *target, tile);
}
