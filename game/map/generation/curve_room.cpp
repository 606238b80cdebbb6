// curve_room(x, y): phase 5 of a floor build in zones 0-3. Walls of the cell's room become its
// floor at random (one draw of irandom(3) per wall, 2 or 3 taking it) unless the wall must
// stay: a door, another room's floor or an abyss in the 3 x 3 tiles around it, walls on all four
// sides, or a type-10 structure right below. The huge rooms keep their top rows, and a few rooms
// of the story's floors their outline.
//
// The tests run on the tile grid and give the probe's answers: the 3 x 3 block's box (one pixel
// inside its edges, so a tile that only touches it is not met) for doors and abysses, a point
// query per tile for the floors, the tiles beside the wall for the walls, and the probe's own box a tile below for the
// structure.
#include "game/map/generation/Rooms.h"

KV_GLOBAL(g_map_generation_error);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_challenge_mode);
KV_VARIABLE(parent_room);
KV_VARIABLE(type);
KV_FUNCTION(irandom);
KV_FUNCTION(instance_position);
KV_FUNCTION(collision_rectangle);
KV_DECLARE_SCRIPT(is_kohler_room);
KV_DECLARE_SCRIPT(is_amethor_room);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(tile_add);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace floor_gen;
using namespace map_tiles;

namespace {

constexpr int32_t kKeptAboveType = 10;

bool Story(ksl::Context& ksl) { return !ksl.global[v_g_challenge_mode].Get().Truth(); }
bool FloorIs(ksl::Context& ksl, int32_t floor) { return ksl.global[v_g_dungeon_floor].Get() == Value(floor); }

// Whether an instance of the object overlaps the 3 x 3 tiles centred on (i, j).
bool InBlock(ksl::Context& ksl, int32_t object, int32_t i, int32_t j) {
  const int32_t left = (i - 1) * kCell + 1, top = (j - 1) * kCell + 1;
  return Found(ksl.Call(f_collision_rectangle, left, top, left + 3 * kCell - 2, top + 3 * kCell - 2, object, false, true));
}

bool WallMustStay(ksl::Context& ksl, const Value& room, int32_t i, int32_t j) {
  if (InBlock(ksl, kObjDoor, i, j) || InBlock(ksl, kObjAbyss, i, j)) return true;
  for (int32_t a = i - 1; a <= i + 1; ++a) {
    for (int32_t b = j - 1; b <= j + 1; ++b) {
      const Value floor = TileAt(ksl, kObjFloor, a, b);
      if (Found(floor) && FieldOf(floor, v_parent_room).Get() != room) return true;
    }
  }
  if (TileHolds(ksl, kObjWall, i + 1, j) && TileHolds(ksl, kObjWall, i - 1, j) && TileHolds(ksl, kObjWall, i, j + 1) &&
      TileHolds(ksl, kObjWall, i, j - 1)) {
    return true;
  }
  // The probe at its own size (two thirds of a tile) one tile below the wall.
  const int32_t left = i * kCell + 1, top = (j + 1) * kCell + 1;
  const Value below = ksl.Call(f_collision_rectangle, left, top, left + 14, top + 14, kObjMapInteractable, false, true);
  return Found(below) && FieldOf(below, v_type).Get() == Value(kKeptAboveType);
}

}  // namespace

KV_SCRIPT(curve_room) {
  const int32_t x = args[0].Int(), y = args[1].Int();
  if (ksl.global[v_g_map_generation_error].Get().Truth()) return Value();
  const Value room = RoomOf(ksl, x, y);
  if (!Found(room)) return Value();
  if (ksl.Call(ksl_Script_get_chapter) == Value(5) && FloorIs(ksl, 5) && Story(ksl) &&
      ((x == 2 && y == 2) || (x == 1 && y == 0))) {
    return Value();
  }
  const int32_t k = ksl.Call(ksl_Script_is_kohler_room, x, y).Truth() ? 1 : 0;
  const int32_t a = ksl.Call(ksl_Script_is_amethor_room, x, y).Truth() ? 1 : 0;
  const bool keepBottom = ksl.global[v_g_current_quest].Get() == Value(4) && FloorIs(ksl, 3) && Story(ksl) && x == 5 && y == 3;
  ksl.Call(ksl_Script_trace, "curve_room", x, y);
  const TileRect r = RectOf(room);
  for (int32_t i = r.x; i < r.x + r.width; ++i) {
    for (int32_t j = r.y + 3 * k + 5 * a; j <= r.y + r.height - 1 - (keepBottom ? 1 : 0); ++j) {
      if (!Found(ksl.Call(f_instance_position, i * kCell, j * kCell, kObjWall))) continue;
      if (!(ksl.Call(f_irandom, 3) > Value(1))) continue;
      if (!WallMustStay(ksl, room, i, j)) ksl.Call(ksl_Script_tile_add, 2, i, j, room);
    }
  }
  return Value();
}
