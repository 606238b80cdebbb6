// The navigation step's phases around the battle and the pause menu: the target kept across the
// pause menu and recovered in the nest rows, the fourth face button's jumps to the inventory, the
// shoulder peeks and the background's lean, the die carried with the pad, the draft cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Object number of the background whose bg_focus_side the shoulder test reads.
constexpr int32_t kObjBg = 93;
// Object number of the invisible placeholder that the step makes while a die is carried.
constexpr int32_t kObjSelectable = 80;

// Starts from an emptied battle room and leaves the board bare. Each test makes the few targets it
// needs and then drives the step through the control instance's variables, reading back the cursor
// and the remembered state. Steps depend on those before them, so most tests are a sequence and
// not a set of separate cases.
class StepBattlePhases : public StepRun {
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
    SetGlobal("g_character_class", 0);
    SetGlobal("dice_drafted", 6);
    // Count, remembered count and ended flag agree, which keeps the draft cursor quiet. The tests
    // about the draft overwrite them.
    Set(control, "gp_battle_previous_dice_drafted", 6);
    Set(control, "gp_battle_draft_ended", true);
    for (CInstance* battle : run->Instances(77)) Set(battle->id, "wait", false);
  }
  // The extra fields are written after the defaults, so a test can override one of these, for
  // example target or anchored, as well as add new ones.
  Value Die(double x, double y, int32_t nest, std::initializer_list<std::pair<const char*, Value>> more = {}) {
    const Value d = Thing(kObjDie, x, y, {{"nest", nest}, {"alignment", 0}, {"anchored", false}, {"target", false}});
    for (const auto& [name, value] : more) Set(d, name, value);
    return d;
  }
  Value Slot(double x, double y, int32_t alignment, bool player = true) {
    return Thing(kObjInvBtn, x, y, {{"player", player}, {"alignment", alignment}, {"type", 1}, {"equipable", false}});
  }
  // For objects that need nothing but a side: alignment 0 is the hero's and 1 the enemy's.
  Value Side(int32_t object, double x, double y, int32_t alignment) {
    return Thing(object, x, y, {{"alignment", alignment}});
  }
};

// Two ways to lose a target. The menu case saves it in gp_backup_btn while the menu is open and
// empties that again on return; the nest row case has no saved target and looks for another one in
// the same row.
TEST_F(StepBattlePhases, ThePauseMenuKeepsTheTargetAndTheNestRowsRecoverALostOne) {
  const Value wound = Side(kObjWoundBtn, 100, 200, 0);
  SetCurrent(wound);
  const Value menu = Make(kObjIngameMenu);
  Set(menu, "destroying", false);
  Step();
  EXPECT_EQ(Get(control, "gp_backup_btn"), wound);
  EXPECT_EQ(Real(control, "gp_axis_lock"), 1);
  // Takes the cursor away while the menu is open, so that finding the wound again must come from
  // the backup.
  SetCurrent(-1);
  CallBuiltin("instance_destroy", {menu});
  Set(control, "gp_invisible_frames", 0);
  Step();
  EXPECT_EQ(Current(), wound) << "given back when the menu closes";
  EXPECT_EQ(Real(control, "gp_backup_btn"), -1);
  EXPECT_EQ(Real(control, "gp_axis_lock"), 0);
  EXPECT_EQ(Real(control, "gp_invisible_frames"), 0) << "the reticle snapped back at the step's end";

  // A placed die that left the view: the nest row waits 15 steps, then takes the row's target.
  const Value kept = Die(200, 60, 1), lost = Die(170, 60, 1);
  SetCurrent(lost);
  CallBuiltin("gp_battle_init_vars", {});
  Call("gp_battle_init_vars");
  // An ASSERT, because the rest is about the recovery in area 1 and would mean nothing from
  // another area.
  ASSERT_EQ(Real(control, "gp_cursor_area"), 1);
  // Far outside the 480 units of the view, while the die still exists and still belongs to row 1.
  Set(lost, "x", 900);
  Set(control, "gp_cursor_cooldown", -1);
  Step();
  EXPECT_EQ(Real(control, "gp_cursor_cooldown"), 14) << "15, counted down at the step's end";
  EXPECT_EQ(Current(), lost) << "kept while waiting";
  // Skips the remaining 14 steps of the wait.
  Set(control, "gp_cursor_cooldown", 0);
  Step();
  EXPECT_EQ(Current(), kept);
  EXPECT_EQ(Real(control, "gp_cursor_cooldown"), -1);
}

