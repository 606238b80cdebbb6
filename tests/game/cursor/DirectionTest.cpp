// The directional search's probes and its judge, and the angle test's cone, fixed answers and
// free passes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "tests/game/cursor/CursorTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Chooses no room in its set-up: the judge and the angle test answer differently by room, so each
// test enters the one whose rules it checks.
class Direction : public CursorRun {
 public:
  // The start comes from the instance, so the point stays 0, 0. The answer is the found instance,
  // or -1 when no probe meets a valid one.
  Value Find(double h, double v, const Value& from, bool skipBuildings = false) {
    return Call("gp_find_btn_direction", {h, v, 0, 0, from, skipBuildings});
  }
  // With origin -1 the angle runs from (rx, ry) to (cx, cy). With an origin the places of the two
  // instances count instead, and the tests leave the points at zero.
  bool Angle(double dx, double dy, double rx, double ry, double cx, double cy, const Value& cand,
             const Value& origin = -1) {
    return Call("gp_is_angle_valid", {dx, dy, rx, ry, cx, cy, cand, origin}).Truth();
  }
};

TEST_F(Direction, ProbesFromARightEdgeAt100ReachX228AndMissAButtonAt229) {
  run->EnterRoom(2);
  SetGlobal("g_paused", false);
  const Value from = Button(5, 80, 100);
  Box(from, 80, 100, 20, 20);
  // The columns 228 and 229 are counted from this edge: the last probe lies 128 units past it.
  // With another edge the checks below would mean nothing, so the test stops here.
  ASSERT_EQ(Real(from, "bbox_right"), 100);
  // A one-unit button right at each probe's column, at the start's height: the last probe finds
  // the one at 228; the one at 229 lies beyond it.
  const Value near = Button(5, 228, 105);
  // One unit wide, so that only a probe at this very column can hit it; the usual 20 units would
  // leave the exact reach open.
  Box(near, 228, 105, 1, 10);
  EXPECT_EQ(Find(1, 0, from), near);
  // Removed first, since it would answer in place of the button at 229.
  CallBuiltin("instance_destroy", {near});
  const Value far = Button(5, 229, 105);
  Box(far, 229, 105, 20, 10);
  EXPECT_EQ(Find(1, 0, from).Real(), -1);
  EXPECT_EQ(Find(0, 0, from).Real(), -1) << "no direction";
}

TEST_F(Direction, TheFirstValidInstanceUnderTheNearestProbeWinsAndHousesCanBeSkipped) {
  run->EnterRoom(2);
  SetGlobal("g_paused", false);
  SetGlobal("g_town_window", -1);
  SetGlobal("g_amsidian_tutorial", false);
  // The row to the right is hidden at 130, house at 150 and beyond at 175, so each answer tells
  // which of them the search passed over.
  const Value from = Button(5, 100, 100);
  const Value hidden = Button(5, 130, 100);
  Set(hidden, "visible", false);
  const Value house = Make(kObjTownBuilding, 150, 100);
  Box(house, 150, 100, 20, 20);
  Set(house, "image_blend", 16777215);
  const Value beyond = Button(5, 175, 100);
  EXPECT_EQ(Find(1, 0, from), house) << "the hidden button is passed over, the house taken";
  EXPECT_EQ(Find(1, 0, from, true), beyond) << "skipping houses";
  EXPECT_EQ(Find(-1, 0, beyond, true), from) << "and back left, past the house";
}

