// obj_wall, alarm 0: dresses the wall a step after the tile-writing pass, when every wall's mask
// and every floor's index are known. The islands zones only put a tile under each floor edge;
// the mineral zone lays deep floor under its walls; the caves may raise a tall two-cell wall;
// plain walls beside a single opening get random detail; then the caves place corner pieces and
// back walls from their neighbouring floors, and zones 3 to 5 from their neighbouring walls.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_wall_tilemap);
KV_GLOBAL(g_floor_tilemap);
KV_GLOBAL(g_deep_floor_tilemap);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(index);
KV_VARIABLE(spr);
KV_FUNCTION(instance_place);
KV_FUNCTION(place_meeting);
KV_FUNCTION(place_free);
KV_FUNCTION(collision_line);
KV_FUNCTION(irandom);
KV_FUNCTION(tilemap_get);
KV_FUNCTION(tilemap_set);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(is_islands_zone);

using ksl::Value;
using namespace map_tiles;

namespace {

constexpr int32_t kTallLower = 113;
constexpr int32_t kTallUpper = 114;
constexpr int32_t kTallReach = 270;  // the column above a tall wall that must hold no floor
constexpr int32_t kDetail = 14;      // first of the four random detail shapes

// The wall's place and the probes it makes around itself.
struct Wall {
  ksl::Context& ksl;
  Value x, y;
  int32_t cx, cy;

