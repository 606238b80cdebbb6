// Text drawn off-screen with a sheet font whose glyphs are solid blocks: placement of plain,
// centred, scaled and gradient lines, read back pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

class TextDrawTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 1);
    GR_SetViewport(0, 0, kWidth, kHeight);
    GR_SetView(0, 0, float(kWidth), float(kHeight), 0);
    // "A": a 5 x 4 white block at (8, 4) of a 64 x 16 sheet, advancing 6.
    std::vector<uint32_t> sheet(64 * 16, 0);  // clear black around the block
    for (int y = 4; y < 8; ++y) {
      for (int x = 8; x < 13; ++x) sheet[size_t(y * 64 + x)] = 0xFFFFFFFFu;
    }
    static const int16_t kRects[1][6] = {{8, 4, 5, 4, 6, 0}};
    ASSERT_TRUE(font.InitFromSheet("blocks", 10, false, 'A', 1, kRects, reinterpret_cast<const uint8_t*>(sheet.data()),
                                   64, 16, 0, 0));
    Draw_SetAlpha(1);
    Draw_Clear(0xFF000000);
  }
  void TearDown() override {
    font.Clear();
    Text_Shutdown();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  // The lit columns of row y.
  std::vector<int> Lit(int y) {
    VertexBuilder_Flush();
    std::vector<int> xs;
    for (int x = 0; x < kWidth; ++x) {
      if ((PixelAt(x, y) & 0xFFFFFFu) != 0) xs.push_back(x);
    }
    return xs;
  }
  CFontKW font;
};

TEST_F(TextDrawTest, PlainLinesSitOnTheirGlyphRectangles) {
  constexpr uint32_t kText[] = {'A', 'A', 0};
  font.DrawLine(3, 2, kText, 0xFFFFFF, 1);
  EXPECT_EQ(Lit(2), (std::vector<int>{3, 4, 5, 6, 7, 9, 10, 11, 12, 13}));
  EXPECT_TRUE(Lit(6).empty()) << "four rows high";
}

TEST_F(TextDrawTest, ScaledLinesDoubleTheBlocksAndGradientsRunAcross) {
  constexpr uint32_t kText[] = {'A', 0};
  font.DrawLineTransformed(4, 10, kText, 2, 2, 0, 0xFFFFFF, 1);
  EXPECT_EQ(Lit(10).size(), 10u);
  EXPECT_EQ(Lit(10).front(), 4);
  EXPECT_EQ(Lit(17).size(), 10u);
  EXPECT_TRUE(Lit(18).empty());
  // Red on the left corners, blue on the right: the left end reddest.
  font.DrawLineColour(30, 30, kText, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 1);
  VertexBuilder_Flush();
  const uint32_t left = PixelAt(30, 31), right = PixelAt(34, 31);
  EXPECT_GT(left & 0xFF, right & 0xFF);
  EXPECT_LT((left >> 16) & 0xFF, (right >> 16) & 0xFF);
}

TEST_F(TextDrawTest, CentringAnOddWidthLandsHalfAPixelRight) {
  // The default font of newer data files advances 9 pixels: "M" centred on x moves left by 4
  // (9 / 2 rounds toward zero), half a pixel right of the exact centre.
  const bool saved = LayoutGeneration2;
  LayoutGeneration2 = true;
  Text_SetFont(-1);
  ASSERT_EQ(Text_StringWidth("M", -1), 9);
  Draw_SetColour(0xFFFFFF);
  Text_Draw(20, 2, "M", -1, -1);
  Text_SetHAlign(1);
  Text_Draw(20, 26, "M", -1, -1);
  VertexBuilder_Flush();
  int lit = 0;
  for (int y = 0; y < 22; ++y) {
    for (int x = 4; x < kWidth; ++x) {
      const uint32_t left = PixelAt(x, y + 2), centred = PixelAt(x - 4, y + 26);
      EXPECT_EQ(left, centred) << x << ", " << y;
      lit += (left & 0xFF) > 0x80;
    }
  }
  EXPECT_GT(lit, 10);
  LayoutGeneration2 = saved;
}

}  // namespace
