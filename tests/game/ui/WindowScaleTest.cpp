// The window's size and place from the scale, on displays of several sizes, and the full-screen
// toggle; the boot sizes the window from the stored scale.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "tests/game/ui/UiTextSupport.h"

namespace game_test {
namespace {

// A new window size takes effect after the display's reset frames (its place at once).
constexpr int32_t kSettleFrames = 12;

class WindowScale : public UiTextRun {
 protected:
  void TearDown() override {
    g_Display.displayWidth = savedWidth;
    g_Display.displayHeight = savedHeight;
    UiTextRun::TearDown();
  }
  void Display(int width, int height) {
    g_Display.displayWidth = width;
    g_Display.displayHeight = height;
  }
  double Window(const char* query) { return CallBuiltin(query, {}).Real(); }
  int savedWidth = g_Display.displayWidth, savedHeight = g_Display.displayHeight;
};

TEST_F(WindowScale, TheWindowIsTheScaledScreenCentredOnTheDisplay) {
  const struct {
    int displayWidth, displayHeight;
    double scale, x, y;
  } kCases[] = {
      {1920, 1080, 1, 720, 405}, {1920, 1080, 2, 480, 270}, {1920, 1080, 3, 240, 135},
      {1280, 720, 3, -80, -45},  {1365, 1080, 2, 202, 270}, {879, 1080, 2, -41, 270},
  };
  run->Frames(kSettleFrames);  // the boot's own sizing done
  for (const auto& c : kCases) {
    Display(c.displayWidth, c.displayHeight);
    run->SetGlobal("g_window_scale", c.scale);
    Call("set_window_scale", {});
    EXPECT_EQ(Window("window_get_x"), c.x) << c.displayWidth << " x" << c.scale;
    EXPECT_EQ(Window("window_get_y"), c.y);
    run->Frames(kSettleFrames);
    EXPECT_EQ(Window("window_get_width"), 480 * c.scale) << c.displayWidth << " x" << c.scale;
    EXPECT_EQ(Window("window_get_height"), 270 * c.scale);
  }
}

TEST_F(WindowScale, TheToggleFlipsFullScreenAndSizesTheWindowAgain) {
  Display(1920, 1080);
  run->SetGlobal("g_window_scale", 1);
  for (const double before : {0.0, 2.0, 1.0}) {
    run->SetGlobal("g_fullscreen", before);
    CallBuiltin("window_set_size", {100, 100});
    Call("fullscreen_toggle", {});
    run->Frames(kSettleFrames);
    EXPECT_EQ(run->Global("g_fullscreen").Real(), before > 0.5 ? 0 : 1) << before;
    EXPECT_EQ(CallBuiltin("window_get_fullscreen", {}).Truth(), before <= 0.5);
    if (before > 0.5) {
      EXPECT_EQ(Window("window_get_width"), 480) << "back in a window, at the scale's size";
    }
  }
}

// A restart in the same process starts again: what one run did to the application surface, the
// GUI, the window (full screen included) and the render-state stack are not what the next run
// starts with.
TEST_F(WindowScale, ARunAfterAnotherStartsWithTheFirstRunsSurfaceGuiAndWindow) {
  const auto sizes = [this] {
    const double surface = Surface_GetAppSurfaceId();
    std::vector<double> got;
    for (const char* query : {"surface_get_width", "surface_get_height"}) got.push_back(CallBuiltin(query, {surface}).Real());
    for (const char* query : {"display_get_gui_width", "display_get_gui_height", "window_get_width",
                              "window_get_height"}) {
      got.push_back(Window(query));
    }
    // The window's place, from the centre of the display, whose size the first run comes to know.
    got.push_back(Window("window_get_x") - (Window("display_get_width") - Window("window_get_width")) / 2);
    got.push_back(Window("window_get_y") - (Window("display_get_height") - Window("window_get_height")) / 2);
    got.push_back(CallBuiltin("window_get_fullscreen", {}).Real());
    // The start's base entry on the render-state stack, and only it: from the 32nd start in one
    // process a stack never emptied overflowed.
    got.push_back(g_RenderStateManager.StackDepth());
    return got;
  };
  run->Frames(kSettleFrames);
  const std::vector<double> first = sizes();
  CallBuiltin("surface_resize", {double(Surface_GetAppSurfaceId()), 480, 270});
  CallBuiltin("display_set_gui_size", {320, 180});
  CallBuiltin("window_set_fullscreen", {true});
  run->Frames(kSettleFrames);
  ASSERT_NE(sizes(), first) << "the first run changed nothing";
  run.reset();
  run = std::make_unique<GameRun>(RunOptions{.dataHome = home});
  ASSERT_TRUE(run->Running()) << run->ConsoleText();
  run->Frames(kSettleFrames);
  EXPECT_EQ(sizes(), first);
}

// The run test: the boot of the default data reads the stored scale and the game's English
// texts, off-screen, over five frames.
class StoredScale : public WindowScale {
 protected:
  void SetUp() override {
    options = "window_scale=3\nfullscreen=0\n";
    WindowScale::SetUp();
  }
};

TEST_F(StoredScale, TheBootSizesTheWindowFromTheStoredScaleAndLoadsTheEnglishTexts) {
  run->Frames(5);
  ASSERT_TRUE(run->Running());
  EXPECT_EQ(run->Global("g_window_scale").Real(), 3);
  EXPECT_EQ(Window("window_get_width"), 1440);
  EXPECT_EQ(Window("window_get_height"), 810);
  EXPECT_EQ(Gtxt({1}), "ATK");
  EXPECT_STREQ(ArrayAt(run->Global("g_zone_name"), 0).Text(), "Caves");
}

}  // namespace
}  // namespace game_test
