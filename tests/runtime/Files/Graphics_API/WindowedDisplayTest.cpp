// The display in a real window on a display (an X server such as Xvfb): the frame reaches the
// window upright, a frame that draws as the last one leaves the window's picture as it is, and the
// next changed one replaces it. Skipped without a display (KV_TEST_DISPLAY or DISPLAY).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Win32/Window.h"
#include "tests/support/TestDisplay.h"

namespace {

TEST(WindowedDisplay, PresentsTheFrameTargetToTheWindowOnADisplay) {
  TestDisplay display;
  if (const char* skip = StartTestVideo(display)) GTEST_SKIP() << skip;
  const int w = 64, h = 48;
  g_WindowSettings = WindowSettings{};
  g_WindowSettings.windowWidth = w;
  g_WindowSettings.windowHeight = h;
  g_GameWindow = GameWindowState{};
  Window_Create(w, h);
  ASSERT_NE(g_GameWindow.handle, nullptr);
  g_Display = DisplayState{};
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  g_CurrentTargetLevel = 0;
  g_SleepTimingForced = 1;
  ASSERT_TRUE(GR_D3D_Init(g_GameWindow.handle, w, h, 0));
  EXPECT_TRUE(host::gpu::IsWindowedDevice(g_Display.device));

  // A frame: the whole target in one colour, the top rows in another.
  const auto frame = [&](uint32_t lower, uint32_t top) {
    ASSERT_TRUE(GR_D3D_StartFrame());
    GR_SetViewport(0, 0, w, h);
    GR_D3D_Clear(lower, 1.0f, 0, 1);
    GR_SetViewport(0, 0, w, 10);
    GR_D3D_Clear(top, 1.0f, 0, 1);
    ASSERT_TRUE(GR_D3D_Present(true));
  };
  std::vector<uint32_t> shown(size_t(w) * h);
  const auto expectShown = [&](uint32_t lower, uint32_t top, const char* when) {
    ASSERT_EQ(host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shown.data()),
              host::gpu::S_OK);
    EXPECT_EQ(shown[2 * w + 5], top) << "top rows, " << when;
    EXPECT_EQ(shown[40 * w + 5], lower) << "lower rows, " << when;
  };
  frame(0xFFFF0000u, 0xFF0000FFu);
  expectShown(0xFFFF0000u, 0xFF0000FFu, "the first frame");
  // Frames that draw the same are neither drawn nor presented again: the window keeps the picture.
  const int64_t keptBefore = host::gpu::KeptFrameCount(g_Display.context);
  // (the first repeat may run once more, so that the record is known to settle)
  for (int i = 0; i < 3; ++i) frame(0xFFFF0000u, 0xFF0000FFu);
  EXPECT_GE(host::gpu::KeptFrameCount(g_Display.context) - keptBefore, 2);
  expectShown(0xFFFF0000u, 0xFF0000FFu, "after unchanged frames");
  // The next changed frame reaches the window.
  frame(0xFF00FF00u, 0xFF0000FFu);
  expectShown(0xFF00FF00u, 0xFF0000FFu, "after a changed frame");

  GR_D3D_Release();
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  while (g_TexturePages) TexturePage_Free(g_TexturePages);
  Window_Destroy(g_GameWindow.handle);
  host::VideoQuit();
  g_SleepTimingForced = 0;
}

}  // namespace
