// The drawing API's scene drawn in a real window on the private display: the pixels the window
// shows are those the off-screen test reads from the frame target. Skipped without a display.
#include <gtest/gtest.h>

#include <vector>

#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuSwapChain.h"
#include "runtime/Files/Graphics/DrawSceneSupport.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "tests/support/TestWindowDevice.h"

namespace {

TEST(WindowedDisplay, DrawsTheShapeSceneInTheWindowOnADisplay) {
  TestDisplay display;
  const int w = 64, h = 48;
  if (const char* skip = test_window::Open(display, w, h)) GTEST_SKIP() << skip;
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

  test_window::Close();
}

}  // namespace
