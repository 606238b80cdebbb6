// Direction presses on a screen without a layout of its own (a menu of buttons): the cursor goes
// to the cheapest target beyond the current one in the pressed direction, and stays when there
// is none.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// The shop's list under the pad: three visible rows of one slot each and one slot scrolled out
// of view below them; the slider's track runs from 50 to 150.
class StepShopList : public StepOtherScreens {
 public:
  void SetUp() override {
    StepOtherScreens::SetUp();
    run->LogInsteadOf<"scroll_shop">();  // the list's layout stays as the test laid it out
    for (CInstance* s : run->Instances(kObjSlider)) CallBuiltin("instance_destroy", {s->id});
    SetGlobal("g_town_window", 3);
    SetGlobal("g_character_class", 0);
    SetGlobal("g_buyback_index", Array({5}));  // no buy-back offers: four rows show
    SetGlobal("g_inv_size", Array({12, 5}));    // one row hidden
    SetGlobal("g_shop_scroll", 0);
    slider = Make(kObjSlider, 300, 50);
    for (const auto& [name, value] : {std::pair<const char*, Value>{"hor", false}, {"y1", 50}, {"y2", 150},
                                      {"len", 100}, {"visible", true}, {"dragged", false}, {"y", 50},
                                      {"type", 130}, {"x1", 300}, {"x2", 300}}) {
      Set(slider, name, value);
    }
    for (int32_t i = 0; i < 5; ++i) {
      const bool shown = i < 4;
      slots.push_back(Thing(kObjInvBtn, 100, 40 + 22 * i,
                            {{"alignment", 1}, {"type", i}, {"player", false}, {"equipable", false},
                             {"active", shown}, {"draw", true}, {"visible", true}}));
    }
  }
  double ShopY() { return Real(control, "gp_shop_y"); }
  Value slider;
  std::vector<Value> slots;
};

TEST_F(StepShopList, DownOntoAHiddenSlotScrollsARowWithAQuarterGlideAndStopsAStepShort) {
  EXPECT_EQ(Move(slots[3], kActDown), slots[4]) << "the cursor takes the slot scrolled out of view";
  EXPECT_TRUE(Get(control, "gp_shop_lerping").Truth());
  const double dest = 50 + 100 * (1.0 / 1) + 0 + 1;  // one row of one hidden: the track's end, one lower
  EXPECT_EQ(Real(control, "gp_shop_y_dest"), dest);
  const double first = 50 + (dest - 50) / 4;
  EXPECT_NEAR(ShopY(), first + (dest - first) / 4, 1e-9) << "a quarter here, a quarter in the step's tail";
  for (int32_t i = 0; i < 60 && Get(control, "gp_shop_lerping").Truth(); ++i) Step();
  EXPECT_FALSE(Get(control, "gp_shop_lerping").Truth());
  EXPECT_EQ(ShopY(), dest - 1) << "the glide ends a step short of its destination";
}

TEST_F(StepShopList, UpDuringADownwardGlideDropsItAndNeitherScrollRunsPausedOrWithTwoSliders) {
  Move(slots[3], kActDown);
  SetGlobal("g_shop_scroll", 1);
  Set(slots[0], "active", false);  // scrolled out of view above
  for (int32_t i = 1; i < 5; ++i) Set(slots[i], "active", true);
  const double knob = Real(slider, "y");
  EXPECT_EQ(Move(slots[1], kActUp), slots[0]);
  EXPECT_EQ(Real(control, "gp_shop_y_dest"), 50 - 2) << "the reversal starts from the knob, two higher";
  EXPECT_NEAR(ShopY(), knob + (48 - knob) / 4 + (48 - (knob + (48 - knob) / 4)) / 4, 1e-4);

  Set(control, "gp_shop_lerping", false);
  Set(control, "gp_shop_y_dest", -1);
  Set(slots[0], "active", false);
  SetGlobal("g_paused", true);
  Move(slots[1], kActUp);
  EXPECT_EQ(Real(control, "gp_shop_y_dest"), -1) << "paused";
  SetGlobal("g_paused", false);
  const Value second = Make(kObjSlider, 0, 0);
  Move(slots[1], kActUp);
  EXPECT_EQ(Real(control, "gp_shop_y_dest"), -1) << "two sliders";
  CallBuiltin("instance_destroy", {second});
}

TEST_F(StepShopList, AListWithNoHiddenRowsMakesNoScrollStep) {
  SetGlobal("g_inv_size", Array({12, 4}));
  SetGlobal("g_buyback_index", Array({4}));
  EXPECT_EQ(Move(slots[3], kActDown), slots[4]);
  EXPECT_FALSE(Get(control, "gp_shop_lerping").Truth()) << "the knob does not fly to an end";
  EXPECT_EQ(Real(slider, "y"), 50);
}

}  // namespace
}  // namespace game_test
