// Floors of the default data built to their shapes through the real start-up: the challenge
// floors 1-9 in every zone, test layouts with and without a room file, and the shipped floors
// with fixed door rows. Every cell gets its room, every door stands between floors and walls,
// the joins agree both ways and with check_connection, and the dumps equal the goldens. A frame
// of a built floor shows its walls, floors and doors; in a window too.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "tests/game/map/FloorBuildSupport.h"
#include "tests/game/map/TileTestSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(application_surface);
KV_VARIABLE(vertical);
KV_VARIABLE(camera);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(room_goto);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(camera_set_view_pos);
KV_FUNCTION(instance_find);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_seed);
KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(g_shop_size);
KV_DECLARE_SCRIPT(init_data);
KV_DECLARE_SCRIPT(build_data);
KV_DECLARE_SCRIPT(define_globals);

namespace floor_test {
namespace {

constexpr int32_t kDoor = 55, kWall = 68, kFloor = 61;

// A door's own test, run for the door: floor on its two passage sides, wall on the other two.
KV_LAMBDA(DoorStandsBetweenFloorsAndWalls) {
  const ksl::Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get(), step = 24;
  const auto meets = [&](const ksl::Value& px, const ksl::Value& py, int32_t object) {
    return ksl.Call(f_place_meeting, px, py, object).Truth();
  };
  if (ksl.self[v_vertical].Get().Truth()) {
    return meets(x, y + step, kFloor) && meets(x, y - step, kFloor) && meets(x - step, y, kWall) &&
           meets(x + step, y, kWall);
  }
  return meets(x + step, y, kFloor) && meets(x - step, y, kFloor) && meets(x, y - step, kWall) &&
         meets(x, y + step, kWall);
}

// The map controller's camera to the room position.
void LookAt(int32_t left, int32_t top) {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ksl.Call(f_camera_set_view_pos, ksl::TargetMember(78, v_camera.Id()).Get(), left, top);
}

class FloorBuildRun : public FloorBuild {
 protected:
  // What every built floor must hold.
  void ExpectSound(const std::string& what) {
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        if (GridAt("g_rooms", x, y).Real() == -1) continue;
        EXPECT_TRUE(Is(RoomAt(x, y))) << what << ": cell " << x << "," << y << " has its room";
        for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
          const int32_t nx = x + dx, ny = y + dy;
          if (nx > 8 || ny > 8 || GridAt("g_rooms", nx, ny).Real() == -1) continue;
          const Value row = game_test::ArrayAt(run->Global("g_connected"), x * 10 + y);
          const Value back = game_test::ArrayAt(run->Global("g_connected"), nx * 10 + ny);
          const bool joined = game_test::ArrayAt(row, nx * 10 + ny).Truth();
          EXPECT_EQ(joined, game_test::ArrayAt(back, x * 10 + y).Truth()) << what << ": both ways";
          EXPECT_EQ(joined, Call("check_connection", {x, y, nx, ny}).Truth()) << what << ": " << x << "," << y;
        }
      }
    }
    int32_t doors = 0;
    for (CInstance* door : run->Instances(kDoor)) {
      ++doors;
      EXPECT_TRUE(game_test::CallScript(DoorStandsBetweenFloorsAndWalls, {}, AsObject(door)).Truth())
          << what << ": the door at " << door->x / 24 << "," << door->y / 24;
    }
    EXPECT_GT(doors, 0) << what;
  }
  // No shapes: each room's border holds walls and doors but for the floor of each passage
  // through a facing wall (one per door, the rooms standing side by side) and the Kohler room's
  // open top.
  void ExpectOutlinesKept(const std::string& what) {
    int32_t borderFloors = 0;
    for (CInstance* node : run->Instances(kRoomObject)) {
      const Value room = CallBuiltin("real", {Value(node->id)});
      const int32_t tx = Field(room, "tile_x").Int(), ty = Field(room, "tile_y").Int();
      const int32_t w = Field(room, "width").Int(), h = Field(room, "height").Int();
      const bool openTop = Call("is_kohler_room", {Field(room, "xpos"), Field(room, "ypos")}).Truth();
      for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = openTop ? 1 : 0; j < h; ++j) {
          if (i != 0 && j != 0 && i != w - 1 && j != h - 1) continue;
          const Value tile = TileAt(kMapObject, tx + i, ty + j);
          const bool floorTile = Is(tile) && Field(tile, "object_index").Int() == kFloor;
          borderFloors += floorTile && !Is(TileAt(kDoor, tx + i, ty + j)) ? 1 : 0;
        }
      }
    }
    EXPECT_EQ(borderFloors, int32_t(run->Instances(kDoor).size())) << what;
  }
  Built Challenge(int32_t zone, int32_t floor, uint32_t seed) { return Build(ChallengeSetup(zone, floor, seed)); }
};

