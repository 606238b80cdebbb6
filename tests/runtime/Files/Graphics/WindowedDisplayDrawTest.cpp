// The drawing API's scene drawn in a real window on the private display: the pixels the window
// shows are those the off-screen test reads from the frame target. Skipped without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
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
#include "tests/support/WindowedDevice.h"

namespace {

TEST(WindowedDisplay, DrawsTheShapeSceneInTheWindowOnADisplay) {
  const int w = 64, h = 48;
  WindowedDevice device;
  std::string skip;
  if (!device.Open(w, h, &skip)) {
    if (!skip.empty()) GTEST_SKIP() << skip;
    FAIL() << "the window or its device did not start";
  }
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
}

}  // namespace
