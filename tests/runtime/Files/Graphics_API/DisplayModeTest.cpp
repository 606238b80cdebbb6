// Display-mode changes: the sizes the display keeps when it goes between windowed and
// fullscreen, and a resize that keeps the window where it is.
#include "runtime/Files/Graphics_API/DisplayFixture.h"

using namespace host::gpu;

namespace {

// Drives mode changes through the display's global state: a test writes the wanted mode or client
// size into g_Display, calls the reset or apply function, then checks the sizes, the debug text
// and the rebuilt targets. This fixture passes flag 0x1 through Flags(), which makes the start
// request fullscreen; the other tests start with no flags.
class StartedFullscreen : public DisplayTest {
 protected:
  uint32_t Flags() const override { return 0x1; }
};

TEST_F(StartedFullscreen, LeavingFullscreenRestoresTheStartUpSize) {
  EXPECT_TRUE(g_Display.fullscreenRequested);
  EXPECT_EQ(g_Display.startupWindowedWidth, kWidth);
  // Just the request is withdrawn and no size is given, so the 64 by 48 checked below has to come
  // from the size kept at start-up.
  g_Display.fullscreenRequested = false;
  ASSERT_TRUE(GR_D3D_ResetDisplay());
  EXPECT_EQ(g_Display.windowWidth, kWidth);
  EXPECT_EQ(g_Display.windowHeight, kHeight);
  EXPECT_EQ(g_Display.windowedWidth, kWidth);
  EXPECT_EQ(g_Display.startupWindowedWidth, -1) << "used once";
  EXPECT_EQ(g_Display.fullscreenIndicator, 0);
  EXPECT_EQ(g_Display.savedClientWidth, -1);
  Texture2DDesc back;
  GetDesc(g_Display.backBuffer, &back);
  EXPECT_EQ(back.width, uint32_t(kWidth));
  EXPECT_EQ(g_Display.frameTarget->width, kWidth);
}

TEST_F(DisplayTest, AResizeToTheCurrentSizeRebuildsOnlyTheSwapChain) {
  g_Display.savedClientWidth = kWidth;
  g_Display.savedClientHeight = kHeight;
  g_VSyncTimingUnusable = 1;
  // Drops the start-up text, so the searches below see what applying the mode wrote. The
  // terminator matters because DebugText reads the buffer as a C string.
  debug.length = 0;
  debug.text[0] = '\0';
  GR_D3D_ApplyDisplayMode();
  EXPECT_NE(DebugText().find("Resizing swap chain..."), std::string::npos);
  EXPECT_EQ(DebugText().find("Resizing window..."), std::string::npos)
      << "the window keeps its place";
  EXPECT_EQ(g_VSyncTimingUnusable, 0) << "applying the mode tries vertical-blank timing again";
  EXPECT_EQ(g_Display.windowWidth, kWidth);
  EXPECT_NE(g_Display.backBufferView, nullptr);
}

TEST_F(DisplayTest, ANewClientSizeBecomesTheWindowAndRenderSize) {
  // A saved client size is the input to the mode change; once applied it goes back to -1, as
  // checked below.
  g_Display.savedClientWidth = 40;
  g_Display.savedClientHeight = 30;
  GR_D3D_ApplyDisplayMode();
  EXPECT_NE(DebugText().find("Resizing window..."), std::string::npos);
  EXPECT_EQ(g_Display.windowWidth, 40);
  EXPECT_EQ(g_Display.maxWidth, 40);
  EXPECT_EQ(g_Display.windowedWidth, 40);
  int w = 0, h = 0;
  GR_D3D_GetRenderSize(&w, &h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(g_Display.frameTarget->width, 40) << "the frame target follows the maximum size";
  EXPECT_EQ(g_Display.savedClientWidth, -1);
  // The frame target is the target of the next frame, and presenting works at the new size.
  ASSERT_TRUE(GR_D3D_StartFrame());
  EXPECT_EQ(g_TargetLevels[0].colour[0], g_Display.frameTarget);
  EXPECT_TRUE(GR_D3D_Present(true));
}

TEST_F(DisplayTest, RefusedFullscreenRunsWindowed) {
  Faults().refuseFullscreen = true;
  g_Display.fullscreenRequested = true;
  GR_D3D_ApplyDisplayMode();
  EXPECT_FALSE(g_Display.fullscreenApplied);
  // The indicator is 1 even though fullscreen was refused, so it does not tell whether fullscreen
  // is in effect; fullscreenApplied does.
  EXPECT_EQ(g_Display.fullscreenIndicator, 1);
  EXPECT_NE(DebugText().find("Couldn't set app to fullscreen as it's occluded by something."),
            std::string::npos);
}

}  // namespace
