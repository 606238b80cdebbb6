/*
 * Answers geometric questions about rooms and tiles by point queries on standing instances and by
 * reading room records and the floor's tables.
 */
#include "game/map/generation/Rooms.h"

KV_GLOBAL(g_types);
KV_GLOBAL(g_structure_size);
KV_GLOBAL(g_min_room_width);
KV_GLOBAL(g_min_room_height);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_FUNCTION(instance_position);

using ksl::Value;
using map_tiles::FieldOf;
using map_tiles::kCell;

namespace floor_gen {

Value RoomOf(ksl::Context& ksl, int32_t x, int32_t y) {
  return ksl.Call(f_instance_position, x * kCell, y * kCell, kObjRoom);
}

TileRect RectOf(const Value& room) {
  return {FieldOf(room, v_tile_x).Get().Int(), FieldOf(room, v_tile_y).Get().Int(), FieldOf(room, v_width).Get().Int(),
          FieldOf(room, v_height).Get().Int()};
}

Value TileAt(ksl::Context& ksl, int32_t object, int32_t tx, int32_t ty) {
  // Probing the centre, not the corner, keeps the point clear of the edges shared with
  // neighbouring tiles.
  return ksl.Call(f_instance_position, tx * kCell + map_tiles::kHalf, ty * kCell + map_tiles::kHalf, object);
}

Value MinRoomSide(ksl::Context& ksl, const Value& cx, const Value& cy, int32_t axis) {
  const Value least = ksl.global[axis == 0 ? v_g_min_room_width : v_g_min_room_height].Get();
  const Value type = Cell(ksl, v_g_types, cx.Int(), cy.Int());
  // An entry of -1 has no row in g_structure_size, so it must leave before the lookup.
  if (type == Value(-1)) return least;
  // A structure side of 6 needs 8 tiles; with a least of 7 the answer is 8, with a least of 9 it
  // is 9.
  const Value side = At(ksl.global[v_g_structure_size].Get(), type.Int(), axis) + Value(2);
  return side > least ? side : least;
}

}  // namespace floor_gen
