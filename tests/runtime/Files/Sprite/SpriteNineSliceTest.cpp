// Nine-slice drawing read back from the vertex batch (no device: the batch is only drawn with
// one): stretched grids, shrunk borders, mirroring, tiled, mirrored and hidden slices, and the
// origin rules of the stretched form.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"

namespace {

struct Vertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

class SpriteNineSliceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Display = DisplayState{};
    g_CullingOff = true;
    Draw_SetAlpha(1.0f);
    Sprite_FreeAll();
    // 30 x 30, borders of 10 on every side.
    sprite = test_sprites::FromAlphaAt(0, 30, 30, 1, false, [](int32_t, int32_t) { return 255; });
    sprite->SetNineSlice(new CNineSliceData());
    CNineSliceData& n = *sprite->nineSlice;
    n.left = n.top = n.right = n.bottom = 10;
    n.enabled = true;
  }
  void TearDown() override {
    VertexBuilder_Shutdown();
    Sprite_FreeAll();
    Texture_FreeAll();
    g_CullingOff = false;
    g_Display = DisplayState{};
  }
  static std::vector<Vertex> Batch() {
    const auto* v = static_cast<const Vertex*>(VertexBuilder_BatchVertices());
    std::vector<Vertex> out(v, v + std::max(VertexBuilder_BatchCount(), 0));
    VertexBuilder_Flush();
    return out;
  }
  static std::vector<float> Xs(const std::vector<Vertex>& b) {
    std::set<float> xs;
    for (const Vertex& v : b) xs.insert(v.x);
    return {xs.begin(), xs.end()};
  }
  // The quads whose top-left vertex lies in the middle row (y from 10 to 20 of the layout).
  static std::vector<Vertex> MiddleRowQuads(const std::vector<Vertex>& b, float top) {
    std::vector<Vertex> q;
    for (size_t i = 0; i + 5 < b.size(); i += 6) {
      if (b[i].y == top) q.push_back(b[i]), q.push_back(b[i + 1]);
    }
    return q;
  }
  CSprite* sprite = nullptr;
};

TEST_F(SpriteNineSliceTest, StretchedGridKeepsTheCornersAndShrinksBordersThatDoNotFit) {
  struct Case {
    float xscale;
    std::vector<float> xs;
  };
  for (const Case& c : {Case{2, {100, 110, 150, 160}}, Case{0.5f, {100, 110, 115}}, Case{0.2f, {100, 106}},
                        Case{-1, {70, 80, 90, 100}}}) {
    sprite->Draw(0, 100, 50, c.xscale, 1, 0, 0xFFFFFF, 1);
    const std::vector<Vertex> b = Batch();
    ASSERT_EQ(b.size(), 54u) << c.xscale;
    EXPECT_EQ(Xs(b), c.xs) << c.xscale;
  }
  // Mirrored on one axis the triangles keep their winding: the first runs top-right first.
  sprite->Draw(0, 100, 50, -1, 1, 0, 0xFFFFFF, 1);
  const std::vector<Vertex> mirrored = Batch();
  sprite->Draw(0, 100, 50, 1, 1, 0, 0xFFFFFF, 1);
  const std::vector<Vertex> plain = Batch();
  const auto cross = [](const std::vector<Vertex>& t) {
    return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
  };
  EXPECT_GT(cross(plain) * cross(mirrored), 0);
}

TEST_F(SpriteNineSliceTest, TiledCentreRepeatsAtItsOwnSizeAndCutsTheLastCopy) {
  sprite->nineSlice->tileModes[4] = 1;  // repeat the centre
  sprite->Draw(0, 0, 0, 1.5f, 1, 0, 0xFFFFFF, 1);  // 45 wide: a centre of 25 from a source of 10
  const std::vector<Vertex> b = Batch();
  EXPECT_EQ(b.size(), 11u * 6u);  // four corners, four edges, three centre copies
  const std::vector<Vertex> middle = MiddleRowQuads(b, 10);
  ASSERT_EQ(middle.size(), 5u * 2u);  // left edge, three copies, right edge
  // Copies at 10, 20 and 30; the last is 5 wide with half the texture width.
  EXPECT_EQ(middle[2].x, 10);
  EXPECT_EQ(middle[6].x, 30);
  EXPECT_EQ(middle[7].x, 35);
  EXPECT_NEAR((middle[7].u - middle[6].u) * 2, middle[3].u - middle[2].u, 1e-6);
  // A second draw of the same size reuses the layout; a new border rebuilds it.
  sprite->Draw(0, 0, 0, 1.5f, 1, 0, 0xFFFFFF, 1);
  EXPECT_EQ(Batch().size(), 66u);
  sprite->nineSlice->left = 5;
  sprite->nineSlice->dirty = true;
  sprite->Draw(0, 0, 0, 1.5f, 1, 0, 0xFFFFFF, 1);
  EXPECT_EQ(MiddleRowQuads(Batch(), 10)[2].x, 5);
}

TEST_F(SpriteNineSliceTest, MirrorModeFlipsOddCopiesAndHiddenLeavesAHole) {
  sprite->nineSlice->tileModes[4] = 2;
  sprite->Draw(0, 0, 0, 2, 1, 0, 0xFFFFFF, 1);  // a centre of 40: four copies
  const std::vector<Vertex> middle = MiddleRowQuads(Batch(), 10);
  ASSERT_EQ(middle.size(), 6u * 2u);
  for (int copy = 0; copy < 4; ++copy) {
    const Vertex& l = middle[2 + 2 * copy];
    const Vertex& r = middle[3 + 2 * copy];
    EXPECT_EQ(l.u > r.u, copy % 2 == 1) << copy;
  }
  sprite->nineSlice->tileModes[4] = 4;
  sprite->nineSlice->dirty = true;
  sprite->Draw(0, 0, 0, 2, 1, 0, 0xFFFFFF, 1);
  const std::vector<Vertex> holed = Batch();
  EXPECT_EQ(holed.size(), 8u * 6u);
  for (size_t i = 0; i < holed.size(); i += 6) {
    EXPECT_FALSE(holed[i].x == 10 && holed[i].y == 10) << "the centre was drawn";
  }
}

TEST_F(SpriteNineSliceTest, StretchedFormIgnoresTheOriginAndScaledDrawsMoveIt) {
  sprite->originX = sprite->originY = 15;
  sprite->DrawStretched(0, 100, 50, 60, 30, 0xFFFFFF, 1);
  std::vector<float> xs = Xs(Batch());
  EXPECT_EQ(xs.front(), 100);
  EXPECT_EQ(xs.back(), 160);
  sprite->Draw(0, 100, 50, 2, 1, 0, 0xFFFFFF, 1);
  xs = Xs(Batch());
  EXPECT_EQ(xs.front(), 70);  // the origin moves by 2 x 15
  // The simple form is drawn at scale 1 and in white.
  sprite->DrawSimple(0, 100, 50);
  const std::vector<Vertex> simple = Batch();
  EXPECT_EQ(Xs(simple).front(), 85);
  EXPECT_EQ(simple[0].colour, 0xFFFFFFFFu);
}

}  // namespace
