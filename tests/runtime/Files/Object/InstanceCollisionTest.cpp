// The instance collision tests: point, rectangle, ellipse, line and instance against instance, by
// box in real and integer collision mode, by oriented box for rotated-rectangle masks, and by
// pixel mask for precise sprites; and the separating-axis tests of oriented boxes.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Object/OrientedBox.h"
#include "runtime/Files/Option/Options.h"

namespace {

using instance_test::InstanceWorld;

constexpr int32_t kBlock = 0;    // 16 x 16, origin (0, 0)
constexpr int32_t kRotated = 1;  // 16 x 16 rotated-rectangle mask, origin (8, 8)
constexpr int32_t kCorner = 2;   // 16 x 16 precise mask, only the top-left 4 x 4 pixels solid
constexpr int32_t kEmpty = 3;    // no frames
constexpr int32_t kObject = 0;

// The sprites sit in fixed slots that the constants name, and one object serves for every
// instance, because a test picks the mask through the sprite it gives to Spawn.
class InstanceCollisionTest : public InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    test_sprites::OpaqueAt(kBlock, 16, 16, 1);
    // The origin is the middle of the frame, so turning the instance turns the square about its
    // own centre and the box stays centred on the instance's position.
    test_sprites::OpaqueAt(kRotated, 16, 16, 1, 8, 8)->rotatedRectangle = true;
    // Only the top-left 4 x 4 pixels are opaque; the box stays the whole frame.
    test_sprites::FromAlphaAt(kCorner, 16, 16, 1, true, [](int32_t x, int32_t y) { return x < 4 && y < 4 ? 255 : 0; })
        ->SetBBoxMode(1);
    test_sprites::OpaqueAt(kEmpty, 16, 16, 0);
    Define(kObject, "obj_thing");
  }
  // The collision mode is a global option. Resetting it here lets a test switch it on and simply
  // end, without changing the results of the tests that run after it.
  void TearDown() override {
    g_Options.IntegerCollisionPositions = false;
    InstanceWorld::TearDown();
  }

  // The sprite is set after creation, so the box is computed here at once and a test may read the
  // bbox fields directly. A test that wants integer mode must switch it on before calling this,
  // because the box is worked out under the mode in force.
  static CInstance* Spawn(float x, float y, int32_t sprite = kBlock) {
    CInstance* instance = Run_CurrentRoom->CreateInstanceAtDepth(x, y, 0, kObject);
    instance->SetSpriteIndex(sprite);
    instance->Compute_BoundingBox(true);
    return instance;
  }
};

struct PointCase {
  bool integerMode;
  float x, y;
  bool inside;
};

// The near edges belong to the box and the far ones do not, in both modes: 0 and 15.9 are inside,
// 16 is outside.
TEST_F(InstanceCollisionTest, PointAgainstTheBoxInRealAndIntegerMode) {
  const PointCase cases[] = {
      {false, 15.9f, 15.9f, true}, {false, 16, 0, false}, {false, 0, 0, true},   {false, -0.1f, 5, false},
      {false, 5, 16, false},       {true, 15.9f, 15.9f, true}, {true, 16, 0, false}, {true, 0, 0, true},
  };
  for (const PointCase& c : cases) {
    // Set before Spawn, since the mode changes the box itself and not just the comparison.
    g_Options.IntegerCollisionPositions = c.integerMode;
    CInstance* block = Spawn(0, 0);
    EXPECT_EQ(block->CollidesWithPoint(c.x, c.y, true), c.inside)
        << "integer " << c.integerMode << " at (" << c.x << ", " << c.y << ")";
  }
  g_Options.IntegerCollisionPositions = true;
  CInstance* block = Spawn(0, 0);
  // The integer box names the last pixel it covers, 0 + 16 - 1 = 15, yet the point 15.9 above
  // still counts as inside because it falls in pixel 15.
  EXPECT_EQ(block->bboxRight, 15);
  EXPECT_EQ(block->bboxBottom, 15);
}

struct RectangleCase {
  float x1, y1, x2, y2;
  bool meets;
};

