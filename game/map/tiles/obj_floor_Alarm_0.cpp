// obj_floor, alarm 0: a step after the tile-writing pass, the floor adds its corner pieces. In
// the caves they mark the cell below a floor whose tile a bridge re-chose (64-79); in the
// islands zones they round the inner corners where walls meet the floor diagonally.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_DECLARE_SCRIPT(is_islands_zone);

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

}  // namespace

KV_OBJECT_EVENT(obj_floor, Alarm, 0) {
  const Value tile = ksl.self[v_tile].Get();
  const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
  if (ksl.global[v_g_current_zone].Get() == Value(0)) CaveCorners(ksl, tile, x, y);
  if (ksl.Call(ksl_Script_is_islands_zone).Truth()) AddInnerCorners(ksl, kObjFloorCorner, false, tile, x, y);
}
