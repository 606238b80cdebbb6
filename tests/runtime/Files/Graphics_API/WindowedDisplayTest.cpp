// The display in a real window on a display (an X server such as Xvfb): the frame reaches the
// window upright. Skipped without a display (KV_TEST_DISPLAY or DISPLAY).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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
  if (!display.Available()) GTEST_SKIP() << "no display";
  host::VideoQuit();
  ASSERT_TRUE(host::VideoInit(host::VideoDriver::Auto));
  if (!host::VideoHasDisplay()) {
    host::VideoQuit();
    GTEST_SKIP() << "the display could not be opened";
  }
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

  ASSERT_TRUE(GR_D3D_StartFrame());
  GR_SetViewport(0, 0, w, h);
  GR_D3D_Clear(0xFFFF0000u, 1.0f, 0, 1);
  GR_SetViewport(0, 0, w, 10);
  GR_D3D_Clear(0xFF0000FFu, 1.0f, 0, 1);
  ASSERT_TRUE(GR_D3D_Present(true));
  std::vector<uint32_t> shown(size_t(w) * h);
  ASSERT_EQ(host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shown.data()),
            host::gpu::S_OK);
  EXPECT_EQ(shown[2 * w + 5], 0xFF0000FFu) << "top rows red";
  EXPECT_EQ(shown[40 * w + 5], 0xFFFF0000u) << "lower rows blue";

  GR_D3D_Release();
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  while (g_TexturePages) TexturePage_Free(g_TexturePages);
  Window_Destroy(g_GameWindow.handle);
  host::VideoQuit();
  g_SleepTimingForced = 0;
}

}  // namespace
