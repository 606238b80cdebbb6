// occupy_cell(type, [x, y], [need_reach_start], [need_reach_both], [name]): puts one map structure
// into a room of the floor. With a cell (neither -1) the structure goes into that cell's room,
// tried on a spiral from the room's middle; otherwise the first fitting unclaimed room of the
// shuffled cell list takes it at random tiles. A candidate must stand on the room's own floor,
// clear of walls, doors and other structures. Answers the structure, or -1 when none was placed.
#include "game/map/generation/HeroSpot.h"
#include "game/map/generation/Rooms.h"
#include "game/map/generation/Structures.h"

KV_GLOBAL(g_types);
KV_GLOBAL(g_map_cells);
KV_GLOBAL(g_structure_size);
KV_GLOBAL(g_map_generation_error);
KV_GLOBAL(g_huge_room_x);
KV_GLOBAL(g_huge_room_y);
KV_GLOBAL(g_max_bridge_distance);
KV_GLOBAL(g_max_whirpool_distance);
KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_dungeon_floor);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(parent_room);
KV_VARIABLE(moveable);
KV_VARIABLE(neighbours);
KV_VARIABLE(quest);
KV_VARIABLE(bridge_distance);
KV_VARIABLE(whirpool_distance);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_FUNCTION(irandom);
KV_FUNCTION(ds_list_shuffle);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(place_meeting);
KV_FUNCTION(instance_place);
KV_FUNCTION(instance_position);
KV_FUNCTION(instance_destroy);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(is_boss_floor);
KV_DECLARE_SCRIPT(check_reach);
KV_DECLARE_SCRIPT(can_spawn_bridge);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace floor_gen;
using namespace map_tiles;

