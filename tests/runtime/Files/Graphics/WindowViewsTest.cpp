// Window positions to room coordinates through the recorded views, with letterboxing, on a
// window of the video driver without a display.
#include <gtest/gtest.h>

#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Win32/Window.h"

namespace {

// Checks how window positions become room positions: first the letterbox margin comes off, then
// the view under the point, its camera or the plain room scale converts the rest. The structure
// holds the room, surface and view settings that the code under test asks for through hooks. SetUp
// points those hooks at one global instance, read at each call, so a test can change a field
// halfway and the next conversion sees it. The window is 400 x 200 and the default surface 200 x
// 200, so most tests have a 100 pixel bar on the left: window x 150 is surface x 50.
struct World {
  bool room = true;
  int32_t roomWidth = 800, roomHeight = 400;
  int32_t surfaceWidth = 200, surfaceHeight = 200;
  bool keepAspect = true;
  bool drawsToScreen[VIEW_ROOM_VIEWS] = {true, true, true, true, true, true, true, true};
};
World g_World;

class WindowViewsTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400, kHeight = 200;

  // The view records, hooks and window state are globals that outlive a test, so each test starts
  // by resetting them.
  void SetUp() override {
    g_World = World{};
    g_GameWindow = GameWindowState{};
    g_Display = DisplayState{};
    g_WindowSettings = WindowSettings{};
    g_WindowHooks = WindowHooks{};
    ASSERT_TRUE(host::VideoInit(host::VideoDriver::Dummy));
    Window_Create(kWidth, kHeight);
    ASSERT_NE(g_GameWindow.handle, nullptr);
    g_Display.windowWidth = kWidth;
    g_Display.windowHeight = kHeight;
    View_Reset();
    g_WindowScaleX = g_WindowScaleY = 1;
    LayoutGeneration2 = false;
    // The hook lambdas capture nothing and read g_World when called, not when installed.
    g_WindowViewHooks.roomRunning = [] { return g_World.room; };
    g_WindowViewHooks.roomSize = [](int32_t* w, int32_t* h) {
      *w = g_World.roomWidth;
      *h = g_World.roomHeight;
    };
    g_WindowViewHooks.viewDrawsToScreen = [](int32_t v) { return g_World.drawsToScreen[v]; };
    g_WindowViewHooks.appSurfaceSize = [](int32_t* w, int32_t* h) {
      *w = g_World.surfaceWidth;
      *h = g_World.surfaceHeight;
    };
    g_WindowViewHooks.keepAspectRatio = [] { return g_World.keepAspect; };
  }

  void TearDown() override {
    g_WindowViewHooks = WindowViewHooks{};
    // The camera test turns this on; resetting it here works even when that test stops early.
    LayoutGeneration2 = false;
    if (g_GameWindow.handle) Window_Destroy(g_GameWindow.handle);
    host::VideoQuit();
  }

  // The odd start value makes an output that was never written stand out in a failed check.
  static void ToRoom(int32_t x, int32_t y, int32_t* rx, int32_t* ry) {
    *rx = *ry = -12345;
    Window_ToRoomCoordinates(x, y, rx, ry);
  }
};

TEST_F(WindowViewsTest, LetterboxMarginsKeepTheSurfaceAspect) {
  struct Case {
    int32_t surfaceWidth, surfaceHeight;
    bool keepAspect;
    int32_t mx, my;
    // Left, top, right and bottom edges in window pixels, not a width and height.
    int32_t rect[4];
  };
  // The smaller of the two scales wins and the spare room is halved. For 800 x 200 the scale is
  // 0.5, which gives 400 x 100, and (200 - 100) / 2 leaves 50 above and below.
  const Case cases[] = {
      {200, 200, true, 100, 0, {100, 0, 300, 200}},  // square in a wide window: bars left, right
      {800, 200, true, 0, 50, {0, 50, 400, 150}},    // wide in a less wide window: top, bottom
      {200, 200, false, 0, 0, {0, 0, 400, 200}},     // stretched
  };
  for (const Case& c : cases) {
    g_World.surfaceWidth = c.surfaceWidth;
    g_World.surfaceHeight = c.surfaceHeight;
    g_World.keepAspect = c.keepAspect;
    int32_t mx, my, rect[4];
    Window_GetLetterboxMargins(&mx, &my);
    EXPECT_EQ(mx, c.mx) << c.surfaceWidth;
    EXPECT_EQ(my, c.my) << c.surfaceWidth;
    Window_GetAppSurfaceRect(&rect[0], &rect[1], &rect[2], &rect[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], c.rect[i]) << c.surfaceWidth << " " << i;
  }
}

