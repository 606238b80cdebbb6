// The controller's Step on the running game: the pause keys, the frame and run counters, and the
// refused leaderboard submission's message.
#include "tests/game/controller/ControllerTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjDie = 81;
constexpr int32_t kObjIngameMenu = 91;
constexpr int32_t kKeyEscape = 27;

using Step = ControllerRun;

TEST_F(Step, EscapeOpensThePauseMenuInTheTownButNotWhileADieIsDraggedInGamepadMode) {
  run->EnterRoom(2);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  CInstance* die = Make(kObjDie);
  Set(die, "dragged", true);
  run->Frames(1);  // the drag is noted for the next step
  Mark();
  run->KeyPress(kKeyEscape);
  run->Frames(1);
  run->KeyRelease(kKeyEscape);
  EXPECT_TRUE(run->Instances(kObjIngameMenu).empty());
  EXPECT_EQ(SoundsPlayed(71), 1u);

  Set(die, "dragged", false);
  run->Frames(1);
  run->KeyPress(kKeyEscape);
  run->Frames(1);
  run->KeyRelease(kKeyEscape);
  EXPECT_EQ(run->Instances(kObjIngameMenu).size(), 1u);
  EXPECT_TRUE(run->Global("g_paused").Truth());
}

TEST_F(Step, TheRunTimeCountsOnlyWhileARunGoesAndStopsOnTheSummary) {
  StartAGame();
  run->EnterRoom(2);
  const double frame = run->Global("g_current_game_frame").Real();
  run->SetGlobal("g_run_time", 0);
  run->Frames(3);
  EXPECT_EQ(run->Global("g_current_game_frame").Real(), frame + 3);
  EXPECT_EQ(run->Global("g_run_time").Real(), 0);
  run->SetGlobal("g_run_time", 1);
  run->Frames(3);
  EXPECT_EQ(run->Global("g_run_time").Real(), 4);
  run->EnterRoom(6);
  run->Frames(3);
  EXPECT_EQ(run->Global("g_run_time").Real(), 4);
}

TEST_F(Step, ARefusedSubmissionReportsItsFailure300StepsLater) {
  run->LogInsteadOf<"gtxt">();
  run->EnterRoom(1);
  run->Frames(2);  // the menu's first page, captioned
  Set("lb_submitting_time", 1);
  Set("lb_submitting_error", true);
  Mark();
  run->Frames(299);
  EXPECT_TRUE(CallsOf("gtxt").empty() || FirstArguments("gtxt") != std::vector<double>{5569});
  run->Frames(1);
  EXPECT_EQ(FirstArguments("gtxt"), std::vector<double>{5569});
  EXPECT_EQ(Get("lb_submitting_time").Real(), 0);
  EXPECT_FALSE(Get("lb_submitting_error").Truth());
  EXPECT_EQ(Get("lb_msg_decay").Real(), 199);  // counted down in the same step
}

}  // namespace
}  // namespace game_test
