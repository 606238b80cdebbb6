// Floors built through their phases 1-5 on the default data by the test-side driver (FloorPhases.h)
// acting as the map controller. A built floor dumps as the room lines of a room file, the cell
// grid and the map object on each of the 80 x 67 tiles, compared with golden files.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/game/map/FloorPhases.h"
#include "tests/game/map/FloorTestSupport.h"
#include "tests/support/TestPaths.h"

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
  // The floor started as its callers start it and built by the map controller's own step, frame
  // by frame, until the build has handed the floor over (phase 0); false when it never did.
  bool BuildByFrames(const FloorSetup& setup, int32_t maxFrames = 4000) {
    Enter(setup);
    run->SetGlobal("g_shop_size", 3);  // the town's shop size, which a trader's stock takes
    Generate({true});
    for (int32_t frame = 0; frame < maxFrames; ++frame) {
      run->Frames(1);
      if (run->Global("g_fgeneration_phase").Real() == 0) return true;
    }
    return false;
  }
  // A challenge floor of the zone, its walk drawn from the seed.
  static FloorSetup ChallengeSetup(int32_t zone, int32_t floor, uint32_t seed) {
    FloorSetup setup;
    setup.challenge = true;
    setup.zone = zone;
    setup.floor = floor;
    setup.randomizeSeed = seed;
    return setup;
  }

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
    // Every map object at the tile, so that a structure over a floor reads the same whichever of
    // the two the spatial search meets first.
    const Value list = CallBuiltin("ds_list_create", {});
    CallBuiltin("instance_position_list", {tx * 24 + 12, ty * 24 + 12, kMapObject, list, false});
    char shown = ' ';
    for (int32_t i = 0, n = CallBuiltin("ds_list_size", {list}).Int(); i < n; ++i) {
      const char kind = KindChar(Field(CallBuiltin("ds_list_find_value", {list, i}), "object_index").Int());
      if (shown == ' ' || kind == '?') shown = kind;
    }
    CallBuiltin("ds_list_destroy", {list});
    return shown;
  }
  static char KindChar(int32_t object) {
    switch (object) {
      case kWallObject: return '#';
      case kFloorObject: return '.';
      case kAbyssObject: return '~';
      default: return '?';
    }
  }

  // A golden file's text; empty when it is missing.
  static std::string GoldenText(const std::string& name) {
    std::ifstream in(test_paths::Source("tests/game/map/goldens/" + name + ".txt"), std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    return golden.str();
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
    EXPECT_EQ(GoldenText(name), dump) << name;
  }
};

}  // namespace floor_test
