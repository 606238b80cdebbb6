// Direction presses on a screen without a layout of its own (a menu of buttons): the cursor goes
// to the cheapest target beyond the current one in the pressed direction, and stays when there
// is none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

class StepOtherScreens : public StepRun {
 public:
  void SetUp() override {
    StartStep(2);
    CallBuiltin("instance_destroy", {80});  // every selectable: the screen is the test's buttons alone
    CallBuiltin("instance_destroy", {46});
    SetGlobal("g_town_window", 4);  // a window of buttons: no grid, no window-5 bands
    SetGlobal("g_paused", false);
    Set(control, "gp_cursor_cooldown", 10);  // no automatic pick between the presses
  }
  Value Move(const Value& from, int32_t action) {
    SetCurrent(from);
    StepPressing(action);
    return Current();
  }
};

TEST_F(StepOtherScreens, ThePressGoesToTheNearestTargetThatWayAndStaysWhereThereIsNone) {
  const Value top = Button(5, 200, 60), below = Button(5, 200, 100), offset = Button(5, 260, 100);
  const Value right = Button(5, 290, 60), bottom = Button(5, 200, 140);
  struct Case {
    const char* what;
    Value from;
    int32_t action;
    Value to;
  };
  const std::vector<Case> cases = {
      {"down: the button straight below beats the offset one", top, kActDown, below},
      {"down again", below, kActDown, bottom},
      {"down from the last: stays", bottom, kActDown, bottom},
      {"up", bottom, kActUp, below},
      {"right along the row", top, kActRight, right},
      {"right from the row's end: stays", right, kActRight, right},
      {"left from the offset one: the one beside it", offset, kActLeft, below},
      {"right from below: the offset one", below, kActRight, offset},
  };
  for (const Case& c : cases) EXPECT_EQ(Move(c.from, c.action), c.to) << c.what;
}

TEST_F(StepOtherScreens, APressThatFindsNothingShakesTheReticleOncePerHold) {
  run->LogInsteadOf<"sound_play">();
  const Value only = Button(5, 200, 60);
  SetCurrent(only);
  Mark();
  Press(kActRight);
  Step();
  EXPECT_EQ(CountOf("sound_play", 79), 1u);
  EXPECT_EQ(Real(control, "gp_end_reached_xshift"), 1.75) << "2, its first shake step played at the step's end";
  EXPECT_EQ(Real(control, "gp_end_reached_yshift"), 0);
  Settle(kActRight);
  for (int32_t i = 0; i < 30; ++i) Step();
  EXPECT_EQ(CountOf("sound_play", 79), 1u) << "no second sound while the direction stays held";
  ClearInput();
  Step();
  EXPECT_FALSE(Get(control, "gp_end_reached").Truth());
  Press(kActUp);
  Press(kActLeft);
  Step();
  ClearInput();
  EXPECT_EQ(CountOf("sound_play", 79), 2u) << "again after the release";
  EXPECT_LT(Real(control, "gp_end_reached_yshift"), 0);
}

// A speech bubble's accept button pressed by B with no speech bubble up runs its action once.
TEST_F(StepOtherScreens, BackOnAnAcceptButtonWithoutASpeechBubbleRunsItsActionOnce) {
  run->LogInsteadOf<"tooltip_clear">();
  run->LogInsteadOf<"clam_close">();
  run->LogInsteadOf<"sound_play">();
  const Value accept = Button(123, 200, 60);
  Set(control, "speech_bubble_item", -1);
  SetGlobal("g_e_inv", Array({Array({0})}));
  ASSERT_TRUE(CallScript(ScriptNamed("gp_is_valid_btn"), {accept}, run->Instances(kObjControl).front()).Truth());
  Mark();
  StepPressing(kActBack);
  EXPECT_EQ(CountOf("sound_play", 71), 1u);
  EXPECT_EQ(CountOf("tooltip_clear", 0), 1u) << "the action ran once";
}

}  // namespace
}  // namespace game_test
