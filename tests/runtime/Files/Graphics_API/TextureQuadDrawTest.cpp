// The textured-quad drawing families: where their corners land, which texture coordinates and
// colours they write, read back from the vertex batch (no device needed: the batch is only
// drawn with one).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"

namespace {

// Batch() casts the builder's memory to this type, so field order and size (24 bytes without
// padding) must match what the builder writes. A mismatch would compile and misread each vertex.
struct Vertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

class TextureQuadDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Display state, draw alpha and corner ids are globals shared by the tests, so each test
    // starts by resetting them.
    g_Display = DisplayState{};
    // The sides differ, so a u divided by the height, or a v by the width, gives a wrong number.
    // Expected coordinates below are texels over 64 and over 32.
    std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFF);
    texture = Texture_CreateFromImage(64, 32, pixels.data(), pixels.size() * 4);
    ASSERT_GE(texture, 0);
    Draw_SetAlpha(1.0f);
    Draw_SetCornerIds(false);
  }
  void TearDown() override {
    // The batch goes first, while the textures it was drawn with still exist.
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    g_Display = DisplayState{};
  }

  // A frame trimmed to (4, 2) 10 x 12 inside 20 x 16, stored at (8, 4) on the page.
  TPageEntry Frame() const {
    return TPageEntry{8, 4, 10, 12, 4, 2, 10, 12, 20, 16, int16_t(texture)};
  }

  static std::vector<Vertex> Batch() {
    // Copies the vertices out, so a result stays valid after later draws write to the batch.
    const auto* v = static_cast<const Vertex*>(VertexBuilder_BatchVertices());
    return std::vector<Vertex>(v, v + VertexBuilder_BatchCount());
  }
  // The batch's last quad as its corners top-left, top-right, bottom-right, bottom-left.
  static std::vector<Vertex> LastQuad() {
    std::vector<Vertex> b = Batch();
    // ASSERT needs a function returning void, so a short batch is reported here and the next line
    // returns an empty quad, which ExpectCorners then rejects.
    EXPECT_GE(b.size(), 6u);
    if (b.size() < 6) return {};
    const Vertex* q = b.data() + b.size() - 6;
    // A quad is two triangles of three vertices. The first holds top-left, top-right and
    // bottom-right; bottom-left first appears as vertex 4, inside the second.
    return {q[0], q[1], q[2], q[4]};
  }
  static void ExpectCorners(const std::vector<Vertex>& q, float left, float top, float right,
                            float bottom) {
    // Guards the indexing below. A failure leaves this helper only, and the calling test goes on.
    ASSERT_EQ(q.size(), 4u);
    const float x[4] = {left, right, right, left}, y[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(q[i].x, x[i], 1e-4) << "corner " << i;
      EXPECT_NEAR(q[i].y, y[i], 1e-4) << "corner " << i;
    }
  }

  int32_t texture = -1;
};

TEST_F(TextureQuadDrawTest, PageEntryExtPlacesTheTrimmedFrameAndMirrorsWithNegativeScale) {
  TPageEntry e = Frame();
  // The trim offset moves the image from (100, 50) to (104, 52), and its 10 x 12 size ends it at
  // (114, 64). On the page it spans texels 8 to 18 across and 4 to 16 down.
  ASSERT_TRUE(TPageEntry_DrawExt(&e, 0, 0, 100, 50, 1, 1, 0, 0xFFFFFF, 1));
  std::vector<Vertex> q = LastQuad();
  ExpectCorners(q, 104, 52, 114, 64);
  EXPECT_FLOAT_EQ(q[0].u, 8.0f / 64);
  EXPECT_FLOAT_EQ(q[0].v, 4.0f / 32);
  EXPECT_FLOAT_EQ(q[2].u, 18.0f / 64);
  EXPECT_FLOAT_EQ(q[2].v, 16.0f / 32);
  EXPECT_EQ(q[0].colour, 0xFFFFFFFFu);

  // The offset is scaled along with the size: 100 + 4 * 2 is 108 and 50 - 2 is 48, then 20 to the
  // right and 12 upward. The top edge ends up below the bottom edge, which is the mirroring.
  ASSERT_TRUE(TPageEntry_DrawExt(&e, 0, 0, 100, 50, 2, -1, 0, 0xFFFFFF, 1));
  ExpectCorners(LastQuad(), 108, 48, 128, 36);  // mirrored, not clipped
}

