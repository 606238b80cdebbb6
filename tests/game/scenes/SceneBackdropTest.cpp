// The scene's backdrop and its Draw events on the default data: the town's layers under its
// eased camera and corruption veil, the run-end summary, the zone and "greed" backdrops, the
// scene surface of the map and the credits, the victory spoils and the foreground flag.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjNewUnlock = 0;
constexpr int32_t kObjTown = 1;
constexpr int32_t kObjGameOver = 15;
constexpr int32_t kSprTown = 114;
constexpr int32_t kSprFill = 1074;
constexpr int32_t kSprBlock = 25;

class SceneBackdrop : public SceneRun {
 protected:
  CInstance* Town(double dest, double mid, double real) {
    // The town room makes its own controller; elsewhere the test makes one.
    const auto made = run->Instances(kObjTown);
    CInstance* town = made.empty() ? Make(kObjTown) : made.front();
    Set(town, "town_fade", 0);  // the arrival's fade from black is over
    Set(town, "ycam", 0);
    Set(town, "ycam_dest", dest);
    Set(town, "ycam_mid", mid);
    Set(town, "ycam_real", real);
    Set(town, "ycam_mouse_hover_enabled", false);
    return town;
  }
  std::vector<double> Sounds() const {
    std::vector<double> out;
    for (const LoggedCall& c : CallsOf("sound_play")) out.push_back(c.args.at(0).Real());
    return out;
  }
};

TEST_F(SceneBackdrop, TownCameraEasesInTwoStagesAndMovesTheNearLayers) {
  Enter(2);
  run->SetGlobal("g_gamepad_mode_enabled", false);
  run->SetGlobal("g_town_window", -1);
  run->SetGlobal("g_town_corruption_level", 0);
  CInstance* town = Town(40, 100, 100);  // the target goes back to rest: no window, pad or hover
  Mark();
  run->Frames(1);
  EXPECT_EQ(run->Variable(town, "ycam_dest").Real(), 0);
  EXPECT_NEAR(run->Variable(town, "ycam_mid").Real(), 95, 1e-9);
  EXPECT_NEAR(run->Variable(town, "ycam_real").Real(), 99.25, 1e-9);
  EXPECT_EQ(run->Variable(town, "ycam").Real(), 99);
  const auto layers = DrawsOf(kSprTown);
  ASSERT_EQ(layers.size(), 5u);
  const double ys[] = {0, 33, 66, 99 + 564, 99};
  const int32_t frames[] = {0, 1, 2, 3, 3};
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(layers[k].record.frame, frames[k]);
    EXPECT_NEAR(layers[k].record.y, ys[k], 1e-3);
    EXPECT_EQ(layers[k].record.yScale, k == 3 ? -1 : 1);
  }

  // In gamepad mode the town's own target stays; a camera within a pixel of it snaps there. The
  // controller, whose step would aim the camera at the pad's cursor, is held still.
  CallBuiltin("instance_deactivate_object", {76});
  run->SetGlobal("g_gamepad_mode_enabled", true);
  Set(town, "ycam_dest", -90);
  Set(town, "ycam_mid", -90);
  Set(town, "ycam_real", -89.5);
  Mark();
  run->Frames(1);
  EXPECT_EQ(run->Variable(town, "ycam").Real(), -90);
  const auto moved = DrawsOf(kSprTown);
  ASSERT_EQ(moved.size(), 5u);
  EXPECT_NEAR(moved[1].record.y, -30, 1e-3);
  EXPECT_NEAR(moved[3].record.y, 474, 1e-3);
  EXPECT_NEAR(moved[4].record.y, -90, 1e-3);
  run->SetGlobal("g_gamepad_mode_enabled", false);
  CallBuiltin("instance_activate_object", {76});
}

// The veil's draws of the fill block: full-screen ones (the town's name plate is drawn with the
// same block in small rectangles).
std::vector<RecordedDraw> Veil(const std::vector<RecordedDraw>& fills) {
  std::vector<RecordedDraw> out;
  for (const RecordedDraw& d : fills) {
    if (d.record.xScale == 480 && d.record.yScale == 270) out.push_back(d);
  }
  return out;
}

