// Direction presses in the navigation step: a press moves once and a held direction repeats from
// its 24th held step every 4th; opposite directions cancel; the pause menu's axis lock stops left
// and right; a modal button takes the cursor and a modal state without one swallows the press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

class StepDirections : public StepRun {
 public:
  void SetUp() override {
    StartStep(4);
    for (int32_t object : {kObjDie, kObjWoundBtn, kObjStatusEffect, kObjStaminaBtn, kObjInvBtn, kObjBtn}) {
      CallBuiltin("instance_destroy", {object});
    }
    for (const char* flag : {"can_discard", "can", "relocate", "keep_one", "challenge", "g_paused", "any_dragged"}) {
      SetGlobal(flag, false);
    }
    SetGlobal("g_tutorial_progression", 0);
    SetGlobal("g_character_name", Array({"fleet", "weasel"}));
    SetGlobal("dice_drafted", 6);
    Set(control, "gp_battle_previous_dice_drafted", 6);
    Set(control, "gp_battle_draft_ended", true);
    for (CInstance* battle : run->Instances(77)) Set(battle->id, "wait", false);
  }
  // The hero's wound buttons down the left side, 12 apart (area 3 steps through them by up and down).
  std::vector<Value> Wounds(int32_t n) {
    std::vector<Value> w;
    for (int32_t i = 0; i < n; ++i) w.push_back(Thing(kObjWoundBtn, 20, 5 + 6 * i, {{"alignment", 0}}));
    return w;
  }
  int32_t IndexOf(const std::vector<Value>& list, const Value& v) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == v) return int32_t(i);
    }
    return -1;
  }
};

TEST_F(StepDirections, APressMovesOnceAndAHeldDirectionRepeatsFromItsTwentyFourthStepEveryFourth) {
  const std::vector<Value> wounds = Wounds(40);
  SetCurrent(wounds[0]);
  std::vector<int32_t> moves;
  Press(kActDown);
  for (int32_t held = 1; held <= 33; ++held) {
    const Value before = Current();
    Step();
    Settle(kActDown);
    if (Current() != before) moves.push_back(held);
  }
  EXPECT_EQ(moves, (std::vector<int32_t>{1, 24, 28, 32}));
  // A fresh right while down is held moves at once (here: the left exit has no target, so a
  // fresh left on the list keeps the cursor; the held time keeps counting).
  EXPECT_EQ(Real(control, "gp_dir_held_time"), 33);
  ClearInput();
  Set(control, "gp_end_reached", true);
  Set(control, "gp_end_reached_xshift", 2);
  Step();
  EXPECT_EQ(Real(control, "gp_dir_held_time"), 0);
  EXPECT_FALSE(Get(control, "gp_end_reached").Truth()) << "letting go clears the end-reached state";
  EXPECT_EQ(Real(control, "gp_end_reached_xshift"), 0);
}

TEST_F(StepDirections, OppositeDirectionsCancelAndTheAxisLockStopsLeftAndRight) {
  const std::vector<Value> wounds = Wounds(5);
  const Value slot = Thing(kObjInvBtn, 200, 250, {{"player", true}, {"alignment", 2}, {"type", 1}, {"equipable", false}});
  SetCurrent(wounds[2]);
  Press(kActUp);
  Press(kActDown);
  Step();
  ClearInput();
  EXPECT_EQ(Current(), wounds[2]) << "up and down cancel";
  Set(control, "gp_axis_lock", 1);
  StepPressing(kActRight);
  EXPECT_EQ(Current(), wounds[2]) << "right under the axis lock";
  Set(control, "gp_axis_lock", 0);
  StepPressing(kActRight);
  EXPECT_EQ(Current(), slot) << "right from the wounds: the items";
  // Held up for 30 steps, then a fresh right moves at once.
  SetCurrent(wounds[4]);
  State(kActUp, kHeld, true);
  for (int32_t i = 0; i < 30; ++i) Step();
  SetCurrent(wounds[4]);
  Press(kActRight);
  Step();
  EXPECT_EQ(Current(), slot) << "a fresh press while another direction is held";
}

TEST_F(StepDirections, AModalButtonTakesTheCursorAndAModalStateWithoutOneSwallowsThePress) {
  const std::vector<Value> wounds = Wounds(3);
  struct Modal {
    const char* what;
    int32_t type;
    double top;
    bool modal;
  };
  const std::vector<Modal> cases = {
      {"a dialogue box", 133, 100, true},
      {"a popup's button", 100, 100, true},
      {"a hint's button on screen", 161, 200, true},
      {"a hint's button below the view", 161, 270, false},
      {"a tutorial button below the view", 2010, 300, false},
      {"any other button", 5, 100, false},
  };
  for (const Modal& c : cases) {
    const Value b = Button(c.type, 300, c.top);
    Set(b, "active", true);
    Set(b, "visible", true);
    Set(b, "is_unlock_continue", false);
    Set(control, "gp_in_dialogue", false);  // as the step after a dialogue's end leaves it
    SetCurrent(wounds[0]);
    StepPressing(kActDown);
    EXPECT_EQ(Current(), c.modal ? b : wounds[1]) << c.what;
    EXPECT_EQ(Get(control, "gp_in_dialogue").Truth(), c.modal) << c.what;
    CallBuiltin("instance_destroy", {b});
  }
  // Of two modal buttons the lower instance index wins, whatever its type.
  const Value first = Button(100, 300, 100), second = Button(133, 300, 150);
  for (const Value& b : {first, second}) Set(b, "active", true), Set(b, "visible", true), Set(b, "is_unlock_continue", false);
  StepPressing(kActDown);
  EXPECT_EQ(Current(), first);
  // A pending item choice in battle keeps the free cursor: the modal button does not take it.
  SetGlobal("relocate", true);
  Set(control, "gp_in_dialogue", false);
  SetCurrent(wounds[0]);
  StepPressing(kActDown);
  EXPECT_NE(Current(), first);
  EXPECT_FALSE(Get(control, "gp_in_dialogue").Truth());
  SetGlobal("relocate", false);
  CallBuiltin("instance_destroy", {kObjBtn});
  // The unlock notice without its continue button swallows every direction.
  const Value notice = Make(0);
  CallBuiltin("instance_destroy", {kObjBtn});
  SetCurrent(wounds[0]);
  StepPressing(kActDown);
  EXPECT_EQ(Current(), wounds[0]) << "the press swallowed";
  EXPECT_TRUE(Get(control, "gp_in_dialogue").Truth());
  CallBuiltin("instance_destroy", {notice});
}

TEST_F(StepDirections, AWoundTargetThatWasDestroyedIsNotTakenTheFirstWoundIs) {
  const std::vector<Value> wounds = Wounds(3);
  const Value slot = Thing(kObjInvBtn, 200, 250, {{"player", true}, {"alignment", 2}, {"type", 1}, {"equipable", false}});
  const Value gone = Thing(kObjWoundBtn, 20, 100, {{"alignment", 0}});
  SetCurrent(gone);
  StepPressing(kActUp);  // remembered as the last wound
  ASSERT_EQ(Get(control, "gp_battle_last_wound"), gone);
  CallBuiltin("instance_destroy", {gone});
  SetCurrent(slot);
  StepPressing(kActLeft);
  EXPECT_EQ(Current(), wounds[0]) << "left from the first item slot";
}

}  // namespace
}  // namespace game_test
