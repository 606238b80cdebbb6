// Direction presses in battle, area by area, on a board the test lays out: the nest rows with
// their stamina buttons and row buttons, the tray, the hero's wounds and items, the roll and bar
// buttons, the left-hand button and the enemy's side; the descent chains and their hold rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Lays out one complete battle board for the tests to walk over. SetUp removes what the room
// started with and builds the areas at known places, and the members keep the instances so that a
// test can name its start and its destination. Most cases go through Move, which places the
// cursor, takes one step with one press and returns where the cursor ended.
class StepBattleMoves : public StepRun {
 public:
  void SetUp() override {
    StartStep(4);
    // Passing an object number destroys its instances together, so the board starts empty and no
    // leftover target can win a search.
    for (int32_t object : {kObjDie, kObjWoundBtn, kObjStatusEffect, kObjStaminaBtn, kObjInvBtn, kObjBtn}) {
      CallBuiltin("instance_destroy", {object});
    }
    for (const char* flag : {"can_discard", "can", "relocate", "keep_one", "challenge", "g_paused", "any_dragged"}) {
      SetGlobal(flag, false);
    }
    SetGlobal("g_tutorial_progression", 0);
    SetGlobal("g_character_name", Array({"fleet", "weasel"}));
    SetGlobal("dice_drafted", 6);
    // The drafted count equals the remembered one and the draft is marked as ended, so the draft
    // cursor has no reason to jump during these tests.
    Set(control, "gp_battle_previous_dice_drafted", 6);
    Set(control, "gp_battle_draft_ended", true);
    for (CInstance* battle : run->Instances(77)) Set(battle->id, "wait", false);
    for (int32_t r = 0; r < 4; ++r) {
      // The rows lie at y = 40, 70, 100 and 130.
      const double y = 40 + 30 * r;
      // Index 0 is the stamina button at x = 160, then come the dice at 130 and 100. A higher
      // index therefore lies further left, and a press to the left raises the index. Elements of a
      // braced list are evaluated in order, so the instances are also created from right to left.
      rows[r] = {Thing(kObjStaminaBtn, 160, y, {{"type", r}, {"plus", true}}), Die(130, y, r), Die(100, y, r)};
      rowButtons.push_back(Button(117, 200, y));
    }
    // Nest -1 marks a tray die. These stand at x = 100, 130 and 160, straight below the three
    // columns of the rows.
    for (int32_t i = 0; i < 3; ++i) tray.push_back(Die(100 + 30 * i, 170, -1));
    for (int32_t i = 0; i < 2; ++i) wounds.push_back(Thing(kObjWoundBtn, 20, 190 + 15 * i, {{"alignment", 0}}));
    for (int32_t i = 0; i < 2; ++i) {
      items.push_back(
          Thing(kObjInvBtn, 100 + 30 * i, 245, {{"player", true}, {"alignment", 2}, {"type", 1}, {"equipable", false}}));
    }
    roll = Button(114, 300, 200);
    bar = Button(128, 400, 245);
    left = Button(165, 2, 100);
  }
  // A nest from 0 to 3 places the die in that row and -1 in the tray. Alignment 0 is the hero's
  // side and 1 the enemy's.
  Value Die(double x, double y, int32_t nest, int32_t alignment = 0) {
    return Thing(kObjDie, x, y, {{"nest", nest}, {"alignment", alignment}, {"anchored", false}, {"target", false}});
  }
  Value Move(const Value& from, int32_t action) {
    SetCurrent(from);
    // Without this the held time of an earlier press could turn the new one into a held repeat,
    // which follows other rules.
    Set(control, "gp_dir_held_time", 0);
    StepPressing(action);
    return Current();
  }
  std::vector<Value> rows[4];  // right to left: the stamina button, then the dice
  std::vector<Value> rowButtons, tray, wounds, items;
  Value roll, bar, left;
};

