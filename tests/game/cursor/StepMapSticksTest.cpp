// The map under the pad: the free reticle flown by the stick or the directions at any frame
// length, the camera scrolled by the sticks and its scroll mode entered and left with the left
// shoulder and back; and the right stick's slider knobs on other screens.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Run/RunGlobals.h"
#include "tests/game/cursor/StepTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Frame lengths in microseconds, the unit of g_DeltaTime: a second divided by 60 is 16667 and by
// 30 is 33333.
constexpr int64_t kFrame60 = 16667, kFrame30 = 33333;

// Fixture for the map screen. It clears the states that could hold back a scroll or take over the
// input, so a test switches on just the one it is about.
class StepMap : public StepRun {
 public:
  void SetUp() override {
    StartStep(3);
    // Both scripts are replaced by log entries, which CountOf counts from the latest Mark.
    run->LogInsteadOf<"sound_play">();
    run->LogInsteadOf<"toggle_bottom_bar">();
    for (CInstance* m : run->Instances(kObjIngameMenu)) CallBuiltin("instance_destroy", {m->id});
    map = CallBuiltin("instance_find", {kObjMap, 0});
    for (const char* field : {"paused_by_transit", "fishing", "spinning"}) Set(map, field, false);
    Set(map, "camera_scroll_mode", 0);
    Set(map, "mouse_state", 0);
    for (const char* flag : {"g_paused", "g_bottom_bar_visible"}) SetGlobal(flag, false);
    SetGlobal("g_town_window", -1);
    SetGlobal("g_generation_time", 0);
    SetGlobal("g_fgeneration_phase", 0);
    Set(control, "gp_map_centering_countdown", 0);
    Set(control, "gp_map_lock_cursor", false);
    Set(control, "gp_in_dialogue", false);
    Sticks(0, 0, 0, 0);
    // g_DeltaTime is a global that the tests overwrite, so its value is kept here and TearDown
    // puts it back for the tests that follow.
    saved = g_DeltaTime;
  }
  void TearDown() override {
    g_DeltaTime = saved;
    StepRun::TearDown();
  }
  // Writes all four axes at once. The values stay until the next call, so four zeros are needed to
  // let the sticks go.
  void Sticks(double lh, double lv, double rh, double rv) {
    Set(Gp(), "analog_lh", lh);
    Set(Gp(), "analog_lv", lv);
    Set(Gp(), "analog_rh", rh);
    Set(Gp(), "analog_rv", rv);
  }
  double ViewX() { return CallBuiltin("camera_get_view_x", {Get(map, "camera")}).Real(); }
  double ViewY() { return CallBuiltin("camera_get_view_y", {Get(map, "camera")}).Real(); }
  // The reticle put in the middle of the view.
  void Centre() {
    // Half of a 480 by 270 view, which leaves the reticle far more room on every side than the 12
    // pixels of the longest move tested.
    SetGlobal("gp_x_real", ViewX() + 240);
    SetGlobal("gp_y_real", ViewY() + 135);
  }
  double X() { return run->Global("gp_x_real").Real(); }
  double Y() { return run->Global("gp_y_real").Real(); }

  Value map;
  int64_t saved = 0;
};

TEST_F(StepMap, TheFreeReticleCoversTheSameDistanceAtAnyFrameLength) {
  struct Case {
    const char* what;
    int64_t frame;
    double lh, lv;
    std::vector<int32_t> held;
    double dx, dy;
  };
  // The expected distances follow from 6 pixels per 60 fps frame, or 360 a second. Each axis gets
  // its full speed, so a diagonal is -6 and -6 rather than a shortened pair. In the last case a
  // sum of stick and direction would give 0, not -6.
  const std::vector<Case> cases = {
      {"right held at 60 fps", kFrame60, 0, 0, {kActRight}, 6, 0},
      {"right held at 30 fps: twice the way per step", kFrame30, 0, 0, {kActRight}, 12, 0},
      {"up and left held", kFrame60, 0, 0, {kActUp, kActLeft}, -6, -6},
      {"back held: half the speed", kFrame60, 0, 0, {kActDown, kActBack}, 0, 3},
      {"the stick half down", kFrame60, 0, 0.5, {}, 0, 3},
      {"the stick pushed: the directions add nothing", kFrame60, -1, 0, {kActRight}, -6, 0},
  };
  for (const Case& c : cases) {
    g_DeltaTime = c.frame;
    Centre();
    const double x = X(), y = Y();
    Sticks(c.lh, c.lv, 0, 0);
    // The directions are set as held without a fresh press, because the flight depends on the
    // hold.
    for (int32_t a : c.held) State(a, kHeld, true);
    Step();
    // The next case overwrites the sticks but only ever adds held directions, so these must be
    // cleared here.
    ClearInput();
    // The tolerance is needed because 33333 is not exactly twice 16667: the 30 fps move comes to
    // about 11.9996.
    EXPECT_NEAR(X() - x, c.dx, 0.01) << c.what;
    EXPECT_NEAR(Y() - y, c.dy, 0.01) << c.what;
    EXPECT_EQ(Current(), Value(-1)) << c.what;
    EXPECT_FALSE(Get(Gp(), "analog_in_menu").Truth()) << c.what << ": the fine dead zone";
  }
}

