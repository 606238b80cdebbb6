// The navigation step's phases that need no direction: their gates (mouse mode, a dragged slider,
// the battle room), the phases of every input mode, the gamepad header and the slider moved by the
// pad, the cursor's release, pause backup and upkeep, the inventory jumps, the shoulder peeks, the
// die carried with the pad and the draft cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

constexpr int32_t kObjSoundtest = 67;
constexpr int32_t kKeyBackspace = 8, kKeyMinus = 189, kKeyPlus = 187;

// Fixture for the phases that act without a direction press. A test puts the controller's fields,
// the globals and the keys into a known state, calls Step() and reads back what the step left.
// Expected resets differ from the planted values, so an expectation can't pass on a step that did
// nothing.
class StepPhases : public StepRun {
 public:
  // Left empty so that each test picks its own room through StartStep or InBattle. Those also fill
  // `control`, so neither may be skipped before the first Set or Get on it.
  void SetUp() override {}
  // Enters the battle room and empties it of dice and buttons, so the targets found later are the
  // ones a test makes itself. The drafted dice are 6 both in the global and in the controller's
  // remembered count, so the first step sees no difference between them.
  void InBattle() {
    StartStep(4);
    // Given an object rather than an instance, instance_destroy removes all of that object's
    // instances.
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
    BattleReady();
  }
  // The battle's `wait`, as its set-up leaves it.
  void BattleReady() {
    // The flag sits on the battle instance, so it has to be lowered again after another room
    // entry, as the visibility test does.
    for (CInstance* battle : run->Instances(77)) Set(battle->id, "wait", false);
  }
  // The pairs in `more` are written after the defaults, so they override a default of the same
  // name.
  Value Die(double x, double y, int32_t nest, std::initializer_list<std::pair<const char*, Value>> more = {}) {
    const Value d = Thing(kObjDie, x, y, {{"nest", nest}, {"alignment", 0}, {"anchored", false}, {"target", false}});
    for (const auto& [name, value] : more) Set(d, name, value);
    return d;
  }
  // The key state is global and outlives the fixture; a key left down, as the development keys'
  // test leaves plus, would reach the next test. The journal's letter and arrow keys are not
  // covered here and are released by their own test.
  void TearDown() override {
    for (int32_t k : {kKeyBackspace, kKeyMinus, kKeyPlus}) Key(k, false);
    CursorRun::TearDown();
  }
};

TEST_F(StepPhases, InMouseModeOnlyTheFirstPhasesRunAndThePointerStays) {
  InBattle();
  SetGlobal("g_gamepad_mode_enabled", false);
  SetGlobal("gp_x", 123);
  SetGlobal("gp_y", 45);
  // A destroyed die leaves the cursor holding the id of no living instance, which the upkeep would
  // replace if it ran.
  const Value gone = Die(10, 10, -1);
  CallBuiltin("instance_destroy", {gone});
  SetCurrent(gone);
  // A dialogue blocks the cursor: in gamepad mode this alone makes the step let go of it, so a
  // cursor that stays shows that the release was not reached.
  Set(control, "gp_in_dialogue", true);
  Set(control, "gp_die_grabbed", true);
  Step();
  EXPECT_EQ(Current(), gone) << "no upkeep";
  EXPECT_TRUE(Get(control, "gp_die_grabbed").Truth());
  EXPECT_EQ(run->Global("gp_x").Real(), 123);
  EXPECT_EQ(run->Global("gp_y").Real(), 45);
  // Only the mode changes between the two steps, so the different outcome comes from the mode
  // alone.
  SetGlobal("g_gamepad_mode_enabled", true);
  Step();
  EXPECT_EQ(Current().Real(), -1) << "the blocked cursor is let go in gamepad mode";
}

