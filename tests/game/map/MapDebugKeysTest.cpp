// The map's development keys: none acts without the debug switch; Shift+E descends (or the pad's
// shoulders and action 8 with no map window), Shift+W writes the floor's room layout in the room
// file's shape, keypad 0 starts the boss test, keypad 4, 5 and 6 choose the next enemy with a
// three-second banner.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "tests/game/map/MapStepSupport.h"

namespace floor_test {
namespace {

using Strings = std::vector<std::string>;

#ifndef KV_DEVELOPMENT_KEYS
#error "the map's library says whether this build has the development keys"
#endif
constexpr bool kDevelopmentBuild = KV_DEVELOPMENT_KEYS;

constexpr int32_t kObjRoom = 66, kObjMapUi = 75;
constexpr int32_t kNumpad0 = 96, kNumpad4 = 100, kNumpad5 = 101, kNumpad6 = 102;

class MapDebugKeys : public MapStepRun {
 protected:
  void SetUp() override {
    MapStepRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run->SetGlobal("g_debug_enabled", true);
    run->LogInsteadOf<"descend">();
    run->LogInsteadOf<"start_boss_battle">();
    run->LogInsteadOf<"inv_push">();
    std::filesystem::remove(LayoutFile());
  }
  // Where the file layer puts "layout.txt" of the working directory: in the run's save area.
  static std::filesystem::path LayoutFile() {
    char path[4096];
    const std::string name = std::string(LoadSave_WorkingDirectory()) + "layout.txt";
    LoadSave_ResolveWritePath(path, sizeof path, name.c_str());
    EXPECT_EQ(std::string(path).rfind(LoadSave_SaveArea(), 0), 0u) << path;
    return path;
  }
  static std::string LayoutText() {
    std::ifstream in(LayoutFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : "(no file)";
  }

  // Shift held over the frame in which the key goes down.
  Strings ShiftAnd(int32_t key) {
    run->KeyPress(kKeyShift);
    Frame();
    const Strings calls = Frame({key}, {"descend"});
    run->KeyRelease(kKeyShift);
    Frame();
    return calls;
  }
  // A key let go: its Key Release event.
  void Tap(int32_t key) {
    run->KeyPress(key);
    Frame();
    run->KeyRelease(key);
    Mark();
    run->Frames(1);
  }
  // A room node of the floor at grid square (column, row) with its tile rectangle.
  void Room(int32_t column, int32_t row, double tileX, double tileY, double width, double height) {
    const int32_t node = Make(kObjRoom, column * 24, row * 24);
    // Its box covers its own 24 x 24 square.
    for (const auto& [field, value] :
         {std::pair<const char*, double>{"mask_index", 25}, {"image_xscale", 1.5}, {"image_yscale", 1.5}, {"tile_x", tileX},
          {"tile_y", tileY}, {"width", width}, {"height", height}}) {
      CallBuiltin("variable_instance_set", {node, field, value});
    }
  }
  void Borders(double left, double top, double right, double bottom) {
    run->SetGlobal("g_left_border", left), run->SetGlobal("g_top_border", top);
    run->SetGlobal("g_right_border", right), run->SetGlobal("g_bottom_border", bottom);
  }
};

TEST_F(MapDebugKeys, NoKeyActsWithoutTheDebugSwitchOrInAReleaseBuild) {
  for (const bool on : {false, true}) {
    if (on && kDevelopmentBuild) continue;
    Restart();
    run->SetGlobal("g_debug_enabled", on);
    Room(3, 4, 10, 12, 5, 4);
    Borders(0, 0, 8, 8);
    EXPECT_EQ(ShiftAnd(kKeyE), Strings{});
    ShiftAnd(kKeyW);
    EXPECT_FALSE(std::filesystem::exists(LayoutFile()));
    for (const int32_t key : {kNumpad0, kNumpad4, kNumpad5, kNumpad6}) Tap(key);
    EXPECT_TRUE(Logged({"start_boss_battle", "inv_push"}).empty());
    EXPECT_FALSE(run->Global("boss_transition").Truth());
    EXPECT_EQ(run->Global("test_current_enemy").Real(), -4);
    EXPECT_EQ(Get("testing_text").Text(), std::string());
    EXPECT_EQ(run->Alarm(Controller(), 11), -1);
  }
}

TEST_F(MapDebugKeys, ShiftEOrThePadsChordDescends) {
  if (!kDevelopmentBuild) GTEST_SKIP() << "a release build has no development keys";
  EXPECT_EQ(ShiftAnd(kKeyE), Strings{"descend()"});
  EXPECT_EQ(Frame({kKeyE}, {"descend"}), Strings{}) << "E alone";
  // The pad: actions 10 and 12 held, 8 pressed, and no map window open.
  static bool chord = false;
  run->OverrideScript("ksl_Script_input", [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
    const int32_t action = Value(args[0]).Int();
    return ksl::Return(result, Value(chord && (action == 10 || action == 12)));
  });
  run->OverrideScript("ksl_Script_input_pressed", [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
    return ksl::Return(result, Value(chord && Value(args[0]).Int() == 8));
  });
  run->SetGlobal("g_gamepad_mode_enabled", true);
  run->SetGlobal("gp_x", 240), run->SetGlobal("gp_y", 135);
  chord = true;
  EXPECT_EQ(Frame({}, {"descend"}), Strings{"descend()"});
  const int32_t window = Make(kObjMapUi);
  EXPECT_EQ(Frame({}, {"descend"}), Strings{}) << "a map window is open";
  CallBuiltin("instance_destroy", {window});
  run->SetGlobal("g_gamepad_mode_enabled", false);
  EXPECT_EQ(Frame({}, {"descend"}), Strings{}) << "the chord is the pad's";
  chord = false;
}

TEST_F(MapDebugKeys, ShiftWWritesTheFloorsRoomsInTheRoomFilesShape) {
  if (!kDevelopmentBuild) GTEST_SKIP() << "a release build has no development keys";
  struct Case {
    const char* what;
    std::vector<std::array<double, 6>> rooms;
    std::string text;
  } cases[] = {
      {"two rooms", {{3, 4, 10, 12, 5, 4}, {4, 4, 15, 12, 4, 3}}, "2 \n3 4 10 12 5 4 \n4 4 15 12 4 3 \n"},
      {"one outside the borders", {{4, 4, 15, 12, 4, 3}, {8, 8, 70, 60, 3, 3}, {3, 4, 10, 12, 5, 4}},
       "3 \n3 4 10 12 5 4 \n4 4 15 12 4 3 \n"},
      {"none", {}, "0 \n"},
  };
  for (const Case& k : cases) {
    Restart();
    Borders(2, 3, 6, 5);
    for (const auto& r : k.rooms) Room(int32_t(r[0]), int32_t(r[1]), r[2], r[3], r[4], r[5]);
    ShiftAnd(kKeyW);
    EXPECT_EQ(LayoutText(), k.text) << k.what;
  }
}

TEST_F(MapDebugKeys, WHeldSinceTheLastFrameWritesNothing) {
  if (!kDevelopmentBuild) GTEST_SKIP() << "a release build has no development keys";
  run->KeyPress(kKeyW);
  Frame();
  run->KeyPress(kKeyShift);
  Frame();
  Frame();
  run->KeyRelease(kKeyShift), run->KeyRelease(kKeyW);
  Frame();
  EXPECT_FALSE(std::filesystem::exists(LayoutFile()));
}

TEST_F(MapDebugKeys, AFixedFloorsRoomFileComesBackByteForByte) {
  if (!kDevelopmentBuild) GTEST_SKIP() << "a release build has no development keys";
  // A room file in the dump's own shape, loaded as a fixed floor's rooms; the queued rooms made
  // into nodes where the floor's build puts them; the dump gives the file back.
  const std::string rooms = "3 \n0 0 10 10 5 4 \n1 0 16 10 5 4 \n1 1 16 15 4 3 \n";
  WriteSaveFile("Q5F1.txt", "1\n@E\n.E\n");
  WriteSaveFile("rQ5F1.txt", rooms);
  FloorSetup setup;
  setup.quest = 5;
  Enter(setup);
  Generate();
  const Cells c = Read();
  ASSERT_EQ(c.stack.size(), 18u);
  for (size_t i = 0; i < c.stack.size(); i += 6) {
    Room(int32_t(c.stack[i + 2]), int32_t(c.stack[i + 3]), c.stack[i], c.stack[i + 1], c.stack[i + 4], c.stack[i + 5]);
  }
  run->SetGlobal("g_fgeneration_phase", 0);  // the build itself is not under test
  run->SetGlobal("g_debug_enabled", true);
  ShiftAnd(kKeyW);
  EXPECT_EQ(LayoutText(), rooms);
}

TEST_F(MapDebugKeys, KeypadZeroStartsTheBossTestAgainstKohler) {
  if (!kDevelopmentBuild) GTEST_SKIP() << "a release build has no development keys";
  run->SetGlobal("g_word_on_a_wall", "dig");
  Tap(kNumpad0);
  // 50 coins into the spoils: the coins' item row (the item map knows the items by their shown names).
  EXPECT_EQ(Logged({"inv_push", "start_boss_battle"}), (Strings{"inv_push(1,73,50)", "start_boss_battle()"}));
  EXPECT_TRUE(run->Global("boss_transition").Truth());
  EXPECT_EQ(run->Global("g_word_on_a_wall").Text(), std::string());
  EXPECT_EQ(game_test::ArrayAt(run->Global("g_character_name"), 1).Text(), std::string("kohler"));
  Frame();
  EXPECT_TRUE(Get("paused_by_transit").Truth()) << "the transition holds the map's input";
}

TEST_F(MapDebugKeys, KeypadFourFiveAndSixChooseTheNextEnemyWithABanner) {
  if (!kDevelopmentBuild) GTEST_SKIP() << "a release build has no development keys";
  struct Case {
    int32_t key;
    const char *enemy, *banner;
  } cases[] = {{kNumpad4, "weasel", "Enemy Test: Weasel"},
               {kNumpad5, "raccoon", "Enemy Test: Raccoon"},
               {kNumpad6, "badger", "Enemy Test: Badger"}};
  for (const Case& k : cases) {
    Tap(k.key);
    EXPECT_EQ(run->Global("test_current_enemy").Text(), std::string(k.enemy));
    EXPECT_EQ(Get("testing_text").Text(), std::string(k.banner));
    EXPECT_EQ(run->Alarm(Controller(), 11), 180) << "three seconds from this press";
    run->Frames(30);
  }
}

}  // namespace
}  // namespace floor_test