// The parts build on each other: the stick enters the scroll mode, the shoulder leaves it, the
// shoulder enters it again and back leaves it. Sound 72 goes with entering and 67 with leaving.
TEST_F(StepMap, TheRightStickScrollsTheCameraAndTheLeftShoulderTogglesTheScrollMode) {
  g_DeltaTime = kFrame60;
  Centre();
  const double vx = ViewX(), vy = ViewY();
  Sticks(1, 0, 1, 0);
  Mark();
  Step();
  EXPECT_EQ(Real(control, "gp_map_cam_x"), vx + 6) << "both sticks right move the camera once, not twice";
  EXPECT_EQ(Real(control, "gp_map_cam_y"), vy);
  EXPECT_EQ(Real(map, "camera_scroll_mode"), 1);
  EXPECT_EQ(CountOf("sound_play", 72), 1u);
  EXPECT_EQ(CountOf("toggle_bottom_bar", 0), 1u) << "the bar hides";
  // A stick still pushed would go on asking for a scroll during the shoulder presses below.
  Sticks(0, 0, 0, 0);

  Mark();
  StepPressing(kActLeftShoulder);
  EXPECT_EQ(Real(map, "camera_scroll_mode"), 0) << "the shoulder leaves the scroll mode";
  EXPECT_EQ(CountOf("sound_play", 67), 1u);
  EXPECT_TRUE(Get(control, "gp_map_lock_cursor").Truth());

  // Leaving the mode locked the cursor; the lock is lifted by hand so that the next press starts
  // from the plain map.
  Set(control, "gp_map_lock_cursor", false);
  Set(control, "gp_in_dialogue", false);
  Mark();
  StepPressing(kActLeftShoulder);
  EXPECT_EQ(Real(map, "camera_scroll_mode"), 1) << "the press that enters does not leave in the same step";
  EXPECT_EQ(CountOf("sound_play", 72), 1u);
  EXPECT_EQ(CountOf("sound_play", 67), 0u);

  Mark();
  StepPressing(kActBack);
  EXPECT_EQ(Real(map, "camera_scroll_mode"), 0) << "back leaves it";
  EXPECT_EQ(CountOf("sound_play", 67), 1u);
}

// The three obstacles are tried one at a time, each lifted before the next is set, so a failure
// points to a single condition.
TEST_F(StepMap, NoScrollStartsUnderTheBarInATownWindowOrWhileTheFloorIsBuilt) {
  g_DeltaTime = kFrame60;
  SetGlobal("g_bottom_bar_visible", true);
  Mark();
  StepPressing(kActLeftShoulder);
  EXPECT_EQ(Real(map, "camera_scroll_mode"), 0) << "with the bar shown the shoulder does not scroll";
  SetGlobal("g_bottom_bar_visible", false);
  SetGlobal("g_town_window", 3);
  // The stick stays pushed down for both remaining steps, so the second one also has a scroll
  // request to refuse.
  Sticks(0, 0, 0, 1);
  Step();
  EXPECT_EQ(Real(map, "camera_scroll_mode"), 0) << "a town window is open";
  SetGlobal("g_town_window", -1);
  Set(control, "gp_map_centering_countdown", 3);
  Step();
  EXPECT_EQ(Real(map, "camera_scroll_mode"), 0) << "the camera is still centring";
  // Mark was called once at the start, so this covers all three steps.
  EXPECT_EQ(CountOf("sound_play", 72), 0u);
}

