// The scene camera in the battle room of the default data: the sideways target that flips and
// decays, the uneven final approach, the boss tilt and the upward attack shake.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

// The seconds the camera's shake pulses by; sin(80 t) is 1 at t = pi / 160.
double g_Seconds = 0;
RValue* FixedSeconds(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FromReal(result, g_Seconds);
  return result;
}

class SceneCamera : public SceneRun {
 protected:
  void SetUp() override {
    SceneRun::SetUp();
    if (run == nullptr) return;
    run->OverrideScript("ksl_Script_get_sec", FixedSeconds);
    g_Seconds = 0;
    Enter(4);
    SetFight(0, "goblin");
  }
  void Place(double xreal, double yreal, double xdest, double ydest) {
    Set("bg_xreal", xreal);
    Set("bg_yreal", yreal);
    Set("bg_xdest", xdest);
    Set("bg_ydest", ydest);
  }
};

TEST_F(SceneCamera, TargetWithoutFocusFlipsAndShrinksEachBackgroundPass) {
  Place(0, 0, 10, 0);
  run->Frames(1);
  EXPECT_NEAR(Real("bg_xdest"), -0.5, 1e-12);
  run->Frames(1);
  EXPECT_NEAR(Real("bg_xdest"), 0.025, 1e-12);
  ForegroundPass();  // the foreground pass leaves target and position alone
  EXPECT_NEAR(Real("bg_xdest"), 0.025, 1e-12);
}

TEST_F(SceneCamera, FinalApproachIsAQuarterUpAndAHalfDown) {
  struct Case {
    double side, xreal, yreal, ydest;
    double xAfter, yAfter;
  } cases[] = {
      // side 0.5: target 12; a step of 0.025, then +0.25
      {0.5, 11.5, 0, 0, 11.5 + 0.025 + 0.25, 0},
      // side -0.5: target -12; a step of -0.025, then -0.5 held at the target
      {-0.5, -11.5, 0, 0, -12, 0},
      // far from the target: a twentieth of the way, no final approach
      {1, 0, -90, 0, 1.2, -90 + 4.5},
      // y below its target of 0 in battle: +0.25 after the step
      {0.5, 12, -0.3, 0, 12, -0.3 + 0.015 + 0.25},
      // a target reached exactly: no movement
      {0.5, 12, 0, 0, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("side " + std::to_string(c.side) + " x " + std::to_string(c.xreal));
    Set("bg_focus_side", c.side);
    Place(c.xreal, c.yreal, 0, c.ydest);
    run->Frames(1);
    EXPECT_NEAR(Real("bg_xdest"), 24 * c.side, 1e-12);
    EXPECT_NEAR(Real("bg_xreal"), c.xAfter, 1e-9);
    EXPECT_NEAR(Real("bg_yreal"), c.yAfter, 1e-9);
    EXPECT_NEAR(Real("bg_x"), c.xAfter, 1e-9);
    EXPECT_NEAR(Real("bg_y"), c.yAfter, 1e-9);
  }
}

TEST_F(SceneCamera, CameraRisesAsItPansTowardTheBoss) {
  run->SetGlobal("boss", true);
  SetFight(0, "necromancer");
  Set("bg_focus_side", 1);
  Place(12, 0, 0, 0);
  run->Frames(1);
  // The target rises to -4 - 4 * 12 / 24 = -6; y moves at the boss's slow rate of 0.01.
  EXPECT_NEAR(Real("bg_ydest"), -6, 1e-12);
  EXPECT_NEAR(Real("bg_xreal"), 12 + 0.6 + 0.25, 1e-9);
  EXPECT_NEAR(Real("bg_yreal"), -0.06 - 0.5, 1e-9);
  // Panned all the way the tilt is -8.
  Place(24, -8, 24, -8);
  run->Frames(1);
  EXPECT_NEAR(Real("bg_ydest"), -8, 1e-12);
  // Any other opponent: only sideways, y held at 0.
  SetFight(0, "goblin");
  Place(12, 0, 0, 0);
  run->Frames(1);
  EXPECT_EQ(Real("bg_ydest"), 0);
  run->SetGlobal("boss", false);
}

TEST_F(SceneCamera, ShakeLiftsTheSceneAndFadesOverItsLength) {
  g_Seconds = M_PI / 160;  // the pulse at its top
  Place(0, 0, 0, 0);
  Set("atk_shake_power", 8);
  Set("atk_shake_dur", 4);
  Set("atk_shake_countdown", 4);
  const double lifts[] = {-8, -6, -4, -2, 0};
  for (double lift : lifts) {
    run->Frames(1);
    EXPECT_NEAR(Real("bg_y"), lift, 1e-9);
    EXPECT_EQ(Real("bg_yreal"), 0);
  }
  EXPECT_EQ(Real("atk_shake_dur"), 0);
  EXPECT_EQ(Real("atk_shake_countdown"), 0);

  // The foreground pass of a frame shakes by the countdown the background pass already stepped.
  Set("atk_shake_dur", 4);
  Set("atk_shake_countdown", 4);
  run->Frames(1);
  ForegroundPass();
  EXPECT_NEAR(Real("bg_y"), -6, 1e-9);
  EXPECT_EQ(Real("atk_shake_countdown"), 2);

  // At the pulse's bottom the shake is 0; a spent countdown under a duration stays still.
  g_Seconds = -M_PI / 160;
  Set("atk_shake_countdown", 4);
  run->Frames(1);
  EXPECT_EQ(Real("bg_y"), 0);
  Set("atk_shake_countdown", 0);
  Set("atk_shake_dur", 4);
  run->Frames(2);
  EXPECT_EQ(Real("bg_y"), 0);
  EXPECT_EQ(Real("atk_shake_dur"), 4);
}

}  // namespace
}  // namespace game_test