// The side slot at x = 100 is further left than both bag slots, so alignment 2 has to count before
// position. The farther bag slot is made first, so creation order would give the wrong one.
TEST_F(StepBattlePhases, TheFourthButtonGoesToTheHerosBagElseTheSidesFirstSlot) {
  const Value side = Slot(100, 250, 1), bagFar = Slot(200, 240, 2), bag = Slot(150, 240, 2);
  StepPressing(kActFourth);
  EXPECT_EQ(Current(), bag);
  CallBuiltin("instance_destroy", {bag});
  CallBuiltin("instance_destroy", {bagFar});
  SetCurrent(-1);
  StepPressing(kActFourth);
  EXPECT_EQ(Current(), side) << "no slot of the bag: the side's top-left";
}

// Follows the peek through press and release, first with the enemy's icons and then without them,
// and afterwards measures the background's lean over a long hold.
TEST_F(StepBattlePhases, TheShouldersPeekAtEachSideAndLeanTheBackgroundFromTheEleventhHeldStep) {
  const Value mine = Side(kObjWoundBtn, 40, 200, 0);
  const Value icon = Side(kObjStatusEffect, 300, 40, 1), iconFar = Side(kObjStatusEffect, 340, 40, 1);
  Side(kObjWoundBtn, 400, 200, 1);
  SetCurrent(mine);
  StepPressing(kActRightShoulder);
  EXPECT_EQ(Current(), icon) << "the enemy's top-left status icon";
  Release(kActRightShoulder);
  Step();
  ClearInput();
  EXPECT_EQ(Current(), mine) << "given back on the release";
  CallBuiltin("instance_destroy", {icon});
  CallBuiltin("instance_destroy", {iconFar});
  StepPressing(kActRightShoulder);
  // Compares the side, since the enemy's wound was made without keeping its id. The cursor started
  // on the hero's wound, whose alignment is 0.
  EXPECT_EQ(Real(Current(), "alignment"), 1) << "no icon: the enemy's wound";
  Release(kActRightShoulder);
  Step();
  ClearInput();
  EXPECT_EQ(Current(), mine);
  Set(control, "gp_die_grabbed", true);
  StepPressing(kActRightShoulder);
  EXPECT_EQ(Real(control, "gp_R_backup_btn"), -1) << "ignored while a die is carried";
  Set(control, "gp_die_grabbed", false);

  const Value bg = Make(kObjBg);
  Set(bg, "bg_focus_side", 0);
  std::vector<double> leans;
  // One step without input separates the count of held steps from the presses above.
  Step();
  State(kActRightShoulder, kHeld, true);
  for (int32_t step = 1; step <= 12; ++step) {
    Step();
    leans.push_back(Real(bg, "bg_focus_side"));
  }
  // Index 9 is the tenth held step, because the list starts at step 1.
  EXPECT_EQ(leans[9], 0) << "step 10";
  EXPECT_EQ(leans[10], 0.5) << "step 11";
  ClearInput();
  Step();
  EXPECT_EQ(Real(bg, "bg_focus_side"), 0);
}