TEST_F(StepPhases, ADraggedSliderSkipsTheNavigationAndAHorizontalOneIsLetGoByUpDownOrBack) {
  StartStep(2);
  struct Case {
    const char* what;
    bool horizontal;
    int32_t action;
    int32_t type;
    bool letGo;
  };
  // Type 110 writes the music volume and 111 the effects volume; type 5 writes neither, so both
  // must stay at 0.9 even though the slider is let go.
  const std::vector<Case> cases = {
      {"a horizontal music slider, up", true, kActUp, 110, true},
      {"a horizontal effects slider, back", true, kActBack, 111, true},
      {"a horizontal slider, down", true, kActDown, 5, true},
      {"a vertical slider, up", false, kActUp, 110, false},
      {"a horizontal slider, left", true, kActLeft, 110, false},
  };
  for (const Case& c : cases) {
    // Restored for each case, since an earlier release has already written 0.25 into one of them.
    SetGlobal("g_music_volume", 0.9);
    SetGlobal("g_sfx_volume", 0.9);
    const Value slider = Thing(kObjSlider, 100, 100,
                               {{"dragged", true}, {"hor", c.horizontal}, {"x1", 100}, {"x2", 200}, {"y1", 90},
                                {"y2", 110}, {"len", 100}, {"value", 0}, {"type", c.type}});
    // The handle stands at 125 on a track from 100 to 200, so letting go must give (125 - 100) /
    // 100 = 0.25. The stored value starts at 0, which proves that it is worked out from the
    // handle's place.
    Set(slider, "x", 125);
    SetCurrent(slider);
    Set(control, "gp_in_dialogue", true);  // the release would let go of the cursor
    SetGlobal("gp_x_real", 150);
    SetGlobal("gp_y_real", 100);
    Press(c.action);
    Step();
    ClearInput();
    EXPECT_EQ(Get(slider, "dragged").Truth(), !c.letGo) << c.what;
    // The drag ends before the navigation's gate is tested, so a released slider also loses the
    // cursor to the dialogue within this step. One still dragged keeps it, as the gate skips the
    // release.
    if (c.letGo) {
      EXPECT_DOUBLE_EQ(Real(slider, "value"), 0.25) << c.what;
      EXPECT_DOUBLE_EQ(run->Global("g_music_volume").Real(), c.type == 110 ? 0.25 : 0.9) << c.what;
      EXPECT_DOUBLE_EQ(run->Global("g_sfx_volume").Real(), c.type == 111 ? 0.25 : 0.9) << c.what;
      EXPECT_EQ(Current().Real(), -1) << c.what << ": the navigation runs in the same step";
    } else {
      EXPECT_EQ(Current(), slider) << c.what << ": the navigation is skipped";
      const double x = run->Global("gp_x_real").Real(), y = run->Global("gp_y_real").Real();
      // The pointer itself moves while the drag lasts: left takes x from 150 to 148, up takes y
      // from 100 to 98.
      EXPECT_EQ(c.action == kActLeft ? x : y, c.action == kActLeft ? 148 : 98) << c.what << ": two a step";
    }
    CallBuiltin("instance_destroy", {slider});
  }
}

// The resting values are not uniform: the last wound and the drafted dice go back to -1, the
// starting status to 0.
TEST_F(StepPhases, OutsideTheBattleEachStepClearsTheBattleFields) {
  StartStep(2);
  Set(control, "gp_die_grabbed", true);
  Set(control, "gp_battle_draft_ended", true);
  Set(control, "gp_battle_last_wound", 100123);
  Set(control, "gp_battle_previous_dice_drafted", 3);
  Set(control, "gp_battle_starting_status", 7);
  Step();
  EXPECT_FALSE(Get(control, "gp_die_grabbed").Truth());
  EXPECT_FALSE(Get(control, "gp_battle_draft_ended").Truth());
  EXPECT_EQ(Real(control, "gp_battle_last_wound"), -1);
  EXPECT_EQ(Real(control, "gp_battle_previous_dice_drafted"), -1);
  EXPECT_EQ(Real(control, "gp_battle_starting_status"), 0);
}

