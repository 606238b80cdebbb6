// connect_room(x, y): phase 4 of a floor build. Joins the cell's room to the rooms right of it
// and below it, where the cells are to be joined and are not yet: a door in the wall between
// them on a row (a column) inside both rooms, and a floor through the other wall. The lava's
// passages are one wide door; rooms side by side (spacing 0) draw which wall holds the door.
// Then every door not tested yet must have floor on its two passage sides and wall on the other
// two. A passage that finds no place, or a door that fails, fails the build.
#include <algorithm>
#include <string>

#include "game/map/generation/Rooms.h"

KV_GLOBAL(g_rooms);
KV_GLOBAL(g_types);
KV_GLOBAL(g_connected);
KV_GLOBAL(g_room_spacing);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_map_generation_error);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_challenge_mode);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(init);
KV_VARIABLE(vertical);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_FUNCTION(irandom_range);
KV_FUNCTION(choose);
KV_FUNCTION(place_meeting);
KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(check_connection);
KV_DECLARE_SCRIPT(is_kohler_room);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(tile_add);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace floor_gen;
using namespace map_tiles;

namespace {

constexpr int32_t kMiddleDoorType = 25;
constexpr int32_t kDoorSideways = 3;  // a door in a vertical wall: the passage runs left to right
constexpr int32_t kDoorUpright = 4;   // a door in a horizontal wall: the passage runs downwards
constexpr int32_t kFloorKind = 2;

bool Is(ksl::Context& ksl, const ksl::Name& global, int32_t value) { return ksl.global[global].Get() == Value(value); }

// A passage from cell (x, y) to the cell one step along (dx, dy): its cells exist, are not joined
// yet and are to be joined.
bool Wanted(ksl::Context& ksl, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  const int32_t nx = x + dx, ny = y + dy;
  if (nx >= kGrid || ny >= kGrid || !(Cell(ksl, v_g_rooms, nx, ny) > Value(0.5))) return false;
  if (At(ksl.global[v_g_connected].Get(), x * 10 + y, nx * 10 + ny).Truth()) return false;
  return ksl.Call(ksl_Script_check_connection, x, y, nx, ny).Truth();
}

void MarkJoined(ksl::Context& ksl, int32_t a, int32_t b) {
  ksl.global[v_g_connected][a].SetInner(b, true);
  ksl.global[v_g_connected][b].SetInner(a, true);
}

bool MiddleDoor(ksl::Context& ksl, int32_t x, int32_t y, int32_t nx, int32_t ny) {
  return Cell(ksl, v_g_types, x, y) == Value(kMiddleDoorType) || Cell(ksl, v_g_types, nx, ny) == Value(kMiddleDoorType);
}

// The passage's door in g's wall at (wx, wy) towards f, one step along (dx, dy); `door` is the
// kind. Returns false when the floor behind a shared wall's door leads nowhere.
bool LayPassage(ksl::Context& ksl, const Value& g, const Value& f, int32_t wx, int32_t wy, int32_t dx, int32_t dy,
                int32_t door) {
  const int32_t bx = wx + dx, by = wy + dy;  // the tile beyond the wall
  if (Is(ksl, v_g_current_zone, 2)) {
    const Value tile = ksl.Call(ksl_Script_tile_add, door, wx, wy, -1, f);
    if (Found(tile)) FieldOf(tile, dx != 0 ? v_image_xscale : v_image_yscale) = 2;
    return true;
  }
  if (Is(ksl, v_g_room_spacing, 0)) {
    // Drawn: the door in g's wall and a floor through f's (1), or the other way round (0); the
    // second parent is the room that does not own the door's wall.
    const bool inOwnWall = ksl.Call(f_choose, 0, 1).Truth();
    const Value r = inOwnWall ? f : g;
    ksl.Call(ksl_Script_tile_add, inOwnWall ? door : kFloorKind, wx, wy, -1, r);
    ksl.Call(ksl_Script_tile_add, inOwnWall ? kFloorKind : door, bx, by, -1, r);
    return true;
  }
  ksl.Call(ksl_Script_tile_add, door, wx, wy, -1, f);
  if (TileHolds(ksl, kObjFloor, bx, by)) return true;
  ksl.Call(ksl_Script_tile_add, kFloorKind, bx, by, -1);
  if (dx != 0) return true;  // only a passage downwards is checked for leading on
  return TileHolds(ksl, kObjFloor, bx, by + 1) || TileHolds(ksl, kObjFloor, bx + 1, by) ||
         TileHolds(ksl, kObjFloor, bx - 1, by);
}

// The passage to the right; false when the build failed.
bool JoinRight(ksl::Context& ksl, const Value& g, int32_t x, int32_t y) {
  const Value f = RoomOf(ksl, x + 1, y);
  const int32_t k = ksl.Call(ksl_Script_is_kohler_room, x, y).Truth() ? 1 : 0;
  const TileRect a = RectOf(g), b = RectOf(f);
  const int32_t lo = std::max(a.y + 2 * k, b.y) + 1, hi = std::min(a.y + a.height, b.y + b.height) - 2;
  if (lo > hi) {
    ksl.Call(ksl_Script_trace, "can't connect room to the right", x, y);
    ksl.global[v_g_map_generation_error] = true;
    return false;
  }
  int32_t pos = ksl.Call(f_irandom_range, lo, hi).Int();
  if (MiddleDoor(ksl, x, y, x + 1, y)) pos = (lo + hi) / 2;
  if (ksl.Call(ksl_Script_get_chapter) == Value(5) && Is(ksl, v_g_dungeon_floor, 5) &&
      !ksl.global[v_g_challenge_mode].Get().Truth() && x == 1 && y == 2) {
    pos = 27;
  }
  LayPassage(ksl, g, f, a.x + a.width - 1, pos, 1, 0, kDoorSideways);
  MarkJoined(ksl, x * 10 + y, (x + 1) * 10 + y);
  return true;
}

// The passage downwards; false when the build failed.
bool JoinDown(ksl::Context& ksl, const Value& g, int32_t x, int32_t y) {
  const Value f = RoomOf(ksl, x, y + 1);
  const TileRect a = RectOf(g), b = RectOf(f);
  const int32_t lo = std::max(a.x, b.x) + 1, hi = std::min(a.x + a.width, b.x + b.width) - 2;
  if (lo > hi) {
    ksl.Call(ksl_Script_trace, "can't connect room to the bottom", x, y);
    ksl.global[v_g_map_generation_error] = true;
    return false;
  }
  int32_t pos = ksl.Call(f_irandom_range, lo, hi).Int();
  if (MiddleDoor(ksl, x, y, x, y + 1)) pos = (lo + hi) / 2;
  if (Is(ksl, v_g_current_quest, 5) && Is(ksl, v_g_dungeon_floor, 3) && x == 5 && y == 2) pos = 44;
  if (Is(ksl, v_g_current_quest, 8) && Is(ksl, v_g_dungeon_floor, 4)) pos = 20;
  if (!LayPassage(ksl, g, f, pos, a.y + a.height - 1, 0, 1, kDoorUpright)) {
    ksl.global[v_g_map_generation_error] = true;
    return false;
  }
  MarkJoined(ksl, x * 10 + y, x * 10 + y + 1);
  return true;
}

// Floor on both passage sides of every untested door, wall on the other two.
void TestDoors(ksl::Context& ksl) {
  ksl.With(kObjDoor, [&] {
    if (ksl.self[v_init].Get().Truth()) return;
    const bool upright = ksl.self[v_vertical].Get().Truth();
    const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
    const Value step = kCell;
    const auto meets = [&](const Value& px, const Value& py, int32_t object) {
      return ksl.Call(f_place_meeting, px, py, object).Truth();
    };
    const bool sound = upright ? meets(x, y + step, kObjFloor) && meets(x, y - step, kObjFloor) &&
                                     meets(x - step, y, kObjWall) && meets(x + step, y, kObjWall)
                               : meets(x + step, y, kObjFloor) && meets(x - step, y, kObjFloor) &&
                                     meets(x, y - step, kObjWall) && meets(x, y + step, kObjWall);
    if (!sound) {
      ksl.Call(ksl_Script_trace, upright ? "door problem 2" : "door problem 1");
      ksl.global[v_g_map_generation_error] = true;
    }
    ksl.self[v_init] = true;
  });
}

}  // namespace

KV_SCRIPT(connect_room) {
  const int32_t x = args[0].Int(), y = args[1].Int();
  ksl.Call(f_show_debug_message, Value("connect room:") + Value(std::to_string(x).c_str()) + Value(" ") +
                                     Value(std::to_string(y).c_str()));
  const Value g = RoomOf(ksl, x, y);
  if (ksl.global[v_g_map_generation_error].Get().Truth() || !Found(g)) return Value();
  ksl.Call(ksl_Script_trace, "connect_room", x, y);
  if (Wanted(ksl, x, y, 1, 0) && !JoinRight(ksl, g, x, y)) return Value();
  if (Wanted(ksl, x, y, 0, 1) && !JoinDown(ksl, g, x, y)) return Value();
  TestDoors(ksl);
  return Value();
}
