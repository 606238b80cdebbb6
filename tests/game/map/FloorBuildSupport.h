// Floors built through their phases 1-5 on the default data. A sequencer stands where the map
// controller's build driver will: with the controller as self it takes the room queue in order
// (phase 1), then scans the cells column by column for resizing (fixed floors without a room
// file), tiles, doors and shapes (zones 0-3), grows the deep floor when the door scan ends
// (zones 0-2), tests the failure flag after every unit of phases 2-5 and on a failure starts the
// same floor again with generate_floor(false), up to a cap of attempts. A built floor dumps as
// the room lines of a room file, the cell grid and the map object on each of the 80 x 67 tiles.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/items/ItemRecord.h"
#include "tests/game/map/FloorTestSupport.h"
#include "tests/support/TestPaths.h"

KV_FUNCTION(place_meeting);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_DECLARE_SCRIPT(deep_floor_create);
KV_GLOBAL(g_generation_stack);
KV_GLOBAL(g_generation_pointer);
KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_loading_level);
KV_GLOBAL(g_huge_room);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_rooms);
KV_GLOBAL(g_map_generation_error);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_delete);
KV_DECLARE_SCRIPT(generate_room);
KV_DECLARE_SCRIPT(generation_next_phase);
KV_DECLARE_SCRIPT(resize_room);
KV_DECLARE_SCRIPT(build_room);
KV_DECLARE_SCRIPT(connect_room);
KV_DECLARE_SCRIPT(curve_room);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(generate_floor);

namespace floor_test {

// Phases 1-5 of one attempt, run for the map controller (self); false when the failure flag
// stopped them.
inline bool RunFloorPhases(ksl::Context& ksl) {
  using ksl::Value;
  auto& g = ksl.global;
  const auto failed = [&] { return g[v_g_map_generation_error].Get().Truth(); };
  const Value stack = g[v_g_generation_stack].Get();
  while (ksl.Call(f_ds_list_size, stack).Int() > 0) {
    Value e[6];
    for (int32_t i = 0; i < 6; ++i) e[i] = ksl.Call(f_ds_list_find_value, stack, i);
    for (int32_t i = 0; i < 6; ++i) ksl.Call(f_ds_list_delete, stack, 0);
    g[v_g_generation_pointer] = 0;
    ksl.Call(ksl_Script_generate_room, e[0], e[1], e[2], e[3], e[4], e[5]);
  }
  ksl.Call(ksl_Script_generation_next_phase);
  const bool resize = g[v_g_generation_from_file].Get().Truth() && !g[v_g_loading_level].Get().Truth();
  const bool huge = g[v_g_huge_room].Get().Truth();
  const bool chapterOne = ksl.Call(ksl_Script_get_chapter) == Value(1);
  const double zone = g[v_g_current_zone].Get().Real();
  // One phase's scan: the script for each cell of the floor, column by column.
  const auto scan = [&](CompiledScriptFunction script, bool skipHuge) {
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        if (items::At(g[v_g_rooms].Get(), x, y) == Value(-1)) continue;
        const bool hugeCell = huge && x == 0 && (y == 0 || (chapterOne && y == 1));
        if (script != nullptr && !(skipHuge && hugeCell)) ksl.Call(script, x, y);
        if (failed()) return false;
      }
    }
    ksl.Call(ksl_Script_generation_next_phase);
    return true;
  };
  if (!scan(resize ? ksl_Script_resize_room : nullptr, true)) return false;
  if (!scan(ksl_Script_build_room, false) || !scan(ksl_Script_connect_room, false) || failed()) return false;
  if (zone != 3 && zone < 4) {
    constexpr int32_t kMapObject = 57, kDeepFloor = 48;
    ksl.With(kMapObject, [&] {
      if (!ksl.Call(f_place_meeting, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kDeepFloor).Truth()) {
        ksl.Call(ksl_Script_deep_floor_create);
      }
    });
  }
  if (zone < 4 && !scan(ksl_Script_curve_room, false)) return false;
  return !failed();
}

// The floor's start and its phases, started again with generate_floor(false) on a failure, up
// to `cap` attempts; the attempts made, negative when none succeeded. Run for the map controller.
inline int32_t BuildFloorPhases(ksl::Context& ksl, int32_t cap) {
  ksl.Call(ksl_Script_generate_floor);
  for (int32_t attempts = 1;; ++attempts) {
    if (RunFloorPhases(ksl)) return attempts;
    if (attempts >= cap) return -attempts;
    ksl.Call(ksl_Script_generate_floor, false);
  }
}

