// obj_floor, alarm 0: a step after the tile-writing pass, the floor adds its corner pieces. In
// the caves they mark the cell below a floor whose tile a bridge re-chose (64-79); in the
// islands zones they round the inner corners where walls meet the floor diagonally.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_DECLARE_SCRIPT(is_islands_zone);
KV_DECLARE_SCRIPT(corner_collision);

using ksl::Value;
using namespace map_tiles;

namespace {

void CaveCorners(ksl::Context& ksl, const Value& tile, const Value& x, const Value& y) {
  const auto piece = [&](int32_t dx, int32_t img) { AddPiece(ksl, kObjFloorCorner, x + Value(dx), y + Value(kCell), img); };
  if (IsOneOf(tile, {67, 71, 75})) piece(0, 11);
  if (IsOneOf(tile, {69, 71, 77})) piece(kHalf, 10);
  if (tile == Value(70)) {
    piece(0, 10);
    piece(kHalf, 10);
  }
}

// One inner corner: a wall on the diagonal (dx, dy) with none beside the floor on that side.
void IslandsCorner(ksl::Context& ksl, const Value& x, const Value& y, int32_t dx, int32_t dy, int32_t pieceX,
                   int32_t pieceY, int32_t img) {
  const auto wall = [&](int32_t wx, int32_t wy) {
    return ksl.Call(ksl_Script_corner_collision, x + Value(wx), y + Value(wy), false).Truth();
  };
  if (wall(dx * kCell, dy * kCell) && !wall(dx * kCell, 0)) {
    AddPiece(ksl, kObjFloorCorner, x + Value(pieceX), y + Value(pieceY), img);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_floor, Alarm, 0) {
  const Value tile = ksl.self[v_tile].Get();
  const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
  if (ksl.global[v_g_current_zone].Get() == Value(0)) CaveCorners(ksl, tile, x, y);
  if (!ksl.Call(ksl_Script_is_islands_zone).Truth()) return;
  if (IsOneOf(tile, {16, 18, 20, 24, 28})) {
    IslandsCorner(ksl, x, y, -1, -1, 0, 0, 0);
    IslandsCorner(ksl, x, y, 1, -1, kHalf, 0, 1);
  }
  if (IsOneOf(tile, {16, 17, 18, 20, 21})) {
    IslandsCorner(ksl, x, y, -1, 1, 0, kHalf, 2);
    IslandsCorner(ksl, x, y, 1, 1, kHalf, kHalf, 3);
  }
}
