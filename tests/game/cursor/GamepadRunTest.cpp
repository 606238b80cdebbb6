// The game started with a pad plugged in, on the default data: the boot turns gamepad mode on,
// a battle runs with the pointer read through the cursor's wrappers, the reticle frames the wound
// button it is set on (in the frame the player sees, and in a real window), and the pad's A over
// a wound button makes the press a mouse click there makes; in the town the bottom bar's prompts
// show, one pixel lower while their action is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/cursor/ReticlePixels.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kTownRoom = 2;
constexpr int32_t kBattleRoom = 4;
constexpr int32_t kObjControl = 76;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjWoundBtn = 88;
constexpr int32_t kPadA = 0x8001;
constexpr int32_t kPadRightShoulder = 0x8006;

Value Get(CInstance* i, GameRun& run, const char* name) { return run.Variable(i, name); }

Value Table(int32_t rows, int32_t columns, const Value& fill) {
  Value table = CallBuiltin("array_create", {rows, 0});
  for (int32_t i = 0; i < rows; ++i) CallBuiltin("array_set", {table, i, CallBuiltin("array_create", {columns, fill})});
  return table;
}

class GamepadRun : public ::testing::Test {
 protected:
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    }
  }
  bool Start(int32_t pads) {
    if (!DefaultDataFileExists()) return false;
    run = std::make_unique<GameRun>(RunOptions{.padsAtStart = pads});
    if (!run->Running()) return false;
    return true;
  }
  // A new game, then the battle room with three attacks a side, as the map's encounter leaves it.
  void EnterBattle() {
    run->Frames(1);
    CallScript(ScriptNamed("game_start"), {true});
    run->Frames(2);
    run->SetGlobal("g_attack_number", CallBuiltin("array_create", {2, 3}));
    run->SetGlobal("g_wound_id", Table(2, 60, 2));
    run->SetGlobal("g_wound_short_name", Table(2, 60, "Jab"));
    for (const char* kind : {"g_wound_should_connect", "g_wound_is_a_trap", "g_wound_is_a_tech"}) {
      run->SetGlobal(kind, Table(2, 60, false));
    }
    run->EnterRoom(kBattleRoom);
    run->SetGlobal("g_battle_ui_visible", true);
    run->SetGlobal("g_tutorial_progression", 0);
  }
  // The hero's first wound button once its panel has slid in.
  CInstance* HeroWound() {
    for (CInstance* w : run->Instances(kObjWoundBtn)) {
      if (Get(w, *run, "alignment").Real() == 0 && Get(w, *run, "type").Real() == 1) return w;
    }
    return nullptr;
  }
  // Sets the reticle on the hero's first wound button; the frame the player sees shows its four
  // corners round the button.
  void FrameTheWoundButton() {
    CInstance* wound = HeroWound();
    ASSERT_NE(wound, nullptr);
    // The reticle flies in from the view's middle; the navigation step keeps its destination on the
    // target each step, as the test does here.
    CInstance* control = run->Instances(kObjControl).front();
    CallScript(ScriptNamed("gp_reticle_set_target"), {wound->id, true}, control);
    for (int32_t frame = 0; frame < 40; ++frame) {
      run->Frames(1);
      CallScript(ScriptNamed("gp_reticle_set_target"), {wound->id}, control);
    }
    EXPECT_EQ(Get(control, *run, "gp_current_btn").Real(), wound->id);
    const Value b = Get(control, *run, "gp_reticle_bounds");
    const double box[4] = {Get(wound, *run, "bbox_left").Real(), Get(wound, *run, "bbox_right").Real(),
                           Get(wound, *run, "bbox_top").Real(), Get(wound, *run, "bbox_bottom").Real()};
    // The wound button's row: [left + 1, right + 3, top - 1, bottom], within the idle pulse.
    const double expected[4] = {box[0] + 1, box[1] + 3, box[2] - 1, box[3]};
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(ArrayAt(b, i).Real(), expected[i], 2.5) << "side " << i;

    const fs::path folder = test_folder::Fresh("kv_cursor_run");
    const std::string png = (folder / "reticle.png").string();
    ASSERT_TRUE(run->WriteFramePng(png));
    const double drawn[4] = {ArrayAt(b, 0).Real(), ArrayAt(b, 1).Real(), ArrayAt(b, 2).Real(), ArrayAt(b, 3).Real()};
    const ReticleCorners corners = ReticleCornersIn(png, drawn);
    EXPECT_TRUE(corners.topLeft) << "top left";
    EXPECT_TRUE(corners.topRight) << "top right";
    EXPECT_TRUE(corners.bottomLeft) << "bottom left";
    EXPECT_TRUE(corners.bottomRight) << "bottom right";
    if (!::testing::Test::HasFailure()) fs::remove_all(folder);
  }

  std::unique_ptr<GameRun> run;
};

TEST_F(GamepadRun, APadAtStartTurnsGamepadModeOnAndNoPadLeavesTheMouse) {
  if (!Start(0)) GTEST_SKIP() << "the default data is not built";
  EXPECT_FALSE(run->Global("g_gamepad_mode_enabled").Truth());
  run.reset();
  ASSERT_TRUE(Start(1));
  EXPECT_TRUE(run->Global("g_gamepad_mode_enabled").Truth());
}