TEST_F(WindowViewsTest, APointConvertsThroughTheViewUnderIt) {
  // The 200 x 200 surface shows at x 100..300 of the window; view 0 shows room (0,0)-(100,100)
  // in the whole surface.
  View_Record(0, 0, 0, 200, 200, 0, 0, 100, 100, 0, 0, -1);
  int32_t rx, ry;
  // Window x 150 less the margin of 100 is surface 50; the 200 pixel port shows 100 room units, so
  // 50 * 100 / 200 = 25. There is no margin in y.
  ToRoom(150, 50, &rx, &ry);
  EXPECT_EQ(rx, 25);
  EXPECT_EQ(ry, 25);
  ToRoom(300 - 1, 200 - 1, &rx, &ry);
  EXPECT_EQ(rx, 100);  // 199.5 rounds to even: 199 surface pixels -> 99.5 -> 100
  EXPECT_EQ(ry, 100);
  EXPECT_EQ(Window_ViewUnderPoint(150, 50), 0);
}

TEST_F(WindowViewsTest, OverlappingPortsConvertThroughTheHigherView) {
  View_Record(0, 0, 0, 200, 200, 0, 0, 200, 200, 0, 0, -1);
  // The port covers the top left quarter of view 0's port, and the far-off room origin of 1000
  // shows which view did the conversion.
  View_Record(3, 0, 0, 100, 100, 1000, 1000, 100, 100, 0, 0, -1);
  int32_t rx, ry;
  ToRoom(100 + 50, 50, &rx, &ry);
  EXPECT_EQ(rx, 1050);
  EXPECT_EQ(ry, 1050);
  EXPECT_EQ(Window_ViewUnderPoint(150, 50), 3);
  ToRoom(100 + 150, 150, &rx, &ry);
  EXPECT_EQ(rx, 150) << "outside view 3 the point goes through view 0";
  EXPECT_EQ(Window_ViewUnderPoint(250, 150), 0);

  // The record stays in place; the hook is asked at conversion time, so the same point now falls
  // through to view 0.
  g_World.drawsToScreen[3] = false;  // a view drawing into a surface takes no part
  ToRoom(150, 50, &rx, &ry);
  EXPECT_EQ(rx, 50);
}

TEST_F(WindowViewsTest, APointUnderNoViewKeepsTheLastConversion) {
  View_Record(2, 0, 0, 50, 50, 0, 0, 50, 50, 0, 0, -1);
  int32_t rx, ry;
  // Surface (150, 150) lies outside the 50 x 50 port. View 2's one-to-one mapping is simply
  // carried on past its edge, while Window_ViewUnderPoint below reports no view.
  ToRoom(100 + 150, 150, &rx, &ry);
  EXPECT_EQ(rx, 150);
  EXPECT_EQ(ry, 150);
  EXPECT_EQ(Window_ViewUnderPoint(250, 150), -1);
}

TEST_F(WindowViewsTest, WithoutViewsTheWindowScalesToTheRoom) {
  int32_t rx, ry;
  // Each axis has its own scale: 800 / 200 = 4 turns 100 into 400, and 400 / 200 = 2 turns 100
  // into 200.
  ToRoom(100 + 100, 100, &rx, &ry);  // the surface area is 200 wide for a room 800 wide
  EXPECT_EQ(rx, 400);
  EXPECT_EQ(ry, 200);
  g_World.room = false;
  ToRoom(150, 60, &rx, &ry);
  EXPECT_EQ(rx, 50) << "with no room only the margin comes off";
  EXPECT_EQ(ry, 60);
}

TEST_F(WindowViewsTest, DeviceMousePositionsGoThroughTheRoom) {
  View_Record(0, 0, 0, 200, 200, 0, 0, 100, 100, 0, 0, -1);
  g_InputFrame.deviceX[0] = 150;
  g_InputFrame.deviceY[0] = 50;
  g_InputFrame.deviceX[4] = 300;
  g_InputFrame.deviceY[4] = 100;
  EXPECT_EQ(Window_ViewsMouseGetX(0), 25);
  // Device 4 is at y 100, which view 0 halves to 50.
  EXPECT_EQ(Window_ViewsMouseGetY(4), 50);
  EXPECT_EQ(Window_ViewsMouseGetX(10), 0);
  // This function takes a view number, whereas Window_ViewsMouseGetX takes a device number.
  EXPECT_EQ(Window_ViewMouseGetX(0), 25);
  EXPECT_EQ(Window_ViewMouseGetX(5), 0) << "an inactive view converts nothing";
  g_World.room = false;
  // Unlike Window_ToRoomCoordinates without a room, the margin stays in: 150, not 50.
  EXPECT_EQ(Window_ViewsMouseGetX(0), 150) << "no room: the window position";
}