TEST_F(TextureQuadDrawTest, PageEntryPartCutsTheRequestToTheStoredImage) {
  TPageEntry e = Frame();
  // The part is given in the untrimmed frame. Of columns 0 to 5 and rows 0 to 5, the stored image,
  // which begins at (4, 2), covers columns 4 to 5 and rows 2 to 5. Texture coordinates shrink with
  // it: v ends at (4 + 3) / 32.
  ASSERT_TRUE(TPageEntry_DrawPart(&e, 0, 0, 5, 5, 100, 50, 1, 1, 0, 0xFFFFFF, 1));
  std::vector<Vertex> q = LastQuad();
  ExpectCorners(q, 104, 52, 105, 55);  // a 1 x 3 piece of the stored image
  EXPECT_FLOAT_EQ(q[0].u, 8.0f / 64);
  EXPECT_FLOAT_EQ(q[2].u, 9.0f / 64);
  EXPECT_FLOAT_EQ(q[2].v, 7.0f / 32);

  // The earlier quad is still in the batch, so the count is compared with this value, not with
  // zero. The stored image ends at column 14 and the part begins at 20.
  const int32_t before = VertexBuilder_BatchCount();
  EXPECT_TRUE(TPageEntry_DrawPart(&e, 20, 0, 5, 5, 100, 50, 1, 1, 0, 0xFFFFFF, 1))
      << "a part right of the image draws nothing and succeeds";
  EXPECT_EQ(VertexBuilder_BatchCount(), before);
}

TEST_F(TextureQuadDrawTest, SmallAnglesRotateOnlyInTheGeneralRoutines) {
  TPageEntry e = Frame();
  // An angle of 0.0005 radians is taken as zero here, so the top-right corner stays exactly at the
  // trim offset of 2.
  ASSERT_TRUE(TPageEntry_DrawExt(&e, 0, 0, 0, 0, 1, 1, 0.0005f, 0xFFFFFF, 1));
  EXPECT_FLOAT_EQ(LastQuad()[1].y, 2.0f) << "Ext: unrotated";
  ASSERT_TRUE(TPageEntry_DrawGeneral(&e, 4, 2, 10, 12, 0, 0, 1, 1, 0.0005f, 0xFFFFFF, 0xFFFFFF,
                                     0xFFFFFF, 0xFFFFFF, 1));
  std::vector<Vertex> q = LastQuad();
  // The part starts at the pivot, so the top-right corner is 10 units from it and rises by about
  // 0.005. The tolerance is far below that, so an unrotated result would fail.
  EXPECT_NEAR(q[1].y, -std::sin(0.0005f) * 10, 1e-6) << "General: rotated";
  EXPECT_NE(q[1].y, 0.0f);

  // A quarter turn counter-clockwise on the y-down screen: right of the pivot goes up.
  ASSERT_TRUE(Texture_DrawExt(texture, 0, 0, 10, 10, 1, 1, float(M_PI / 2), 0xFFFFFF, 1));
  q = LastQuad();
  EXPECT_NEAR(q[1].x, 10, 1e-4);
  // The corner 64 to the right of the pivot at (10, 10) swings straight up, to (10, -54).
  EXPECT_NEAR(q[1].y, 10 - 64, 1e-3);
}

