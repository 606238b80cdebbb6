// The drawing API's scene drawn in a real window on the private display: the pixels the window
// shows are those the off-screen test reads from the frame target. Skipped without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics/DrawSceneSupport.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Win32/Window.h"
#include "runtime/Win32/WindowHooks.h"
#include "tests/support/TestDisplay.h"

namespace {

TEST(WindowedDisplay, DrawsTheShapeSceneInTheWindowOnADisplay) {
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
  g_GraphicsHooks = GraphicsHooks{};
  RenderStateManager_InstallHooks();
  StateManager_InstallHooks();
  ShaderM_InstallHooks();
  VertexBuilder_InstallHooks();
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  g_CurrentTargetLevel = 0;
  g_SleepTimingForced = 1;
  ASSERT_TRUE(GR_D3D_Init(g_GameWindow.handle, w, h, 0));
  const int32_t texture = draw_scene::MakeTexture();
  ASSERT_GE(texture, 0);

  ASSERT_TRUE(GR_D3D_StartFrame());
  GR_SetViewport(0, 0, w, h);
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  draw_scene::Draw(texture);
  ASSERT_TRUE(GR_D3D_Present(true));
  std::vector<uint32_t> shown(size_t(w) * h);
  ASSERT_EQ(host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shown.data()),
            host::gpu::S_OK);
  draw_scene::Check([&](int x, int y) { return shown[size_t(y) * w + x]; });

  VertexBuilder_Shutdown();
  Texture_FreeAll();
  GR_D3D_Release();
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  while (g_TexturePages) TexturePage_Free(g_TexturePages);
  g_GraphicsHooks = GraphicsHooks{};
  Window_Destroy(g_GameWindow.handle);
  host::VideoQuit();
  g_SleepTimingForced = 0;
}

}  // namespace