// The number before each case's text is the area the cursor starts in. A destination equal to the
// start means that the press must leave the cursor where it is.
TEST_F(StepBattleMoves, EachAreaMovesToItsNeighboursByItsOwnRules) {
  struct Case {
    const char* what;
    Value from;
    int32_t action;
    Value to;
  };
  // The order of the cases matters, because they share one board and the step remembers earlier
  // positions. Going left from the first item expects the second wound since the preceding wound
  // cases ended by starting there. Entering an area doesn't mean taking the nearest target: down
  // from the die at x = 130 goes to the tray's first die at 100, although another one lies
  // directly below.
  const std::vector<Case> cases = {
      {"1: up keeps the column", rows[1][1], kActUp, rows[0][1]},
      {"1: up from row 0: nowhere", rows[0][1], kActUp, rows[0][1]},
      {"1: down keeps the column", rows[1][2], kActDown, rows[2][2]},
      {"1: down from row 3: the tray", rows[3][1], kActDown, tray[0]},
      {"1: right at the row's end: its row button", rows[2][0], kActRight, rowButtons[2]},
      {"1: left along the row", rows[2][1], kActLeft, rows[2][2]},
      {"1: left at the row's start: the left-hand button", rows[1][2], kActLeft, left},
      {"2: right along the tray", tray[0], kActRight, tray[1]},
      {"2: right at its end: nowhere", tray[2], kActRight, tray[2]},
      {"2: left at its start: the left-hand button", tray[0], kActLeft, left},
      {"2: up: the lowest row's rightmost target", tray[1], kActUp, rows[3][0]},
      {"2: down: the first wound (chain A)", tray[1], kActDown, wounds[0]},
      {"3: down along the wounds", wounds[0], kActDown, wounds[1]},
      {"3: up from the first: the tray", wounds[0], kActUp, tray[0]},
      {"3: right: the first item", wounds[1], kActRight, items[0]},
      {"3: left: the left-hand button", wounds[1], kActLeft, left},
      {"4: right along the items", items[0], kActRight, items[1]},
      {"4: left from the first: the last wound the cursor stood on", items[0], kActLeft, wounds[1]},
      {"4: right past the last: the bar button", items[1], kActRight, bar},
      {"4: up: the roll button", items[1], kActUp, roll},
      {"4: down: nowhere", items[1], kActDown, items[1]},
      {"7: down along the row buttons", rowButtons[1], kActDown, rowButtons[2]},
      {"7: down past the last: the tray", rowButtons[3], kActDown, tray[0]},
      {"7: left: its row's rightmost target", rowButtons[1], kActLeft, rows[1][0]},
      {"7: right: nowhere", rowButtons[1], kActRight, rowButtons[1]},
      {"8: right: the bar button", roll, kActRight, bar},
      {"8: left: nowhere", roll, kActLeft, roll},
      {"8: up: the tray", roll, kActUp, tray[0]},
      {"8: down: the first consumable", roll, kActDown, items[0]},
      {"9: left: the last item", bar, kActLeft, items[1]},
      {"9: up: the roll button", bar, kActUp, roll},
      {"9: down: nowhere", bar, kActDown, bar},
  };
  for (const Case& c : cases) EXPECT_EQ(Move(c.from, c.action), c.to) << c.what;
}

