// The map's lighting: a room's light grows in along the light curve and then breathes about its
// full radius; the lighting object's darkness, a black layer with a half-dark rim and a clear
// centre round each lit room's light (nothing at all with its lights off), remade when lost; and
// in the lava zone the frame redrawn through the distortion shader outside the lights.
#include <algorithm>

#include "tests/game/map/MapPlaySupport.h"

namespace floor_test {
namespace {

constexpr int32_t kLightning = 7;

class MapLighting : public MapPlay {
 protected:
  Value Lightning() const { return CallBuiltin("real", {Value(run->Instances(kLightning).at(0)->id)}); }
  // The draws of the last frame made with draw_circle (the lights), as (radius-free) blend modes.
  std::vector<int32_t> CircleBlends() const {
    std::vector<int32_t> out;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (std::string(d.record.call) == "draw_circle") out.push_back(d.record.blend);
    }
    return out;
  }
  // Alpha of the darkness layer at a view point.
  int32_t Darkness(int32_t vx, int32_t vy) const {
    const Value surface = Get(Lightning(), "lights_surf");
    return (uint32_t(CallBuiltin("surface_getpixel_ext", {surface, vx, vy}).Real()) >> 24) & 0xFF;
  }
  Value ViewAt(int32_t x, int32_t y) {
    CallBuiltin("camera_set_view_pos", {Own("camera"), x, y});
    return Value();
  }
};

TEST_F(MapLighting, ALitRoomsLightGrowsInThenBreathesFiveAboutItsRadius) {
  const Value room = Node(2, 2);
  const Value light = Make(kLight, 300, 300);
  Set(light, "parent_room", room);
  Set(light, "init_radius", 36);
  EXPECT_EQ(Get(light, "appear_speed").Real(), 0.03);
  EXPECT_GE(Get(light, "time").Real(), 0);
  EXPECT_LE(Get(light, "time").Real(), 60);
  Call("light_room", {room});
  run->Frames(1);
  EXPECT_NEAR(Get(light, "radius").Real(), 36 * 0.03, 1e-6) << "the curve's first step";
  double last = Get(light, "radius").Real();
  int32_t frames = 1;
  for (; frames < 60 && Get(light, "appear_time").Real() > 0; ++frames) {
    run->Frames(1);
    EXPECT_GE(Get(light, "radius").Real(), last) << "grows";
    last = Get(light, "radius").Real();
  }
  EXPECT_EQ(frames, 33) << "the growth's length at 0.03 a step";
  EXPECT_EQ(Get(light, "time").Real(), 94);
  double low = 1e9, high = -1e9;
  for (int32_t i = 0; i < 200; ++i) {
    run->Frames(1);
    low = std::min(low, Get(light, "radius").Real());
    high = std::max(high, Get(light, "radius").Real());
  }
  EXPECT_NEAR(low, 31, 0.01);
  EXPECT_NEAR(high, 41, 0.01);
}

TEST_F(MapLighting, TheDarknessHasAClearCentreAndAHalfDarkRimRoundEachLitLight) {
  const Value lit = Node(1, 1), dark = Node(3, 1);
  Set(lit, "lit", true);
  ViewAt(0, 0);
  const Value light = Light(lit, 40, 200, 135);
  Set(light, "init_radius", 40);
  Light(dark, 40, 380, 135);
  run->Frames(1);
  ASSERT_EQ(run->Instances(kLightning).size(), 1u);
  const double r = Get(light, "radius").Real();  // breathing about 40
  const double vx = CallBuiltin("camera_get_view_x", {Own("camera")}).Real();
  const double vy = CallBuiltin("camera_get_view_y", {Own("camera")}).Real();
  const int32_t cx = int32_t(200 - vx), cy = int32_t(135 - vy);
  EXPECT_EQ(Darkness(cx, cy), 0) << "the centre is clear";
  const int32_t rim = int32_t(r - 10);
  // Opaque black with white at half alpha (the byte 127) taken away keeps 128.
  EXPECT_EQ(Darkness(cx + rim, cy), 128) << "the rim half dark";
  EXPECT_EQ(Darkness(cx, cy + int32_t(r) + 10), 255) << "dark beyond the light";
  EXPECT_EQ(Darkness(int32_t(380 - vx), int32_t(135 - vy)), 255) << "a dark room's light cuts nothing";
  std::vector<int32_t> blends = CircleBlends();
  EXPECT_EQ(blends, (std::vector<int32_t>{-1, 3})) << "the rim's circle set (no preset blend), then the centre's cut";

  CallBuiltin("surface_free", {Get(Lightning(), "lights_surf")});
  run->Frames(1);
  EXPECT_TRUE(CallBuiltin("surface_exists", {Get(Lightning(), "lights_surf")}).Truth()) << "a lost surface is made again";
  EXPECT_EQ(Darkness(cx, cy + int32_t(r) + 10), 255);

  Set(Lightning(), "lights", false);
  run->Frames(1);
  EXPECT_TRUE(CircleBlends().empty()) << "lights off: no darkness at all";
}

// Where two lit rooms' rims overlap the darkness is half, as under one rim: not darkened by half
// twice. The lights breathe between 35 and 45, their clear centres between 15 and 25.
TEST_F(MapLighting, OverlappingRimsAreHalfDarkAsOneRim) {
  const Value left = Node(1, 1), right = Node(2, 1);
  Set(left, "lit", true);
  Set(right, "lit", true);
  ViewAt(0, 0);
  Set(Light(left, 40, 200, 135), "init_radius", 40);
  Set(Light(right, 40, 260, 135), "init_radius", 40);
  run->Frames(1);
  const int32_t vx = int32_t(CallBuiltin("camera_get_view_x", {Own("camera")}).Real());
  const int32_t vy = int32_t(CallBuiltin("camera_get_view_y", {Own("camera")}).Real());
  const struct {
    int32_t x, y, alpha;
    const char* what;
  } cases[] = {
      {230, 135, 128, "between the centres, 30 from each: in both rims"},
      {230, 120, 128, "above that, 33.5 from each: in both rims"},
      {170, 135, 128, "30 left of the left light: its rim alone"},
      {200, 135, 0, "the left centre"},
      {260, 135, 0, "the right centre"},
      {230, 190, 255, "below both lights"},
  };
  for (const auto& c : cases) EXPECT_EQ(Darkness(c.x - vx, c.y - vy), c.alpha) << c.what;
}

TEST_F(MapLighting, InTheLavaZoneTheLightsCutTheCopyThatTheShaderRedraws) {
  EnterZone(2);
  const Value lit = Node(1, 1);
  Set(lit, "lit", true);
  Light(lit, 40, 200, 135);
  const double time = Get(Lightning(), "time").Real();
  run->Frames(3);
  EXPECT_NEAR(Get(Lightning(), "time").Real(), time + 0.03, 1e-9) << "the shader's time, 0.01 a frame";
  EXPECT_EQ(CircleBlends(), (std::vector<int32_t>{3})) << "only the cut, no rim";
  EXPECT_TRUE(CallBuiltin("surface_exists", {Get(Lightning(), "lava_surf")}).Truth());
  EXPECT_GE(Get(Lightning(), "u_time").Real(), 0) << "the shader's time uniform";
  EXPECT_GT(Get(Lightning(), "u_distort_tex").Real(), 0) << "and its distortion sampler, apart from the picture's own stage 0";
}

TEST_F(MapLighting, ShiftLSwitchesTheLightsOnlyInADevelopmentBuild) {
  for (bool debug : {false, true}) {
    run->SetGlobal("g_debug_enabled", debug);
    Set(Lightning(), "lights", true);
    run->KeyPress(16);
    run->Frames(1);
    run->KeyPress('L');
    run->Frames(1);
    run->KeyRelease('L');
    run->KeyRelease(16);
    run->Frames(1);
    EXPECT_EQ(Get(Lightning(), "lights").Truth(), !debug) << debug;
  }
  run->SetGlobal("g_debug_enabled", false);
}

}  // namespace
}  // namespace floor_test