TEST_F(SceneBackdrop, CorruptionVeilSubtractsGreenThenRed) {
  Enter(2);
  run->SetGlobal("g_town_window", 3);  // the camera keeps its target
  Town(0, 0, 0);
  struct Case {
    double level;
    double green, red;
  } cases[] = {
      {1, CallBuiltin("merge_colour", {0, 0x008000, 0.85}).Real(), CallBuiltin("merge_colour", {0, 0x000080, 0.5}).Real()},
      {2, 0x008000, 0x000080},
  };
  for (const Case& c : cases) {
    run->SetGlobal("g_town_corruption_level", c.level);
    Mark();
    run->Frames(1);
    const auto veil = Veil(DrawsOf(kSprFill));
    ASSERT_EQ(veil.size(), 2u) << "level " << c.level;
    EXPECT_EQ(veil[0].record.colour, uint32_t(c.green));
    EXPECT_EQ(veil[1].record.colour, uint32_t(c.red));
    for (const RecordedDraw& d : veil) {
      EXPECT_EQ(d.record.xScale, 480);
      EXPECT_EQ(d.record.yScale, 270);
    }
  }
  run->SetGlobal("g_town_corruption_level", 0);
  Mark();
  run->Frames(1);
  EXPECT_TRUE(Veil(DrawsOf(kSprFill)).empty());
}

// The summary stands on the run's scene: dimmed under a lost run, clear after a won one.
TEST_F(SceneBackdrop, RunEndStandsOnTheSceneDimmedWhenLostThenScrollsUpOnExit) {
  Enter(6);
  SetFight(0, "goblin");
  run->SetGlobal("boss_slain", false);
  Mark();
  run->Frames(1);
  EXPECT_EQ(DrawsOf(604).size(), 1u) << "the lost run's zone";
  const auto dim = DrawsOf(kSprBlock);
  ASSERT_EQ(dim.size(), 1u);
  EXPECT_EQ(dim[0].record.colour, 0u);
  EXPECT_EQ(dim[0].record.xScale, 30);
  EXPECT_GT(dim[0].record.alpha, 0.f);
  EXPECT_LT(dim[0].record.alpha, 0.5f) << "the scene shows through";

  run->SetGlobal("boss_slain", true);
  ASSERT_EQ(run->Instances(kObjGameOver).size(), 1u);
  Set(run->Instances(kObjGameOver).front(), "really_exiting", false);
  Mark();
  run->Frames(1);
  EXPECT_EQ(DrawsOf(604).size(), 1u);
  EXPECT_TRUE(DrawsOf(kSprBlock).empty()) << "a won run's scene is not dimmed";
  EXPECT_EQ(CallsOf("draw_attack_fx").size(), 1u);
  Set(run->Instances(kObjGameOver).front(), "really_exiting", true);
  for (double y : {-0.5, -1.0, -1.5}) {
    run->Frames(1);
    EXPECT_EQ(Real("bg_y"), y);
    EXPECT_EQ(Real("bg_yreal"), y);
  }
}

TEST_F(SceneBackdrop, BattleBackdropByZoneGreedAndTutorial) {
  struct Case {
    double zone;
    const char* opponent;
    double tutorial;
    int32_t backdrop;  // -1: none
  } cases[] = {
      {0, "goblin", 0, 604}, {1, "goblin", 0, 996}, {2, "goblin", 0, 470}, {3, "goblin", 0, 919},
      {4, "goblin", 0, 311}, {5, "goblin", 0, 976}, {3, "greed", 0, 866},  {9, "greed", 0, 866},
      {9, "goblin", 0, -1},  {2, "goblin", 2, -1},
  };
  const int32_t backdrops[] = {604, 996, 470, 919, 311, 976, 866};
  Enter(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opponent) + " zone " + std::to_string(c.zone));
    SetFight(c.zone, c.opponent);
    run->SetGlobal("g_tutorial_progression", c.tutorial);
    Mark();
    run->Frames(1);
    for (int32_t b : backdrops) {
      const auto drawn = DrawsOf(b);
      ASSERT_EQ(drawn.size(), b == c.backdrop ? 1u : 0u) << "backdrop " << b;
      if (!drawn.empty()) {
        EXPECT_EQ(drawn[0].record.x, 0);
      }
    }
    EXPECT_EQ(CallsOf("draw_attack_fx").size(), 1u);
  }
  // The tutorial battle shows the title scene instead.
  EXPECT_EQ(Real("ext_bg"), 1067);
  run->SetGlobal("g_tutorial_progression", 0);
}