KV_LAMBDA(FloorBuildPhases) { return BuildFloorPhases(ksl, args[0].Int()); }

}  // namespace floor_test

namespace floor_test {

constexpr int32_t kMapColumns = 80, kMapRows = 67;

// How a build ended.
struct Built {
  bool done = false;  // phases 1-5 ran through without a failure
  int32_t attempts = 0;
};

class FloorBuild : public FloorRun {
 protected:
  static constexpr int32_t kDoorObject = 55, kWallObject = 68, kFloorObject = 61, kAbyssObject = 27;
  static constexpr int32_t kMapObject = 57, kRoomObject = 66, kDeepFloorObject = 48;

  // The floor's start and its phases 1-5, restarted on a failure up to `cap` attempts.
  Built Build(const FloorSetup& setup, int32_t cap = 50) {
    Enter(setup);
    const int32_t attempts = game_test::CallScript(FloorBuildPhases, {cap}, AsObject(Controller())).Int();
    return {attempts > 0, attempts > 0 ? attempts : -attempts};
  }
  bool Failed() const { return run->Global("g_map_generation_error").Truth(); }

  // The room of cell (x, y), or -4.
  Value RoomAt(int32_t x, int32_t y) const { return CallBuiltin("instance_position", {x * 24, y * 24, kRoomObject}); }
  // The instance of the object under tile (tx, ty)'s centre, or -4.
  static Value TileAt(int32_t object, int32_t tx, int32_t ty) {
    return CallBuiltin("instance_position", {tx * 24 + 12, ty * 24 + 12, object});
  }
  static bool Is(const Value& v) { return v.Real() >= 0; }

  // The floor as text: the room file's lines, the cell grid, and a character per tile: # wall,
  // . floor, + door, ~ abyss, ? another map object, blank for none (a door over a wall shows +).
  std::string Dump() const {
    std::ostringstream out;
    out << CallBuiltin("instance_number", {kRoomObject}).Int() << " \n";
    const int32_t top = run->Global("g_top_border").Int(), bottom = run->Global("g_bottom_border").Int();
    const int32_t left = run->Global("g_left_border").Int(), right = run->Global("g_right_border").Int();
    for (int32_t r = top; r <= bottom; ++r) {
      for (int32_t c = left; c <= right; ++c) {
        const Value room = RoomAt(c, r);
        if (!Is(room)) continue;
        out << c << " " << r << " ";
        for (const char* field : {"tile_x", "tile_y", "width", "height"}) out << Field(room, field).Int() << " ";
        out << "\n";
      }
    }
    for (const char* grid : {"g_rooms", "g_types"}) {
      out << grid << "\n";
      for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 9; ++x) out << (x ? " " : "") << GridAt(grid, x, y).Real();
        out << "\n";
      }
    }
    for (int32_t ty = 0; ty < kMapRows; ++ty) {
      std::string line(kMapColumns, ' ');
      for (int32_t tx = 0; tx < kMapColumns; ++tx) line[tx] = TileChar(tx, ty);
      out << line << "\n";
    }
    return out.str();
  }
  static char TileChar(int32_t tx, int32_t ty) {
    if (Is(TileAt(kDoorObject, tx, ty))) return '+';
    const Value tile = TileAt(kMapObject, tx, ty);
    if (!Is(tile)) return ' ';
    switch (Field(tile, "object_index").Int()) {
      case kWallObject: return '#';
      case kFloorObject: return '.';
      case kAbyssObject: return '~';
      default: return '?';
    }
  }

  // The dump against its golden file, which KV_UPDATE_GOLDENS=1 rewrites.
  static void ExpectGolden(const std::string& name, const std::string& dump) {
    const std::string path = test_paths::Source("tests/game/map/goldens/" + name + ".txt");
    const char* update = std::getenv("KV_UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1") {
      std::ofstream(path, std::ios::binary) << dump;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path << " is missing: run with KV_UPDATE_GOLDENS=1 to write it";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(golden.str(), dump) << name;
  }
};

}  // namespace floor_test