TEST_F(TextureQuadDrawTest, TextureRoutinesSpanTheImageAndAnEmptyEntryDrawsAsEightByEight) {
  // The origin (2, 3) is placed at (10, 20), so the quad starts at (8, 17) and extends 64 x 32 to
  // (72, 49).
  ASSERT_TRUE(Texture_DrawExt(texture, 2, 3, 10, 20, 1, 1, 0, 0xFFFFFF, 1));
  std::vector<Vertex> q = LastQuad();
  ExpectCorners(q, 8, 17, 72, 49);
  EXPECT_FLOAT_EQ(q[2].u, 1.0f);
  EXPECT_FLOAT_EQ(q[2].v, 1.0f);

  // The scale affects the size on screen only: 8 x 4 texels become 16 x 8, while v still ends at
  // (8 + 4) / 32.
  ASSERT_TRUE(Texture_DrawPart(texture, 16, 8, 8, 4, 0, 0, 2, 2, 0, 0xFFFFFF, 1));
  q = LastQuad();
  ExpectCorners(q, 0, 0, 16, 8);
  EXPECT_FLOAT_EQ(q[0].u, 16.0f / 64);
  EXPECT_FLOAT_EQ(q[2].v, 12.0f / 32);

  ASSERT_TRUE(Texture_DrawSimple(texture, 5, 6));
  ExpectCorners(LastQuad(), 5, 6, 69, 38);

  TextureEntry* entry = Texture_Find(texture);
  // Clears the size by hand to reach the fallback. The draw writes the substitute size back into
  // the entry, as the last check shows.
  entry->width = entry->height = 0;
  ASSERT_TRUE(Texture_DrawExt(texture, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
  q = LastQuad();
  ExpectCorners(q, 0, 0, 8, 8);
  EXPECT_FLOAT_EQ(q[2].u, 1.0f);  // 8 x 0.125
  EXPECT_EQ(entry->pageWidth, 8);
}

TEST_F(TextureQuadDrawTest, AlphaBytesTruncateOrRoundByRoutine) {
  TPageEntry e = Frame();
  struct Case {
    const char* routine;
    // Lambdas without captures convert to plain function pointers, which lets routines with
    // different parameters share one table. Each uses either the texture or the entry and ignores
    // the other.
    bool (*draw)(int32_t texture, TPageEntry* e, float alpha);
    // Half of 255 is 127.5, so truncating gives 127 and rounding 128. At full alpha both give 255,
    // so only the half value separates the routines.
    uint32_t byteAtHalf;
  };
  const Case cases[] = {
      {"Texture_DrawExt",
       [](int32_t t, TPageEntry*, float a) {
         return Texture_DrawExt(t, 0, 0, 0, 0, 1, 1, 0, 0x123456, a);
       },
       127},
      {"Texture_DrawGeneral",
       [](int32_t t, TPageEntry*, float a) {
         return Texture_DrawGeneral(t, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0x123456, 0x123456, 0x123456,
                                    0x123456, a);
       },
       127},
      {"TPageEntry_DrawExt",
       [](int32_t, TPageEntry* p, float a) {
         return TPageEntry_DrawExt(p, 0, 0, 0, 0, 1, 1, 0, 0x123456, a);
       },
       127},
      {"TPageEntry_DrawGeneral",
       [](int32_t, TPageEntry* p, float a) {
         return TPageEntry_DrawGeneral(p, 4, 2, 10, 12, 0, 0, 1, 1, 0, 0x123456, 0x123456,
                                       0x123456, 0x123456, a);
       },
       128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    ASSERT_TRUE(c.draw(texture, &e, 1.0f));
    EXPECT_EQ(LastQuad()[0].colour, 0xFF123456u);
    ASSERT_TRUE(c.draw(texture, &e, 0.5f));
    EXPECT_EQ(LastQuad()[0].colour, 0x123456u | (c.byteAtHalf << 24));
  }
}

TEST_F(TextureQuadDrawTest, CornerIdsTagEachCornerInRedAndBlue) {
  TPageEntry e = Frame();
  Draw_SetCornerIds(true);
  ASSERT_TRUE(TPageEntry_DrawGeneral(&e, 4, 2, 10, 12, 0, 0, 1, 1, 0, 0xFFFFFF, 0xFFFFFF,
                                     0xFFFFFF, 0xFFFFFF, 1));
  std::vector<Vertex> q = LastQuad();
  // The corner number 0 to 3 replaces the lowest bits: its low bit goes to red, the lowest byte,
  // and its high bit to blue. Corner 2 of white becomes 0xFFFFFFFE. White can only lose bits and
  // the green below only gain them, which shows that the bits are overwritten, not added.
  const uint32_t expected[4] = {0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i].colour, expected[i]) << "corner " << i;
  ASSERT_TRUE(TPageEntry_DrawExt(&e, 0, 0, 0, 0, 1, 1, 0, 0x00FF00, 1));
  q = LastQuad();
  const uint32_t green[4] = {0xFF00FF00, 0xFF00FF01, 0xFF01FF00, 0xFF01FF01};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i].colour, green[i]) << "corner " << i;
}

