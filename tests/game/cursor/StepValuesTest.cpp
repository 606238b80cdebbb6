// The values the navigation step computes inline: whether a speech bubble counts as the bar shown
// on the map, the x a slider is measured by in the pressed direction, and the score of the first
// target picked without a press (the pause menu's topmost is tested with the battle phases).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

class StepValues : public StepRun {
 public:
  void SetUp() override {}
};

TEST_F(StepValues, OnTheMapASpeechBubbleCountsAsTheBarShownElsewhereOnlyTheBarItself) {
  StartStep(3);
  struct Case {
    const char* what;
    bool bar;
    Value button, item;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"no bar, no bubble", false, -1, -1, false},
      {"a bubble on a button", false, 100001, -1, true},
      {"a bubble on an item", false, -1, 7, true},
      {"a bubble button never set", false, Value(), -1, true},
      {"the bar shown", true, -1, -1, true},
  };
  for (const Case& c : cases) {
    SetGlobal("g_bottom_bar_visible", c.bar);
    Set(control, "speech_bubble_button", c.button);
    Set(control, "speech_bubble_item", c.item);
    Step();
    EXPECT_EQ(Get(control, "gp_bottom_bar_visible").Truth(), c.shown) << c.what;
  }
  run->EnterRoom(2);
  SetGlobal("g_bottom_bar_visible", false);
  Set(control, "speech_bubble_item", 7);
  Step();
  EXPECT_FALSE(Get(control, "gp_bottom_bar_visible").Truth()) << "off the map a bubble is no bar";
}

TEST_F(StepValues, TheFirstPickScoresTheAbsoluteSumOfXAndYAndKeepsTheFirstOfEqualScores) {
  StartStep(2);
  CallBuiltin("instance_destroy", {80});
  CallBuiltin("instance_destroy", {46});
  SetGlobal("g_town_window", 4);
  SetGlobal("g_paused", false);
  // |-30 + 10| is 20, below |12 + 12|: the sum's absolute value, not the sum of the absolute values.
  const Value across = Button(5, -30, 10), near = Button(5, 12, 12);
  Box(across, -30, 10, 60, 20);  // half on screen
  Set(control, "gp_cursor_cooldown", 0);
  SetCurrent(-1);
  Step();
  EXPECT_EQ(Current(), across);
  CallBuiltin("instance_destroy", {across});
  const Value twin = Button(5, 0, 24);  // the same score as `near`, found after it
  SetCurrent(-1);
  Set(control, "gp_cursor_cooldown", 0);
  Step();
  EXPECT_EQ(Current(), near) << "of equal scores the first found stays";
  CallBuiltin("instance_destroy", {twin});
}

TEST_F(StepValues, AHorizontalSliderIsMeasuredByItsTrackEndTowardThePress) {
  StartStep(2);
  CallBuiltin("instance_destroy", {80});
  CallBuiltin("instance_destroy", {46});
  SetGlobal("g_town_window", 4);
  SetGlobal("g_paused", false);
  Set(control, "gp_cursor_cooldown", 10);
  // A track whose box runs from 100 to 300, between a button left of it and one right of it.
  const Value slider = Make(kObjSlider, 100, 100);
  Box(slider, 100, 100, 200, 8);
  for (const auto& [name, value] : {std::pair<const char*, Value>{"hor", true}, {"y1", 100}, {"y2", 100},
                                    {"dragged", false}, {"visible", true}, {"active", true}}) {
    Set(slider, name, value);
  }
  const Value left = Button(5, 120, 100), right = Button(5, 320, 100);
  struct Case {
    const char* what;
    double x1, x2;
    Value from;
    int32_t action;
    Value to;
  };
  const std::vector<Case> cases = {
      {"right: its left end beyond the button", 140, 300, left, kActRight, slider},
      {"right: its left end short of the button, though its box is not: the next one", 110, 300, left, kActRight, right},
      {"left: its right end beyond the button", 140, 300, right, kActLeft, slider},
      {"left: its right end past the button: the next one", 140, 330, right, kActLeft, left},
  };
  for (const Case& c : cases) {
    Set(slider, "x1", c.x1);
    Set(slider, "x2", c.x2);
    SetCurrent(c.from);
    StepPressing(c.action);
    EXPECT_EQ(Current(), c.to) << c.what;
  }
}

}  // namespace
}  // namespace game_test
