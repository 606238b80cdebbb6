// The shortcut buttons under the pad: select, the right shoulder and the secondary action press the
// map's and the town's bar buttons (the cursor takes them while the bar shows), the triggers press
// the "greed" battle's button, and the shoulders walk the leaderboard's tabs round.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Further rows of the same input table as the actions in StepTestSupport.h.
constexpr int32_t kActSecondary = 8, kActTriggerLeft = 16;

// Fixture for buttons pressed from the pad wherever the cursor is. A test makes the shortcut
// button with a telltale field set, runs one step with the actions down, and learns from that
// field whether the button's own press event ran.
class StepShortcuts : public StepRun {
 public:
  void SetUp() override {}  // each test starts in its own room
  // Clears away the menus and buttons the room made, so a shortcut can only find the test's own
  // button, and starts with no pause, window, dialogue or bar. A test that needs one of these sets
  // it afterwards.
  void Begin(int32_t room) {
    StartStep(room);
    run->LogInsteadOf<"sound_play">();
    for (CInstance* m : run->Instances(kObjIngameMenu)) CallBuiltin("instance_destroy", {m->id});
    for (CInstance* b : run->Instances(kObjBtn)) CallBuiltin("instance_destroy", {b->id});
    SetGlobal("g_paused", false);
    SetGlobal("g_town_window", -1);
    SetGlobal("g_generation_time", 0);
    SetGlobal("g_bottom_bar_visible", false);
    Set(control, "gp_in_dialogue", false);
  }
  // A shortcut button, active and shown; its press (user event 0) restarts its hover ramp.
  Value Shortcut(int32_t type) {
    const Value b = Button(type, 200, 240);
    Set(b, "active", true);
    Set(b, "visible", true);
    Set(b, "mouseover_time", 50);
    return b;
  }
  // The ramp goes from 50 to 0 on a press and is not wound up again here, so this answers for a
  // button fresh from Shortcut().
  bool PressedOnce(const Value& b) { return Real(b, "mouseover_time") == 0; }
  // All the actions go down together in a single step, as a chord, not one step after another.
  void Steps(std::initializer_list<int32_t> actions) {
    for (int32_t a : actions) Press(a);
    Step();
    ClearInput();
  }
};

TEST_F(StepShortcuts, OnTheMapSelectTheRightShoulderAndTheSecondaryActionPressTheirButtons) {
  Begin(3);
  const Value map = CallBuiltin("instance_find", {kObjMap, 0});
  Set(map, "camera_scroll_mode", 0);
  struct Case {
    const char* what;
    int32_t type;
    std::vector<int32_t> actions;
    bool pressed;
  };
  // Select counts only on its own: with the left shoulder down too, the same button 173 stays
  // unpressed.
  const std::vector<Case> cases = {
      {"select: 173", 173, {kActSelect}, true},
      {"select with the left shoulder: nothing", 173, {kActSelect, kActLeftShoulder}, false},
      {"the right shoulder: 134 though the bar is hidden", 134, {kActRightShoulder}, true},
      {"the secondary action: 185", 185, {kActSecondary}, true},
  };
  for (const Case& c : cases) {
    const Value b = Shortcut(c.type);
    SetGlobal("gp_x_real", 123);
    SetGlobal("gp_y_real", 45);
    SetGlobal("g_key_count", 1);  // the secondary action on the map spends a door key
    // Set to -1 so that the 123 expected below must have been copied from the pointer's x in this
    // step.
    Set(control, "gp_map_backup_x", -1);
    for (int32_t a : c.actions) Press(a);
    Step();
    ClearInput();
    EXPECT_EQ(PressedOnce(b), c.pressed) << c.what;
    if (c.type == 134) { EXPECT_EQ(Real(control, "gp_map_backup_x"), 123) << "the reticle is kept for the return"; }
    CallBuiltin("instance_destroy", {b});
    // The presses are real and can leave a journal, a pause or a dialogue behind, any of which
    // would change what the next case's step does.
    for (CInstance* j : run->Instances(kObjJournalNew)) CallBuiltin("instance_destroy", {j->id});
    SetGlobal("g_journal_active", false);
    SetGlobal("g_paused", false);
    Set(control, "gp_in_dialogue", false);
    Set(map, "camera_scroll_mode", 0);
  }
}

