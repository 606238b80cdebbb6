// The map camera under the gamepad: the first jump onto the hero's room with its look-ahead, the
// rest after an overlay closes, free scrolling after a long push against the edge, and the
// locked reticle when the hero's room cannot be found.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/cursor/CursorTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Read afresh at every call of the override, so a test can lose the room after SetUp by setting it
// to -1.
Value g_HeroRoom = -1;  // what find_current_room answers
RValue* HeroRoom(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, ksl::Value(g_HeroRoom));
}

// Each test drives the panning script one step at a time through Pan and reads the result from the
// controller's gp_map fields, the map's scroll mode and the global reticle position.
class MapCamera : public CursorRun {
 public:
  void SetUp() override {
    Start(3);
    SetGlobal("g_gamepad_mode_enabled", true);
    // An open menu makes a panning step arm the cooldown instead of moving the camera, so none may
    // be left before the first Pan.
    for (CInstance* m : run->Instances(kObjIngameMenu)) CallBuiltin("instance_destroy", {m->id});
    room = Make(kObjMapStructure, 400, 300);
    Set(room, "y_shift", 6);
    g_HeroRoom = room;
    run->OverrideScript("ksl_Script_find_current_room", HeroRoom);
    map = CallBuiltin("instance_find", {kObjMap, 0});
    Set(map, "camera_scroll_mode", 0);
    Set(map, "spinning", false);
    control = ControlId();
  }
  void TearDown() override {
    // This value is file-wide and outlives the fixture, so it must not keep the id of a room from
    // a finished run.
    g_HeroRoom = Value(-1);
    SetGlobal("g_gamepad_mode_enabled", false);
    CursorRun::TearDown();
  }
  void Pan() { Call("gp_handle_map_panning"); }
  double ViewX() { return CallBuiltin("camera_get_view_x", {Get(map, "camera")}).Real(); }
  double ViewY() { return CallBuiltin("camera_get_view_y", {Get(map, "camera")}).Real(); }
  // Writes only the held state (index 0); the pressed and released states stay as they were.
  void Hold(int32_t action, bool held) { CallBuiltin("array_set", {ArrayAt(Get(Gp(), "inputs"), action), 0, held}); }

  Value room, map, control;
};

TEST_F(MapCamera, TheFirstStepJumpsOntoTheHerosRoomWithTheLookAheadUp) {
  ASSERT_EQ(Real(control, "gp_map_cam_x"), 0);
  Pan();
  // The room's x less half the 480 wide view is 160, and 12 more gives 172; y comes to 16 + 6 +
  // 165 - 5 = 182, where the 6 is the y_shift from SetUp.
  EXPECT_EQ(Real(control, "gp_map_cam_x"), 12 + (400 - 240));
  EXPECT_EQ(Real(control, "gp_map_cam_y"), 16 + 6 + (300 - 135) - 5);
  EXPECT_EQ(run->Global("gp_x_real").Real(), 412) << "the reticle on the room";
  EXPECT_EQ(run->Global("gp_y_real").Real(), 300 + 6 - 14 + 11);
  EXPECT_FALSE(Get(control, "gp_map_should_center").Truth());
}

TEST_F(MapCamera, AfterAnOverlayClosesTheCameraRestsThreeStepsAndMovesOnTheFourth) {
  Set(control, "gp_map_cam_x", 100);
  Set(control, "gp_map_cam_y", 100);
  const Value menu = Make(kObjIngameMenu);
  Pan();
  EXPECT_EQ(Real(control, "gp_map_cooldown"), 4);
  CallBuiltin("instance_destroy", {menu});
  // Any menu still alive would arm the cooldown again and spoil the count of steps.
  for (CInstance* m : run->Instances(kObjIngameMenu)) CallBuiltin("instance_destroy", {m->id});
  for (int32_t step = 1; step <= 3; ++step) {
    Pan();
    EXPECT_EQ(Real(control, "gp_map_cam_x"), 100) << "step " << step;
  }
  Pan();
  EXPECT_NE(Real(control, "gp_map_cam_x"), 100) << "the fourth step moves";
}