TEST_F(Direction, OutsideABattleTheJudgeAcceptsAndOffsetsRuleWhenAsked) {
  run->EnterRoom(2);
  SetGlobal("g_paused", false);
  const Value t = Button(5, 0, 0);
  struct Case {
    double h, v, tx, ty;
    bool check, valid;
  };
  // The point is 0, 0. Going down, 150 across fails at 40 ahead but passes at 200 ahead, and 140
  // across passes at 40: the limit on sideways offset depends on the distance ahead. The fourth
  // case drops the check, and the last is the first one turned to the right.
  for (const Case& c :
       {Case{0, 1, 150, 40, true, false}, Case{0, 1, 140, 40, true, true}, Case{0, 1, 150, 200, true, true},
        Case{0, 1, 150, 40, false, true}, Case{1, 0, 40, 150, true, false}}) {
    Set(t, "x", c.tx);
    Set(t, "y", c.ty);
    EXPECT_EQ(Call("gp_is_direction_valid", {c.h, c.v, 0, 0, t, c.check}).Truth(), c.valid)
        << c.h << "," << c.v << " to " << c.tx << "," << c.ty;
  }
  Mark();
  EXPECT_FALSE(Call("gp_is_direction_valid", {1, 0, 0, 0, -1}).Truth());
  EXPECT_FALSE(Call("gp_is_direction_valid", {0, 0, 0, 0, t}).Truth());
  // Both calls above answer false, but only the missing target is logged; a zero direction is
  // refused silently.
  EXPECT_EQ(Traces(), std::vector<std::string>{"gp_is_direction_valid() -- not checking an actual object"});
}

TEST_F(Direction, WithoutACurrentTargetTheConeIsMeasuredFromThePoint) {
  run->EnterRoom(2);
  const Value c = Button(5, 0, 0);
  // Angles run counter-clockwise from the right with y turned over, so 60 down at 100 across is
  // 360 - 31 = 329. The cone to the right reaches 35 degrees to each side, which takes in 329 but
  // not 321.3.
  EXPECT_TRUE(Angle(1, 0, 0, 0, 100, 60, c)) << "329 degrees";
  EXPECT_FALSE(Angle(1, 0, 0, 0, 100, 80, c)) << "321.3 degrees";
  EXPECT_TRUE(Angle(0, 1, 0, 0, 0, 50, c)) << "270 degrees";
  // Just inside and outside each edge (the edges themselves: 145 and 235 in, 215 and 305 out).
  struct Case {
    double dx, dy, x, y;
    bool inside;
  };
  // At a distance of 100 the edge of a 35-degree half cone lies 100 * tan(35) = 70.02 to the side,
  // so 69.5 is just inside and 70.5 just outside.
  for (const Case& k : {Case{1, 0, 100, -69.5, true}, Case{1, 0, 100, -70.5, false}, Case{-1, 0, -100, -69.5, true},
                        Case{-1, 0, -100, 70.5, false}, Case{-1, 0, -100, 69.5, true}, Case{0, 1, 69.5, 100, true},
                        Case{0, 1, 70.5, 100, false}, Case{0, -1, 69.5, -100, true}, Case{0, -1, 70.5, -100, false}}) {
    EXPECT_EQ(Angle(k.dx, k.dy, 0, 0, k.x, k.y, c), k.inside) << k.dx << "," << k.dy << " to " << k.x << "," << k.y;
  }
  // The edges themselves, as near as single precision puts a point on them.
  for (const auto& [angle, dx, dy, inside] : {std::tuple{35.0, 1, 0, false},
                                              {325.0, 1, 0, false},
                                              {145.0, -1, 0, true},
                                              {215.0, -1, 0, false},
                                              {235.0, 0, 1, true},
                                              {305.0, 0, 1, false},
                                              {55.0, 0, -1, true},
                                              {125.0, 0, -1, false}}) {
    // Puts the point 200 units away at that angle. The sine is negated because y grows downward:
    // 305 degrees becomes about (115, 164), below and to the right.
    const double r = angle * 3.14159265358979323846 / 180;
    // Left, down and up take their lower edge and refuse their upper one; the cone to the right,
    // which wraps through 0, refuses both.
    EXPECT_EQ(Angle(dx, dy, 0, 0, 200 * std::cos(r), -200 * std::sin(r), c), inside) << angle << " degrees";
  }
  EXPECT_TRUE(Angle(1, 1, 0, 0, 100, 10, c)) << "right and down: only the horizontal one counts";
  // Straight down lies in the middle of the downward cone, so the refusal shows that dy is ignored
  // once dx is set.
  EXPECT_FALSE(Angle(1, 1, 0, 0, 0, 100, c));
  EXPECT_FALSE(Angle(0, 0, 0, 0, 100, 0, c)) << "no direction";
}

