// The map on the default data through the real start-up: the map room builds its controller, a
// challenge boss floor starts on a known seed, the descent hands a new floor to a new controller
// in the next zone, and the shipped campaign layouts lay out their floors. The frame the map room
// draws shows the zone's background colour, off-screen and in a window on a display.
#include <filesystem>

#include "tests/game/map/FloorTestSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(application_surface);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(room_goto);
KV_FUNCTION(array_create);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_attack_number);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace floor_test {
namespace {

// With the room placer logged, the floor start still fills its grids. Read returns those cells and
// passages, while the logged generate_room calls show which rooms were asked for and with what
// arguments.
class MapRun : public FloorRun {
 protected:
  // These tests read what the floor start asked of the room placer, not what it placed.
  void SetUp() override {
    FloorRun::SetUp();
    // The base SetUp can leave without a run, and then there is nothing to replace the script on.
    if (run) run->LogInsteadOf<"generate_room">();
  }
};

constexpr uint32_t kSeed = 20261218;

TEST_F(MapRun, TheMapRoomBuildsItsControllerAndAChallengeBossFloorStartsOnItsSeed) {
  FloorSetup setup;
  setup.challenge = true;
  setup.floor = 2;
  setup.randomizeSeed = kSeed;
  Enter(setup);
  run->Frames(1);
  ASSERT_EQ(run->Instances(kObjMap).size(), 1u) << "the room's own controller";
  CInstance* c = Controller();
  EXPECT_EQ(run->Global("g_current_tileset").Real(), 1);
  // GameMaker draws greater depths first, so the deep floor at 180 lies behind the floor at 150,
  // and the walls at 70 cover both.
  for (const auto& [field, depth] : {std::pair{"floor_layer", 150}, {"deep_floor_layer", 180}, {"wall_layer", 70}}) {
    EXPECT_EQ(CallBuiltin("layer_get_depth", {run->Variable(c, field)}).Real(), depth) << field;
  }
  Mark();
  Generate();
  const Cells cells = Read();
  EXPECT_EQ(run->Global("g_fgeneration_phase").Real(), 1);
  EXPECT_EQ(cells.seed, kSeed);
  EXPECT_EQ(cells.Count(), 3);
  const std::vector<std::string> rooms = Logged({"generate_room"});
  ASSERT_EQ(rooms.size(), 1u);
  // The closing bracket ties 11,8 to the last two arguments; the same digits earlier in the call
  // would not match.
  EXPECT_NE(rooms[0].find(",11,8)"), std::string::npos) << rooms[0];
  EXPECT_TRUE(run->ConsoleText().find("ERROR") == std::string::npos) << run->ConsoleText();
}

TEST_F(MapRun, DescendingFromTheThirdChallengeFloorGivesANewControllerInTheMineralZone) {
  FloorSetup setup;
  setup.challenge = true;
  setup.floor = 3;
  Enter(setup);
  run->Frames(1);
  Generate();
  // An id is kept and not the pointer, because the old controller may be gone after the descent.
  const int32_t before = Controller()->id;
  // Marked after the first Generate, so that the single generation line expected below can only
  // come from the new controller.
  Mark();
  Call("descend", {}, AsObject(Controller()));
  run->Frames(2);
  ASSERT_EQ(run->Instances(kObjMap).size(), 1u);
  EXPECT_NE(Controller()->id, before);
  EXPECT_EQ(run->Global("g_current_zone").Real(), 3);
  EXPECT_EQ(run->Global("g_current_tileset").Real(), 5);
  EXPECT_EQ(run->Global("g_dungeon_floor").Real(), 4);
  EXPECT_EQ(DebugLines("started map generation").size(), 1u) << "the new controller's floor";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(MapRun, TheThirdQuestsFirstFloorComesFromItsShippedLayout) {
  FloorSetup setup;
  setup.quest = 3;
  setup.floor = 1;
  Enter(setup);
  Mark();
  Generate();
  const Cells c = Read();
  EXPECT_TRUE(run->Global("g_generation_from_file").Truth());
  EXPECT_TRUE(DebugLines("skipped").empty());
  // Type 31 marks the cell where the hero starts and 32 the stairs, of which the floor must have
  // exactly one.
  EXPECT_EQ(c.types[int32_t(c.heroX)][int32_t(c.heroY)], 31);
  int32_t stairs = 0;
  for (const auto& column : c.types) {
    for (double t : column) stairs += t == 32 ? 1 : 0;
  }
  EXPECT_EQ(stairs, 1);
  EXPECT_EQ(c.rooms[5][2], 1);
  // Every cell has a passage to a neighbouring cell of the floor.
  for (int32_t x = 0; x < 9; ++x) {
    for (int32_t y = 0; y < 9; ++y) {
      if (c.rooms[x][y] == -1) continue;
      bool joined = false;
      // A passage packs two cells into one number, each as x * 10 + y: from (5, 2) to (5, 3) is
      // 5253, where p / 100 gives 52 and p % 100 gives 53. Only passages that start at this cell
      // count, so a link has to be listed from both of its ends. The column is checked against 9
      // before it is used as an index.
      for (int32_t p : c.passages) {
        const int32_t b = p % 100;
        joined = joined || (p / 100 == x * 10 + y && b / 10 < 9 && c.rooms[b / 10][b % 10] != -1);
      }
      EXPECT_TRUE(joined) << x << "," << y;
    }
  }
  const std::vector<std::string> rooms = Logged({"generate_room"});
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_NE(rooms[1].find(",5,2,5,4)"), std::string::npos) << rooms[1];
}

TEST_F(MapRun, EveryShippedLayoutParsesWithoutASkippedLine) {
  const std::filesystem::path folder = std::filesystem::path(game_test::DefaultDataFile()).parent_path();
  int32_t layouts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    int quest = 0, floor = 0;
    char tail[8] = {};
    // Q3F1.txt yields quest 3, floor 1 and the tail txt. Reading up to four characters of the tail
    // lets a longer ending such as txt2 show itself and be turned away.
    if (std::sscanf(name.c_str(), "Q%dF%d.%4s", &quest, &floor, tail) != 3 || std::string(tail) != "txt") continue;
    ++layouts;
    FloorSetup setup;
    setup.quest = quest;
    setup.floor = floor;
    Enter(setup);
    Mark();
    Generate();
    // The message is built only when the check fails, so front() is never asked of an empty list.
    EXPECT_TRUE(DebugLines("skipped").empty()) << name << ": " << DebugLines("skipped").front();
    EXPECT_TRUE(DebugLines("layout Q").empty()) << name;
    // An empty log alone would not show that the layout was used; this flag does.
    EXPECT_TRUE(run->Global("g_generation_from_file").Truth()) << name;
    const Cells c = Read();
    EXPECT_EQ(c.types[int32_t(c.heroX)][int32_t(c.heroY)], 31) << name;
  }
  // Without a lower bound the test would pass in a folder where no file name matched.
  EXPECT_GE(layouts, 30) << "every campaign floor ships its layout";
}

TEST_F(MapRun, TheMapRoomsFrameShowsTheZonesBackground) {
  Enter({});
  run->Frames(2);
  SeeUnderTheDarkness();
  const std::filesystem::path png = std::filesystem::path(run->DataHome()) / "map.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &width, &height);
  ASSERT_GT(width, 0);
  // Four bytes a pixel, row by row: in a 480 by 270 picture the centre starts at (135 * 480 + 240)
  // * 4 = 260160. The width check above keeps this from indexing an empty picture.
  const uint8_t* centre = &rgba[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
  EXPECT_EQ(int(centre[0]), 48);
  EXPECT_EQ(int(centre[1]), 29);
  EXPECT_EQ(int(centre[2]), 25);
}

// In a window: the map room entered after the start draws the caves' colour.
void AfterFrame() {
  static int32_t frame = 0;
  // No instance is running at this point, so the global object serves as both self and other.
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  if (++frame == 2) {
    // What a run's start has set by the time it reaches the map: the zone and the hero's attack slots.
    ksl.global[v_g_current_zone] = 0;
    ksl.global[v_g_attack_number] = ksl.Call(f_array_create, 2, 3);
    ksl.Call(f_room_goto, kMapRoom);
  }
  if (frame == 3) SwitchTheDarknessOff(ksl);
  if (frame != 6) return;
  const ksl::Value surface = ksl::BuiltInVariable(v_application_surface);
  const int32_t middle = ksl.Call(f_surface_get_width, surface).Int() / 2;
  const double colour = ksl.Call(f_surface_getpixel_ext, surface, middle, middle / 2).Real();
  const ksl::Value file = ksl.Call(f_file_text_open_write, "map.txt");
  // The extended read also carries alpha in the top byte; the mask keeps the three colour bytes,
  // red lowest.
  ksl.Call(f_file_text_write_string, file, std::to_string(uint32_t(colour) & 0xFFFFFFu).c_str());
  ksl.Call(f_file_text_close, file);
}

TEST(MapRunWindow, TheMapRoomDrawsItsBackgroundOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  // In this style GoogleTest starts the test program afresh for the child instead of only forking,
  // so the child does not inherit a process with threads in mid-work.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_map_room_run");
  // The 6 frames must reach the frame in which AfterFrame writes its file; change the two
  // together.
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, game_test::DefaultDataFile(), 6, AfterFrame, {"-inawindow"}),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "map.txt");
  // The colour 48, 29, 25 packed with red lowest is 1645872, the number that AfterFrame writes as
  // text.
  EXPECT_EQ(report, std::to_string(48 + 29 * 256 + 25 * 65536)) << kvrun_child::ReadText(folder.Log());
  // The folder is kept after a failure, so that its log and report can still be read.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

}  // namespace
}  // namespace floor_test
