// The navigation step in the town, played with a pad connected at the start: with every building
// open the cursor takes the middle building of the bottom row by itself, and d-pad presses walk
// every building of the grid and out to the shop's quick button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

namespace game_test {
namespace {

using ksl::Value;

constexpr int32_t kTownRoom = 2;
constexpr int32_t kObjControl = 76, kObjTownBuilding = 79, kObjBtn = 84;
constexpr int32_t kPadUp = 0x800D, kPadDown = 0x800E, kPadLeft = 0x800F, kPadRight = 0x8010;

class NavigationTownRun : public ::testing::Test {
 protected:
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    }
  }
  CInstance* Control() { return run->Instances(kObjControl).front(); }
  // What the drawn reticle stands on; the cursor's own target (gp_current_btn) only checks it.
  Value Current() { return screen::ReticleOnId(*run); }
  // The type of the current target, with its object: "building 5", "button 195".
  std::string Standing() {
    const Value c = Current();
    if (c.Real() < 0 || !CallBuiltin("instance_exists", {c}).Truth()) return "nothing";
    const double object = CallBuiltin("variable_instance_get", {c, "object_index"}).Real();
    const int32_t type = CallBuiltin("variable_instance_get", {c, "type"}).Int();
    return (object == kObjTownBuilding ? "building " : object == kObjBtn ? "button " : "other ") + std::to_string(type);
  }
  // A press of the d-pad; the cursor moves a frame after the pad reads it.
  void Tap(int32_t button) {
    run->PadButton(0, button, true);
    run->Frames(3);
    run->PadButton(0, button, false);
    run->Frames(2);
  }

  // From the game's start to the town with every building open, the cursor on the middle of the
  // grid; then the walk.
  void WalkTheTown();

  std::unique_ptr<GameRun> run;
};

void NavigationTownRun::WalkTheTown() {
  run = std::make_unique<GameRun>(RunOptions{.padsAtStart = 1});
  ASSERT_TRUE(run->Running()) << run->ConsoleText();
  run->Frames(1);
  if (run->Global("g_data").IsUndefined()) CallScript(ScriptNamed("build_data"), {});
  run->EnterRoom(1);
  CallScript(ScriptNamed("game_start"), {true});
  run->Frames(1);
  ASSERT_EQ(run->Room(), kTownRoom);
  // A campaign far enough on that every building is open.
  run->SetGlobal("g_quest_progression", 9);
  run->SetGlobal("g_quests_completed", 4);
  run->SetGlobal("g_buildings_introduced", 3);
  run->Frames(120);
  ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth());
  ASSERT_EQ(run->Global("g_town_window").Real(), -1) << "no window open";
  // With nothing pressed the cursor takes the grid's middle by itself. The cursor builds its grid
  // anew on a step with no direction, and the collector frees the old one: the grid is read here,
  // and no value of it is kept across the frames below.
  {
    const Value grid = run->Variable(Control(), "gp_town_grid");
    for (int32_t r = 0; r < 2; ++r) {
      for (int32_t c = 0; c < 3; ++c) ASSERT_GE(ArrayAt(ArrayAt(grid, r), c).Real(), 0) << "cell " << r << "," << c;
    }
  }
  ASSERT_EQ(Standing(), "building 5");
  struct Press {
    int32_t button;
    const char* to;
  };
  const std::vector<Press> walk = {
      {kPadLeft, "building 3"},  {kPadUp, "building 1"},    {kPadRight, "building 0"}, {kPadRight, "building 4"},
      {kPadDown, "building 2"},  {kPadLeft, "building 5"},  {kPadRight, "building 2"}, {kPadDown, "button 195"},
      {kPadUp, "building 2"},
  };
  for (const Press& p : walk) {
    const std::string from = Standing();
    Tap(p.button);
    EXPECT_EQ(Standing(), p.to) << "from " << from;
  }
  // The town as the player sees it.
  const std::filesystem::path folder = test_folder::Fresh("kv_navigation_town");
  const std::string png = (folder / "town.png").string();
  ASSERT_TRUE(run->WriteFramePng(png));
  int w = 0, h = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &w, &h);
  ASSERT_GT(w, 0);
  size_t differing = 0;
  for (size_t i = 4; i < rgba.size(); i += 4) differing += rgba[i] != rgba[0] || rgba[i + 1] != rgba[1];
  EXPECT_GT(differing, rgba.size() / 40) << "the town shows";
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

TEST_F(NavigationTownRun, TheDpadWalksEveryBuildingAndOutToTheQuickButton) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  WalkTheTown();
}

TEST_F(NavigationTownRun, TheDpadWalksTheTownInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  WalkTheTown();
  // The window goes before the display guard puts the old display back.
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  run.reset();
}

}  // namespace
}  // namespace game_test