TEST_F(Direction, WithACurrentTargetAnyCornerAngleInTheConePasses) {
  run->EnterRoom(2);
  SetGlobal("g_town_window", -1);
  const Value origin = Button(5, 100, 100);
  const Value below = Button(5, 100, 200);
  const Value beside = Button(5, 300, 100);
  // Both points are zero here, so the answer can come only from where the two buttons stand.
  EXPECT_TRUE(Angle(0, 1, 0, 0, 0, 0, below, origin));
  EXPECT_FALSE(Angle(0, 1, 0, 0, 0, 0, beside, origin));
  EXPECT_TRUE(Angle(1, 0, 0, 0, 0, 0, beside, origin));
  // A tall candidate whose top-left corner lies far up: the bottom corners still see it to the right.
  const Value tall = Button(5, 140, 0);
  // The box spans x 140 to 160 and y 0 to 130. From the origin's middle at (110, 110) the top-left
  // corner is at about 75 degrees, far outside the cone, while the bottom-right one is at about
  // 338, inside; one such corner is enough.
  Box(tall, 140, 0, 20, 130);
  EXPECT_TRUE(Angle(1, 0, 0, 0, 0, 0, tall, origin));
}

TEST_F(Direction, TheScreensFreePassesAndFixedAnswers) {
  run->EnterRoom(4);
  const Value origin = Button(5, 100, 100);
  const Value far = Button(5, 100, 250);
  // The candidate lies straight below and the move is to the right, so no cone would let it
  // through.
  EXPECT_TRUE(Angle(1, 0, 0, 0, 0, 0, far, origin)) << "in a battle every candidate passes";
  const Value die = Make(kObjDie, 100, 100);
  Box(die, 100, 100, 16, 16);
  // Straight below the die, where the cone would take it: the refusal that follows is the button's
  // own rule.
  const Value roll = Button(117, 100, 150);
  EXPECT_FALSE(Angle(0, 1, 0, 0, 0, 0, roll, die)) << "but not the button 117 up or down from a die";
  // The exception covers vertical moves only; sideways the battle's free pass holds again.
  EXPECT_TRUE(Angle(1, 0, 0, 0, 0, 0, roll, die));
}

TEST_F(Direction, PageTwoHundredSevenUpFromTheLowerButtonsReachesTheChosenCharacterRow) {
  run->EnterRoom(1);
  SetGlobal("g_menu_current", 207);
  const Value back = Button(139, 100, 200);
  const Value other = Button(2009, 200, 200);
  const Value chars[4] = {Button(154, 50, 100), Button(154, 100, 100), Button(154, 150, 100), Button(154, 200, 100)};
  // pos equals the index, so chars[n] is the character at position n.
  for (int32_t pos = 0; pos < 4; ++pos) Set(chars[pos], "pos", pos);
  // A challenge save decides which row answers the move up.
  run->OverrideScript("ksl_Script_challenge_mode_has_save",
                      [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
                        return ksl::Return(result, ksl::Value(true));
                      });
  // With a latest character set, only that one answers from 139. It lies at 45 degrees, outside
  // the upward cone of 55 to 125, and passes, while chars[1] straight above is refused: the answer
  // is fixed, not measured.
  Set(ControlId(), "gp_lb_latest_char", chars[3]);
  EXPECT_TRUE(Angle(0, -1, 0, 0, 0, 0, chars[3], back));
  EXPECT_FALSE(Angle(0, -1, 0, 0, 0, 0, chars[1], back));
  EXPECT_TRUE(Angle(0, -1, 0, 0, 0, 0, chars[2], other)) << "from 2009 with a character not at 0";
  // Without a latest character each lower button has a fixed goal: position 1 from 139 and
  // position 0 from 2009. From 2009 chars[2] is refused although it lies inside the cone, at about
  // 117 degrees.
  Set(ControlId(), "gp_lb_latest_char", -1);
  EXPECT_TRUE(Angle(0, -1, 0, 0, 0, 0, chars[1], back));
  EXPECT_TRUE(Angle(0, -1, 0, 0, 0, 0, chars[0], other));
  EXPECT_FALSE(Angle(0, -1, 0, 0, 0, 0, chars[2], other));
}

}  // namespace
}  // namespace game_test