// Adds the targets the common board lacks, since their presence would change answers in the other
// tests. It then covers the hero's icons under a peek, two directions at once, and the order in
// which a stray target tries the areas.
TEST_F(StepBattleMoves, TheIconsOtherSlotsLeftAndAbilityButtonsAndAnyOtherTargetLeadOnByTheirOwnRules) {
  const std::vector<Value> icons = {Thing(kObjStatusEffect, 20, 150, {{"alignment", 0}}),
                                    Thing(kObjStatusEffect, 40, 150, {{"alignment", 0}})};
  std::vector<Value> others;
  for (int32_t i = 0; i < 2; ++i) {
    // Told apart from the hero's own items by player being false and by alignment 1.
    others.push_back(Thing(kObjInvBtn, 300 + 30 * i, 230,
                           {{"player", false}, {"alignment", 1}, {"type", i}, {"equipable", false}}));
  }
  const Value abilities = Button(186, 440, 200);
  // Its type belongs to none of the other areas tested here, so it falls to the rule for any other
  // target.
  const Value stray = Button(999, 250, 100);
  struct Case {
    const char* what;
    Value from;
    int32_t action;
    Value to;
  };
  const std::vector<Case> cases = {
      {"10: right along the slots", others[0], kActRight, others[1]},
      {"10: left from the first: the first wound", others[0], kActLeft, wounds[0]},
      {"10: right past the last: the bar button", others[1], kActRight, bar},
      {"10: up: the roll button though the tray has dice", others[1], kActUp, roll},
      {"10: down: the first own item", others[0], kActDown, items[0]},
      {"11: right: nest row 2 entered from its left end", left, kActRight, rows[2][2]},
      {"11: down: the first wound", left, kActDown, wounds[0]},
      {"11: left: nowhere", left, kActLeft, left},
      {"11: up: nowhere", left, kActUp, left},
      {"12: left: the first wound", abilities, kActLeft, wounds[0]},
      {"12: down: the last own item", abilities, kActDown, items[1]},
      {"12: up: the roll button", abilities, kActUp, roll},
      {"12: right: nowhere", abilities, kActRight, abilities},
      {"13: any direction: the tray", stray, kActRight, tray[0]},
  };
  for (const Case& c : cases) EXPECT_EQ(Move(c.from, c.action), c.to) << c.what;

  // The hero's icons are targets while the left shoulder peeks at them.
  const std::vector<Case> peek = {
      {"6: right along the icons", icons[0], kActRight, icons[1]},
      {"6: right at the last: nowhere", icons[1], kActRight, icons[1]},
      {"6: left at the first: nowhere", icons[0], kActLeft, icons[0]},
      {"6: up: nowhere", icons[1], kActUp, icons[1]},
      {"6: down: the first wound", icons[1], kActDown, wounds[0]},
  };
  // Move presses a single action, so these cases set up their own step with the shoulder held down
  // along with the direction. ClearInput lets go of both before the next case.
  for (const Case& c : peek) {
    SetCurrent(c.from);
    Set(control, "gp_dir_held_time", 0);
    State(kActLeftShoulder, kHeld, true);
    Press(c.action);
    Step();
    ClearInput();
    EXPECT_EQ(Current(), c.to) << c.what;
  }

  // Left alone stays here and down alone leads to the first wound, so the result shows which of
  // the two rules was applied.
  SetCurrent(left);
  Press(kActLeft);
  Press(kActDown);
  Step();
  ClearInput();
  EXPECT_EQ(Current(), wounds[0]) << "11: down and left together take the down rule";

  // With an empty tray the other target goes down the chain: the other slots, the roll button,
  // the wounds, the consumable, the bar.
  for (const Value& d : tray) CallBuiltin("instance_destroy", {d});
  // Listed in the order they are tried. Once an area has been reached it is destroyed, so the next
  // round has to fall through to the following one.
  const std::vector<std::vector<Value>> chain = {others, {roll}, wounds, items, {bar}};
  for (const std::vector<Value>& area : chain) {
    EXPECT_EQ(Move(stray, kActUp), area.front());
    for (const Value& v : area) CallBuiltin("instance_destroy", {v});
  }
  // The nest rows, their row buttons, the left-hand button, the abilities and the icons are still
  // on the board, but this chain doesn't look there.
  EXPECT_EQ(Move(stray, kActUp), stray) << "every area empty: the cursor stays";
}

// Starts each jump from the second item, which is no sector's expected answer. A cursor that
// failed to move therefore can't pass for one that jumped.
TEST_F(StepBattleMoves, AFirmRightStickJumpsToTheAreaItsAnglePointsAt) {
  // The angle is written separately from the two axes, so rh and rv merely supply the strength of
  // the push and needn't agree with the angle. They go back to zero after the step so that the
  // stick is at rest before the next jump.
  const auto jump = [&](double angle, double rh = 0.7, double rv = -0.7) {
    SetCurrent(items[1]);
    Set(Gp(), "analog_rh", rh);
    Set(Gp(), "analog_rv", rv);
    Set(Gp(), "analog_angle_r", angle);
    Step();
    Set(Gp(), "analog_rh", 0);
    Set(Gp(), "analog_rv", 0);
    return Current();
  };
  struct Case {
    double angle;
    Value to;
  };
  // The angles stand in pairs on both sides of a limit, such as 15 and 16 or 60 and 61. The wounds
  // answer at 316 and at 15, so their sector runs across zero. At 285 and 286 the answer is the
  // same on this board.
  const std::vector<Case> cases = {
      {15, wounds[0]},   {16, rows[3][0]}, {60, rows[3][0]}, {61, tray[0]}, {150, tray[0]},
      {151, bar},        {225, bar},       {226, items[0]},  {285, items[0]}, {286, items[0]},
      {315, items[0]},   {316, wounds[0]},
  };
  for (const Case& c : cases) EXPECT_EQ(jump(c.angle), c.to) << "angle " << c.angle;
  EXPECT_FALSE(Get(Gp(), "analog_in_menu").Truth()) << "a firm push reads the sticks finely";

  EXPECT_EQ(jump(15, 0.4, -0.4), items[1]) << "a light push (strength 0.4) jumps nowhere";
  EXPECT_TRUE(Get(Gp(), "analog_in_menu").Truth());

  // The angles 70, 75, 115 and 116 lie in the range that led to the tray while it had dice, so
  // what follows are that sector's substitutes.
  for (const Value& d : tray) CallBuiltin("instance_destroy", {d});
  EXPECT_EQ(jump(75), roll) << "an empty tray: straight up is the roll button";
  EXPECT_EQ(jump(115), roll);
  EXPECT_EQ(jump(116), rowButtons[3]) << "beyond 115: the last row button, no search of the rows";
  EXPECT_EQ(jump(70), rows[3][0]) << "below 75: a placed die first";
}