TEST_F(TextureQuadDrawTest, MissingTexturesDrawNothingAndZeroTargetSizesAreStoredAsOne) {
  EXPECT_FALSE(Texture_DrawExt(999, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
  EXPECT_FALSE(TPageEntry_DrawExt(nullptr, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
  TPageEntry missing = Frame();
  // An entry that exists but points to an absent texture must fail just like a null entry or an
  // unknown index.
  missing.textureIndex = 77;
  EXPECT_FALSE(TPageEntry_DrawSimple(&missing, 0, 0));
  EXPECT_EQ(VertexBuilder_BatchCount(), 0);

  TPageEntry e = Frame();
  e.targetWidth = 0;
  ASSERT_TRUE(TPageEntry_DrawSimple(&e, 0, 0));
  // The draw changes the entry itself, and the quad is then 1 wide: from 4 to 5 across, with the
  // height of 12 untouched.
  EXPECT_EQ(e.targetWidth, 1);
  ExpectCorners(LastQuad(), 4, 2, 5, 14);
}

TEST_F(TextureQuadDrawTest, PageEntryPosStretchesOverFourCorners) {
  TPageEntry e = Frame();
  // The corners run clockwise from the top-left and are used exactly as given, without the entry's
  // trim offset.
  ASSERT_TRUE(TPageEntry_DrawPos(&e, 1, 2, 30, 4, 28, 40, 3, 35, 0xFFFFFF, 1));
  std::vector<Vertex> q = LastQuad();
  const float x[4] = {1, 30, 28, 3}, y[4] = {2, 4, 40, 35};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q[i].x, x[i]);
    EXPECT_FLOAT_EQ(q[i].y, y[i]);
  }
  EXPECT_FLOAT_EQ(q[3].u, 8.0f / 64);
  EXPECT_FLOAT_EQ(q[3].v, 16.0f / 32);
}

TEST_F(TextureQuadDrawTest, PageEntryTiledCoversTheViewInColumnsFromTheGrid) {
  // Tiling fills the clip rectangle, and no device has set one here.
  g_Display.clipLeft = 0;
  g_Display.clipRight = 640;
  g_Display.clipTop = 0;
  g_Display.clipBottom = 480;
  TPageEntry e = {0, 0, 64, 16, 0, 0, 64, 16, 64, 16, int16_t(texture)};
  ASSERT_TRUE(TPageEntry_DrawTiled(&e, 0, 0, 10, 100, 1, 1, true, false, 0, 0, 0, 0, 0xFFFFFF,
                                   1));
  std::vector<Vertex> b = Batch();
  // 703 / 64 + 2 is about 12.98, which truncates to 12 columns of six vertices. The first starts
  // one tile before x = 10, at -54, so the left edge of the view is covered.
  ASSERT_EQ(b.size(), 12u * 6) << "trunc(703 / 64 + 2) columns, one row";
  EXPECT_FLOAT_EQ(b[0].x, std::fmod(10.0f, 64.0f) - 64);
  EXPECT_FLOAT_EQ(b[6].x, 10);
  EXPECT_FLOAT_EQ(b[0].y, 100);

  // Empties the batch, so the final count of 6 is the untiled quad alone.
  VertexBuilder_Flush();
  EXPECT_TRUE(TPageEntry_DrawTiled(&e, 0, 0, 10, 100, 0.00001f, 1, true, true, 0, 0, 0, 0,
                                   0xFFFFFF, 1) == false)
      << "a vanishing scale draws nothing";
  ASSERT_TRUE(TPageEntry_DrawTiled(&e, 0, 0, 10, 100, 1, 1, false, false, 0, 0, 0, 0, 0xFFFFFF,
                                   1));
  EXPECT_EQ(VertexBuilder_BatchCount(), 6) << "untiled: one quad";
}

TEST_F(TextureQuadDrawTest, TextureTiledStartsColumnsOnTheGridBeforeTheView) {
  // A 32 x 32 texture: each tile is a fan of its own, so the batch holds only the last one.
  std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFF);
  int32_t tile = Texture_CreateFromImage(32, 32, pixels.data(), pixels.size() * 4);
  // Clears the counter, since the number of reservations is the only trace of the earlier tiles.
  VertexBuilder_ResetStats();
  // The view is passed in as 64 x 32. Columns start at 10 - 32 = -22 and step by 32; the next
  // after 42 would be 74, beyond the view.
  ASSERT_TRUE(Texture_DrawTiled(tile, 0, 0, 10, 0, 1, 1, true, false, 0, 0, 64, 32, 0xFFFFFF,
                                0.5f));
  EXPECT_EQ(VertexBuilder_GetStats().reservations, 3) << "columns at -22, 10 and 42";
  std::vector<Vertex> last = Batch();
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(VertexBuilder_BatchPrimitive(), kPrimTriangleFan);
  EXPECT_FLOAT_EQ(last[0].x, 42);
  EXPECT_FLOAT_EQ(last[2].x, 74);
  EXPECT_EQ(last[0].colour >> 24, 128u) << "rounded alpha";
  // 32 * 0.01 is a third of a pixel. Refusing it also keeps the number of columns from growing
  // without bound as the scale shrinks.
  EXPECT_FALSE(Texture_DrawTiled(tile, 0, 0, 10, 0, 0.01f, 1, true, false, 0, 0, 64, 32,
                                 0xFFFFFF, 1))
      << "a tile narrower than a pixel";
}

}  // namespace