TEST_F(StepPhases, BattleInterfaceVisibilityAndTheFinalesEnemy) {
  InBattle();
  struct Case {
    const char* what;
    bool gamepad, beaten, select, backspace;
    int32_t room;
    bool visible;
  };
  // Select hides the interface in gamepad mode only, Backspace in both modes, and neither does so
  // before the tutorial is beaten or outside room 4.
  const std::vector<Case> cases = {
      {"nothing held", true, true, false, false, 4, true},
      {"select in gamepad mode", true, true, true, false, 4, false},
      {"select in mouse mode", false, true, true, false, 4, true},
      {"Backspace in mouse mode", false, true, false, true, 4, false},
      {"Backspace in gamepad mode", true, true, false, true, 4, false},
      {"the tutorial not beaten", true, false, true, true, 4, true},
      {"outside the battle", true, true, true, true, 2, true},
  };
  for (const Case& c : cases) {
    // Entering a room makes its instances anew, so it is done only when the case needs another
    // room, and the battle's `wait` is lowered after it.
    if (run->Room() != c.room) run->EnterRoom(c.room);
    BattleReady();
    SetGlobal("g_gamepad_mode_enabled", c.gamepad);
    SetGlobal("g_tutorial_beaten", c.beaten);
    State(kActSelect, kHeld, c.select);
    Key(kKeyBackspace, c.backspace);
    Step();
    EXPECT_EQ(run->Global("g_battle_ui_visible").Truth(), c.visible) << c.what;
  }
  Key(kKeyBackspace, false);
  ClearInput();
  run->EnterRoom(4);
  BattleReady();
  CallBuiltin("instance_destroy", {46});
  SetGlobal("g_character_name", Array({"fleet", "greed"}));
  SetGlobal("finale_progression", 0);
  // Index 1 is the enemy's: 5 wounds against 5 life hide the interface, and 4 against 5 below show
  // it again.
  SetGlobal("g_wounds", Array({0, 5}));
  SetGlobal("g_life", Array({3, 5}));
  Step();
  EXPECT_FALSE(run->Global("g_battle_ui_visible").Truth()) << "greed beaten";
  SetGlobal("g_wounds", Array({0, 4}));
  Step();
  EXPECT_TRUE(run->Global("g_battle_ui_visible").Truth());
}

TEST_F(StepPhases, TheDevelopmentKeysActOnlyBehindTheirSwitches) {
  InBattle();
  SetGlobal("g_character_name", Array({"fleet", "dummy"}));
  // Step() does not spend keys, so this press still stands for the second step, where only the
  // switch has changed.
  Key(kKeyMinus, true, true);
  Step();
  EXPECT_STREQ(ArrayAt(run->Global("g_character_name"), 1).Text(), "dummy") << "the switch is off in a normal run";
  SetGlobal("DIP_enemy_swap_enabled", true);
  Step();
  EXPECT_STREQ(ArrayAt(run->Global("g_character_name"), 1).Text(), "corrupted_mineral_digger");
  Key(kKeyMinus, false);
  Key(kKeyPlus, true, true);
  Step();
  EXPECT_STREQ(ArrayAt(run->Global("g_character_name"), 1).Text(), "dummy");
  // A name the swap doesn't know is left as it is, although plus is still pressed and the switch
  // is on.
  SetGlobal("g_character_name", Array({"fleet", "nobody"}));
  Step();
  EXPECT_STREQ(ArrayAt(run->Global("g_character_name"), 1).Text(), "nobody");
  SetGlobal("DIP_enemy_swap_enabled", false);
  SetGlobal("g_gold", 5);
  Step();
  EXPECT_EQ(run->Global("g_gold").Real(), 5) << "no refill while the map switch is off";
  SetGlobal("DIP_map_unlock_all_tiles", true);
  Step();
  EXPECT_EQ(run->Global("g_gold").Real(), 999);
  SetGlobal("DIP_map_unlock_all_tiles", false);
}