// The nest number picks the drop target counted from the top, and a tray die, with nest -1, uses
// its colour instead. Nest 2 among five targets gives index 2 although the colour is 0. Colour 1
// among four gives index 1. Colour 3 among two is out of range and falls back to 0.
TEST_F(StepBattlePhases, AGrabbedDieGoesToItsDropTargetAndHomeByBackOrTheWait) {
  struct Case {
    const char* what;
    int32_t nest, colour, targets;
    int32_t expected;  // index from the top, -1: the cursor stays
  };
  const std::vector<Case> cases = {
      {"from nest 2 with five targets", 2, 0, 5, 2},
      {"from the tray, by its colour", -1, 1, 4, 1},
      {"both out of range: the topmost", -1, 3, 2, 0},
      {"no target at all", -1, 1, 0, -1},
  };
  for (const Case& c : cases) {
    std::vector<Value> targets;
    // Creates the targets from the bottom up and inserts each at the front. With five, they are
    // made at y = 160, 130, 100, 70 and 40, so targets[0] is the topmost although it is the
    // youngest. Picking by creation order would fail.
    for (int32_t i = c.targets - 1; i >= 0; --i) {
      targets.insert(targets.begin(), Die(300, 40 + 30 * i, 0, {{"target", true}}));
    }
    const Value die = Die(100, 220, c.nest, {{"dragged", true}, {"color", c.colour}, {"xnest", 100}, {"ynest", 220}});
    SetCurrent(-1);
    const Value before = Current();
    SetGlobal("any_dragged", true);
    Step();
    EXPECT_TRUE(Get(control, "gp_die_grabbed").Truth()) << c.what;
    EXPECT_EQ(Current(), c.expected >= 0 ? targets[size_t(c.expected)] : before) << c.what;
    const Value placeholder = Get(control, "gp_die_target");
    EXPECT_EQ(Real(placeholder, "object_index"), kObjSelectable) << c.what;
    EXPECT_FALSE(Get(placeholder, "visible").Truth()) << c.what;
    if (c.targets == 0) {
      // The step that noticed the drag was the first carried one, so this is the second and the
      // next is the third.
      Step();
      EXPECT_FALSE(ArrayAt(Get(Gp(), "force_release"), 4).Truth()) << c.what << ": second carried step";
      Step();
      EXPECT_TRUE(ArrayAt(Get(Gp(), "force_release"), 4).Truth()) << c.what << ": sent home in the third";
      EXPECT_EQ(Current(), placeholder);
      EXPECT_EQ(Real(control, "gp_shuriken_autorelease_countdown"), 3);
    } else {
      StepPressing(kActBack);
      EXPECT_TRUE(ArrayAt(Get(Gp(), "force_release"), 4).Truth()) << c.what << ": back sends it home";
      EXPECT_EQ(Current(), placeholder) << c.what;
    }
    // Clears the request by hand, so that the next case doesn't begin with a release already asked
    // for.
    CallBuiltin("array_set", {Get(Gp(), "force_release"), 4, false});
    // The drag ends: the placeholder goes and the cursor comes back to the die.
    Set(die, "dragged", false);
    SetGlobal("any_dragged", false);
    Step();
    EXPECT_FALSE(Get(control, "gp_die_grabbed").Truth()) << c.what;
    EXPECT_FALSE(CallBuiltin("instance_exists", {placeholder}).Truth()) << c.what;
    EXPECT_EQ(Current(), die) << c.what;
    // Removes the drop targets along with the carried die, so the next case counts its own targets
    // alone.
    CallBuiltin("instance_destroy", {kObjDie});
  }
}