TEST_F(GamepadRun, TheBattleRunsUnderThePadAndTheReticleFramesTheWoundButtonItIsSetOn) {
  if (!Start(1)) GTEST_SKIP() << "the default data is not built";
  EnterBattle();
  run->Frames(300);
  ASSERT_TRUE(run->Running()) << run->ConsoleText();
  FrameTheWoundButton();
}

TEST_F(GamepadRun, TheReticleFramesTheWoundButtonInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  if (!Start(1)) GTEST_SKIP() << "the default data is not built";
  EnterBattle();
  run->Frames(60);
  FrameTheWoundButton();
  // The window goes before the display guard puts the old display back.
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  run.reset();
}

// What the wound button's press said (its first lines on the debug console), pressed by the pad's
// A with the pointer on it, or by the mouse.
std::vector<std::string> PressLines(GameRun& run) {
  std::vector<std::string> lines;
  for (const std::string& m : run.DebugMessages()) {
    if (m.rfind("drafted_dice_needed--", 0) == 0 || m.rfind("global.dice_drafted--", 0) == 0) lines.push_back(m);
  }
  return lines;
}

TEST_F(GamepadRun, ThePadsAOnAWoundButtonPressesItAsTheMouseDoes) {
  std::vector<std::string> said[2];
  for (int32_t pads : {0, 1}) {
    if (!Start(pads)) GTEST_SKIP() << "the default data is not built";
    EnterBattle();
    run->Frames(60);
    CInstance* wound = HeroWound();
    ASSERT_NE(wound, nullptr);
    const int32_t x =
        int32_t(std::lround((Get(wound, *run, "bbox_left").Real() + Get(wound, *run, "bbox_right").Real()) / 2));
    const int32_t y =
        int32_t(std::lround((Get(wound, *run, "bbox_top").Real() + Get(wound, *run, "bbox_bottom").Real()) / 2));
    if (pads > 0) {
      // The cursor on the wound button: the step puts the pointer on its middle.
      CallScript(ScriptNamed("gp_reticle_set_target"), {wound->id}, run->Instances(kObjControl).front());
      run->Frames(2);
      EXPECT_EQ(run->Global("gp_x").Real(), x);
      EXPECT_EQ(run->Global("gp_y").Real(), y);
      EXPECT_TRUE(Get(wound, *run, "mouseover").Truth()) << "the pointer is the reticle's point";
      run->PadButton(0, kPadA, true);
      run->Frames(1);
      run->PadButton(0, kPadA, false);
    } else {
      run->MouseMove(x, y);
      run->Frames(2);
      EXPECT_TRUE(Get(wound, *run, "mouseover").Truth());
      run->MousePress();
      run->Frames(1);
      run->MouseRelease();
    }
    run->Frames(2);
    said[pads] = PressLines(*run);
    EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    run.reset();
  }
  EXPECT_EQ(said[1], said[0]);
  EXPECT_EQ(said[1].size(), 2u) << "one press";
}

// The y of the prompt drawn at the pause button's x in the last frame; NaN when none was.
double PromptY(GameRun& run, double x) {
  for (const RecordedDraw& d : run.DrawsOfFrame(run.FrameCount())) {
    if (std::string(d.record.call) == "draw_sprite_ext" && d.record.x == float(x)) return d.record.y;
  }
  return std::nan("");
}

CInstance* BarButton(GameRun& run, int32_t type) {
  for (CInstance* b : run.Instances(kObjBtn)) {
    if (Get(b, run, "object_index").Real() == kObjBtn && Get(b, run, "type").Real() == type) return b;
  }
  return nullptr;
}

// The pause button's prompt (Start) shows; Start itself pauses, so the lowering while an action
// is held shows on the quest button's prompt (the right shoulder) beside it, whose press then
// opens the journal.
TEST_F(GamepadRun, InTheTownTheBottomBarsPromptsShowAndSitLowerWhileTheirActionIsHeld) {
  if (!Start(1)) GTEST_SKIP() << "the default data is not built";
  run->Frames(1);
  if (run->Global("g_data").IsUndefined()) CallScript(ScriptNamed("build_data"), {});
  run->EnterRoom(1);
  CallScript(ScriptNamed("game_start"), {true});
  run->Frames(1);
  ASSERT_EQ(run->Room(), kTownRoom);
  run->Frames(120);
  CInstance* pause = BarButton(*run, 121);
  CInstance* quest = BarButton(*run, 134);
  ASSERT_NE(pause, nullptr) << "the bottom bar's pause button";
  ASSERT_NE(quest, nullptr) << "the bottom bar's quest button";
  EXPECT_FALSE(std::isnan(PromptY(*run, Get(pause, *run, "x").Real() + 1))) << "the pause prompt is drawn";
  const double x = Get(quest, *run, "x").Real() + 1;
  const double up = PromptY(*run, x);
  ASSERT_FALSE(std::isnan(up)) << "the quest prompt is drawn";
  run->PadButton(0, kPadRightShoulder, true);
  run->Frames(1);
  EXPECT_EQ(PromptY(*run, x), up + 1) << "one pixel lower while the shoulder is held";
  run->PadButton(0, kPadRightShoulder, false);
  run->Frames(2);
  EXPECT_FALSE(run->Instances(22).empty())
      << "the shoulder's press is the quest button's: the journal (22) opens";
}

}  // namespace
}  // namespace game_test
