// A floor built by hand in the map room of the default data, through the real start-up, in the
// caves, the oasis, the mineral and the corrupted zone: a 5 x 4 room, a 4 x 3 room joined to it
// by a door and a room split by a wall behind a second door. The rooms' checks and links run,
// then the tile pass family by family in the dressing order, then one frame for the corner
// pieces. The tilemaps, the pieces and the frame show what a player sees; in a window too.
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <tuple>

#include "tests/game/map/TileTestSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(application_surface);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(room_goto);
KV_FUNCTION(array_create);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_current_zone);
KV_DECLARE_SCRIPT(instance_create);

namespace floor_test {
namespace {

using MapTilesRun = TileRun;

constexpr uint32_t kCavesColour = 48 + 29 * 256 + 25 * 65536;

// The three rooms: A (tiles 2..6 x 2..5), B (6..9 x 2..4) through the door at (6, 3), and C
// (9..13 x 2..5) through the door at (9, 3), split by the walls at (11, 3) and (11, 4).
struct Floor {
  Value a, b, c, doorAB, doorBC;
};

class BuiltFloor : public MapTilesRun {
 protected:
  Floor Build() {
    Floor f;
    f.a = Room({1, 1, 2, 2, 5, 4});
    f.b = Room({2, 1, 6, 2, 4, 3});
    f.c = Room({3, 1, 9, 2, 5, 4});
    for (int32_t cy : {3, 4}) {
      CallBuiltin("instance_destroy", {At(kFloor, 11, cy)});
      Tile(kWall, 11, cy, f.c);
    }
    f.doorAB = Door(6, 3, f.a, f.b, true);
    f.doorBC = Door(9, 3, f.b, f.c, true);
    return f;
  }
  // The build's order: each room's check, the links, then the tiles; the corners a frame later.
  void RunFloor(const Floor& f) {
    for (const Value& room : {f.a, f.b, f.c}) {
      Raise(room, 4);
      checks.push_back(run->Global("g_map_generation_error").Truth());
    }
    Raise(kRoom, 2);
    Dress();
  }
  std::vector<bool> checks;
};

TEST_F(BuiltFloor, EachZoneWritesItsTilesAndDressesItsWallsAndFloors) {
  struct Cells {
    double wall, floor, deep;
  };
  struct Case {
    int32_t zone;
    Cells corner, top, floorA, door, floorB;
    std::vector<Piece> walls;   // wall corners the zone must show (zone 1: all of them)
    std::vector<Piece> floors;  // floor corners, all of them
    size_t backWalls;
  };
  // corner (2, 2), top wall (3, 2), A's first floor (3, 3), the door (6, 3), B's floor (7, 3).
  const Case cases[] = {
      {0, {112, 0, 0}, {8, 0, 0}, {0, 19, 16}, {0, 33, 16}, {0, 25, 16},
       // (2, 3) beside floor 19 (6d); (2, 4) beside 26 (6c); (6, 4) beside 28 (6a); (3, 5) under
       // 26 (6e); (5, 5) under 28 (6f); (11, 3) beside 21 and 23 (6b, 6d); (13, 3) beside 23 (6b).
       // Back walls on (3, 3), (10, 3) and (12, 3), which two walls ask for.
       {{60, 60, 4, -1}, {60, 108, 0, -1}, {72, 108, 8, -1}, {144, 108, 1, -1}, {132, 108, 9, -1}, {72, 120, 0, -1},
        {132, 120, 1, -1}, {264, 60, 5, -1}, {276, 60, 4, -1}, {312, 60, 5, -1}},
       {},
       3},
      {1, {112, 0, 0}, {8, 0, 0}, {0, 19, 0}, {0, 0, 0}, {0, 25, 0},
       // Under each floor its tile + 16: A's 26, 24, 28; B's 25, 25; C's 30, 30.
       {{72, 120, -1, 42}, {96, 120, -1, 40}, {120, 120, -1, 44}, {168, 96, -1, 41}, {192, 96, -1, 41},
        {240, 120, -1, 46}, {288, 120, -1, 46}},
       // (5, 3), tile 17, and (10, 3), tile 21: a wall on the lower diagonal, the door beside.
       {{132, 84, 3, -1}, {240, 84, 2, -1}},
       0},
      {3, {112, 0, 0}, {8, 0, 16}, {0, 19, 16}, {0, 33, 16}, {0, 25, 16},
       // (2, 2): a top wall right of it (8) and a wall below with a floor right of it (4): 7d.
       {{60, 60, 19, -1}, {60, 48, 5, -1}},
       {},
       0},
  };
  for (const Case& c : cases) {
    checks.clear();
    EnterZone(c.zone);
    run->SetGlobal("g_map_generation_error", false);
    const Floor f = Build();
    RunFloor(f);
    EXPECT_EQ(checks, (std::vector<bool>{false, false, true})) << "the split room alone fails, zone " << c.zone;
    const auto expect = [&](const char* what, int32_t cx, int32_t cy, const Cells& want) {
      EXPECT_EQ(Cell("g_wall_tilemap", cx, cy), want.wall) << what << ", zone " << c.zone;
      EXPECT_EQ(Cell("g_floor_tilemap", cx, cy), want.floor) << what << ", zone " << c.zone;
      EXPECT_EQ(Cell("g_deep_floor_tilemap", cx, cy), want.deep) << what << ", zone " << c.zone;
    };
    expect("a corner wall", 2, 2, c.corner);
    expect("a top wall", 3, 2, c.top);
    expect("a floor under walls above and left", 3, 3, c.floorA);
    expect("a door", 6, 3, c.door);
    expect("a corridor floor", 7, 3, c.floorB);
    EXPECT_EQ(ListOf(Get(f.a, "neighbours")), std::vector<double>{f.b.Real()}) << c.zone;
    const std::vector<Piece> walls = Pieces(kWallCorner);
    for (const Piece& p : c.walls) {
      EXPECT_NE(std::find(walls.begin(), walls.end(), p), walls.end())
          << "zone " << c.zone << ": (" << p.x << "," << p.y << " img " << p.img << ") in " << walls;
    }
    if (c.zone == 1) {
      EXPECT_EQ(walls.size(), c.walls.size()) << walls;
    }
    EXPECT_EQ(Pieces(kFloorCorner), c.floors) << "zone " << c.zone << ": " << Pieces(kFloorCorner);
    EXPECT_EQ(run->Instances(kBackWall).size(), c.backWalls) << "zone " << c.zone;
  }
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(BuiltFloor, TheCorruptedZonesWallsWriteTheirMaskWithOrWithoutAVariant) {
  EnterZone(5);
  const Floor f = Build();
  RunFloor(f);
  for (CInstance* i : run->Instances(kWall)) {
    const int32_t tile = run->Variable(i, "tile").Int();
    const int32_t mask = tile % 16;
    EXPECT_TRUE(tile == mask || tile == mask + 112 || tile == mask + 128) << tile;
    const double cell = Cell("g_wall_tilemap", int32_t(i->x) / 24, int32_t(i->y) / 24);
    EXPECT_EQ(cell, tile == 0 ? 112 : tile) << int32_t(i->x) / 24 << "," << int32_t(i->y) / 24;
  }
}

TEST_F(BuiltFloor, TheCavesFrameShowsTheWallsFloorsAndDoorsOverTheBackground) {
  EnterZone(0);
  RunFloor(Build());
  SeeUnderTheDarkness();
  const std::filesystem::path png = std::filesystem::path(run->DataHome()) / "tiles.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &width, &height);
  ASSERT_GT(width, 0);
  const double scale = width / 480.0;
  // The share of a cell's pixels that are not the background's colour.
  const auto covered = [&](int32_t cx, int32_t cy) {
    int32_t other = 0, all = 0;
    for (int32_t y = cy * 24 + 2; y < cy * 24 + 22; ++y) {
      for (int32_t x = cx * 24 + 2; x < cx * 24 + 22; ++x) {
        const uint8_t* p = &rgba[(size_t(y * scale) * size_t(width) + size_t(x * scale)) * 4];
        other += (p[0] != 48 || p[1] != 29 || p[2] != 25) ? 1 : 0;
        ++all;
      }
    }
    return double(other) / all;
  };
  for (const auto& [what, cx, cy] : {std::tuple{"a corner wall", 2, 2}, {"a top wall", 3, 2}, {"a floor", 3, 3},
                                     {"a door", 6, 3}, {"the split room's wall", 11, 3}}) {
    EXPECT_GT(covered(cx, cy), 0.5) << what;
  }
  EXPECT_LT(covered(16, 8), 0.01) << "no tile outside the floor";
}

// In a window: the map room entered after the start, a floor laid by the game's own objects in
// it, and the frame read back at a wall, a floor and an empty cell.
void AfterFrame() {
  static int32_t frame = 0;
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ++frame;
  if (frame == 2) {
    ksl.global[v_g_current_zone] = 0;
    ksl.global[v_g_attack_number] = ksl.Call(f_array_create, 2, 3);
    ksl.Call(f_room_goto, 3);
  }
  if (frame == 3) SwitchTheDarknessOff(ksl);
  if (frame == 4) {
    for (int32_t cx = 2; cx <= 6; ++cx) {
      for (int32_t cy = 2; cy <= 5; ++cy) {
        const bool edge = cx == 2 || cx == 6 || cy == 2 || cy == 5;
        ksl.Call(ksl_Script_instance_create, cx * 24, cy * 24, edge ? 68 : 61);
      }
    }
    for (int32_t family : {55, 68, 61}) game_test::CallScript(TileTestRaise, {family, 0});
  }
  if (frame != 8) return;
  const ksl::Value surface = ksl::BuiltInVariable(v_application_surface);
  const double scale = ksl.Call(f_surface_get_width, surface).Real() / 480.0;
  std::string report;
  for (const auto& [cx, cy] : {std::pair{2, 2}, {3, 3}, {12, 8}}) {
    int32_t other = 0;
    for (int32_t k = 0; k < 20; ++k) {
      const double x = (cx * 24 + 2 + k) * scale, y = (cy * 24 + 2 + k) * scale;
      const uint32_t colour = uint32_t(ksl.Call(f_surface_getpixel_ext, surface, x, y).Real()) & 0xFFFFFFu;
      other += colour != kCavesColour ? 1 : 0;
    }
    report += std::to_string(other) + " ";
  }
  const ksl::Value file = ksl.Call(f_file_text_open_write, "tiles.txt");
  ksl.Call(f_file_text_write_string, file, report.c_str());
  ksl.Call(f_file_text_close, file);
}

TEST(MapTilesRunWindow, AFloorsWallsAndFloorsShowOverTheBackgroundOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_map_tiles_run");
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, game_test::DefaultDataFile(), 8, AfterFrame, {"-inawindow"}),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "tiles.txt");
  int wall = -1, floor = -1, empty = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "%d %d %d", &wall, &floor, &empty), 3) << kvrun_child::ReadText(folder.Log());
  EXPECT_GT(wall, 10) << "the wall's tile";
  EXPECT_GT(floor, 10) << "the floor's tile";
  EXPECT_EQ(empty, 0) << "an empty cell shows the background";
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

}  // namespace
}  // namespace floor_test
