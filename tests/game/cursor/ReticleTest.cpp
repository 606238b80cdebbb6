// The reticle's rectangle for each kind of target, its clamp into the view, the reset from the
// view's middle, and the geometry helpers' answers for no instance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/cursor/CursorTestSupport.h"

namespace game_test {
namespace {

using Rect = std::vector<double>;

// Adds nothing to CursorRun. The empty class gives these tests their own suite name and a base
// that ReticleRows extends with its table check. A test builds a target by hand, calls a game
// function by name and compares the returned numbers exactly, with no tolerance.
class Reticle : public CursorRun {};

// The expected values are worked out from the box read back from the instance, so the test doesn't
// depend on how Box turns a size into edges. std::nearbyint rounds a half to the even neighbour in
// the default rounding mode: a middle of 50.5 becomes 50, where std::round would give 51.
TEST_F(Reticle, ABoxGivesItsOwnSidesAndItsRoundedMiddle) {
  const ksl::Value b = Button(-1, 40, 60);
  Box(b, 40, 60, 21, 11);
  const double l = Real(b, "bbox_left"), r = Real(b, "bbox_right"), t = Real(b, "bbox_top"),
               bo = Real(b, "bbox_bottom");
  EXPECT_EQ(l, 40);
  EXPECT_EQ(t, 60);
  EXPECT_EQ(Call("gp_get_bbox_center_x", {b}).Real(), std::nearbyint(l + (r - l) / 2));
  EXPECT_EQ(Call("gp_get_bbox_center_y", {b}).Real(), std::nearbyint(t + (bo - t) / 2));
  // The right and bottom edges gain one unit while the left and top stay as they are. This is the
  // plain rule, and the special rows further down are departures from it.
  EXPECT_EQ(Reals(Call("gp_get_reticle_bounds", {b})), (Rect{l, r + 1, t, bo + 1})) << "the last row";
}

// One kind of target. setUp gives the fresh instance the fields that select the rule, and expected
// derives the rectangle from whichever of the box and the position that rule uses. The parameters
// a row leaves unnamed are the ones its rectangle doesn't depend on.
struct Row {
  const char* what;
  int32_t object;
  std::function<void(CursorRun*, const ksl::Value&)> setUp;
  // From the target's box (l, r, t, b) and place (x, y).
  std::function<Rect(double l, double r, double t, double b, double x, double y)> expected;
};

class ReticleRows : public Reticle {
 protected:
  // Makes the target at (50, 70) with a 30 by 12 box, applies the row's fields and then compares.
  // The box and position are read after setUp, so expected works from the same state that the game
  // function sees.
  void Check(const Row& row) {
    const ksl::Value i = Make(row.object, 50, 70);
    Box(i, 50, 70, 30, 12);
    row.setUp(this, i);
    const double l = Real(i, "bbox_left"), r = Real(i, "bbox_right"), t = Real(i, "bbox_top"),
                 b = Real(i, "bbox_bottom");
    // EXPECT rather than ASSERT: a row that fails still reaches the destroy below, and the later
    // rows still run.
    EXPECT_EQ(Reals(Call("gp_get_reticle_bounds", {i})), row.expected(l, r, t, b, Real(i, "x"), Real(i, "y")))
        << row.what;
    // Removes the target so that the next row doesn't share the room with it.
    CallBuiltin("instance_destroy", {i});
  }
};

// Builds a setUp that writes a single variable. The closure copies the value but holds just the
// pointer to the name, so the name must outlive it; the string literals passed here do.
auto Field(const char* name, ksl::Value value) {
  return [name, value](CursorRun*, const ksl::Value& i) { CallBuiltin("variable_instance_set", {i, name, value}); };
}

// With the target at (50, 70), the rows built on x and y can be checked by hand, while the others
// are offsets from the box. Wherever setUp writes several fields, they select the rule together.
TEST_F(ReticleRows, EachKindOfTargetHasItsRectangle) {
  using R = Rect;
  // A setUp must be callable even when there is nothing to set, because Check calls it without a
  // test and an empty std::function would throw.
  const auto nothing = [](CursorRun*, const ksl::Value&) {};
  const std::vector<Row> rows = {
      {"a bar button (type 121)", kObjBtn, Field("type", 121),
       [](double, double, double, double, double x, double y) {
         // Uses the position and a fixed size, not the box: at (50, 70) this is {50, 73, 70, 91},
         // although the box is 30 by 12.
         return R{x, x + 23, y, y + 21};
       }},
      {"a dragged horizontal slider", kObjSlider,
       [](CursorRun*, const ksl::Value& i) {
         CallBuiltin("variable_instance_set", {i, "hor", true});
         CallBuiltin("variable_instance_set", {i, "dragged", true});
       },
       [](double, double, double, double, double x, double y) {
         // While dragged, the frame surrounds the handle at its present place: {45, 56, 62, 79}
         // here.
         return R{x - 5, x + 6, y - 8, y + 9};
       }},
      {"a dragged vertical slider", kObjSlider,
       [](CursorRun*, const ksl::Value& i) {
         CallBuiltin("variable_instance_set", {i, "hor", false});
         CallBuiltin("variable_instance_set", {i, "dragged", true});
       },
       [](double, double, double, double, double x, double y) {
         // The vertical handle's margins are not the horizontal ones swapped: 8 and 10 across, 5
         // and 5 down, so {42, 60, 65, 75}.
         return R{x - 8, x + 10, y - 5, y + 5};
       }},
      {"a horizontal slider: its track", kObjSlider,
       [](CursorRun*, const ksl::Value& i) {
         // The first pair spells out the type for the whole braced list. The two track ends must
         // be set as well, since the expected left and right come from them and not from x.
         for (auto [n, v] : {std::pair{"hor", 1}, {"dragged", 0}, {"x1", 20}, {"x2", 120}}) {
           CallBuiltin("variable_instance_set", {i, n, v});
         }
       },
       [](double, double, double, double, double, double y) {
         // The ends 20 and 120 widen by 3 and 6 into 17 and 126. The height comes from y: 70 gives
         // 62 and 79, the same margins as for the dragged handle.
         return R{17, 126, y - 8, y + 9};
       }},
      {"a vertical slider: its track", kObjSlider,
       [](CursorRun*, const ksl::Value& i) {
         for (auto [n, v] : {std::pair{"hor", 0}, {"dragged", 0}, {"y1", 30}, {"y2", 90}}) {
           CallBuiltin("variable_instance_set", {i, n, v});
         }
       },
       [](double, double, double, double, double x, double) {
         // Here the ends are y1 and y2: 30 - 5 = 25 and 90 + 5 = 95. Across the track the frame
         // keeps the dragged handle's 8 and 10.
         return R{x - 8, x + 10, 25, 95};
       }},
      {"the hero's slot", kObjInvBtn, Field("player", true),
       [](double l, double r, double t, double b, double, double) {
         return R{l, r + 3, t - 2, b - 3};
       }},
      {"a slot of container 1", kObjInvBtn,
       [](CursorRun*, const ksl::Value& i) {
         CallBuiltin("variable_instance_set", {i, "player", false});
         CallBuiltin("variable_instance_set", {i, "equipable", false});
         // This row and the next differ in alignment alone. The value 1 moves the top edge down by
         // 4, while 7 moves it up by 2; the other three edges agree.
         CallBuiltin("variable_instance_set", {i, "alignment", 1});
       },
       [](double l, double r, double t, double b, double, double) {
         return R{l, r + 3, t + 4, b + 3};
       }},
      {"another slot", kObjInvBtn,
       [](CursorRun*, const ksl::Value& i) {
         CallBuiltin("variable_instance_set", {i, "player", false});
         CallBuiltin("variable_instance_set", {i, "equipable", false});
         CallBuiltin("variable_instance_set", {i, "alignment", 7});
       },
       [](double l, double r, double t, double b, double, double) {
         return R{l, r + 3, t - 2, b + 3};
       }},
      {"a button of type 128", kObjBtn, Field("type", 128),
       [](double l, double r, double t, double b, double, double) {
         return R{l, r + 3, t, b + 3};
       }},
      {"a button of type 117", kObjBtn, Field("type", 117),
       [](double l, double r, double t, double b, double, double) {
         return R{l, r + 1, t, b + 4};
       }},
      {"a button of type 185", kObjBtn, Field("type", 185),
       [](double l, double r, double t, double b, double, double) {
         return R{l, r + 3, t, b + 8};
       }},
      {"a die, nothing dragged", kObjDie, nothing,
       [](double l, double r, double t, double b, double, double) {
         // The rectangle for a die at rest, which the dragged die test shifts by single units.
         return R{l, r + 2, t, b + 1};
       }},
      {"a wound button", kObjWoundBtn, nothing,
       [](double l, double r, double t, double b, double, double) {
         return R{l + 1, r + 3, t - 1, b};
       }},
      {"a status icon", kObjStatusEffect, nothing,
       [](double l, double r, double t, double b, double, double) {
         return R{l, r + 3, t - 2, b - 1};
       }},
      {"a journal entry (type 160)", kObjBtn, Field("type", 160),
       [](double l, double r, double t, double b, double, double) {
         return R{l + 1, r + 2, t + 1, b + 4};
       }},
      {"a stamina button: the last row", kObjStaminaBtn, nothing,
       [](double l, double r, double t, double b, double, double) {
         return R{l, r + 1, t, b + 1};
       }},
  };
  for (const Row& row : rows) Check(row);
}

// Against the resting die's {l, r + 2, t, b + 1}, nest 1 takes one unit off both top and bottom,
// and index 2 takes one off both left and right. The size stays the same. Nest 2 with index 3
// meets neither condition, so it keeps the resting rectangle.
TEST_F(ReticleRows, ADraggedDieShiftsUpInRowsOneAndThreeAndLeftOnAnEvenIndex) {
  SetGlobal("any_dragged", true);
  Check({"nest 1, index 2", kObjDie,
         [](CursorRun*, const ksl::Value& i) {
           CallBuiltin("variable_instance_set", {i, "nest", 1});
           CallBuiltin("variable_instance_set", {i, "ind", 2});
         },
         [](double l, double r, double t, double b, double, double) {
           return Rect{l - 1, r + 1, t - 1, b};
         }});
  Check({"nest 2, index 3", kObjDie,
         [](CursorRun*, const ksl::Value& i) {
           CallBuiltin("variable_instance_set", {i, "nest", 2});
           CallBuiltin("variable_instance_set", {i, "ind", 3});
         },
         [](double l, double r, double t, double b, double, double) {
           return Rect{l, r + 2, t, b + 1};
         }});
}

// The same type on kObjBtn itself gives r + 3 and b + 3. The plain r + 1 and b + 1 expected here
// show that the object is matched exactly, without its children.
TEST_F(ReticleRows, AChildOfTheButtonTakesNoButtonRow) {
  // obj_hearts is a child of obj_btn: type 128 frames a button, not the panel.
  Check({"hearts of type 128", 83, Field("type", 128), [](double l, double r, double t, double b, double, double) {
           return Rect{l, r + 1, t, b + 1};
         }});
}

// Three rules that depend on more than the target's own fields: a carried die, the speech bubble
// and the pause flag. The control instance keeps what a row writes to it, so the test undoes those
// settings between the rows.
TEST_F(ReticleRows, TheGrabbedDiesTargetTheBubblesSlotAndAButtonOf101OutOfThePause) {
  SetGlobal("g_paused", false);
  Check({"the die a grabbed die points at", kObjWoundBtn,
         [](CursorRun*, const ksl::Value& i) {
           CursorRun::Set(CursorRun::ControlId(), "gp_die_grabbed", true);
           // Has to happen inside setUp, because the target's id doesn't exist until Check has
           // made it. The same wound button without a grabbed die is framed as {l + 1, r + 3, t -
           // 1, b}.
           CursorRun::Set(CursorRun::ControlId(), "gp_die_target", i);
         },
         [](double l, double r, double t, double b, double, double) {
           return Rect{l, r, t, b - 2};
         }});
  // The flag must be down before the next rows. gp_die_target still holds the id of the button
  // that Check has just destroyed.
  CursorRun::Set(CursorRun::ControlId(), "gp_die_grabbed", false);
  Check({"the speech bubble's slot of container 1", kObjInvBtn,
         [](CursorRun*, const ksl::Value& i) {
           for (auto [n, v] :
                {std::pair<const char*, ksl::Value>{"player", false}, {"equipable", false}, {"alignment", 1}}) {
             CallBuiltin("variable_instance_set", {i, n, v});
           }
           // With the same three fields a slot outside the bubble starts at t + 4. Being the
           // bubble's item is what brings the top edge back to t.
           CursorRun::Set(CursorRun::ControlId(), "speech_bubble_item", i);
         },
         [](double l, double r, double t, double b, double, double) {
           return Rect{l, r + 3, t, b + 3};
         }});
  CursorRun::Set(CursorRun::ControlId(), "speech_bubble_item", -1);
  Check(
      {"a button of type 101", kObjBtn, Field("type", 101), [](double l, double r, double t, double b, double, double) {
         return Rect{l, r + 3, t, b + 3};
       }});
}

// One slot is measured under two values of g_town_window with nothing else changed, so the window
// alone decides whether the frame reaches over the button beside it.
TEST_F(ReticleRows, AShopSlotInATownWindowSpansItsBuyButton) {
  run->EnterRoom(2);
  SetGlobal("g_town_window", 3);
  const ksl::Value slot = Make(kObjInvBtn, 100, 100);
  Box(slot, 100, 100, 20, 20);
  for (auto [n, v] : {std::pair<const char*, ksl::Value>{"player", false}, {"equipable", false}, {"alignment", 1}}) {
    Set(slot, n, v);
  }
  // Placed just right of the slot, whose box starts at 100 and is 20 wide, and at the same height.
  const ksl::Value buy = Button(131, 121, 100);
  Box(buy, 121, 100, 60, 20);
  const double l = Real(slot, "bbox_left"), t = Real(slot, "bbox_top"), b = Real(slot, "bbox_bottom");
  // Left, top and bottom come from the slot and the right edge from the button, so the frame
  // covers both.
  EXPECT_EQ(Reals(Call("gp_get_reticle_bounds", {slot})), (Rect{l, Real(buy, "bbox_right") + 1, t, b}));
  // The buy button is still there, but under window 1 the slot is framed by the usual rule for
  // container 1.
  SetGlobal("g_town_window", 1);
  const double r = Real(slot, "bbox_right");
  EXPECT_EQ(Reals(Call("gp_get_reticle_bounds", {slot})), (Rect{l, r + 3, t + 4, b + 3})) << "the bank's window";
  SetGlobal("g_town_window", -1);
}

TEST_F(Reticle, TheJournalsFixedSliderHandsItsRectangleToTheJournalsButtonOnce) {
  const ksl::Value journal = Make(kObjJournalNew);
  const ksl::Value slider = Make(kObjSlider, 50, 50);
  Set(slider, "grabbable", false);
  Set(slider, "hor", true);
  Set(slider, "dragged", false);
  Set(slider, "x1", 20);
  Set(slider, "x2", 120);
  const ksl::Value entry = Button(160, 200, 100);
  Set(journal, "current_btn", entry);
  EXPECT_EQ(Reals(Call("gp_get_reticle_bounds", {slider})), Reals(Call("gp_get_reticle_bounds", {entry})));
  // The journal's button is itself such a slider: it is framed as a slider, with no end.
  Set(journal, "current_btn", slider);
  // The track 20 to 120 gives 17 and 126, and y = 50 gives 42 and 59, as in the table's horizontal
  // slider row.
  EXPECT_EQ(Reals(Call("gp_get_reticle_bounds", {slider})), (Rect{17, 126, 42, 59}));
}

// The limits follow from a view of 480 by 270: 4 to 476 across and 4 to 266 down.
TEST_F(Reticle, ARectangleIsCutFourUnitsInsideTheView) {
  EXPECT_EQ(Reals(Call("gp_clamp_reticle_bounds", {Array({-10, 500, 2, 300})})), (Rect{4, 476, 4, 266}));
  // Both horizontal edges lie left of the view, so both become 4 and the width collapses to zero.
  // The vertical pair is within the limits and stays unchanged.
  EXPECT_EQ(Reals(Call("gp_clamp_reticle_bounds", {Array({-30, -10, 100, 120})})), (Rect{4, 4, 100, 120}));
  Mark();
  // Three ways to be invalid: not an array, an array one element short, and a string. They share
  // one answer of four zeros, which is not itself cut to the margin of 4.
  for (const ksl::Value& bad : {ksl::Value(-1), Array({1, 2, 3}), ksl::Value("box")}) {
    EXPECT_EQ(Reals(Call("gp_clamp_reticle_bounds", {bad})), (Rect{0, 0, 0, 0}));
  }
  // One message for each bad value, and none from the two valid calls made before the mark.
  EXPECT_EQ(Traces().size(), 3u);
  EXPECT_EQ(Traces().front(), "gp_clamp_reticle_bounds() -- invalid bounds array");
}

// Two rectangles are kept: the drawn one and the destination. Setting a target changes the
// destination, and the reset flag also restarts the drawn one.
TEST_F(Reticle, AResetStartsFromTheViewsMiddleAndMissingTargetsAreTheCornerPlusFour) {
  const ksl::Value b = Button(-1, 100, 80);
  Call("gp_reticle_set_target", {b, true});
  const ksl::Value control = ControlId();
  EXPECT_EQ(Get(control, "gp_current_btn"), b);
  // Three quarters of the view around its middle (240, 135): 360 wide gives 60 and 420, and 202.5
  // high gives 33.75 and 236.25.
  EXPECT_EQ(Reals(Get(control, "gp_reticle_bounds")), (Rect{60, 420, 33.75, 236.25}));
  EXPECT_EQ(Reals(Get(control, "gp_reticle_bounds_dest")), Reals(Call("gp_get_reticle_bounds", {b})));
  // Without reset the drawn rectangle stays where it is.
  Call("gp_reticle_set_target", {-1});
  EXPECT_EQ(Reals(Get(control, "gp_reticle_bounds")), (Rect{60, 420, 33.75, 236.25}));
  // Agrees with the zero rectangle returned for no instance after the clamp has raised its edges
  // to 4.
  EXPECT_EQ(Reals(Get(control, "gp_reticle_bounds_dest")), (Rect{4, 4, 4, 4}));
  EXPECT_EQ(Get(control, "gp_current_btn").Real(), -1);
}

// Covers both forms of a missing instance, the value -1 and an id that nothing in the room has.
// Comparing the whole list of traces fixes their order and also shows that no call reports twice.
TEST_F(Reticle, NoInstanceIsReportedAndAnswersNeutrally) {
  Mark();
  EXPECT_EQ(Reals(Call("gp_get_reticle_bounds", {-1})), (Rect{0, 0, 0, 0}));
  EXPECT_FALSE(Call("gp_get_bbox_center_x", {-1}).Truth());
  EXPECT_FALSE(Call("gp_get_bbox_center_y", {123456789}).Truth());
  EXPECT_FALSE(Call("gp_is_obj_onscreen", {-1}).Truth());
  EXPECT_EQ(Traces(), (std::vector<std::string>{"gp_get_reticle_bounds() -- not checking an actual object",
                                                "gp_get_bbox_center_x() -- not checking an actual object",
                                                "gp_get_bbox_center_y() -- not checking an actual object",
                                                "gp_is_obj_onscreen() -- not checking an actual object"}));
}

// Boxes are placed around the edges of the 480 by 270 view. One that ends at about -10 is out, and
// one from -20 that is 30 wide reaches in. One that starts at 480 is out, so that edge doesn't
// belong to the view. The 600 by 400 box from (-10, -10) covers the view but has no side inside
// it, and the expected answer is false.
TEST_F(Reticle, OnScreenMeansReachingIntoTheViewOnBothAxes) {
  struct Case {
    double x, y, w, h;
    bool onscreen;
  };
  for (const Case& c : {Case{0, 10, 10, 10, true}, Case{-20, 10, 10, 10, false}, Case{-20, 10, 30, 10, true},
                        Case{-10, -10, 600, 400, false}, Case{470, 260, 20, 20, true}, Case{480, 100, 10, 10, false}}) {
    const ksl::Value b = Button(-1, c.x, c.y);
    Box(b, c.x, c.y, c.w, c.h);
    EXPECT_EQ(Call("gp_is_obj_onscreen", {b}).Truth(), c.onscreen) << c.x << ", " << c.y << " " << c.w << " x " << c.h;
    CallBuiltin("instance_destroy", {b});
  }
}

}  // namespace
}  // namespace game_test
