// Text in a real window on the private display: the compiled-in default font drawn into a
// surface, the surface drawn onto the frame, and the window showing what the frame target holds.
// Skipped without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Win32/Window.h"
#include "tests/support/TestWindowDevice.h"

namespace {

TEST(WindowedText, TextDrawnThroughASurfaceShowsInTheWindowOnADisplay) {
  TestDisplay display;
  const int w = 64, h = 48;
  // Open answers with the reason when no window can be had, and the skip comes before the layout
  // flag is changed, so there is nothing to put back.
  if (const char* skip = test_window::Open(display, w, h)) GTEST_SKIP() << skip;
  test_window::CloseAtEnd closeAtEnd;
  const bool savedGeneration = LayoutGeneration2;
  LayoutGeneration2 = false;  // the fixed view, and the debug font as the default

  ASSERT_TRUE(GR_D3D_StartFrame());
  const int32_t surface = Surface_Create(40, 20, -1);
  ASSERT_TRUE(Surface_SetTarget(0, surface));
  // The background's low colour byte is zero, so the count of lit pixels below sees the white text
  // and not the surface behind it.
  Draw_Clear(0xFF400000);
  Draw_SetAlpha(1);
  Draw_SetColour(0xFFFFFF);
  Text_SetFont(-1);
  Text_Draw(2, 2, "KV 42", -1, -1);
  ASSERT_TRUE(Surface_ResetTarget());
  // Back on the frame, viewport and view both cover 64 x 48, so one drawing unit is one window
  // pixel.
  GR_SetViewport(0, 0, w, h);
  GR_SetView(0, 0, float(w), float(h), 0);
  Draw_Clear(0xFF000000);
  Surface_Draw(surface, 10, 10);
  // Flushed first, so that the quads still waiting in the vertex builder are in the frame that is
  // read back.
  VertexBuilder_Flush();
  uint8_t* frame = GR_ReadFrameTarget(0, 0, w, h);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(GR_D3D_Present(true));
  std::vector<uint32_t> shown(size_t(w) * h);
  ASSERT_EQ(host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shown.data()), host::gpu::S_OK);
  int lit = 0;
  for (int i = 0; i < w * h; ++i) {
    uint32_t expected;
    std::memcpy(&expected, frame + size_t(i) * 4, 4);
    EXPECT_EQ(shown[size_t(i)] & 0xFFFFFFu, expected & 0xFFFFFFu) << i % w << ", " << i / w;  // the window is opaque
    // White text has 0xFF in its low byte; the surface's 0x400000 and the black frame have 0
    // there.
    lit += (expected & 0xFF) > 0x80;
  }
  EXPECT_GT(lit, 20) << "the text's pixels";
  // The surface lies at (10, 10), so window pixel (11, 11) is its pixel (1, 1), above and left of
  // the text drawn from (2, 2).
  EXPECT_EQ(shown[size_t(11 * w + 11)] & 0xFFFFFFu, 0x400000u) << "the surface's background";
  KV_FREE(frame);

  LayoutGeneration2 = savedGeneration;
  // The shut-down drops the debug font, so the next default font is made by the restored flag.
  Text_Shutdown();
  Surface_FreeAll();
}

}  // namespace