TEST_F(StepMap, AStepWhoseCameraIsNotIdleCarriesTheReticleFrameNowhere) {
  g_DeltaTime = kFrame60;
  // The view lies 200 right of and 100 below the previous one stored next, so a wrongly applied
  // shift would be plain to see in the bounds.
  CallBuiltin("camera_set_view_pos", {Get(map, "camera"), 300, 200});
  Set(control, "gp_map_cam_x_prev", 100);
  Set(control, "gp_map_cam_y_prev", 100);
  Set(control, "gp_map_centering_countdown", 3);  // the camera still centres: no previous view
  Set(control, "gp_reticle_bounds", Array({10, 20, 30, 40}));
  // With the bounds already at their destination the reticle has no glide of its own, and any
  // change could only come from the camera.
  Set(control, "gp_reticle_bounds_dest", Array({10, 20, 30, 40}));
  SetCurrent(-1);
  Step();
  EXPECT_EQ(Reals(Get(control, "gp_reticle_bounds")), (std::vector<double>{10, 20, 30, 40}))
      << "no shift by the whole view position";
  // Compared with the view read after the step rather than with 300, so the check holds even if
  // the step moves the camera.
  EXPECT_EQ(Real(control, "gp_map_cam_x_prev"), ViewX()) << "the view of this step kept for the next";
}

// Fixture for the slider knobs: the right stick is fully down throughout, and the only sliders are
// those a test makes.
class StepSliders : public StepRun {
 public:
  void SetUp() override {
    StartStep(2);
    for (CInstance* m : run->Instances(kObjIngameMenu)) CallBuiltin("instance_destroy", {m->id});
    for (CInstance* s : run->Instances(kObjSlider)) CallBuiltin("instance_destroy", {s->id});
    SetGlobal("g_paused", false);
    SetGlobal("g_town_window", -1);
    Set(Gp(), "analog_rh", 0);
    Set(Gp(), "analog_rv", 1);
  }
  // A track from 50 to 150 with the knob at its upper end. The two kinds differ only in the hor
  // flag.
  Value Slider(bool horizontal) {
    const Value s = Make(kObjSlider, 100, 50);
    Set(s, "hor", horizontal);
    Set(s, "y1", 50);
    Set(s, "y2", 150);
    Set(s, "len", 100);
    Set(s, "visible", true);
    Set(s, "dragged", false);
    Set(s, "y", 50);
    return s;
  }
};

TEST_F(StepSliders, TheRightStickMovesTheVerticalKnobsByTheirScreensStep) {
  const Value vertical = Slider(false);
  const Value horizontal = Slider(true);
  Step();
  EXPECT_EQ(Real(vertical, "y"), 52) << "two pixels a step on a plain screen";
  EXPECT_EQ(Real(horizontal, "y"), 50) << "a horizontal slider never moves";
  // -1 means that no shop glide has a destination: the stick moves the knob directly.
  EXPECT_EQ(Real(control, "gp_shop_y_dest"), -1);

  SetGlobal("g_town_window", 3);
  SetGlobal("g_character_class", 0);
  SetGlobal("g_buyback_index", Array({10}));  // buy-back offers from slot 10 of 12: three rows shown
  SetGlobal("g_inv_size", Array({12, 12}));
  // The step above left the knob at 52, so it goes back to the start of the track.
  Set(vertical, "y", 50);
  Step();
  // Nine of the 12 rows are hidden, so the knob moves 100 * 4 / 900, about 0.44 pixels, to 50.44.
  EXPECT_NEAR(Real(vertical, "y"), 50 + 100 * (4.0 / (100 * (12 - 3))), 1e-4) << "four rows a full push";

  // Only the second size changes, which is the one the shop list uses. Three slots fit into the
  // shown rows, so the hidden row count that divides the step above is no longer positive.
  SetGlobal("g_inv_size", Array({12, 3}));
  // The knob starts between the ends, so that a jump to either 50 or 150 would show.
  Set(vertical, "y", 80);
  Step();
  EXPECT_EQ(Real(vertical, "y"), 80) << "no hidden rows: nothing to scroll, the knob does not fly to an end";
}

}  // namespace
}  // namespace game_test
