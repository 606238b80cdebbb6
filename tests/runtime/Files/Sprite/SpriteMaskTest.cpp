// Collision masks and the sprite mask tests: shaped masks, the alpha tolerance of the automatic box,
// shared masks, both sprite-against-sprite rule sets, the shape tests and the scaled box.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"

namespace {

class SpriteMaskTest : public ::testing::Test {
 protected:
  void SetUp() override { Sprite_FreeAll(); }
  void TearDown() override {
    Sprite_FreeAll();
    g_Options.IntegerCollisionPositions = false;
  }
  static bool Bit(const CSprite* s, int32_t frame, int32_t x, int32_t y) {
    return s->MaskBitSet(x, y, s->GetMaskBits(frame));
  }
};

TEST_F(SpriteMaskTest, ShapedMasksFillTheBoxAndTheRectangleKindKeepsNone) {
  struct Case {
    int32_t kind;
    bool centre, innerCorner, nearEdge, corner;
  };
  // Disc of radius 5 round (4.5, 4.5); diamond of the same half-widths.
  const Case cases[] = {{SPRITE_MASK_ELLIPSE, true, true, true, false},
                        {SPRITE_MASK_DIAMOND, true, false, true, false},
                        {7, false, false, false, false}};
  for (const Case& c : cases) {
    Sprite_FreeAll();
    CSprite* s = test_sprites::FromAlphaAt(0, 10, 10, 1, true, [](int32_t, int32_t) { return 255; });
    s->SetCollisionMask(true, 1, SpriteBox{}, c.kind, 0);
    ASSERT_TRUE(s->masksBuilt) << c.kind;
    EXPECT_EQ(s->bboxRight, 9);
    EXPECT_EQ(Bit(s, 0, 4, 4), c.centre) << c.kind;
    EXPECT_EQ(Bit(s, 0, 1, 1), c.innerCorner) << c.kind;  // 0.49 + 0.49 / 0.7 + 0.7
    EXPECT_EQ(Bit(s, 0, 4, 1), c.nearEdge) << c.kind;
    EXPECT_EQ(Bit(s, 0, 0, 0), c.corner) << c.kind;
    EXPECT_EQ(Bit(s, 0, 9, 9), c.corner) << c.kind;
  }
  Sprite_FreeAll();
  CSprite* s = test_sprites::FromAlphaAt(0, 10, 10, 1, true, [](int32_t, int32_t) { return 255; });
  s->SetCollisionMask(true, 1, SpriteBox{}, SPRITE_MASK_RECTANGLE, 0);
  EXPECT_FALSE(s->masksBuilt);
  EXPECT_EQ(s->GetMaskBits(0), nullptr);
}

TEST_F(SpriteMaskTest, ToleranceNarrowsTheAutomaticBoxButNotThePreciseBits) {
  // Column x has alpha 40 * x: columns 0..3 (alpha 0..120) and 3 + the faint ones.
  CSprite* s = test_sprites::FromAlphaAt(0, 7, 4, 1, true, [](int32_t x, int32_t) { return x * 40; });
  s->SetCollisionMask(true, 0, SpriteBox{}, SPRITE_MASK_PRECISE, 128u << 24);
  EXPECT_EQ(s->bboxLeft, 4);  // alpha 160 is the first above 128
  EXPECT_EQ(s->bboxRight, 6);
  EXPECT_FALSE(Bit(s, 0, 0, 0));
  EXPECT_TRUE(Bit(s, 0, 1, 0));  // alpha 40 still solid
  // No pixel above the tolerance: the box collapses to (0, 0, 0, 0).
  s->SetCollisionMask(true, 0, SpriteBox{}, SPRITE_MASK_PRECISE, 250u << 24);
  EXPECT_EQ(s->bboxRight, 0);
  // Manual boxes are clamped into the frame.
  s->SetCollisionMask(true, 2, SpriteBox{-3, 1, 20, 2}, SPRITE_MASK_PRECISE, 0);
  EXPECT_EQ(s->bboxLeft, 0);
  EXPECT_EQ(s->bboxRight, 6);
}

TEST_F(SpriteMaskTest, SharedMasksAddFrameZeroToEachFrameOnly) {
  // Frame i (4 px wide) is opaque in its own column i.
  CSprite* s = test_sprites::FromAlphaAt(0, 4, 1, 3, true, [](int32_t x, int32_t) { return x % 4 == x / 4 ? 255 : 0; });
  s->SetCollisionMask(false, 1, SpriteBox{}, SPRITE_MASK_PRECISE, 0);
  EXPECT_TRUE(Bit(s, 2, 2, 0));
  EXPECT_TRUE(Bit(s, 2, 0, 0));
  EXPECT_FALSE(Bit(s, 2, 1, 0));
  // Separate masks built by the loader keep each frame to itself; frames wrap.
  s->BuildPreciseMasks();
  EXPECT_FALSE(Bit(s, 2, 0, 0));
  EXPECT_TRUE(Bit(s, -1, 2, 0));
}

TEST_F(SpriteMaskTest, MirroredSpriteMeetsAPixelTheSameWayUnderBothRuleSets) {
  // A: 4 x 1, only pixel 0 solid, at x = 10 with xscale -1, so it covers room pixel 9.
  CSprite* a = test_sprites::FromAlphaAt(0, 4, 1, 1, true, [](int32_t x, int32_t) { return x == 0 ? 255 : 0; });
  a->SetBBoxMode(1);
  CSprite* b = test_sprites::FromAlphaAt(1, 1, 1, 1, true, [](int32_t, int32_t) { return 255; });
  struct Case {
    bool compat;
    float bx;
    bool hit;
  };
  for (const Case& c : {Case{true, 9, true}, Case{true, 10, false}, Case{true, 6, false}, Case{false, 9, true},
                        Case{false, 10, false}, Case{false, 6, false}}) {
    g_Options.IntegerCollisionPositions = c.compat;
    const SpriteBox boxA{6, 0, 10, 1};
    const SpriteBox boxB = c.compat ? SpriteBox{c.bx, 0, c.bx, 0} : SpriteBox{c.bx, 0, c.bx + 1, 1};
    const auto test = c.compat ? &CSprite::PreciseCollisionCompat : &CSprite::PreciseCollision;
    EXPECT_EQ((a->*test)(0, boxA, 10, 0, -1, 1, 0, b, 0, boxB, c.bx, 0, 1, 1, 0), c.hit)
        << c.compat << " " << c.bx;
  }
}

TEST_F(SpriteMaskTest, PairsFarFromTheOriginAreStillDecided) {
  // Past 2^24 a float position no longer moves by 1: the walk must still end, and still hit.
  CSprite* a = test_sprites::FromAlphaAt(0, 4, 4, 1, true, [](int32_t, int32_t) { return 255; });
  CSprite* b = test_sprites::FromAlphaAt(1, 4, 4, 1, true, [](int32_t, int32_t) { return 255; });
  const float far = 3.0e7f;
  const SpriteBox box{far, 0, far + 4, 4};
  EXPECT_TRUE(a->PreciseCollision(0, box, far, 0, 1, 1, 0, b, 0, box, far, 0, 1, 1, 0));
  const SpriteBox apart{far + 8, 0, far + 12, 4};
  EXPECT_FALSE(a->PreciseCollision(0, box, far, 0, 1, 1, 0, b, 0, apart, far + 8, 0, 1, 1, 0));
}

TEST_F(SpriteMaskTest, ShapeTestsReadTheMaskUnderTheInstance) {
  // 8 x 8, only the left column solid; instance at (20, 30), origin 0.
  CSprite* s = test_sprites::FromAlphaAt(0, 8, 8, 1, true, [](int32_t x, int32_t) { return x == 0 ? 255 : 0; });
  s->SetBBoxMode(1);
  const SpriteBox box{20, 30, 27, 37};
  EXPECT_TRUE(s->CollidePoint(0, 20, 30, 1, 1, 0, 20, 33));
  EXPECT_FALSE(s->CollidePoint(0, 20, 30, 1, 1, 0, 21, 33));
  EXPECT_FALSE(s->CollidePoint(0, 20, 30, 1, 1, 0, 19, 33));  // outside the frame
  // A vertical segment is the one-pixel rectangle it spans.
  for (int32_t x = 18; x <= 23; ++x) {
    EXPECT_EQ(s->CollideLine(0, box, 20, 30, 1, 1, 0, x, 31, x, 35),
              s->CollideRectangle(0, box, 20, 30, 1, 1, 0, SpriteBox{float(x), 31, float(x), 35}))
        << x;
  }
  EXPECT_TRUE(s->CollideLine(0, box, 20, 30, 1, 1, 0, 15, 32, 25, 36));
  EXPECT_FALSE(s->CollideLine(0, box, 20, 30, 1, 1, 0, 22, 30, 27, 33));
  EXPECT_TRUE(s->CollideEllipse(0, box, 20, 30, 1, 1, 0, SpriteBox{16, 31, 24, 35}));
  EXPECT_FALSE(s->CollideEllipse(0, box, 20, 30, 1, 1, 0, SpriteBox{22, 31, 26, 35}));
  // Turned by 180 degrees round the origin the column lies left of and above the position.
  EXPECT_TRUE(s->CollidePoint(0, 20, 30, 1, 1, 180, 19, 27));
  EXPECT_FALSE(s->CollidePoint(0, 20, 30, 1, 1, 180, 21, 33));
}

TEST_F(SpriteMaskTest, PointOutsideTheFrameMissesEvenWithoutAMask) {
  CSprite* s = test_sprites::OpaqueAt(0, 4, 4, 1);
  s->preciseMask = true;  // precise, but the loader made no masks for it
  ASSERT_EQ(s->GetMaskBits(0), nullptr);
  EXPECT_TRUE(s->CollidePoint(0, 0, 0, 1, 1, 0, 3, 3));
  EXPECT_FALSE(s->CollidePoint(0, 0, 0, 1, 1, 0, 4, 3));
  EXPECT_FALSE(s->CollidePoint(0, 0, 0, 1, 1, 0, -1, 0));
  // Without masks the precise sprite is solid on its box in the other tests.
  EXPECT_TRUE(s->CollideRectangle(0, SpriteBox{0, 0, 3, 3}, 0, 0, 1, 1, 0, SpriteBox{3, 3, 9, 9}));
  CSprite* other = test_sprites::OpaqueAt(1, 4, 4, 1);
  EXPECT_TRUE(s->PreciseCollision(0, SpriteBox{0, 0, 4, 4}, 0, 0, 1, 1, 0, other, 0, SpriteBox{3, 3, 7, 7}, 3, 3,
                                  1, 1, 0));
  EXPECT_FALSE(s->PreciseCollision(0, SpriteBox{0, 0, 4, 4}, 0, 0, 1, 1, 0, other, 0, SpriteBox{4, 4, 8, 8}, 4, 4,
                                   1, 1, 0));
}

TEST_F(SpriteMaskTest, ScaledBoxFollowsScaleOriginNineSliceAndTheCompatibilityEdge) {
  CSprite* s = test_sprites::OpaqueAt(0, 10, 10, 1, 5, 5);
  SpriteBox b = s->ComputeScaledBBox(2, -1);
  EXPECT_EQ(b.left, -10);
  EXPECT_EQ(b.right, 10);
  EXPECT_EQ(b.top, -5);
  EXPECT_EQ(b.bottom, 5);
  g_Options.IntegerCollisionPositions = true;
  b = s->ComputeScaledBBox(2, -1);
  EXPECT_EQ(b.right, 9);
  EXPECT_EQ(b.bottom, 4);
  g_Options.IntegerCollisionPositions = false;
  // Borders of 2 keep their size at scale 3: the box spans the stretched width 30.
  s->SetNineSlice(new CNineSliceData());
  s->nineSlice->left = s->nineSlice->top = s->nineSlice->right = s->nineSlice->bottom = 2;
  s->nineSlice->enabled = true;
  s->bboxLeft = 1;  // inside the left border: stays 1
  b = s->ComputeScaledBBox(3, 1);
  EXPECT_EQ(b.left, 1 - 15);
  EXPECT_EQ(b.right, 30 - 15);
}

}  // namespace