TEST_F(StepPhases, TheHeaderSetsTheDepthTheBarFlagAndTheBlockedCursor) {
  StartStep(3);
  Step();
  EXPECT_EQ(Real(control, "depth"), 0);
  // An open sound test pulls the controller's depth far below zero, in front of instances with a
  // greater depth; once it is `destroying` it no longer counts, even while the instance exists.
  const Value test = Make(kObjSoundtest);
  Set(test, "destroying", false);
  Step();
  EXPECT_EQ(Real(control, "depth"), -10000006) << "over an open sound test";
  Set(test, "destroying", true);
  Step();
  EXPECT_EQ(Real(control, "depth"), 0);
  CallBuiltin("instance_destroy", {test});
  SetGlobal("g_bottom_bar_visible", false);
  Set(control, "speech_bubble_button", 100001);
  Step();
  EXPECT_TRUE(Get(control, "gp_bottom_bar_visible").Truth()) << "a speech bubble up on the map";
  Set(control, "speech_bubble_button", -1);
  Step();
  EXPECT_FALSE(Get(control, "gp_bottom_bar_visible").Truth());
  // A running fade blocks the cursor: it is let go, and the pointer with it off the map.
  run->EnterRoom(2);
  const Value button = Button(5, 100, 100);
  SetCurrent(button);
  // Starts at -1, so the 2 read below can only come from the re-arming.
  Set(control, "gp_cursor_cooldown", -1);
  Set(control, "fade_time", 5);
  SetGlobal("gp_x_real", 50);
  Step();
  EXPECT_EQ(Current().Real(), -1);
  EXPECT_EQ(Real(control, "gp_cursor_cooldown"), 2) << "re-armed to 3, counted down at the step's end";
  EXPECT_EQ(run->Global("gp_x_real").Real(), 0) << "no cursor: clamped into the view's corner";
  EXPECT_EQ(run->Global("gp_x").Real(), 0);
  Set(control, "fade_time", 0);
}

TEST_F(StepPhases, InTheTownTheFourthButtonTogglesTheBottomBarUnlessAWindowIsOpen) {
  StartStep(2);
  // Both functions are replaced by logging, so the bar doesn't really toggle and only the calls
  // are counted.
  run->LogInsteadOf<"toggle_bottom_bar">();
  run->LogInsteadOf<"sound_play">();
  CallBuiltin("instance_destroy", {46});
  for (const int32_t window : {-1, 3}) {
    SetGlobal("g_town_window", window);
    Mark();
    StepPressing(kActFourth);
    EXPECT_EQ(CountOf("sound_play", 19), window == -1 ? 1u : 0u) << window;
    size_t toggles = 0;
    // This counts the whole log, not just the calls since Mark(): 1 after the first pass, and
    // still 1 after the second if window 3 blocked the toggle.
    for (size_t i = 0; i < run->Calls().size(); ++i) toggles += run->Calls()[i].name == "toggle_bottom_bar";
    EXPECT_EQ(toggles, 1u) << "toggled once, and not again with window " << window;
  }
}

TEST_F(StepPhases, OutsideGamepadModeTheJournalsKeysPressItsPageButtonsAndDrawEndFollowsThePauseMenu) {
  StartStep(2);
  SetGlobal("g_gamepad_mode_enabled", false);
  const Value journal = Make(kObjJournalNew);
  // Page 3 lies between the limits 1 and 5, so a turn either way is never stopped at an end.
  Set(journal, "menu_min", 1);
  Set(journal, "menu_max", 5);
  Set(journal, "tutorials_prompt_mouseover", false);
  CallBuiltin("instance_destroy", {kObjBtn});
  const Value leftPage = Button(168, 100, 100), rightPage = Button(169, 300, 100);
  struct Case {
    const char* what;
    std::vector<int32_t> keys;
    double page;  // from page 3
  };
  const std::vector<Case> cases = {
      {"A", {65}, 2}, {"Left", {37}, 2}, {"S", {83}, 4}, {"Right", {39}, 4}, {"A with S: the left only", {65, 83}, 2},
      {"no key", {}, 3},
  };
  for (const Case& c : cases) {
    Set(journal, "menu", 3);
    for (const Value& b : {leftPage, rightPage}) Set(b, "active", true), Set(b, "visible", true);
    // With A and S down together the page goes to 2. Were both served, it would end on 3 again,
    // the same as with no key.
    for (int32_t k : c.keys) Key(k, true, true);
    Step();
    for (int32_t k : c.keys) Key(k, false);
    EXPECT_EQ(Real(journal, "menu"), c.page) << c.what;
  }
  CallBuiltin("instance_destroy", {journal});
  CallBuiltin("instance_destroy", {kObjBtn});
  Step();
  EXPECT_TRUE(Get(control, "draw_end").Truth());
  const Value menu = Make(kObjIngameMenu);
  Set(menu, "destroying", false);
  Step();
  EXPECT_FALSE(Get(control, "draw_end").Truth()) << "the pause menu open";
  const Value test = Make(kObjSoundtest);
  Set(test, "destroying", false);
  Step();
  EXPECT_TRUE(Get(control, "draw_end").Truth()) << "the sound test over it";
  Set(test, "destroying", true);
  Step();
  EXPECT_FALSE(Get(control, "draw_end").Truth()) << "the sound test closing";
  CallBuiltin("instance_destroy", {test});
  CallBuiltin("instance_destroy", {menu});
}