class ChallengeZone : public FloorBuildRun, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ChallengeZone, FloorsOneToNineBuildToTheirShapesTheSameForOneSeed) {
  const int32_t zone = GetParam();
  for (int32_t floor = 1; floor <= 9; ++floor) {
    const uint32_t seed = 5000 + zone * 100 + floor;
    const std::string what = "zone " + std::to_string(zone) + " floor " + std::to_string(floor);
    const Built built = Challenge(zone, floor, seed);
    ASSERT_TRUE(built.done) << what << " after " << built.attempts << " attempts";
    ExpectSound(what);
    if (zone >= 4) ExpectOutlinesKept(what);
    const std::string dump = Dump();
    if (floor <= 2) ExpectGolden("challenge_z" + std::to_string(zone) + "_f" + std::to_string(floor), dump);
    if (floor == 3) {
      ASSERT_TRUE(Challenge(zone, floor, seed).done);
      EXPECT_EQ(Dump(), dump) << what << ": one seed, one floor";
    }
  }
  EXPECT_TRUE(run->ScriptErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryZone, ChallengeZone, ::testing::Range(0, 6));

// The test's own layout (and room file) as quest 5's first floor.
class LayoutBuild : public FloorBuildRun {
 protected:
  Built BuildLayout(const std::string& layout, const std::string& rooms, int32_t cap = 50) {
    WriteSaveFile("Q5F1.txt", layout);
    if (!rooms.empty()) WriteSaveFile("rQ5F1.txt", rooms);
    FloorSetup setup;
    setup.quest = 5;
    setup.seed = 777;
    return Build(setup, cap);
  }
};

TEST_F(LayoutBuild, ALayoutsRingOfFourRoomsIsResizedAndJoinedWhereItsPassagesSay) {
  // Four cells in a square; the passages join them all round but for the lower pair.
  const Built built = BuildLayout("1\n\n\n@o\noE\n#\n\n\n┌┐\n││\n", "");
  ASSERT_TRUE(built.done) << built.attempts;
  ExpectSound("the ring");
  EXPECT_FALSE(Call("check_connection", {0, 3, 1, 3}).Truth()) << "no passage drawn there";
  ExpectGolden("layout_ring", Dump());
}

TEST_F(LayoutBuild, ARoomFilesRoomsStandWhereItSaysAndAreOnlyJoined) {
  const Built built =
      BuildLayout("1\n\n\n@oE\n#\n\n\n───\n", "3\n0 2 15 14 6 5\n1 2 21 14 5 5\n2 2 26 13 6 6\n");
  ASSERT_TRUE(built.done) << built.attempts;
  ExpectSound("the room file");
  EXPECT_EQ(Field(RoomAt(2, 2), "tile_y").Real(), 13) << "no resizing moves a room file's room";
  ExpectGolden("layout_room_file", Dump());
}

TEST_F(LayoutBuild, ALayoutThatCanNeverConnectRestartsOnItsSeedUntilTheCap) {
  Mark();
  const Built built = BuildLayout("1\n\n\n@E\n#\n\n\n──\n", "2\n0 2 15 14 5 4\n1 2 20 30 5 4\n", 5);
  EXPECT_FALSE(built.done);
  EXPECT_EQ(built.attempts, 5);
  EXPECT_EQ(run->Global("g_current_seed").Real(), 777) << "a restart keeps the seed";
  EXPECT_EQ(DebugLines("started map generation").size(), 1u) << "only the full start seeds";
  EXPECT_EQ(DebugLines("connect room:0 2").size(), 5u) << "each attempt reaches the doors";
}

// The shipped floors whose passages have a fixed door row or column: the door is there.
TEST_F(FloorBuildRun, TheShippedFloorsWithFixedDoorRowsKeepThemInsideBothRooms) {
  struct Case {
    int32_t quest, floor;
    double progression;
    int32_t cx, cy;  // the cell whose passage is fixed
    bool right;      // its passage to the right (else downwards)
    int32_t pos;
  };
  const Case cases[] = {{5, 3, 1000, 5, 2, false, 44}, {8, 4, 20000, -1, -1, false, 20}, {11, 5, 30004, 1, 2, true, 27}};
  for (const Case& k : cases) {
    const std::string what = "Q" + std::to_string(k.quest) + "F" + std::to_string(k.floor);
    FloorSetup setup;
    setup.quest = k.quest;
    setup.floor = k.floor;
    setup.progression = k.progression;
    const Built built = Build(setup);
    ASSERT_TRUE(built.done) << what << " after " << built.attempts << " attempts";
    ExpectSound(what);
    int32_t fixed = 0;
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        if (k.cx >= 0 && (x != k.cx || y != k.cy)) continue;
        const int32_t nx = x + (k.right ? 1 : 0), ny = y + (k.right ? 0 : 1);
        if (nx > 8 || ny > 8 || !Is(RoomAt(x, y)) || !Is(RoomAt(nx, ny))) continue;
        if (!Call("check_connection", {x, y, nx, ny}).Truth()) continue;
        const Value g = RoomAt(x, y), f = RoomAt(nx, ny);
        const auto at = [&](const Value& room, const char* field) { return Field(room, field).Int(); };
        const int32_t lo = k.right ? std::max(at(g, "tile_y"), at(f, "tile_y")) + 1 : std::max(at(g, "tile_x"), at(f, "tile_x")) + 1;
        const int32_t hi = k.right ? std::min(at(g, "tile_y") + at(g, "height"), at(f, "tile_y") + at(f, "height")) - 2
                                   : std::min(at(g, "tile_x") + at(g, "width"), at(f, "tile_x") + at(f, "width")) - 2;
        EXPECT_TRUE(lo <= k.pos && k.pos <= hi) << what << " cell " << x << "," << y << ": " << lo << ".." << hi;
        const int32_t wall = k.right ? at(g, "tile_x") + at(g, "width") - 1 : at(g, "tile_y") + at(g, "height") - 1;
        const int32_t tx = k.right ? wall : k.pos, ty = k.right ? k.pos : wall;
        EXPECT_TRUE(Is(TileAt(kDoor, tx, ty)) || Is(TileAt(kDoor, tx + (k.right ? 1 : 0), ty + (k.right ? 0 : 1))))
            << what << " cell " << x << "," << y << ": the door at " << tx << "," << ty;
        ++fixed;
      }
    }
    EXPECT_GT(fixed, 0) << what << ": the shipped floor holds the passage";
    ExpectGolden("shipped_" + what, Dump());
  }
}