  Value At(int32_t dx, int32_t dy, int32_t object) const {
    return ksl.Call(f_instance_place, x + Value(dx), y + Value(dy), object);
  }
  // A field of the instance of the object one probe away, noone's value (-4) when there is none.
  Value FieldAt(int32_t dx, int32_t dy, int32_t object, const ksl::Name& field) const {
    const Value found = At(dx, dy, object);
    return Found(found) ? FieldOf(found, field).Get() : Value(kNoone);
  }
  bool Free(int32_t dx, int32_t dy) const { return ksl.Call(f_place_free, x + Value(dx), y + Value(dy)).Truth(); }
  bool Meets(int32_t dx, int32_t dy, int32_t object) const {
    return ksl.Call(f_place_meeting, x + Value(dx), y + Value(dy), object).Truth();
  }
  Value CellOf(const ksl::Name& tilemap, int32_t dx, int32_t dy) const {
    return ksl.Call(f_tilemap_get, ksl.global[tilemap].Get(), cx + dx, cy + dy);
  }
  void SetCellOf(const ksl::Name& tilemap, int32_t dy, int32_t value) const {
    ksl.Call(f_tilemap_set, ksl.global[tilemap].Get(), value, cx, cy + dy);
  }
  // A wall corner at the offset showing shape `img`.
  void Piece(int32_t dx, int32_t dy, const Value& img) const {
    AddPiece(ksl, kObjWallCorner, x + Value(dx), y + Value(dy), img);
  }
  bool PlainWallAt(int32_t dx, int32_t dy) const { return FieldAt(dx, dy, kObjWall, v_tile) == Value(0); }
  bool Chance() const { return ksl.Call(f_irandom, 99) < Value(20); }
  Value DetailShape() const { return Value(kDetail) + ksl.Call(f_irandom, 3); }
};

// A tile of the current tile set under the floor above, one shape lower in the sheet.
void IslandsEdge(const Wall& w) {
  const Value floor = w.At(0, -kCell, kObjFloor);
  if (!Found(floor)) return;
  const Value piece = w.ksl.Call(ksl_Script_instance_create, w.x, w.y, kObjWallCorner);
  FieldOf(piece, v_tile) = FieldOf(floor, v_tile).Get() + Value(16);
  FieldOf(piece, v_spr) = -1;
}

void MineralDeepFloor(const Wall& w, const Value& tile) {
  if (tile == Value(0)) return;
  const Value type = RoomType(w.ksl);
  const auto& g = w.ksl.global;
  const bool special = type == Value(25) || (type == Value(32) && g[v_g_current_quest].Get() == Value(4) &&
                                             g[v_g_dungeon_floor].Get() == Value(3));
  w.SetCellOf(v_g_deep_floor_tilemap, 0, special ? 64 : 16);
}

void TallWall(const Wall& w) {
  if (w.Meets(0, kCell, kObjDoor)) return;
  const Value floorAbove =
      w.ksl.Call(f_collision_line, w.x, w.y, w.x, w.y - Value(kTallReach), kObjFloor, false, true);
  if (Found(floorAbove)) return;
  const Value upper = w.At(0, -kCell, kObjWall);
  if (!Found(upper) || FieldOf(upper, v_tile).Get() != Value(0)) return;
  if (w.ksl.Call(f_irandom, 99) <= Value(80)) return;
  w.SetCellOf(v_g_wall_tilemap, 0, kTallLower);
  w.SetCellOf(v_g_wall_tilemap, -1, kTallUpper);
  FieldOf(upper, v_tile) = kTallUpper;
}

void RandomDetails(const Wall& w, const Value& tile) {
  if (tile == Value(2) && w.PlainWallAt(kCell, 0) && w.Chance()) w.Piece(kHalf, 0, w.DetailShape());
  if (tile == Value(4) && w.PlainWallAt(-kCell, 0) && w.Chance()) w.Piece(0, 0, w.DetailShape());
  if (tile == Value(8) && w.PlainWallAt(0, -kCell) && w.Chance()) {
    const int32_t dx = kHalf * w.ksl.Call(f_irandom, 1).Int();
    w.Piece(dx, -kHalf, w.DetailShape());
  }
}

// A back wall on the floor cell beside the wall, unless something solid, a raised floor tile or
// another back wall is there.
void BackWall(const Wall& w, int32_t side) {
  if (!w.Free(side * kCell, 0) || w.CellOf(v_g_floor_tilemap, side, 0) >= Value(64) ||
      w.Meets(side * kCell, 0, kObjBackWall)) {
    return;
  }
  w.ksl.Call(ksl_Script_instance_create, w.x + Value(side * kCell), w.y, kObjBackWall);
}

// The caves: corner pieces from the index of the floors to the right, the left and above.
void FloorNeighbourRules(const Wall& w) {
  const Value cur = w.CellOf(v_g_wall_tilemap, 0, 0);
  const Value right = w.FieldAt(kCell, 0, kObjFloor, v_index);
  const Value left = w.FieldAt(-kCell, 0, kObjFloor, v_index);
  const Value up = w.FieldAt(0, -kCell, kObjFloor, v_index);
  const int32_t shade = IsOneOf(w.CellOf(v_g_wall_tilemap, 0, 1), {8, 10, 12}) ? 3 : 0;
  const bool faceUp = IsOneOf(cur, {9, 11, 13});
  if (IsOneOf(left, {28, 29, 30})) {
    if (w.Free(-kCell, 0)) {
      w.Piece(0, kHalf, 1);
      w.Piece(-kHalf, kHalf, 9);
    } else {
      w.Piece(0, kCell, 1 + shade);
    }
  }
  if (IsOneOf(left, {21, 23, 29})) {
    w.Piece(0, -kHalf, 5);
    BackWall(w, -1);
  }
  if (IsOneOf(right, {26, 27, 30})) {
    if (w.Free(kCell, 0)) {
      w.Piece(kHalf, kHalf, 0);
      w.Piece(kCell, kHalf, 8);
    } else {
      w.Piece(kHalf, kCell, shade);
    }
  }
  if (IsOneOf(right, {19, 23, 27})) {
    w.Piece(kHalf, -kHalf, 4);
    BackWall(w, 1);
  }
  if (IsOneOf(up, {26, 27, 30}) && w.Free(0, -kCell)) w.Piece(0, 0, faceUp ? 3 : 0);
  if (IsOneOf(up, {28, 29, 30}) && w.Free(0, -kCell)) w.Piece(kHalf, 0, faceUp ? 2 : 1);
}

// The mask without the zone's variant offset; noone's -4 stays -4.
int32_t Mask(const Value& tile) { return tile.Int() % 16; }

// Zones 3 to 5: corner pieces from the masks of the neighbouring walls.
void WallNeighbourRules(const Wall& w, const Value& tile) {
  const int32_t t = Mask(tile);
  const int32_t r = Mask(w.FieldAt(kCell, 0, kObjWall, v_tile));
  const int32_t l = Mask(w.FieldAt(-kCell, 0, kObjWall, v_tile));
  const int32_t u = Mask(w.FieldAt(0, -kCell, kObjWall, v_tile));
  const int32_t d = Mask(w.FieldAt(0, kCell, kObjWall, v_tile));
  const auto in = [](int32_t v, std::initializer_list<int32_t> list) { return IsOneOf(Value(v), list); };
  if (tile >= Value(96) && tile <= Value(111)) w.Piece(0, 0, 14);
  if (in(u, {4, 5, 6, 7}) && in(r, {1, 5}) && t < 8) w.Piece(kHalf, 0, 0);
  if (in(u, {2, 3, 6, 7}) && in(l, {1, 3}) && t < 8) w.Piece(0, 0, 1);
  if ((in(d, {4, 6, 7}) || d >= 8) && r >= 8) {
    w.Piece(kHalf, kHalf, 19);
    w.Piece(kHalf, 0, in(t, {1, 3}) ? 11 : 5);
  }
  if ((in(d, {2, 6, 7}) || d >= 8) && l >= 8) {
    w.Piece(0, kHalf, 18);
    w.Piece(0, 0, in(t, {1, 5}) ? 10 : 4);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_wall, Alarm, 0) {
  const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
  const Wall w{ksl, x, y, (x / Value(kCell)).Int(), (y / Value(kCell)).Int()};
  if (ksl.Call(ksl_Script_is_islands_zone).Truth()) {
    IslandsEdge(w);
    return;
  }
  const Value zone = ksl.global[v_g_current_zone].Get();
  if (zone == Value(3)) MineralDeepFloor(w, ksl.self[v_tile].Get());
  if (zone == Value(0) && ksl.self[v_tile].Get() == Value(8)) TallWall(w);
  RandomDetails(w, ksl.self[v_tile].Get());
  if (IsOneOf(zone, {3, 4, 5})) {
    WallNeighbourRules(w, ksl.self[v_tile].Get());
  } else {
    FloorNeighbourRules(w);
  }
}