TEST_F(WindowViewsTest, RotatedViewsTurnAboutTheirCentre) {
  // Stretching, with a surface as large as the window, removes margin and scale, so only the
  // rotation is left to test.
  g_World.keepAspect = false;
  g_World.surfaceWidth = kWidth;
  g_World.surfaceHeight = kHeight;
  View_Record(0, 0, 0, 400, 200, 0, 0, 400, 200, 90, 0, -1);
  int32_t rx = 0, ry = 0;
  ASSERT_TRUE(Window_ViewToRoom(0, 300, 100, &rx, &ry));
  // 100 right of the centre (200, 100), turned by -90 degrees.
  EXPECT_EQ(rx, 200);
  EXPECT_EQ(ry, 200);
  int32_t wx = 0, wy = 0;
  // The way back must undo the rotation and return the starting point.
  Window_RoomToWindow(0, float(rx), float(ry), &wx, &wy);
  EXPECT_EQ(wx, 300);
  EXPECT_EQ(wy, 100);
}

TEST_F(WindowViewsTest, CamerasConvertThroughTheirInverseMatrix) {
  LayoutGeneration2 = true;
  // The inverse of a camera that shows room (0,0)-(100,100): u, v in -1..1 map to 0..100.
  g_WindowViewHooks.cameraInverseViewProjection = [](int32_t camera, float* m) {
    if (camera != 7) return false;
    // The offsets sit in elements 12 and 13. Surface 50 of 200 is u = -0.5, and -0.5 * 50 + 50 =
    // 25.
    const float inverse[16] = {50, 0, 0, 0, 0, 50, 0, 0, 0, 0, 1, 0, 50, 50, 0, 1};
    for (int i = 0; i < 16; ++i) m[i] = inverse[i];
    return true;
  };
  // The record's own area, one unit at (-500, -500), is deliberately wrong: a result of 25 can
  // only come from camera 7.
  View_Record(0, 0, 0, 200, 200, -500, -500, 1, 1, 0, 0, 7);
  int32_t rx, ry;
  ToRoom(150, 50, &rx, &ry);
  EXPECT_EQ(rx, 25);
  EXPECT_EQ(ry, 25);
  // View 1 covers the same port and wins as the higher view. The hook returns false for camera 3,
  // so the record converts: 50 * 100 / 200 = 25.
  View_Record(1, 0, 0, 200, 200, 0, 0, 100, 100, 0, 0, 3);  // no such camera: the view record
  ToRoom(150, 50, &rx, &ry);
  EXPECT_EQ(rx, 25);
}

TEST_F(WindowViewsTest, RecordsOutsideTheTableAreIgnored) {
  // Valid view numbers run from 0 to 31, so 32 and -1 are the nearest ones outside on either side.
  View_Record(32, 0, 0, 10, 10, 0, 0, 10, 10, 0, 0, -1);
  View_Record(-1, 0, 0, 10, 10, 0, 0, 10, 10, 0, 0, -1);
  EXPECT_EQ(g_ViewRecords.activeCount, 0);
  View_Record(31, 0, 0, 10, 10, 0, 0, 10, 10, 0, 0, -1);
  // Recording an active view again replaces its entry and must not count it twice.
  View_Record(31, 0, 0, 10, 10, 0, 0, 10, 10, 0, 0, -1);
  EXPECT_EQ(g_ViewRecords.activeCount, 1);
  View_Clear(31);
  // Clearing a number outside the table must leave the count alone.
  View_Clear(40);
  EXPECT_EQ(g_ViewRecords.activeCount, 0);
  int32_t rx = 9, ry = 9;
  // View 31 was cleared above, so the conversion fails and the caller's values survive.
  EXPECT_FALSE(Window_ViewToRoom(31, 1, 1, &rx, &ry));
  EXPECT_EQ(rx, 9) << "outputs stay unset";
}

}  // namespace
