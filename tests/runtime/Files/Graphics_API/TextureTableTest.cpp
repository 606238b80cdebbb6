// The texture table (entries, reuse, sizes) and textured quads drawn through the batch.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"

namespace {

class TextureTableTest : public GpuStateTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, then the builder's hooks, then its device objects; TearDown
    // undoes them in the opposite order.
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    // A first batch sizes the CPU block, as the first frames of a run do.
    ASSERT_NE(VertexBuilder_Reserve(kPrimTriangleList, nullptr, 16, 4096), nullptr);
    // Gives back all 4096 vertices just reserved, so the flush has nothing to draw. The statistics
    // are reset last, so this warm-up is not counted in a test.
    VertexBuilder_Unreserve(4096);
    VertexBuilder_Flush();
    VertexBuilder_FrameReset();
    VertexBuilder_ResetStats();
  }
  void TearDown() override {
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }

  static int32_t RawTexture(int width, int height, uint32_t colour) {
    std::vector<uint32_t> pixels(size_t(width) * height, colour);
    return Texture_CreateFromImage(width, height, pixels.data(), pixels.size() * 4);
  }
};

TEST_F(TextureTableTest, EntriesAreReusedOnlyWhenMadeAtRunTime) {
  int32_t a = RawTexture(4, 4, 0xFFFFFFFF);
  int32_t b = RawTexture(4, 4, 0xFFFFFFFF);
  ASSERT_GE(a, 0);
  EXPECT_EQ(b, a + 1);
  Texture_Free(a);
  EXPECT_EQ(Texture_Find(a), nullptr);
  EXPECT_EQ(RawTexture(2, 2, 0xFFFFFFFF), a) << "a freed run-time entry is reused";

  int32_t fromFile = RawTexture(2, 2, 0xFFFFFFFF);
  // Marks the entry as coming from a data file. Freeing it then drops the page but keeps the
  // entry, so its index is not handed to a new texture.
  Texture_Find(fromFile)->dataFileIndex = 0;
  Texture_Free(fromFile);
  ASSERT_NE(Texture_Find(fromFile), nullptr) << "data-file entries stay in use";
  EXPECT_EQ(Texture_Find(fromFile)->page, nullptr);
  EXPECT_NE(RawTexture(2, 2, 0xFFFFFFFF), fromFile);

  for (int32_t bad : {-1, 1000}) Texture_Free(bad);  // ignored
}

TEST_F(TextureTableTest, SizesAndReciprocals) {
  int32_t index = RawTexture(8, 4, 0xFFFFFFFF);
  const TextureEntry* e = Texture_Find(index);
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->page, nullptr);
  EXPECT_EQ(e->page->textureIndex, index);
  EXPECT_EQ(e->width, 8);
  EXPECT_EQ(e->height, 4);
  // Reciprocals and the largest u are measured against the page, which need not have the size of
  // the image. Both are compared with the page's real width for that reason.
  EXPECT_FLOAT_EQ(e->reciprocalWidth, 1.0f / float(e->page->width));
  EXPECT_FLOAT_EQ(Texture_GetUMax(index), 8.0f / float(e->page->width));
  EXPECT_FLOAT_EQ(Texture_GetVMax(999), 1.0f) << "a missing entry spans the page";

  TexturePage* atlas = TexturePage_Create(32, 16, 0, 0, kPageKindRGBA);
  ASSERT_NE(atlas, nullptr);
  // Wraps a page that already exists. The image fills it, so u reaches 1, and the page learns its
  // index in the table.
  int32_t wrapped = Texture_AddPage(atlas, 32, 16);
  EXPECT_EQ(atlas->textureIndex, wrapped);
  EXPECT_FLOAT_EQ(Texture_Find(wrapped)->reciprocalHeight, 1.0f / 16);
  EXPECT_FLOAT_EQ(Texture_GetUMax(wrapped), 1.0f);
}

TEST_F(TextureTableTest, BorrowedPagesAreNotFreedThroughTheBorrower) {
  int32_t owner = RawTexture(4, 4, 0xFFFFFFFF);
  int32_t borrower = RawTexture(4, 4, 0xFFFFFFFF);
  TextureEntry* b = Texture_Find(borrower);
  // The borrower's own page has to go before the pointer is overwritten, or nothing would refer to
  // it any more.
  TexturePage_Free(b->page);
  b->page = Texture_Find(owner)->page;
  // This mark makes Texture_Free leave the page alone; without it the owner would be left with a
  // freed page.
  b->borrowed = 1;
  Texture_Free(borrower);
  ASSERT_NE(Texture_Find(owner), nullptr);
  EXPECT_EQ(Texture_Find(owner)->page->textureIndex, owner) << "the owner's page is intact";
}

TEST(TextureColourWords, AlphaBytes) {
  // Alpha is clamped to the range of a byte: 2.0 gives 255 and -0.5 gives 0. 1.0039 * 255 is about
  // 255.99, which would round to 256 and not fit. The colour's own top byte, 0xAB, is replaced.
  const struct {
    double alpha;
    uint32_t truncated, rounded;
  } cases[] = {{1.0, 255, 255}, {0.5, 127, 128}, {2.0, 255, 255}, {-0.5, 0, 0},
               {0.0, 0, 0},     {1.0039, 255, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(Texture_ColourWordTruncated(0xAB123456, c.alpha), 0x123456u | (c.truncated << 24))
        << c.alpha;
    EXPECT_EQ(Texture_ColourWordRounded(0xAB123456, c.alpha), 0x123456u | (c.rounded << 24))
        << c.alpha;
  }
}

TEST_F(TextureTableTest, QuadsOnOnePageAreOneDrawAndReadBack) {
  const uint32_t texels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};  // 2 x 2
  int32_t index = Texture_CreateFromImage(2, 2, texels, sizeof texels);
  ASSERT_GE(index, 0);
  TexturePage* page = Texture_Find(index)->page;
  Clear(0xFF000000);
  // With blending off, a pixel read back is the texel times the vertex colour, with nothing of the
  // background mixed in.
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  VertexBuilder_Flush();
  const uint32_t w = 0xFFFFFFFF;
  // Left half: the whole texture; right half: only its top-right texel, tinted to blue only.
  ASSERT_TRUE(Texture_DrawQuad(page, 0, 0, 32, 0, 32, 48, 0, 48, 0, 0, 1, 1, w, w, w, w));
  const uint32_t blue = 0xFFFF0000;
  // These coordinates select the top-right quarter, which is the green texel. Green times blue
  // leaves no colour, only full alpha.
  ASSERT_TRUE(Texture_DrawQuad(page, 32, 0, 64, 0, 64, 48, 32, 48, 0.5f, 0, 1, 0.5f, blue, blue,
                               blue, blue));
  VertexBuilder_Flush();
  // Both quads use the same page and state, so they join into one draw.
  EXPECT_EQ(VertexBuilder_GetStats().drawCalls, 1);
  // The left quad is 32 x 48, so each texel covers 16 x 24 pixels. The four points each fall in a
  // different texel and would reveal a flipped or swapped axis.
  EXPECT_EQ(PixelAt(8, 10), texels[0]);
  EXPECT_EQ(PixelAt(24, 10), texels[1]);
  EXPECT_EQ(PixelAt(8, 40), texels[2]);
  EXPECT_EQ(PixelAt(24, 40), texels[3]);
  EXPECT_EQ(PixelAt(48, 24), 0xFF000000u) << "green texel times blue tint";
}

}  // namespace
