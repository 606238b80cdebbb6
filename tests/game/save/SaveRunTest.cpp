// The saves on the default data through the real start-up: a new game reaches the town, where the
// first arrival saves the slot (the town screen, not built yet, marks the tutorial beaten and asks
// for the save: the test does what it does); while it saves, the controller shows the save icon in
// the top-left corner, and the slot file is a whole keyed save. Off-screen from the frame the
// player sees, and once in a window on a display. (A save on a full disk is played by input in
// tests/game/playthrough/FullDiskSaveRunTest.cpp.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/save/SaveCampaign.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(room_width);

namespace save_test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kRoomMenu = 1, kRoomTown = 2;
constexpr int32_t kObjTown = 1, kPlainObject = 14;
constexpr int32_t kIconLeft = 12, kIconTop = 12, kIconSize = 24;  // the icon's square, room units
constexpr int32_t kIconFrames = 12;  // frames after the arrival: the icon has faded in

// The main menu's new game: the town's controller first (the town screen is not built), then the
// game's start, which goes to the town.
void NewGameFromTheMenu() {
  if (game_test::CallBuiltin("instance_number", {kPlainObject}).Real() == 0) {
    game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kPlainObject});
  }
  const ksl::Value town = game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kObjTown});
  for (const char* field : {"ycam_dest", "ycam_mid", "ycam_real", "ycam"}) {
    game_test::CallBuiltin("variable_instance_set", {town, field, 0});
  }
  game_test::CallBuiltin("variable_instance_set", {town, "ycam_mouse_hover_enabled", false});
  game_test::CallBuiltin("variable_instance_set", {town, "appear_time", 1});
  SetGameGlobal("g_autosave_enabled", true);
  SetGameGlobal("g_current_slot", 0);
  CallGame("game_start", {true});
}

// The first arrival in town: the tutorial counts as beaten, and the game is saved.
void FirstArrival() {
  SetGameGlobal("g_tutorial_beaten", true);
  CallGame("save_game", {});
}

// How many pixels of the icon's square differ between two RGBA frames of the room's scale.
int32_t IconPixelsChanged(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int width, double scale) {
  int32_t changed = 0;
  for (int32_t y = int32_t(kIconTop * scale); y < int32_t((kIconTop + kIconSize) * scale); ++y) {
    for (int32_t x = int32_t(kIconLeft * scale); x < int32_t((kIconLeft + kIconSize) * scale); ++x) {
      const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
      changed += before[at] != after[at] || before[at + 1] != after[at + 1] || before[at + 2] != after[at + 2] ? 1 : 0;
    }
  }
  return changed;
}

TEST(SaveRun, TheFirstArrivalInTownSavesTheSlotUnderTheSaveIcon) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  game_test::GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.Frames(1);
  run.EnterRoom(kRoomMenu);
  run.Frames(2);
  NewGameFromTheMenu();
  run.Frames(3);
  ASSERT_EQ(run.Room(), kRoomTown);
  const fs::path beforePng = fs::path(run.DataHome()) / "before.png", afterPng = fs::path(run.DataHome()) / "after.png";
  ASSERT_TRUE(run.WriteFramePng(beforePng.string()));
  FirstArrival();
  run.Frames(kIconFrames);
  ASSERT_TRUE(run.WriteFramePng(afterPng.string()));

  int width = 0, height = 0, w2 = 0, h2 = 0;
  const std::vector<uint8_t> before = test_png::Read(beforePng, &width, &height);
  const std::vector<uint8_t> after = test_png::Read(afterPng, &w2, &h2);
  ASSERT_TRUE(width > 0 && width == w2 && height == h2);
  const double scale = width / ksl::BuiltInVariable(v_room_width).Real();
  EXPECT_GT(IconPixelsChanged(before, after, width, scale), kIconSize * kIconSize * scale * scale / 8)
      << "the save icon shows in the corner";

  const std::string slot = FileBytes(fs::path(run.DataHome()) / "kvdice/default/0.hlm");
  ASSERT_GT(slot.size(), 6u) << run.ConsoleText();
  EXPECT_EQ(slot.substr(0, 5), std::string("1.09\0", 5));
  EXPECT_EQ(slot.back(), '\0') << "the file is whole";
  EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  EXPECT_EQ(run.ConsoleText().find("ERROR"), std::string::npos);
}

// In a window: kvrun itself, and what its window shows over the icon's square as the hero
// arrives, once the town has faded in, and once the save has begun (before a frame, the window shows the previous one,
// presented; the slot file is read before the run's folder goes).
constexpr int32_t kNewGameFrame = 4, kArrivalFrame = kNewGameFrame + 30, kWindowFrames = kArrivalFrame + kIconFrames;
int32_t g_frame = 0;
std::vector<uint8_t> g_arrival;
std::string g_report;

void BeforeWindowFrame() {
  ++g_frame;
  if (g_frame == 2) game_test::CallBuiltin("room_goto", {kRoomMenu});
  if (g_frame == kNewGameFrame) NewGameFromTheMenu();
  if (g_frame == kArrivalFrame) {
    g_arrival = game_test::ReadWindowPixels();
    FirstArrival();
  }
  if (g_frame != kWindowFrames) return;
  const auto square = game_test::WindowPixelsShowing(kIconLeft, kIconTop, kIconLeft + kIconSize, kIconTop + kIconSize);
  const int64_t changed = game_test::ChangedPixels(g_arrival, game_test::ReadWindowPixels(), square);
  const std::string slot = FileBytes(fs::path(std::getenv("XDG_DATA_HOME")) / "kvdice/default/0.hlm");
  g_report = changed < 0 ? "the window was not read\n" : changed * 8 > int64_t(square.size()) ? "the icon shows\n" : "no icon\n";
  g_report += slot.size() > 6 && slot.back() == '\0' ? "the slot is saved\n" : "no slot\n";
}

TEST(SaveRunWindow, TheSaveIconShowsInAWindowOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = "kv_save_icon_run",
                                            .frames = kWindowFrames,
                                            .inAWindow = true,
                                            .beforeFrame = BeforeWindowFrame,
                                            .report = [] { return g_report; }}),
              ::testing::ExitedWithCode(0), "report:\nthe icon shows\nthe slot is saved\n$");
}

}  // namespace
}  // namespace save_test
