// The map camera by injected input: the drag keeps the grabbed point under the pointer, Tab flips
// the camera mode, W/A/S/D and a left click take the view over and give it back, the follow target
// with its look-ahead (slow, at the edge, after a reset, after a click that moved the hero), the
// free mode's edge and key scrolling, the pan's easing, and the pad leaving all of it alone.
#include "tests/game/map/MapStepSupport.h"

namespace floor_test {
namespace {

using Strings = std::vector<std::string>;

class MapCamera : public MapStepRun {
 protected:
  // Camera mode 0, following the hero figure at (600, 400), the camera not touched since the room started.
  void Following() {
    run->SetGlobal("cam_mode", 0);
    Set("camera_scroll_mode", 0);
    Set("mouse_state", 1);
    // The look-ahead already growing and the visit's camera tip over.
    Set("mouse_mult", 0);
    Set("tooltip_cam_countdown", 0);
    GiveHeroFigure(600, 400);
  }
  Strings Press(int32_t button) {
    run->MousePress(button);
    return Frame();
  }
  Strings Release(int32_t button) {
    run->MouseRelease(button);
    return Frame();
  }
  // A pan under way from (100, 40) to (200, 140); the curve's value there.
  double Pan(double at) {
    Set("camera_pan", at);
    Set("camera_pan_start_x", 100), Set("camera_pan_start_y", 40);
    Set("camera_pan_target_x", 200), Set("camera_pan_target_y", 140);
    return CallBuiltin("animcurve_channel_evaluate", {run->Global("g_AI_pick_curve"), at}).Real();
  }
  // The pan that the follow target started, before this frame's easing moved it on.
  std::pair<double, double> Target() const { return {Get("camera_pan_target_x").Real(), Get("camera_pan_target_y").Real()}; }
};

TEST_F(MapCamera, ARightOrMiddleDragKeepsTheGrabbedPointUnderThePointer) {
  MoveView(50, 30);
  for (const int32_t button : {2, 3}) {
    run->MouseMove(100, 100);
    Frame();
    EXPECT_EQ(Press(button), Strings{SetCamera(50, 30)}) << button;
    EXPECT_TRUE(Get("drag").Truth());
    EXPECT_EQ(Get("drag_x").Real(), 100);
    EXPECT_EQ(Get("drag_y").Real(), 100);
    run->MouseMove(120, 110);
    EXPECT_EQ(Frame(), Strings{SetCamera(30, 20)}) << "room point (100, 100) under the pointer again";
    EXPECT_EQ(Release(button), Strings{});
    EXPECT_FALSE(Get("drag").Truth());
  }
}

TEST_F(MapCamera, TheFirstDragWhileFollowingTakesTheViewOverWithItsSound) {
  struct Case {
    double scrollMode, mouseState;
    bool sound;
  } cases[] = {{0, 1, true}, {1, 0, true}, {1, 1, false}};
  for (const Case& k : cases) {
    run->SetGlobal("cam_mode", 0);
    Set("camera_scroll_mode", k.scrollMode);
    Set("mouse_state", k.mouseState);
    Pan(0.5);
    Set("tooltip_cam_countdown", 12);
    const Strings calls = Press(2);
    Release(2);
    EXPECT_EQ(calls.size() == 2 && calls[0] == "sound_play(72)", k.sound) << k.scrollMode << "," << k.mouseState;
    EXPECT_EQ(Get("camera_scroll_mode").Real(), 1);
    EXPECT_EQ(Get("mouse_state").Real(), 1);
    if (k.sound) {
      EXPECT_EQ(Get("camera_pan").Real(), 0);
      EXPECT_EQ(Get("tooltip_cam_countdown").Real(), 0);
    }
  }
}

TEST_F(MapCamera, TabFlipsTheCameraModeWithItsSound) {
  for (const double mode : {0, 1}) {
    Set("camera_scroll_mode", 1);
    run->SetGlobal("cam_mode_changed", false);
    EXPECT_EQ(Frame({kKeyTab}), Strings{"sound_play(73)"});
    EXPECT_EQ(run->Global("cam_mode").Real(), mode);
    EXPECT_TRUE(run->Global("cam_mode_changed").Truth());
    EXPECT_EQ(Get("camera_scroll_mode").Real(), 0);
    Frame();
  }
}

TEST_F(MapCamera, KeysTakeTheViewOverWhileFollowingAndALeftClickGivesItBack) {
  run->SetGlobal("cam_mode", 0);
  Set("camera_scroll_mode", 1);  // as Create leaves it; the first input still sounds
  EXPECT_EQ(Frame({kKeyD}), (Strings{SetCamera(6, 0), "sound_play(72)"}));
  EXPECT_EQ(Get("camera_scroll_mode").Real(), 1);
  EXPECT_EQ(Get("mouse_state").Real(), 1);
  Frame();
  EXPECT_EQ(Frame({kKeyA, kKeyW}), (Strings{SetCamera(-6, 0), SetCamera(0, -6)})) << "each from the view afresh";
  Frame();
  // A click on an interface element keeps the view where the player put it.
  const int32_t element = Make(80, 230, 125);
  CallBuiltin("variable_instance_set", {element, "mask_index", 25});
  Frame();
  Press(1);
  Release(1);
  EXPECT_EQ(run->Global("mouseover_count").Real(), 1);
  EXPECT_EQ(Get("camera_scroll_mode").Real(), 1);
  CallBuiltin("instance_destroy", {element});
  Frame();
  EXPECT_EQ(Press(1), Strings{"sound_play(67)"});
  Release(1);
  EXPECT_EQ(Get("camera_scroll_mode").Real(), 0);
}

TEST_F(MapCamera, TheFollowTargetLooksAheadTowardThePointer) {
  Following();
  // Slow growth from the start: f is still near 0, so the view centres on the hero figure.
  Frame();
  EXPECT_DOUBLE_EQ(Get("mouse_mult").Real(), 0.0125);
  EXPECT_EQ(Target(), std::make_pair(360.0, 265.0));
  EXPECT_EQ(Get("tooltip_cam_countdown").Real(), 0);
  // At the edge the look-ahead grows twice as fast and the camera's tip shows for 30 frames
  // (the step's own countdown takes one off).
  Set("mouse_mult", 0);
  run->MouseMove(5, 135);
  Frame();
  EXPECT_DOUBLE_EQ(Get("mouse_mult").Real(), 0.025);
  EXPECT_EQ(Target(), std::make_pair(359.0, 265.0));
  EXPECT_EQ(Get("tooltip_cam_countdown").Real(), 29);
  // After a reset, a pointer that moved 100 pixels restores the full look-ahead at once.
  run->MouseMove(240, 135);
  run->SetGlobal("g_paused", true);
  Frame();
  EXPECT_EQ(Get("mouse_mult").Real(), -0.25);
  EXPECT_EQ(Get("_mouse_xstart").Real(), 240);
  run->SetGlobal("g_paused", false);
  run->MouseMove(340, 135);
  Frame();
  EXPECT_EQ(Get("mouse_mult").Real(), 0.5);
  EXPECT_EQ(Target(), std::make_pair(410.0, 297.0)) << "half the pointer's offset, 32 below the hero";
  // After a click that moved the hero the look-ahead starts from below 0: the hero centred.
  Set("mouse_state", 2);
  Set("mouse_mult", -0.25);
  Frame();
  EXPECT_DOUBLE_EQ(Get("mouse_mult").Real(), -0.23125);
  EXPECT_EQ(Target(), std::make_pair(360.0, 265.0));
}

TEST_F(MapCamera, FreeScrollingByTheEdgesAndTheKeys) {
  const double keys = 2 * run->Global("DIP_mouse_pan_spd").Real();
  struct Case {
    int32_t x, y;
    std::initializer_list<int32_t> held;
    Strings moves;
  } cases[] = {
      {5, 135, {}, {SetCamera(-2, 0)}},
      {475, 135, {}, {SetCamera(2, 0)}},
      {240, 5, {}, {SetCamera(0, -2)}},
      {240, 265, {}, {SetCamera(0, 2)}},
      {240, 135, {}, {}},
      {5, 135, {kKeyA}, {SetCamera(-keys, 0)}},
      {240, 135, {kKeyA, kKeyD}, {SetCamera(-keys, 0), SetCamera(keys, 0)}},
      {240, 135, {kKeyW, kKeyS}, {SetCamera(0, -keys), SetCamera(0, keys)}},
  };
  for (const Case& k : cases) {
    run->MouseMove(k.x, k.y);
    Frame();
    EXPECT_EQ(Frame(k.held, {"set_camera"}), k.moves) << k.x << "," << k.y << " keys " << k.held.size();
  }
}

TEST_F(MapCamera, APanEasesOverThePickCurveAndEnds) {
  const auto pan = [&](double at) { return Pan(at); };
  const double t = pan(0.5);
  EXPECT_GT(t, 0);
  EXPECT_LT(t, 1);
  EXPECT_EQ(Frame(), Strings{SetCamera(100 + 100 * t, 40 + 100 * t)});
  EXPECT_NEAR(Get("camera_pan").Real(), 0.6, 1e-9);
  // The eased point before the frame: Pan sets the pan again, and the order in which a call's
  // arguments are evaluated is the compiler's.
  // Its last step lands on the target, whatever its pace left of the way.
  const double end = pan(0.95);
  EXPECT_EQ(Frame(), (Strings{SetCamera(100 + 100 * end, 40 + 100 * end), SetCamera(200, 140)}));
  EXPECT_EQ(Get("camera_pan").Real(), 0) << "the pan has ended";
  // The in-game menu holds the pan where it is.
  const int32_t menu = Make(91);
  pan(0.5);
  EXPECT_EQ(Frame(), Strings{});
  EXPECT_EQ(Get("camera_pan").Real(), 0.5);
  CallBuiltin("instance_destroy", {menu});
}

TEST_F(MapCamera, OnThePadTheCameraTakesNoneOfThisInput) {
  run->SetGlobal("g_gamepad_mode_enabled", true);
  run->SetGlobal("gp_x", 5), run->SetGlobal("gp_y", 5);  // the reticle at the view's corner
  Following();
  Pan(0.5);
  // The camera is the pad's cursor code's alone (the controller's step): a frame with the keys and
  // the mouse does what a frame without them does.
  const Strings padOnly = Frame();
  EXPECT_EQ(Frame({kKeyTab, kKeyA}), padOnly);
  EXPECT_EQ(run->Global("cam_mode").Real(), 0);
  EXPECT_EQ(Press(2), padOnly);
  Release(2);
  // The follow target still goes into the pan, lifted 32 pixels, but the pad's cursor code moves the view.
  run->SetGlobal("gp_x", 240), run->SetGlobal("gp_y", 135);
  Frame();
  EXPECT_EQ(Target(), std::make_pair(360.0, 297.0));
  run->SetGlobal("cam_mode", 1);
  run->SetGlobal("gp_x", 5);
  const Strings padAlone = Frame();
  run->SetGlobal("cam_mode", 1);
  EXPECT_EQ(Frame({kKeyD}), padAlone);
}

}  // namespace
}  // namespace floor_test
