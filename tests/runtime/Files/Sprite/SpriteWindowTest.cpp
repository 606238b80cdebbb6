// Sprite frames drawn in a real window on the private display: a frame whose opaque quarter lies
// right of and below its origin, drawn plain, mirrored and turned, shows where the off-screen run
// reads it. Skipped without a display.
#include <gtest/gtest.h>

#include <vector>

#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuSwapChain.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"
#include "tests/support/TestWindowDevice.h"

namespace {

TEST(SpriteWindow, TrimmedQuarterDrawsPlainMirroredAndTurnedOnADisplay) {
  TestDisplay display;
  const int w = 48, h = 48;
  if (const char* skip = test_window::Open(display, w, h)) GTEST_SKIP() << skip;
  TextureTable_InstallHooks();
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
  test_window::Close();
}

}  // namespace