// The floor built by the map's own step and dressed as the map shows it, the camera over its
// first door; the frame read back.
TEST_F(FloorBuildRun, AFramesOfABuiltFloorShowItsWallsFloorsAndDoors) {
  ASSERT_TRUE(BuildByFrames(ChallengeSetup(0, 1, 5001))) << "the map's step builds the floor";
  CInstance* door = run->Instances(kDoor).front();
  const int32_t dx = int32_t(door->x) / 24, dy = int32_t(door->y) / 24;
  const int32_t left = (dx - 8) * 24, top = (dy - 5) * 24;
  run->LogInsteadOf<"set_camera">();  // the map's own camera input leaves the view where it is put
  LookAt(left, top);
  run->Frames(2);
  const std::filesystem::path png = std::filesystem::path(run->DataHome()) / "floor.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &width, &height);
  ASSERT_GT(width, 0);
  const double scale = width / 480.0;
  // The share of a tile's pixels that differ from the background's colour.
  const auto covered = [&](int32_t tx, int32_t ty) {
    int32_t other = 0, all = 0;
    for (int32_t y = ty * 24 + 2 - top; y < ty * 24 + 22 - top; ++y) {
      for (int32_t x = tx * 24 + 2 - left; x < tx * 24 + 22 - left; ++x) {
        const uint8_t* p = &rgba[(size_t(y * scale) * size_t(width) + size_t(x * scale)) * 4];
        other += (p[0] != 48 || p[1] != 29 || p[2] != 25) ? 1 : 0;
        ++all;
      }
    }
    return double(other) / all;
  };
  EXPECT_GT(covered(dx, dy), 0.5) << "the door";
  // The tiles around the door: a wall beside it, a floor on its passage side.
  const bool upright = Field(CallBuiltin("real", {Value(door->id)}), "vertical").Truth();
  const int32_t wx = upright ? dx - 1 : dx, wy = upright ? dy : dy - 1;
  const int32_t fx = upright ? dx : dx - 1, fy = upright ? dy - 1 : dy;
  ASSERT_TRUE(Is(TileAt(kWall, wx, wy)));
  ASSERT_TRUE(Is(TileAt(kFloor, fx, fy)));
  EXPECT_GT(covered(wx, wy), 0.5) << "a wall";
  EXPECT_GT(covered(fx, fy), 0.5) << "a floor";
  // The finished floor leaves no tile of the map uncovered: every one a wall bar the rooms'.
  EXPECT_GT(CallBuiltin("instance_number", {kWall}).Int(), kMapColumns * kMapRows / 2) << "walls round the rooms";
}