TEST_F(StepPhases, TheSpoilsRoomForcesItsLootAllButtonForFourStepsThenTheNearestTarget) {
  StartStep(5);
  CallBuiltin("instance_destroy", {80});
  CallBuiltin("instance_destroy", {46});
  SetGlobal("g_paused", false);
  // `near` would win an ordinary first pick: its x and y add up to 20, those of the loot-all
  // button to 400.
  const Value near = Button(5, 10, 10), lootAll = Button(178, 200, 200);
  Set(control, "gp_loot_all_selected", 0);  // as the room's creation code leaves it
  for (int32_t step = 1; step <= 4; ++step) {
    // The cursor is put back on `near` with no cooldown before each step, so each of the four has
    // to move it anew.
    SetCurrent(near);
    Set(control, "gp_cursor_cooldown", 0);
    Step();
    EXPECT_EQ(Current(), lootAll) << "step " << step;
  }
  EXPECT_EQ(Real(control, "gp_loot_all_selected"), 4);
  SetCurrent(-1);
  Set(control, "gp_cursor_cooldown", 0);
  Step();
  EXPECT_EQ(Current(), near) << "the fifth step takes the nearest target as anywhere";
}

TEST_F(StepPhases, TheTailShakesTheReticleForEightStepsAndPutsThePointerOnTheTarget) {
  StartStep(2);
  const Value b = Button(5, 100, 100);
  SetCurrent(b);
  Set(control, "gp_invisible_frames", 0);  // no snap: the drawn frame stays where the test puts it
  // Left, right, top, bottom: the horizontal shift adds 4 to the first two, and with a vertical
  // shift of 0 the last two stay.
  Set(control, "gp_reticle_bounds", Array({100, 120, 100, 120}));
  Set(control, "gp_end_reached_timer", 0);
  Set(control, "gp_end_reached_xshift", 2);
  Set(control, "gp_end_reached_yshift", 0);
  State(kActRight, kHeld, true);  // the shake lasts while the direction that ran into the end is held
  Step();
  EXPECT_EQ(Reals(Get(control, "gp_reticle_bounds")), (std::vector<double>{104, 124, 100, 120})) << "round(4 cos 0)";
  // Starts at 1 because the step above was the shake's first. A timer of -1 means no shake, and
  // the limit of 20 keeps a timer that never ends from hanging the test.
  int32_t steps = 1;
  while (Real(control, "gp_end_reached_timer") > -1 && steps < 20) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, 8) << "a shift of 2 at 0.25 a step";
  ClearInput();
  EXPECT_EQ(run->Global("gp_x").Real(), 110) << "the pointer on the target's middle";
  EXPECT_EQ(run->Global("gp_y").Real(), 110);
  Set(control, "gp_town_grid_x", 2);
  Step();
  EXPECT_EQ(Real(control, "gp_town_grid_x"), 2) << "kept in the town";
  // The column goes back to 1, not 0, once the step runs outside the town.
  run->EnterRoom(3);
  Step();
  EXPECT_EQ(Real(control, "gp_town_grid_x"), 1) << "reset elsewhere";
}

}  // namespace
}  // namespace game_test
