// Direction presses in the town: the buildings' grid of two rows and three columns, out to the
// type-134 and 121 buttons above, the item slots below and the shop's quick button at the right
// end; and the bands of town window 5.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

constexpr int32_t kRowTypes[2][3] = {{1, 0, 4}, {3, 5, 2}};
constexpr int32_t kObjStartTalk = 107;

class StepTownMoves : public StepRun {
 public:
  void SetUp() override {
    StartStep(2);
    for (int32_t object : {kObjTownBuilding, kObjBtn, kObjInvBtn, kObjStartTalk}) CallBuiltin("instance_destroy", {object});
    SetGlobal("g_town_window", -1);
    SetGlobal("g_amsidian_tutorial", false);
    SetGlobal("g_challenge_mode", false);
    Set(control, "speech_bubble_button", -1);
    CallBuiltin("instance_destroy", {46});
  }
  // The building of the type at its grid cell's place.
  Value House(int32_t type) {
    for (int32_t r = 0; r < 2; ++r) {
      for (int32_t c = 0; c < 3; ++c) {
        if (kRowTypes[r][c] != type) continue;
        const Value h = Thing(kObjTownBuilding, 60 + 120 * c, 40 + 90 * r, {{"type", type}});
        Set(h, "image_blend", 16777215);
        houses[type] = h;
        return h;
      }
    }
    return -1;
  }
  Value Slot(double x) {
    return Thing(kObjInvBtn, x, 240, {{"player", true}, {"alignment", 2}, {"type", 1}, {"equipable", false}});
  }
  Value Move(const Value& from, int32_t action) {
    SetCurrent(from);
    StepPressing(action);
    return Current();
  }
  std::map<int32_t, Value> houses;
};

TEST_F(StepTownMoves, TheGridWalksItsCellsAndLeavesAtItsEdges) {
  for (int32_t type = 0; type < 6; ++type) House(type);
  const Value quest = Button(134, 200, 5), pause = Button(121, 240, 5), quick = Button(195, 440, 200);
  const Value left = Slot(100), right = Slot(160);
  struct Case {
    const char* what;
    Value from;
    int32_t action;
    Value to;
  };
  const std::vector<Case> cases = {
      {"up from (1, 0) to (0, 0)", houses[3], kActUp, houses[1]},
      {"up from type 1: no further", houses[1], kActUp, houses[1]},
      {"up from type 0 with (0, 2) filled: nowhere", houses[0], kActUp, houses[0]},
      {"up from type 4: the quest button", houses[4], kActUp, quest},
      {"up from 134 to 121", quest, kActUp, pause},
      {"down from 121 to 134", pause, kActDown, quest},
      {"right along the top row", houses[1], kActRight, houses[0]},
      {"left along the bottom row", houses[2], kActLeft, houses[5]},
      {"down from type 2: the quick button", houses[2], kActDown, quick},
      {"down from type 5: the top-left slot", houses[5], kActDown, left},
      {"left from the quick button: the rightmost slot", quick, kActLeft, right},
      {"up from the quick button: (1, 2)", quick, kActUp, houses[2]},
      {"right from the rightmost slot: the quick button", right, kActRight, quick},
      {"up from a slot: the bottom middle", left, kActUp, houses[5]},
      {"right from the last top cell: the quest button", houses[4], kActRight, quest},
  };
  for (const Case& c : cases) EXPECT_EQ(Move(c.from, c.action), c.to) << c.what;
  // A diagonal is served as up.
  SetCurrent(houses[3]);
  Press(kActUp);
  Press(kActRight);
  Step();
  ClearInput();
  EXPECT_EQ(Current(), houses[1]);
  // In a challenge run the shop is closed to the cursor.
  SetGlobal("g_challenge_mode", true);
  EXPECT_EQ(Move(houses[2], kActDown), houses[2]);
}

// The story's talk button under the bottom row: down from the row reaches it while it is live
// (a pad or the keyboard has no other way to start the story's talk), down again the slots, up
// the building the cursor came from; once the talk is spent, down goes to the slots again.
TEST_F(StepTownMoves, TheStorysTalkButtonIsReachedDownFromTheBottomRowWhileItIsLive) {
  House(5);
  House(0);
  const Value slot = Slot(100);
  const Value talk = Thing(kObjStartTalk, 240, 200, {{"active", true}});
  EXPECT_EQ(Move(houses[5], kActDown), talk) << "down from the bottom middle";
  EXPECT_EQ(Move(talk, kActDown), slot) << "down from the talk button";
  EXPECT_EQ(Move(talk, kActUp), houses[5]) << "up: the remembered building";
  CallBuiltin("instance_destroy", {houses[5]});
  EXPECT_EQ(Move(houses[0], kActDown), talk) << "down from the top row when the bottom one is empty";
  Set(talk, "active", false);
  EXPECT_EQ(Move(houses[0], kActDown), slot) << "a spent talk is passed over";
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

TEST_F(StepTownMoves, EmptyCellsAreSkippedAndTheOtherRowTried) {
  House(3);
  House(2);
  House(0);
  const Value quick = Button(195, 440, 200);
  EXPECT_EQ(Move(houses[3], kActRight), houses[2]) << "right skips the empty middle";
  EXPECT_EQ(Move(houses[2], kActLeft), houses[3]);
  CallBuiltin("instance_destroy", {houses[3]});
  EXPECT_EQ(Move(houses[2], kActLeft), houses[0]) << "row 1 has nothing left: the other row";
  House(5);
  EXPECT_EQ(Move(houses[5], kActRight), houses[2]);
  CallBuiltin("instance_destroy", {houses[2]});
  EXPECT_EQ(Move(houses[5], kActRight), quick) << "(1, 2) empty, row 0 not: the quick button";
}

TEST_F(StepTownMoves, WindowFivePassesItsBandsAndWalksItsSlotsAndClassButtons) {
  SetGlobal("g_town_window", 5);
  SetGlobal("g_character_class", 1);
  const Value top = Button(129, 200, 20), band = Button(145, 200, 150);
  const Value other = Button(144, 150, 90), mine = Button(144, 250, 90);
  Set(other, "character", 0);
  Set(mine, "character", 1);
  const Value a = Slot(100), b = Slot(160), c = Slot(220);
  struct Case {
    const char* what;
    Value from;
    int32_t action;
    Value to;
  };
  const std::vector<Case> cases = {
      {"up from a slot: the 145 button", b, kActUp, band},
      {"up from 145: the hero's class button", band, kActUp, mine},
      {"up from the class button: 129", mine, kActUp, top},
      {"up from 129: nowhere", top, kActUp, top},
      {"down from 129: the class button", top, kActDown, mine},
      {"down from 145: the rightmost slot", band, kActDown, c},
      {"down from the class button: 145", mine, kActDown, band},
      {"left along the slots", b, kActLeft, a},
      {"left from the leftmost slot: nowhere", a, kActLeft, a},
      {"right along the slots", b, kActRight, c},
      {"left along the class buttons", mine, kActLeft, other},
  };
  for (const Case& k : cases) EXPECT_EQ(Move(k.from, k.action), k.to) << k.what;
  CallBuiltin("instance_destroy", {band});
  EXPECT_EQ(Move(b, kActUp), mine) << "no 145 button: the class button";
  EXPECT_EQ(Move(mine, kActDown), a) << "no 145 button: the leftmost slot";
}

}  // namespace
}  // namespace game_test