TEST_F(MapCamera, PushingAgainstTheRightEdgeSwitchesToFreeScrollingOnThe31stStepWithOneSound) {
  Pan();  // placed
  Hold(3, true);
  Mark();
  int32_t switched = 0;
  // The loop stops at the first change of mode; if none comes in 40 steps, switched stays 0 and
  // the check for 31 fails.
  for (int32_t step = 1; step <= 40 && switched == 0; ++step) {
    // Set anew before each step and measured from the current view, because the camera may have
    // moved under the reticle.
    run->SetGlobal("gp_x_real", ViewX() + 480);  // the reticle held at the edge
    run->SetGlobal("gp_y_real", ViewY() + 135);
    Pan();
    if (Real(map, "camera_scroll_mode") != 0) switched = step;
  }
  EXPECT_EQ(switched, 31);
  EXPECT_EQ(CountOf("sound_play", 72), 1u);
  // The action is still held here, so this step also shows that the sound does not repeat.
  Pan();
  EXPECT_EQ(Real(control, "gp_map_held_time"), 0) << "free scrolling takes the reticle to the middle";
  EXPECT_EQ(CountOf("sound_play", 72), 1u);
  Hold(3, false);
}

TEST_F(MapCamera, TheLockedReticleKeepsToTheCameraWhenTheHerosRoomIsLost) {
  g_HeroRoom = Value(-1);
  Set(map, "spinning", true);
  Set(control, "gp_map_lock_cursor", true);
  Set(control, "gp_map_cam_x", 100);
  Set(control, "gp_map_cam_y", 50);
  Set(control, "gp_map_cam_xdest", 105);
  Set(control, "gp_map_cam_ydest", 50);
  Pan();
  EXPECT_TRUE(run->ScriptErrors().empty());
  const double cx = Real(control, "gp_map_cam_x");
  // One step covers an eighth of the gap to the destination: (105 - 100) / 8 = 0.625, so the
  // camera is at 100.625 and the reticle at 348.625.
  EXPECT_DOUBLE_EQ(cx, 100 + 5.0 / 8);
  EXPECT_DOUBLE_EQ(run->Global("gp_x_real").Real(), cx + 240 + 8);
  EXPECT_TRUE(Get(control, "gp_map_lock_cursor").Truth()) << "held while the map spins";
}

TEST_F(MapCamera, OnTheScrolledMapTheReticleIsClampedAndResetInTheCamerasView) {
  CallBuiltin("camera_set_view_pos", {Get(map, "camera"), 100.4, 50.6});
  using Rect = std::vector<double>;
  // The corner 100.4, 50.6 rounds to 100, 51, and the clamp keeps 4 inside the 480 by 270 view:
  // 100 + 4 = 104, 100 + 480 - 4 = 576, 51 + 4 = 55, 51 + 270 - 4 = 317.
  EXPECT_EQ(Reals(Call("gp_clamp_reticle_bounds", {Array({0, 1000, 0, 1000})})), (Rect{104, 576, 55, 317}));
  const Value b = Button(5, 200, 100);
  Call("gp_reticle_set_target", {b, true});
  const Rect reset = Reals(Get(control, "gp_reticle_bounds"));
  // The reset bounds lie an eighth of the view inside each edge, from the unrounded corner: 100.4
  // + 60 = 160.4 and 50.6 + 33.75 = 84.35.
  const Rect expected = {160.4, 520.4, 84.35, 286.85};
  ASSERT_EQ(reset.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(reset[i], expected[i], 1e-4) << i;  // the camera keeps single precision
  // The view's edges count from its rounded corner.
  const Value edge = Button(5, 100, 100);
  // A box that only touches the view's edge counts as off screen.
  Box(edge, 80, 100, 20, 10);  // right edge at 100: short of the view's left edge at 100.4, rounded 100
  EXPECT_FALSE(Call("gp_is_obj_onscreen", {edge}).Truth());
  Box(edge, 100, 100, 20, 10);
  EXPECT_TRUE(Call("gp_is_obj_onscreen", {edge}).Truth());
}

}  // namespace
}  // namespace game_test