// The tray must be empty, because with dice in it a press down from the last row ends there and
// the chains aren't reached. Chain A starts from the nest rows and chain B from the row buttons.
TEST_F(StepBattleMoves, AHeldDownLeavesTheUpperAreasOnlyIntoTheTrayAFreshPressByTheChain) {
  for (const Value& d : tray) CallBuiltin("instance_destroy", {d});
  SetCurrent(rows[3][1]);
  // Set by hand with StepPressing, because Move would put the held time back to zero and make this
  // a fresh press.
  Set(control, "gp_dir_held_time", 30);
  StepPressing(kActDown);
  EXPECT_EQ(Current(), rows[3][1]) << "a held repeat takes no chain";
  EXPECT_EQ(Move(rows[3][1], kActDown), wounds[0]) << "a fresh press: chain A to the wounds";
  EXPECT_EQ(Move(rowButtons[3], kActDown), roll) << "chain B: the roll button before the wounds";
  EXPECT_EQ(Move(wounds[0], kActUp), rows[3][0]) << "no tray: the lowest nest row's rightmost target";
}

// Puts one die, two icons and one wound on the enemy's side, at heights 10, 60 and 100, so that up
// and down have an area to reach from the icons.
TEST_F(StepBattleMoves, TheEnemysSideWalksItsIconsAndJumpsToItsDiceAndWounds) {
  const Value die = Die(300, 10, 0, 1);
  const Value first = Thing(kObjStatusEffect, 300, 60, {{"alignment", 1}});
  const Value second = Thing(kObjStatusEffect, 330, 60, {{"alignment", 1}});
  const Value wound = Thing(kObjWoundBtn, 420, 100, {{"alignment", 1}});
  State(kActRightShoulder, kHeld, true);  // the peek holds the cursor on the enemy's side
  // The shoulder has to stay held from one move to the next, so this clears the states of the
  // direction alone instead of calling ClearInput.
  const auto move = [&](const Value& from, int32_t action) {
    SetCurrent(from);
    Press(action);
    Step();
    State(action, kHeld, false);
    State(action, kPressed, false);
    return Current();
  };
  EXPECT_EQ(move(first, kActRight), second);
  EXPECT_EQ(move(second, kActRight), second) << "the row's end";
  EXPECT_EQ(move(first, kActLeft), first);
  EXPECT_EQ(move(second, kActDown), wound) << "down jumps over the icons";
  EXPECT_EQ(move(first, kActUp), die);
  // Lands on the icon at x = 330, which is closer to the wound at 420 than the one at 300.
  EXPECT_EQ(move(wound, kActUp), second);
  EXPECT_EQ(move(wound, kActRight), wound);
}

// Uses the logged sound 71 to tell the two outcomes apart: the back button's press plays it and
// the stamina minus doesn't.
TEST_F(StepBattleMoves, BackInTheNestRowsPressesTheRowsStaminaMinusElseTheFirstBackButton) {
  run->LogInsteadOf<"sound_play">();
  // Belongs to row 1 by its type and also stands at that row's height, y = 70.
  const Value minus = Thing(kObjStaminaBtn, 60, 70, {{"type", 1}, {"plus", false}, {"active", true}});
  Set(minus, "pressed_count", 0);
  const Value back = Button(129, 400, 20);
  Set(back, "mouseover", false);
  SetCurrent(rows[1][1]);
  Set(control, "gp_cursor_select", 1);  // the row, as the last press in the rows left it
  // Marked again before the second press, so that each count covers one press.
  Mark();
  StepPressing(kActBack);
  EXPECT_EQ(CountOf("sound_play", 71), 0u) << "the stamina minus, no back button";
  EXPECT_EQ(Real(control, "gp_cursor_area"), 1);
  SetCurrent(items[0]);
  Mark();
  StepPressing(kActBack);
  EXPECT_EQ(CountOf("sound_play", 71), 1u) << "elsewhere the first valid back button";
  EXPECT_TRUE(Get(back, "mouseover").Truth());
}

}  // namespace
}  // namespace game_test