namespace {

constexpr int32_t kBunker = 10;
constexpr int32_t kTries = 1001;  // failed attempts after which the random search gives up
// The spiral's turns: the attempt counts at which it turns right, down, left, up in turn.
constexpr int32_t kTurns[15] = {1, 2, 3, 5, 7, 10, 13, 17, 21, 26, 31, 37, 43, 50, 57};

bool Is(ksl::Context& ksl, const ksl::Name& global, int32_t value) { return ksl.global[global].Get() == Value(value); }

// A floor build whose failure the map controller must see: a fixed layout's, a challenge boss floor's.
bool BossChallenge(ksl::Context& ksl) {
  return ksl.Call(ksl_Script_is_boss_floor).Truth() && ksl.global[v_g_challenge_mode].Get().Truth();
}

// The spiral from the room's middle: the middle, then runs of 1, 1, 1, 2, 3, 3, ... tiles turning
// right, down, left and up; false when its turns are used up.
struct Spiral {
  int32_t counter = 1, turn = 0, direction = -1;
  bool Next(int32_t& cx, int32_t& cy) {
    if (counter > 1) {
      constexpr Step kMoves[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
      cx += kMoves[direction].dx;
      cy += kMoves[direction].dy;
    }
    ++counter;
    if (turn == 15) return false;
    if (counter >= kTurns[turn]) {
      direction = (direction + 1) % 4;
      ++turn;
    }
    return true;
  }
};

// The room choice: the first room of the shuffled cell list that is unclaimed, fits the footprint
// inside its walls and passes the type's own test; noone for none. (x, y) is the last cell read.
Value ChooseRoom(ksl::Context& ksl, const ksl::Arguments& args, int32_t type, int32_t w, int32_t h, int32_t& x,
                 int32_t& y) {
  const Value cells = ksl.global[v_g_map_cells].Get();
  ksl.Call(f_ds_list_shuffle, cells);
  const bool needStart = args.Count() > 3 && args[3].Truth();
  const bool needBoth = args.Count() > 4 && args[4].Truth();
  const int32_t size = ksl.Call(f_ds_list_size, cells).Int();
  for (int32_t i = 0; i < size; ++i) {
    const int32_t n = ksl.Call(f_ds_list_find_value, cells, i).Int();
    x = n / 10;
    y = n % 10;
    const Value room = RoomOf(ksl, x, y);
    if (!Found(room)) continue;
    const TileRect r = RectOf(room);
    if (Cell(ksl, v_g_types, x, y) != Value(-1) || r.width - 2 < w || r.height - 2 < h) continue;
    if ((type == 8 || type == 16) && !ksl.Call(ksl_Script_can_spawn_bridge, room).Truth()) continue;
    if (needStart && ksl.Call(ksl_Script_check_reach, room) != Value(2)) continue;
    if (needBoth && ksl.Call(ksl_Script_check_reach, room) != Value(3)) continue;
    if (type == 25 && ksl.Call(f_ds_list_size, FieldOf(room, v_neighbours).Get()) != Value(1)) continue;
    if (type == 22 && FieldOf(room, v_bridge_distance).Get() != ksl.global[v_g_max_bridge_distance].Get()) continue;
    const Value whirlpool = ksl.global[v_g_max_whirpool_distance].Get();
    if (type == 20 && whirlpool != Value(-1) && FieldOf(room, v_whirpool_distance).Get() != whirlpool) continue;
    return room;
  }
  return kNoone;
}

// Whether the structure, standing at its candidate tile, may stay there.
bool Fits(ksl::Context& ksl, const Value& room, int32_t type, int32_t w, int32_t h, const Value& cellType) {
  const bool onWater = cellType == Value(20) && type == kHeroSpot;
  const bool bossSpot = ((cellType == Value(kStairsDown) && type == kHeroSpot) || type == kStairsDown) &&
                        Is(ksl, v_g_dungeon_floor, 3) && Is(ksl, v_g_current_quest, 4);
  const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
  const auto meets = [&](int32_t dx, int32_t dy, int32_t object) {
    return ksl.Call(f_place_meeting, x + Value(dx), y + Value(dy), object).Truth();
  };
  bool fits = true;
  if ((!onWater && meets(0, 0, kObjWall)) || meets(0, 0, kObjDoor) || meets(0, 0, kObjMapInteractable)) fits = false;
  if (!onWater && !bossSpot) {
    const Value floor = ksl.Call(f_instance_place, x, y, kObjFloor);
    if (!Found(floor) || FieldOf(floor, v_parent_room).Get() != room) fits = false;
  }
  constexpr Step kBeside[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  if (Is(ksl, v_g_current_zone, 1) && !onWater) {
    for (const Step& d : kBeside) fits = fits && !meets(d.dx * kCell, d.dy * kCell, kObjDoor);
  }
  if (Is(ksl, v_g_current_zone, 2) && w == 1 && h == 1) {
    for (const Step& d : kBeside) {
      const Value door = ksl.Call(f_instance_place, x + Value(d.dx * kCell), y + Value(d.dy * kCell), kObjDoor);
      if (Found(door) && FieldOf(door, v_moveable).Get() == Value(true)) fits = false;
    }
  }
  if (type == kHeroSpot) fits = HeroSpotVerdict(ksl, room, cellType, fits);
  if (type == kBunker) {
    // A bunker stands against the wall: the three tiles above it are wall.
    for (int32_t i = 0; i < 3; ++i) {
      if (!Found(ksl.Call(f_instance_position, x + Value(i * kCell), y - Value(kCell), kObjWall))) fits = false;
    }
  }
  return fits;
}

// The position search from (cx, cy): the spiral or random tiles, a structure made on each tile and
// taken away where it may not stay. The placed structure, or noone when the search ran out (the
// take-over aside for a hero spot).
Value Search(ksl::Context& ksl, const Value& room, int32_t type, int32_t w, int32_t h, int32_t x, int32_t y,
             int32_t cx, int32_t cy, bool random, const Value& cellType) {
  const TileRect r = RectOf(room);
  Spiral spiral;
  for (int32_t attempts = 1;; ++attempts) {
    if (random) {
      cx = ksl.Call(f_irandom, r.width - 1).Int();
      cy = ksl.Call(f_irandom, r.height - 1).Int();
    } else if (!spiral.Next(cx, cy)) {
      ksl.global[v_g_map_generation_error] = true;
      return kNoone;
    }
    const Value candidate = ksl.Call(ksl_Script_instance_create, (r.x + cx) * kCell, (r.y + cy) * kCell, kObjMapInteractable);
    FieldOf(candidate, v_image_xscale) = 1.5 * w;
    FieldOf(candidate, v_image_yscale) = 1.5 * h;
    bool fits = false;
    ksl.With(candidate, [&] { fits = Fits(ksl, room, type, w, h, cellType); });
    if (fits) return candidate;
    ksl.Call(f_instance_destroy, candidate);
    if (attempts > kTries) {
      ksl.Call(ksl_Script_trace, "couldn't place a map object!", x, y, type, w, h);
      if (ksl.global[v_g_generation_from_file].Get().Truth() || BossChallenge(ksl)) {
        ksl.global[v_g_map_generation_error] = true;
      }
      if (type != kHeroSpot) return kNoone;
      const Value held = TakeOverStructure(ksl, room);
      // A room with no spot for the hero and nothing to take over cannot be played: build anew.
      if (!Found(held)) ksl.global[v_g_map_generation_error] = true;
      return held;
    }
  }
}

}  // namespace

KV_SCRIPT(occupy_cell) {
  int32_t type = args[0].Int();
  ksl.Call(ksl_Script_trace, "occupy_cell", args[0]);
  if (type == -1) return -1;
  const int32_t w = At(ksl.global[v_g_structure_size].Get(), type, 0).Int();
  const int32_t h = At(ksl.global[v_g_structure_size].Get(), type, 1).Int();
  int32_t x = -1, y = -1, cx = 0, cy = 0;
  Value room;
  bool random = true;
  if (args.Count() > 2 && args[1] != Value(-1) && args[2] != Value(-1)) {
    x = args[1].Int();
    y = args[2].Int();
    ksl.Call(ksl_Script_trace, x, y);
    room = RoomOf(ksl, x, y);
    if (!Found(room)) {
      ksl.global[v_g_map_generation_error] = true;
      return -1;
    }
    const TileRect r = RectOf(room);
    cx = ksl.Call(f_irandom, 1).Int() == 1 ? (r.width - 1) / 2 : r.width / 2;
    cy = ksl.Call(f_irandom, 1).Int() == 1 ? (r.height - 1) / 2 : r.height / 2;
    if (ksl.global[v_g_huge_room_x].Get() == Value(x) && ksl.global[v_g_huge_room_y].Get() == Value(y)) cy = 4;
    random = IsOneOf(Cell(ksl, v_g_types, x, y), {18, 25});
  } else {
    room = ChooseRoom(ksl, args, type, w, h, x, y);
    if (!Found(room)) {
      // An empty cell list reads no cell: the trace then names (-1, -1).
      ksl.Call(ksl_Script_trace, "couldn't find a room to place a map object!", x, y, type, w, h);
      if (BossChallenge(ksl)) ksl.global[v_g_map_generation_error] = true;
      return -1;
    }
  }
  if (Is(ksl, v_g_current_quest, 1) && type == kStairsDown) {
    type = kEnemy;  // on the first quest an enemy holds the stairs
    FieldOf(room, v_quest) = true;
  }

  const Value cellType = Cell(ksl, v_g_types, x, y);
  // The river's source and the bridge crossing find their own place: a wall, a door.
  const Value placed = type == kRiverSource  ? PlaceRiverSource(ksl, room)
                       : type == kBridgeRoom ? PlaceBridgeCrossing(ksl, room)
                                             : Search(ksl, room, type, w, h, x, y, cx, cy, random, cellType);
  if (!Found(placed)) return -1;
  ksl.Call(ksl_Script_trace, "placed a map object", x, y, type, w, h, cellType, FieldOf(placed, v_x).Get(),
           FieldOf(placed, v_y).Get());
  FieldOf(placed, v_type) = type;
  FieldOf(placed, v_parent_room) = room;
  if (type == kHeroSpot) {
    SetUpHeroSpot(ksl, placed, room, x, y, cellType);
  } else {
    SetUpStructure(ksl, placed, room, x, y, type, args.Count() > 5 ? args[5] : Value(-1));
  }
  return placed;
}