// The overlap has to contain a pixel centre, a coordinate ending in .5, on both axes. Starting at
// 15.4 it contains 15.5 and starting at 15.6 it contains none. The sliver from y 5 to 5.2 ends
// before 5.5, so it misses although it crosses the whole width.
TEST_F(InstanceCollisionTest, RectangleNeedsAPixelCentreInRealMode) {
  CInstance* block = Spawn(0, 0);
  const RectangleCase cases[] = {
      {4, 4, 8, 8, true},          // inside
      {8, 8, 4, 4, true},          // corners in either order
      {16, 0, 30, 10, false},      // touching the right edge
      {15.6f, 0, 30, 10, false},   // overlap [15.6, 16] holds no pixel centre
      {15.4f, 0, 30, 10, true},    // overlap holds 15.5
      {-10, -10, -1, -1, false},   // apart
      {-10, 5, 30, 5.2f, false},   // a sliver between centres
  };
  for (const RectangleCase& c : cases) {
    EXPECT_EQ(block->CollidesWithRectangle(c.x1, c.y1, c.x2, c.y2, false), c.meets)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  g_Options.IntegerCollisionPositions = true;
  // A second block is made because the first one's box was computed in real mode.
  CInstance* whole = Spawn(0, 0);
  // The same 15.6 that missed above now meets, because pixel column 15 counts as a whole; 16 is
  // the first column past the block.
  EXPECT_TRUE(whole->CollidesWithRectangle(15.6f, 0, 30, 10, false));
  EXPECT_FALSE(whole->CollidesWithRectangle(16, 0, 30, 10, false));
}

struct PairCase {
  bool integerMode;
  float otherX;
  bool meets;
};

// In real mode a shared strip needs a pixel centre, as with rectangles. In integer mode a block at
// 15 shares column 15 with the first, while one at 16 covers columns 16 to 31 and shares none.
TEST_F(InstanceCollisionTest, InstanceAgainstInstanceByBox) {
  const PairCase cases[] = {
      {false, 16, false}, {false, 15.6f, false}, {false, 15.4f, true}, {false, 8, true},
      {true, 15, true},   {true, 16, false},
  };
  for (const PairCase& c : cases) {
    g_Options.IntegerCollisionPositions = c.integerMode;
    CInstance* a = Spawn(0, 0);
    CInstance* b = Spawn(c.otherX, 0);
    EXPECT_EQ(a->Collision_Instance(b, true), c.meets) << "integer " << c.integerMode << " at x " << c.otherX;
    // Asked from the other side the answer has to be the same, so callers need not care which
    // instance runs the test.
    EXPECT_EQ(b->Collision_Instance(a, true), c.meets);
  }
  CInstance* a = Spawn(0, 0);
  EXPECT_FALSE(a->Collision_Instance(a, true)) << "an instance never meets itself";
}

// The points and shapes used here all lie over a 16 x 16 square at the origin, where an ordinary
// block would be hit. The refusals therefore come from the missing frames or the flags and not
// from the position.
TEST_F(InstanceCollisionTest, GoneInstancesAndFramelessSpritesNeverCollide) {
  CInstance* empty = Spawn(0, 0, kEmpty);
  CInstance* block = Spawn(0, 0);
  EXPECT_FALSE(empty->CollidesWithPoint(5, 5, false));
  EXPECT_FALSE(empty->CollidesWithRectangle(0, 0, 16, 16, false));
  EXPECT_FALSE(empty->CollidesWithEllipse(0, 0, 16, 16, false));
  EXPECT_FALSE(empty->CollidesWithLine(0, 0, 16, 16, false));
  EXPECT_FALSE(block->Collision_Instance(empty, true));

  // Either flag alone is enough to take an instance out of collisions, although it still stands in
  // the room at the same place.
  for (uint32_t flag : {INSTANCE_DESTROYED, INSTANCE_DESTROY_DEFERRED}) {
    CInstance* gone = Spawn(0, 0);
    gone->instanceFlags |= flag;
    EXPECT_FALSE(gone->CollidesWithPoint(5, 5, false));
    EXPECT_FALSE(gone->CollidesWithLine(0, 0, 16, 16, false));
    EXPECT_FALSE(block->Collision_Instance(gone, true));
  }
}

// With the origin at the left edge, a scale of -1 sends the 16 pixels to the other side, from 0 to
// -16. The two ends are then swapped so that left stays the smaller one; comparisons against an
// unordered box would reject every point.
TEST_F(InstanceCollisionTest, AMirroredScaleKeepsTheBoxOrderedAndTestsFollowIt) {
  CInstance* mirrored = Spawn(0, 0);
  mirrored->SetImageXScale(-1);
  EXPECT_TRUE(mirrored->CollidesWithPoint(-8, 8, false));  // the stale box is recomputed first
  // The fields are read after a collision test on purpose: changing the scale does not promise a
  // fresh box, the test does.
  EXPECT_EQ(mirrored->bboxLeft, -16);
  EXPECT_EQ(mirrored->bboxRight, 0);
  EXPECT_FALSE(mirrored->CollidesWithPoint(8, 8, false));
}

struct ShapeCase {
  const char* what;
  float x1, y1, x2, y2;
  bool meets;
};

// For the corner cases what counts is the distance from the circle's centre to the box corner (16,
// 16). From (10, 10) it is about 8.5, under the radius of 10. From (7, 7) it is about 12.7, over
// the radius of 11, although the circle's own bounding square reaches 18 and overlaps the box.
TEST_F(InstanceCollisionTest, EllipseAgainstTheBox) {
  CInstance* block = Spawn(16, 16);  // box (16, 16, 32, 32)
  const ShapeCase cases[] = {
      {"circle whose centre faces the box", 20, 0, 28, 10, false},
      {"circle overlapping the left edge", 8, 18, 20, 30, true},
      {"box off the corner, its corner inside", 0, 0, 20, 20, true},
      {"box off the corner, its corner outside", -4, -4, 18, 18, false},
      // No width once rounded: the rectangle test, which in real mode finds no pixel centre.
      {"one pixel wide", 20, 0, 20.2f, 40, false},
  };
  for (const ShapeCase& c : cases) {
    EXPECT_EQ(block->CollidesWithEllipse(c.x1, c.y1, c.x2, c.y2, false), c.meets) << c.what;
  }
  g_Options.IntegerCollisionPositions = true;
  CInstance* whole = Spawn(16, 16);
  EXPECT_TRUE(whole->CollidesWithEllipse(20, 0, 20.2f, 40, false)) << "the rectangle test in integer mode";
}

// A sloped line is judged by its height where it crosses the box's x range. From (10, 0) to (40,
// 30) it is at y 6 when x is 16 and at y 22 when x is 32, so it comes in through the top edge.
// From (0, 10) to (40, 14) it is still at 13.2 at x 32, above the box.
TEST_F(InstanceCollisionTest, LineAgainstTheBox) {
  CInstance* block = Spawn(16, 16);  // box (16, 16, 32, 32)
  const ShapeCase cases[] = {
      {"vertical segment inside the x range", 20, 0, 20, 40, true},
      {"horizontal segment through", 0, 20, 40, 20, true},
      {"reversed endpoints", 40, 20, 0, 20, true},
      {"diagonal through the box", 0, 0, 40, 40, true},
      {"diagonal passing above", 0, 10, 40, 14, false},
      {"diagonal clipped above, crossing at the right", 10, 0, 40, 30, true},
      {"segment ending before the box", 0, 20, 15, 20, false},
      {"passing below", 0, 33, 40, 40, false},
  };
  for (const ShapeCase& c : cases) {
    EXPECT_EQ(block->CollidesWithLine(c.x1, c.y1, c.x2, c.y2, false), c.meets) << c.what;
  }
}

TEST_F(InstanceCollisionTest, RotatedRectangleMasksUseTheOrientedBox) {
  CInstance* diamond = Spawn(100, 100, kRotated);
  diamond->SetImageAngle(45);
  // Spawn computed the box before the angle was set, so it is computed again for the turned
  // square.
  diamond->Compute_BoundingBox(true);
  // The box of the rotated square reaches about 11.3 from the centre on each axis; its corner
  // regions lie outside the diamond.
  EXPECT_TRUE(diamond->CollidesWithPoint(100, 100, false));
  // For a square turned by 45 degrees a point is inside when its x and y distances from the centre
  // add up to less than 11.3. Here they make 8 + 0.5; for (109, 91) they make 9 + 9, outside the
  // diamond but within its box.
  EXPECT_TRUE(diamond->CollidesWithPoint(108, 99.5f, false));
  EXPECT_FALSE(diamond->CollidesWithPoint(109, 91, false));
  EXPECT_TRUE(diamond->CollidesWithRectangle(95, 95, 105, 105, false));
  EXPECT_FALSE(diamond->CollidesWithRectangle(108, 88, 111, 91, false));
  EXPECT_FALSE(diamond->CollidesWithLine(106, 80, 120, 94, false));
  EXPECT_TRUE(diamond->CollidesWithLine(80, 99.5f, 120, 99.5f, false));

  // Its box runs from (108, 76) to (124, 92). The corner nearest the diamond is (108, 92), at
  // distances 8 + 8 = 16, beyond 11.3.
  CInstance* corner = Spawn(108, 76);  // a block whose box overlaps only the empty corner
  EXPECT_FALSE(diamond->Collision_Instance(corner, true));
  CInstance* centre = Spawn(96, 96);
  EXPECT_TRUE(diamond->Collision_Instance(centre, true));
}

// The last argument chooses between pixels and box. The pixel (10, 10) is transparent but lies in
// the box, so it misses with true and hits with false.
TEST_F(InstanceCollisionTest, PreciseMasksDecideOnlyWhenPrecisionIsAsked) {
  CInstance* corner = Spawn(0, 0, kCorner);
  EXPECT_TRUE(corner->CollidesWithPoint(2, 2, true));
  EXPECT_FALSE(corner->CollidesWithPoint(10, 10, true));
  EXPECT_TRUE(corner->CollidesWithPoint(10, 10, false));
  EXPECT_FALSE(corner->CollidesWithRectangle(8, 8, 14, 14, true));
  // This rectangle takes in pixel (3, 3), the last solid one; the one before starts at 8 and sees
  // transparent pixels only.
  EXPECT_TRUE(corner->CollidesWithRectangle(3, 3, 14, 14, true));
  EXPECT_FALSE(corner->CollidesWithEllipse(6, 6, 14, 14, true));
  EXPECT_TRUE(corner->CollidesWithEllipse(-4, -4, 6, 6, true));
  EXPECT_FALSE(corner->CollidesWithLine(0, 15, 15, 0, true));  // the anti-diagonal misses the corner
  EXPECT_TRUE(corner->CollidesWithLine(0, 0, 15, 15, true));

  // Mask against mask: the other's solid corner must meet this one's.
  CInstance* far = Spawn(6, 6, kCorner);
  EXPECT_FALSE(corner->Collision_Instance(far, true));
  CInstance* near = Spawn(2, 2, kCorner);
  EXPECT_TRUE(corner->Collision_Instance(near, true));
  // Against a plain block, only the precise side's solid pixels count.
  CInstance* block = Spawn(8, 8);
  EXPECT_FALSE(corner->Collision_Instance(block, true));
  // The block starts at (3, 3) and so covers the last solid pixel of the corner.
  CInstance* touching = Spawn(3, 3);
  EXPECT_TRUE(corner->Collision_Instance(touching, true));
}

// The comparisons are strict: projections that share just an end point count as separated, so a
// point on an edge, a box beside the edge and a segment along it all miss.
TEST(OrientedBoxTest, SeparatingAxisTestsTreatTouchingAsApart) {
  const OrientedBox box = OrientedBox::FromRectangle(0, 0, 10, 10);
  EXPECT_TRUE(box.ContainsPoint(5, 5));
  EXPECT_FALSE(box.ContainsPoint(10, 5)) << "a point on an edge is not contained";
  EXPECT_FALSE(box.ContainsPoint(0, 0));
  EXPECT_TRUE(box.IntersectsBox(OrientedBox::FromRectangle(9, 9, 20, 20)));
  EXPECT_FALSE(box.IntersectsBox(OrientedBox::FromRectangle(10, 0, 20, 10)));
  EXPECT_TRUE(box.IntersectsSegment(-5, 5, 15, 5));
  EXPECT_FALSE(box.IntersectsSegment(-5, 10, 15, 10));
  EXPECT_FALSE(box.IntersectsSegment(11, -5, 25, 9));  // beyond the corner, on the diagonal's side
  // The arguments are a centre and two radii, unlike the corner pairs of CollidesWithEllipse. A
  // centre at x 15 with radius 6 reaches x 9, inside the box; with radius 5 it stops exactly on
  // the edge at 10.
  EXPECT_TRUE(box.IntersectsEllipse(15, 5, 6, 2));
  EXPECT_FALSE(box.IntersectsEllipse(15, 5, 5, 2)) << "an ellipse touching the edge is apart";
  EXPECT_FALSE(box.IntersectsEllipse(5, 14, 40, 3));
}

}  // namespace