// In a window: a challenge floor built in the map room after the start, the camera over one of
// its doors, and the frame read back at the door, a wall beside it and a floor on its side.
void AfterFrame() {
  static int32_t frame = 0;
  static int32_t left = 0, top = 0, dx = 0, dy = 0;
  static bool upright = false;
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ++frame;
  if (frame == 2) {
    // The tables and globals a run's start has made, as the floor fixture makes them.
    ksl.Call(ksl_Script_build_data);
    ksl.Call(ksl_Script_define_globals);
    ksl.Call(ksl_Script_init_data);
    ksl.global[v_g_current_zone] = 0;
    ksl.global[v_g_challenge_mode] = true;
    ksl.global[v_g_dungeon_floor] = 1;
    ksl.global[v_g_attack_number] = ksl.Call(f_array_create, 2, 3);
    ksl.Call(f_room_goto, 3);
  }
  static int32_t built = 0;  // the frame on which the map's step handed the floor over
  if (frame == 4) {
    ksl.global[v_g_shop_size] = 3;  // the town's shop size, which a trader's stock takes
    ksl.With(78, [&] { ksl.Call(ksl_Script_generate_floor, true); });
  }
  if (frame > 4 && built == 0 && ksl.global[v_g_fgeneration_phase].Get() == ksl::Value(0)) {
    built = frame;
    const ksl::Value door = ksl.Call(f_instance_find, kDoor, 0);
    dx = ksl::TargetMember(door.Int(), v_x.Id()).Get().Int() / 24;
    dy = ksl::TargetMember(door.Int(), v_y.Id()).Get().Int() / 24;
    upright = ksl::TargetMember(door.Int(), v_vertical.Id()).Get().Truth();
    left = (dx - 8) * 24;
    top = (dy - 5) * 24;
    LookAt(left, top);
    ksl.global[v_g_paused] = true;  // the map's own camera input holds still while the frame is read
  }
  if (built == 0 || frame != built + 4) return;
  const ksl::Value surface = ksl::BuiltInVariable(v_application_surface);
  const double scale = ksl.Call(f_surface_get_width, surface).Real() / 480.0;
  std::string report;
  const int32_t wx = upright ? dx - 1 : dx, wy = upright ? dy : dy - 1;
  const int32_t fx = upright ? dx : dx - 1, fy = upright ? dy - 1 : dy;
  for (const auto& [tx, ty] : {std::pair{dx, dy}, {wx, wy}, {fx, fy}}) {
    int32_t other = 0;
    for (int32_t k = 0; k < 20; ++k) {
      const double x = (tx * 24 + 2 + k - left) * scale, y = (ty * 24 + 2 + k - top) * scale;
      const uint32_t colour = uint32_t(ksl.Call(f_surface_getpixel_ext, surface, x, y).Real()) & 0xFFFFFFu;
      other += colour != (48u + 29u * 256u + 25u * 65536u) ? 1 : 0;
    }
    report += std::to_string(other) + " ";
  }
  const ksl::Value file = ksl.Call(f_file_text_open_write, "floor.txt");
  ksl.Call(f_file_text_write_string, file, report.c_str());
  ksl.Call(f_file_text_close, file);
}

TEST(FloorBuildRunWindow, ABuiltFloorsDoorWallAndFloorShowOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_floor_build_run");
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, game_test::DefaultDataFile(), 200, AfterFrame, {"-inawindow"}),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "floor.txt");
  int door = -1, wall = -1, floor = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "%d %d %d", &door, &wall, &floor), 3) << kvrun_child::ReadText(folder.Log());
  EXPECT_GT(door, 10) << "the door's tile";
  EXPECT_GT(wall, 10) << "the wall's tile";
  EXPECT_GT(floor, 10) << "the floor's tile";
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

}  // namespace
}  // namespace floor_test