// The jump is tied to a change of the drafted count: 0 against a remembered -1 starts it, and the
// new count is stored once a die has been found.
TEST_F(StepBattlePhases, TheDraftCursorJumpsToTheTopLeftTrayDieOnScreen) {
  SetGlobal("dice_drafted", 0);
  Set(control, "gp_battle_previous_dice_drafted", -1);
  Set(control, "gp_battle_draft_ended", false);
  const Value off = Die(-100, -100, -1);
  Set(control, "gp_cursor_cooldown", 10);  // the upkeep without a direction waits: the draft's own clearing shows
  Step();
  EXPECT_EQ(Current().Real(), -1) << "every tray die off screen: no target";
  EXPECT_EQ(Real(control, "gp_battle_previous_dice_drafted"), -1) << "tried again next step";
  // Both sums are 150, which makes a tie that the first die created wins.
  const Value first = Die(100, 50, -1), same = Die(50, 100, -1);
  // Lies in nest row 2, so it isn't a tray die and mustn't be chosen.
  Die(120, 200, 2);
  Step();
  EXPECT_EQ(Current(), first) << "of equal |x + y| the first";
  EXPECT_EQ(Get(control, "gp_battle_last_die"), first);
  // The die's x of 100 plus 8.
  EXPECT_EQ(run->Global("gp_x_real").Real(), 108);
  EXPECT_EQ(Real(control, "gp_battle_previous_dice_drafted"), 0);
  // Moved to the other die of the tie, so that a repeated jump would show.
  SetCurrent(same);
  Step();
  EXPECT_EQ(Current(), same) << "no jump while the count stays";
  SetGlobal("dice_drafted", 6);
  Step();
  EXPECT_TRUE(Get(control, "gp_battle_draft_ended").Truth());
  (void)off;
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// Without a direction the cursor takes a target by itself once its cooldown has run down.
TEST_F(StepBattlePhases, WithoutADirectionTheCursorTakesTheAskedTargetElseTheTopLeftFreeDie) {
  SetGlobal("g_tutorial_beaten", true);
  SetGlobal("dice_drafted", 2);
  // Equal to the drafted count, so the draft jump stays out and the automatic choice is what moves
  // the cursor.
  Set(control, "gp_battle_previous_dice_drafted", 2);
  Set(control, "gp_battle_draft_ended", false);
  Set(control, "gp_cursor_cooldown", 0);
  // This die and the next two lie closer to the top-left corner than the free ones, and each is
  // ruled out for its own reason: anchored, a drop target, or placed in a nest row.
  Die(10, 10, -1, {{"anchored", true}});
  Die(12, 12, -1, {{"target", true}});
  Die(14, 14, 1);
  const Value free = Die(150, 150, -1), nearer = Die(100, 150, -1);
  const Value asked = Side(kObjWoundBtn, 300, 200, 0);
  Set(control, "gp_btn_autohover", asked);
  Step();
  EXPECT_EQ(Current(), asked) << "the asked target first";
  EXPECT_EQ(Real(control, "gp_btn_autohover"), -1) << "asked once";
  SetCurrent(-1);
  Step();
  EXPECT_EQ(Current(), nearer) << "the top-left free die";
  EXPECT_EQ(Get(control, "gp_battle_last_die"), nearer);
  SetCurrent(-1);
  Set(control, "gp_cursor_cooldown", 2);
  Step();
  EXPECT_EQ(Current().Real(), -1) << "not while the cooldown runs";
  (void)free;
}

// The entry at (10, 120) is made first and lies further left, and its x + y of 130 is below the
// other's 260. Choosing the one at (200, 60) therefore shows that height alone decides.
TEST_F(StepBattlePhases, InThePauseMenuTheTopmostEntryIsTaken) {
  run->EnterRoom(2);
  CallBuiltin("instance_destroy", {kObjBtn});
  SetGlobal("g_town_window", 3);  // no town grid default
  const Value menu = Make(kObjIngameMenu);
  Set(menu, "destroying", false);
  // The counter already stands at its maximum, 10 of 10, so the menu doesn't count as still
  // moving.
  Set(menu, "anim_counter", 10);
  Set(menu, "anim_counter_max", 10);
  Set(menu, "return_btn", -1);
  SetGlobal("g_menu_current", 0);
  // The outer index is the page, here g_menu_current = 0, and the inner list holds the button
  // types on it. Both buttons below have type 5 and so belong to the open page.
  SetGlobal("g_menu_buttons", Array({Array({5})}));  // the page's buttons
  const Value lower = Button(5, 10, 120), upper = Button(5, 200, 60);
  Set(control, "gp_cursor_cooldown", 0);
  SetCurrent(-1);
  Step();
  EXPECT_EQ(Current(), upper) << "the smallest y";
  CallBuiltin("instance_destroy", {menu});
  (void)lower;
}

}  // namespace
}  // namespace game_test