TEST_F(SceneBackdrop, ForegroundPassOnlyInTheTitleAndBattleRoomsOutsideTheTutorialStart) {
  struct Case {
    int32_t room;
    double tutorial;
    bool fgMode;
  } cases[] = {{4, 0, true}, {0, 0, true}, {4, 1, false}, {0, 1, false}, {4, 2, true}, {5, 0, false}, {1, 0, false}};
  for (const Case& c : cases) {
    Enter(c.room);
    SetFight(0, "goblin");
    run->SetGlobal("g_tutorial_progression", c.tutorial);
    run->Frames(1);
    EXPECT_EQ(Get("fg_mode").Truth(), c.fgMode) << "room " << c.room << " tutorial " << c.tutorial;
  }
  run->SetGlobal("g_tutorial_progression", 0);
}

TEST_F(SceneBackdrop, MapDuringGenerationAndCreditsDrawThroughTheSceneSurface) {
  Enter(3);
  SetFight(0, "goblin");
  run->SetGlobal("g_generation_time", 0);
  run->Frames(1);
  EXPECT_EQ(Real("surf_bg"), -1);
  run->SetGlobal("g_generation_time", 12);
  run->Frames(1);
  const ksl::Value surface = Get("surf_bg");
  ASSERT_TRUE(CallBuiltin("surface_exists", {surface}).Truth());
  EXPECT_EQ(CallBuiltin("surface_get_width", {surface}).Real(), 480);
  EXPECT_EQ(CallBuiltin("surface_get_height", {surface}).Real(), 270);
  run->Frames(2);
  EXPECT_EQ(Real("surf_bg"), surface.Real());  // made once for the room
  run->SetGlobal("g_generation_time", 0);

  Enter(8);
  EXPECT_FALSE(CallBuiltin("surface_exists", {surface}).Truth());  // freed at Room End
  run->Frames(40);  // the credits show the scene from their first entry, the logo's, 0.5 s in
  const ksl::Value credits = Get("surf_bg");
  ASSERT_TRUE(CallBuiltin("surface_exists", {credits}).Truth());
  run->Frames(2);
  EXPECT_EQ(Real("surf_bg"), credits.Real());
}

TEST_F(SceneBackdrop, VictorySpoilsSlideInAndLandWithOneSound) {
  struct Case {
    bool choice;
    double x, y, sound;
  } cases[] = {{false, 155, 114, 174}, {true, 169, 112, 14}};
  for (const Case& c : cases) {
    Enter(5);
    SetFight(0, "goblin");
    run->SetGlobal("choice", c.choice);
    Mark();
    for (int32_t k = 1; k <= 20; ++k) {
      run->Frames(1);
      EXPECT_EQ(Real("victory_spoils_yshift"), -40 + 2 * k);
    }
    run->Frames(3);
    EXPECT_EQ(Real("victory_spoils_yshift"), 0);
    EXPECT_EQ(Sounds(), std::vector<double>{c.sound});
    const auto panels = DrawsOf(374);
    ASSERT_EQ(panels.size(), 23u);
    EXPECT_EQ(panels[0].record.y, -40);
    EXPECT_EQ(panels[0].record.frame, c.choice ? 1 : 0);
    const auto marks = DrawsOf(10);
    ASSERT_EQ(marks.size(), 23u);
    EXPECT_EQ(marks[0].record.x, c.x);
    EXPECT_EQ(marks[0].record.y, c.y);
  }
}

TEST_F(SceneBackdrop, UnlockPopupHidesTheSpoilsAndHoldsThemAtMinusTen) {
  Enter(5);
  SetFight(0, "goblin");
  CInstance* popup = Make(kObjNewUnlock);
  ASSERT_NE(popup, nullptr);
  Mark();
  run->Frames(3);
  EXPECT_EQ(Real("victory_spoils_yshift"), -10);
  EXPECT_TRUE(DrawsOf(374).empty());
  EXPECT_EQ(DrawsOf(10).size(), 3u);
  CallBuiltin("instance_destroy", {popup->id});
  run->Frames(5);
  EXPECT_EQ(Real("victory_spoils_yshift"), 0);
  EXPECT_EQ(DrawsOf(374).size(), 5u);
  EXPECT_EQ(Sounds().size(), 1u);
}

}  // namespace
}  // namespace game_test