TEST_F(StepShortcuts, InTheTownTheRightShoulderPressesTheBarButtonAndTheCursorTakesItWhileTheBarShows) {
  Begin(2);
  // With the bar hidden the button is still pressed, as the map's case shows; the bar is up here
  // so that the cursor moves to it as well.
  SetGlobal("g_bottom_bar_visible", true);
  const Value b = Shortcut(134);
  Steps({kActRightShoulder});
  EXPECT_TRUE(PressedOnce(b));
  EXPECT_EQ(Current(), b);
}

TEST_F(StepShortcuts, TheTriggersPressTheCharacterButtonOnlyAgainstGreed) {
  Begin(4);
  for (CInstance* battle : run->Instances(77)) Set(battle->id, "wait", false);
  const Value b = Shortcut(165);
  Set(b, "available", false);  // the press is refused: no character change to set up
  // The enemy that must not react comes first: the same button serves both steps, and after a real
  // press its ramp would already read 0.
  SetGlobal("g_character_name", Array({"fleet", "weasel"}));
  Steps({kActTriggerLeft});
  EXPECT_FALSE(PressedOnce(b)) << "weasel";
  SetGlobal("g_character_name", Array({"fleet", "greed"}));
  Steps({kActTriggerLeft});
  EXPECT_TRUE(PressedOnce(b)) << "greed";
}

TEST_F(StepShortcuts, InTheJournalLeftAndRightTurnItsPagesUnlessASliderIsDragged) {
  Begin(2);
  Make(kObjJournalNew);
  const Value previous = Shortcut(168), next = Shortcut(169);
  const Value slider = Make(kObjSlider, 300, 50);
  for (const auto& [name, value] : {std::pair<const char*, Value>{"hor", false}, {"y1", 50}, {"y2", 150},
                                    {"x1", 300}, {"x2", 300}, {"dragged", false}}) {
    Set(slider, name, value);
  }
  struct Case {
    const char* what;
    int32_t action;
    bool dragged;
    Value pressed;
  };
  const std::vector<Case> cases = {
      {"right: the next page", kActRight, false, next},
      {"the left shoulder: the previous page", kActLeftShoulder, false, previous},
      {"left with a slider dragged: nothing", kActLeft, true, Value(-1)},
  };
  for (const Case& c : cases) {
    Set(slider, "dragged", c.dragged);
    SetCurrent(c.dragged ? slider : previous);
    Set(control, "gp_cursor_cooldown", -1);
    // Both buttons start hovered and a press clears the hover, so the loop below catches a wrong
    // button as well as a missing press. A `pressed` of -1 matches neither, so both must stay
    // hovered.
    Set(previous, "mouseover", 1);
    Set(next, "mouseover", 1);
    Steps({c.action});
    for (const Value& b : {previous, next}) {
      EXPECT_EQ(Real(b, "mouseover") == 0, b == c.pressed) << c.what;
    }
    // The page's old target must not stay under the cursor, so a turn leaves it at -1; the dragged
    // case turns nothing and is left out.
    if (c.pressed != Value(-1)) {
      EXPECT_EQ(Current(), Value(-1)) << c.what << ": the cursor cleared for the new page";
    }
  }
}

TEST_F(StepShortcuts, TheShouldersWalkTheLeaderboardTabsRound) {
  Begin(1);
  for (CInstance* t : run->Instances(35)) CallBuiltin("instance_destroy", {t->id});
  // Three tabs from left to right with modes 0, 1 and 2, in place of the room's own, so the wrap
  // is known: left from 0 gives 2, right from 2 gives 0.
  for (int32_t mode = 0; mode < 3; ++mode) Set(Make(35, 100 + 40 * mode, 20), "mode", mode);
  SetGlobal("g_leaderboard_mode", 0);
  Steps({kActLeftShoulder});
  EXPECT_EQ(run->Global("g_leaderboard_mode").Real(), 2) << "left from the first tab: the last";
  Steps({kActRightShoulder});
  EXPECT_EQ(run->Global("g_leaderboard_mode").Real(), 0) << "right from the last: the first";
  Steps({kActRightShoulder});
  EXPECT_EQ(run->Global("g_leaderboard_mode").Real(), 1);
}

}  // namespace
}  // namespace game_test
