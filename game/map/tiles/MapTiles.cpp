// The map tiles' shared reads and the one way a tile makes a corner piece.
#include "game/map/tiles/MapTiles.h"

#include "game/items/ItemRecord.h"
#include "game/rules/AbyssRim.h"

KV_GLOBAL(g_types);
KV_VARIABLE(parent_room);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(img);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(place_meeting);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(corner_collision);
KV_DECLARE_SCRIPT(is_back_wall);

namespace map_tiles {

int32_t NeighbourMask(ksl::Context& ksl, int32_t object) {
  // (The place query enters a kind's instances into the collision index before it moves self
  // to the probe point, so the first probe of a kind files self where it stands.)
  const ksl::Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
  const auto meets = [&](int32_t dx, int32_t dy) {
    return ksl.Call(f_place_meeting, x + ksl::Value(dx), y + ksl::Value(dy), object).Truth() ? 1 : 0;
  };
  return meets(0, -kCell) + 2 * meets(-kCell, 0) + 4 * meets(kCell, 0) + 8 * meets(0, kCell);
}

int32_t AbyssTileByBackWalls(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y) {
  return abyss_rim::TileByBackWalls([&](int32_t dx, int32_t dy) {
    return ksl.Call(ksl_Script_is_back_wall, x + ksl::Value(dx * kCell), y + ksl::Value(dy * kCell)).Truth();
  });
}

ksl::Value RoomType(ksl::Context& ksl) {
  const ksl::Value room = ksl.self[v_parent_room].Get();
  if (!Found(room)) return -1;
  const int32_t column = FieldOf(room, v_xpos).Get().Int(), row = FieldOf(room, v_ypos).Get().Int();
  return items::At(ksl.global[v_g_types].Get(), column, row);
}

ksl::Value AddPiece(ksl::Context& ksl, int32_t object, const ksl::Value& x, const ksl::Value& y, const ksl::Value& img) {
  const ksl::Value piece = ksl.Call(ksl_Script_instance_create, x, y, object);
  FieldOf(piece, v_img) = img;
  return piece;
}

void AddInnerCorners(ksl::Context& ksl, int32_t object, bool deep, const ksl::Value& tile, const ksl::Value& x,
                     const ksl::Value& y) {
  const auto corner = [&](int32_t dx, int32_t dy, int32_t px, int32_t py, int32_t img) {
    const auto hit = [&](int32_t ox, int32_t oy) {
      return ksl.Call(ksl_Script_corner_collision, x + ksl::Value(ox), y + ksl::Value(oy), deep).Truth();
    };
    if (hit(dx * kCell, dy * kCell) && !hit(dx * kCell, 0)) AddPiece(ksl, object, x + ksl::Value(px), y + ksl::Value(py), img);
  };
  if (IsOneOf(tile, {16, 18, 20, 24, 28})) {  // the cell above belongs
    corner(-1, -1, 0, 0, 0);
    corner(1, -1, kHalf, 0, 1);
  }
  if (IsOneOf(tile, {16, 17, 18, 20, 21})) {  // the cell below belongs
    corner(-1, 1, 0, kHalf, 2);
    corner(1, 1, kHalf, kHalf, 3);
  }
}

}  // namespace map_tiles
