// Sprite frames drawn in a real window on the private display: a frame whose opaque quarter lies
// right of and below its origin, drawn plain, mirrored and turned, shows where the off-screen run
// reads it. Skipped without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Function/DrawState.h"
#include "runtime/Files/Graphics/DrawShapes.h"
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
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Win32/Window.h"
#include "runtime/Win32/WindowHooks.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestSprites.h"

namespace {

TEST(SpriteWindow, TrimmedQuarterDrawsPlainMirroredAndTurnedOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  host::VideoQuit();
  ASSERT_TRUE(host::VideoInit(host::VideoDriver::Auto));
  if (!host::VideoHasDisplay()) {
    host::VideoQuit();
    GTEST_SKIP() << "the display could not be opened";
  }
  const int w = 48, h = 48;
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
  TextureTable_InstallHooks();
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  g_CurrentTargetLevel = 0;
  g_SleepTimingForced = 1;
  ASSERT_TRUE(GR_D3D_Init(g_GameWindow.handle, w, h, 0));
  Sprite_FreeAll();
  // 8 x 8, only the bottom-right quarter opaque (white), origin (4, 4); trimmed to that quarter.
  CSprite* s = test_sprites::FromAlphaAt(0, 8, 8, 1, false, [](int32_t x, int32_t y) { return x >= 4 && y >= 4 ? 255 : 0; },
                                         4, 4);
  ASSERT_NE(s, nullptr);
  s->SetCollisionMask(true, 0, SpriteBox{}, SPRITE_MASK_PRECISE, 0);  // trims the frame's entry
  ASSERT_EQ(s->frameEntries[0]->targetX, 4);
  g_CullingOff = true;
  Draw_SetAlpha(1);

  ASSERT_TRUE(GR_D3D_StartFrame());
  GR_SetViewport(0, 0, w, h);
  Draw_Clear(0xFF000000);
  s->Draw(0, 4, 4, 1, 1, 0, 0xFFFFFF, 1);    // (4..7, 4..7)
  s->Draw(0, 20, 4, -1, 1, 0, 0xFFFFFF, 1);  // mirrored: (16..19, 4..7)
  s->Draw(0, 4, 24, 1, 1, 90, 0xFFFFFF, 1);  // turned: (4..7, 20..23)
  ASSERT_TRUE(GR_D3D_Present(true));
  std::vector<uint32_t> shown(size_t(w) * h);
  ASSERT_EQ(host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shown.data()), host::gpu::S_OK);
  // Per placement one point on the quarter and one beside it, then one far away.
  const uint32_t white = 0xFFFFFFFFu, black = 0xFF000000u;
  struct Point {
    int x, y;
    uint32_t colour;
  };
  for (const Point& p : {Point{5, 5, white}, Point{3, 3, black}, Point{17, 5, white}, Point{21, 5, black},
                         Point{5, 22, white}, Point{5, 26, black}, Point{40, 40, black}}) {
    EXPECT_EQ(shown[size_t(p.y) * w + p.x], p.colour) << p.x << ", " << p.y;
  }

  g_CullingOff = false;
  Sprite_FreeAll();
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
