// The room draw pass's own arithmetic: legacy view following, letterboxing the application
// surface into the window, the GUI transform in both modes and the camera cache's reuse rule.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Run/RunGlobals.h"

namespace {

// Each row gives a point p, the current view start v, the view width w, a border b, a speed s and
// the room size, then the view start that must come back. Past the left border the target is p -
// b, so 60 - 32 = 28. Past the right border it is p + b - w, so 240 + 32 - 200 = 72.
TEST(RoomDrawTest, LegacyViewsFollowInsideTheirBordersAtTheirSpeeds) {
  struct Case {
    const char* what;
    // A negative s means no speed limit, 0 means no movement, and a positive s caps the step. With
    // s = 20, p = 600 wants the centred start 600 - 100 = 500, but the view moves from 50 only to
    // 70.
    float p, v, w, b, s, room, expected;
  } cases[] = {
      {"a border of half the width or more centres", 300, 0, 200, 100, -1, 1000, 200},
      {"inside the borders the view stays", 100, 50, 200, 32, -1, 1000, 50},
      {"past the left border", 60, 50, 200, 32, -1, 1000, 28},
      {"past the right border", 240, 50, 200, 32, -1, 1000, 72},
      {"never before the room's start", 10, 50, 200, 32, -1, 1000, 0},
      {"a room narrower than the view gives a negative x", 50, 0, 200, 32, -1, 150, -50},
      {"speed 0 freezes the view", 600, 50, 200, 100, 0, 1000, 50},
      {"a speed limits the step", 600, 50, 200, 100, 20, 1000, 70},
      {"the limit holds backwards too", 0, 300, 200, 100, 20, 1000, 280},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(View_FollowAxis(c.p, c.v, c.w, c.b, c.s, c.room), c.expected) << c.what;
  }
}

// With keep-aspect the scale is set by the side that fills up first. A 480 x 270 surface in a 640
// x 480 window gets the full 640 and a height of 640 * 270 / 480 = 360, which leaves (480 - 360) /
// 2 = 60 for each bar.
TEST(RoomDrawTest, TheApplicationSurfaceIsLetterboxedWithEqualBars) {
  struct Case {
    const char* what;
    float sw, sh, w, h;
    bool keep;
    Letterbox expected;
  } cases[] = {
      {"16:9 into 4:3: full width, bars above and below", 480, 270, 640, 480, true, {0, 60, 640, 360}},
      {"4:3 into 16:9: full height, bars left and right", 640, 480, 1280, 720, true, {160, 0, 960, 720}},
      {"the same aspect: no bars", 480, 270, 960, 540, true, {0, 0, 960, 540}},
      {"without keep-aspect the surface fills the window", 480, 270, 640, 480, false, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    const Letterbox box = AppSurface_Letterbox(c.sw, c.sh, c.w, c.h, c.keep);
    EXPECT_FLOAT_EQ(box.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(box.y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(box.width, c.expected.width) << c.what;
    EXPECT_FLOAT_EQ(box.height, c.expected.height) << c.what;
  }
}

// The display size, the view hooks and the room draw state are globals, so the fixture sets a 640
// x 480 window with a 480 x 270 surface and puts everything back afterwards. The letterbox is
// therefore 640 x 360 at y = 60 unless a test turns on full-window mode.
class GuiTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_RoomDraw;
    g_Display.windowWidth = 640;
    g_Display.windowHeight = 480;
    g_WindowViewHooks.appSurfaceSize = [](int32_t* w, int32_t* h) { *w = 480, *h = 270; };
    g_WindowViewHooks.keepAspectRatio = [] { return true; };
    g_ViewRecords.appSurfaceEnabled = g_ViewRecords.appSurfaceInUse = true;
  }
  void TearDown() override {
    g_RoomDraw = saved_;
    g_WindowViewHooks = WindowViewHooks{};
    g_Display = DisplayState{};
  }

  // Where a GUI point lands in the window, through the view matrix and the GUI projection.
  static void ToWindow(const Matrix4& view, float gx, float gy, float* wx, float* wy) {
    *wx = gx * view.m[0] + view.m[12] + 320;
    *wy = gy * view.m[5] + view.m[13] + 240;
  }
  // Reads the inverse kept in g_RoomDraw, not the one returned to the caller, so
  // GUI_BuildTransform must have run first with the settings under test.
  static void ToGui(float px, float py, float* gx, float* gy) {
    const float* m = g_RoomDraw.guiInverse;
    *gx = px * m[0] + m[12];
    *gy = py * m[5] + m[13];
  }

  RoomDrawState saved_;
};

TEST_F(GuiTransformTest, TheGuiCoversTheLetterboxedSurfaceAndItsInverseMapsTheMouseBack) {
  g_RoomDraw.guiWidth = 480;
  g_RoomDraw.guiHeight = 270;
  Matrix4 view, inverse;
  float sx, sy, ox, oy, wx, wy, gx, gy;
  GUI_BuildTransform(&view, &inverse, &sx, &sy, &ox, &oy);
  // Both scales are 4/3, because the letterboxed area is 640 x 360 and the GUI is 480 x 270.
  EXPECT_FLOAT_EQ(sx, 640.0f / 480);
  EXPECT_FLOAT_EQ(sy, 360.0f / 270);
  ToWindow(view, 0, 0, &wx, &wy);
  EXPECT_FLOAT_EQ(wx, 0);
  EXPECT_FLOAT_EQ(wy, 60) << "GUI (0, 0) at the surface's top-left corner, below the bar";
  ToWindow(view, 480, 270, &wx, &wy);
  EXPECT_FLOAT_EQ(wx, 640);
  EXPECT_FLOAT_EQ(wy, 420);
  // The window centre maps back to the GUI centre: 320 / (4/3) = 240, and (240 - 60) / (4/3) = 135
  // once the bar is taken off.
  ToGui(320, 240, &gx, &gy);
  EXPECT_FLOAT_EQ(gx, 240);
  EXPECT_FLOAT_EQ(gy, 135);
  // The clip is the whole window in GUI units, so its top is -60 / (4/3) = -45 and its bottom is
  // (480 - 60) / (4/3) = 315.
  const GuiTransform t = GUI_ComputeTransform(640, 480);
  EXPECT_FLOAT_EQ(t.clip[0], 0);
  EXPECT_FLOAT_EQ(t.clip[1], -45) << "the bar above lies outside the GUI area";
  EXPECT_FLOAT_EQ(t.clip[2], 480);
  EXPECT_FLOAT_EQ(t.clip[3], 315);
}

TEST_F(GuiTransformTest, FullWindowModeStartsAtTheWindowCornerAndMovesByTheOffsets) {
  g_RoomDraw.guiMaximised = true;
  g_RoomDraw.guiScaleX = 2;
  g_RoomDraw.guiScaleY = 2;
  Matrix4 view, inverse;
  float sx, sy, ox, oy, wx, wy;
  GUI_BuildTransform(&view, &inverse, &sx, &sy, &ox, &oy);
  ToWindow(view, 0, 0, &wx, &wy);
  EXPECT_FLOAT_EQ(wx, 0);
  EXPECT_FLOAT_EQ(wy, 0);
  ToWindow(view, 10, 10, &wx, &wy);
  EXPECT_FLOAT_EQ(wx, 20) << "scaled by the full-window scale";
  g_RoomDraw.guiOffsetX = 5;
  g_RoomDraw.guiOffsetY = 7;
  // The matrices are values computed by the call, so changed offsets show only after a rebuild.
  // The offsets count in window pixels: 5 stays 5 although the scale is 2.
  GUI_BuildTransform(&view, &inverse, &sx, &sy, &ox, &oy);
  ToWindow(view, 0, 0, &wx, &wy);
  EXPECT_FLOAT_EQ(wx, 5);
  EXPECT_FLOAT_EQ(wy, 7);
}

TEST(RoomDrawTest, TheCameraCacheReusesItsOldestEntry) {
  g_CameraManager.Clear();
  CameraCache_Clear();
  const int32_t id = g_CameraManager.CreateCamera()->GetID();
  const int32_t savedFrame = g_FrameCounter;
  // Sixteen different x positions on sixteen frames fill the cache, and entry i carries stamp i.
  for (int32_t i = 0; i < 16; ++i) {
    g_FrameCounter = i;
    Camera_SetViewRect(float(i * 10), 0, 320, 180, 0, id);
  }
  EXPECT_EQ(CameraCache_Used(), 16);
  g_FrameCounter = 20;
  Camera_SetViewRect(0, 0, 320, 180, 0, id);  // a hit: entry 0 is stamped again
  EXPECT_EQ(CameraCache_Stamp(0), 20);
  EXPECT_FLOAT_EQ(g_CameraManager.GetCamera(id)->GetViewX(), 0);
  g_FrameCounter = 21;
  Camera_SetViewRect(999, 0, 320, 180, 0, id);  // a miss: entry 1 (stamp 1) is the oldest
  EXPECT_EQ(CameraCache_Stamp(1), 21);
  EXPECT_EQ(CameraCache_Stamp(0), 20);
  EXPECT_EQ(CameraCache_Stamp(2), 2);
  EXPECT_FLOAT_EQ(g_CameraManager.GetCamera(id)->GetViewX(), 999);
  // The frame counter is global, so it goes back to its earlier value before the next test.
  g_FrameCounter = savedFrame;
  CameraCache_Clear();
  g_CameraManager.Clear();
}

}  // namespace
