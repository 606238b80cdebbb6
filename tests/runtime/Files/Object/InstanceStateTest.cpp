// The coupled setters: speed/direction against hspeed/vspeed, the plain-transform flag and the
// box against scale, angle, sprite and mask, the sprite against image_index, alarms and paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "InstanceTestWorld.h"

namespace {

using instance_test::InstanceWorld;

// Checks one directly built instance at (10, 20) by writing through a setter and then reading the
// fields that setter is meant to keep in step. The fixture makes a fresh instance for each test,
// so defaults and the starting position can serve as known values. Tests of change detection clear
// INSTANCE_BBOX_STALE first and then look for its return. Box tests go on to Compute_BoundingBox,
// which turns the stale flag off again, and compare edges worked out by hand from sprite size,
// origin, scale and angle.
class InstanceStateTest : public InstanceWorld {
 protected:
  // The base must run first because it resets the object table; object 0 has to be defined after
  // that and before an instance of it is built.
  void SetUp() override {
    InstanceWorld::SetUp();
    Define(0, "obj_mover");
    instance_ = new CInstance(10, 20, 100001, 0);
  }
  // The instance is made with new rather than by the room, so the fixture deletes it, and does so
  // while the object table and spatial index are still up; the base then resets both.
  void TearDown() override {
    delete instance_;
    InstanceWorld::TearDown();
  }
  // Clears the stale flag so a test can see whether a setter sets it again.
  void ClearStale() { instance_->instanceFlags &= ~INSTANCE_BBOX_STALE; }
  bool Stale() const { return (instance_->instanceFlags & INSTANCE_BBOX_STALE) != 0; }

  CInstance* instance_ = nullptr;
};

// Direction is in degrees, counter-clockwise on screen: (3, -4) points right and up, giving length
// 5 and atan2(4, 3) = 53.13.
TEST_F(InstanceStateTest, ComponentsGiveSpeedAndDirection) {
  struct Case {
    float hspeed, vspeed, speed, direction;
  } cases[] = {
      {3, -4, 5, 53.130102f},
      {-2, 0, 2, 180},
      {0, 3, 3, 270},  // vspeed grows downwards
      {0, -3, 3, 90},
      {1, 1, std::sqrt(2.0f), 315},
  };
  for (const Case& c : cases) {
    CInstance instance(0, 0, 100002, 0);
    // A direction that no case expects, so a value left over from before the component setters
    // would show.
    instance.SetDirection(77);
    instance.SetHSpeed(c.hspeed);
    instance.SetVSpeed(c.vspeed);
    EXPECT_NEAR(instance.speed, c.speed, 1e-4) << c.hspeed << "," << c.vspeed;
    EXPECT_NEAR(instance.direction, c.direction, 1e-3) << c.hspeed << "," << c.vspeed;
  }
}

// After SetHSpeed(0) the remaining motion is straight up, direction 90. The last call leaves no
// vector to take an angle from, and the result must be 0, neither that 90 nor the earlier 123.
TEST_F(InstanceStateTest, ZeroComponentsGiveZeroDirection) {
  instance_->SetDirection(123);
  instance_->SetSpeed(4);
  instance_->SetHSpeed(0);
  instance_->SetVSpeed(0);
  EXPECT_EQ(instance_->speed, 0);
  EXPECT_EQ(instance_->direction, 0);
}

// Stored directions lie in [0, 360): -450 gains two turns to become 270, and 360 itself becomes 0.
TEST_F(InstanceStateTest, DirectionWrapsAndSnapsComponents) {
  struct Case {
    float written, stored;
  } cases[] = {{-90, 270}, {720, 0}, {360, 0}, {-450, 270}, {45.5f, 45.5f}};
  for (const Case& c : cases) {
    instance_->SetDirection(c.written);
    EXPECT_FLOAT_EQ(instance_->direction, c.stored) << c.written;
  }
  instance_->SetSpeed(2);
  instance_->SetDirection(90);
  EXPECT_EQ(instance_->hspeed, 0);  // a tiny cosine snaps to 0
  EXPECT_EQ(instance_->vspeed, -2);
  instance_->SetDirection(180);
  EXPECT_EQ(instance_->hspeed, -2);
  EXPECT_EQ(instance_->vspeed, 0);
}

TEST_F(InstanceStateTest, SameSpeedChangesNothingButSameDirectionRecomputes) {
  instance_->SetSpeed(2);
  instance_->SetDirection(0);
  // Components edited behind the setters' back show whether a setter recomputed them.
  instance_->hspeed = 99;
  ClearStale();
  instance_->SetSpeed(2);
  EXPECT_EQ(instance_->hspeed, 99);
  EXPECT_FALSE(Stale());
  instance_->SetDirection(0);
  EXPECT_EQ(instance_->hspeed, 2);
  EXPECT_TRUE(Stale());
}

// NaN compares unequal even to itself, so the test for an unchanged value cannot skip the second
// write.
TEST_F(InstanceStateTest, NaNCountsAsChanged) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  instance_->SetHSpeed(nan);
  ClearStale();
  instance_->SetHSpeed(nan);  // NaN differs from the stored NaN: recomputed again
  EXPECT_TRUE(Stale());
}

TEST_F(InstanceStateTest, PositionQueuesOnlyOnChange) {
  ClearStale();
  instance_->SetPosition(10, 20);
  EXPECT_FALSE(Stale());
  instance_->SetPosition(10, 21);
  EXPECT_TRUE(Stale());
  EXPECT_EQ(instance_->y, 21);
}

TEST_F(InstanceStateTest, PlainTransformFlagFollowsScaleAngleBlendAlpha) {
  EXPECT_NE(instance_->instanceFlags & INSTANCE_PLAIN_TRANSFORM, 0u);
  instance_->SetImageXScale(2);
  EXPECT_EQ(instance_->instanceFlags & INSTANCE_PLAIN_TRANSFORM, 0u);
  instance_->SetImageXScale(1);
  EXPECT_NE(instance_->instanceFlags & INSTANCE_PLAIN_TRANSFORM, 0u);
  instance_->SetImageAngle(30);
  EXPECT_EQ(instance_->instanceFlags & INSTANCE_PLAIN_TRANSFORM, 0u);
  // Puts the angle back first, so that alpha alone can account for the flag being clear at the
  // end.
  instance_->SetImageAngle(0);
  instance_->image_alpha = 0.5f;  // alpha and blend are plain fields; the flag follows on update
  instance_->UpdateSimpleDrawFlag();
  EXPECT_EQ(instance_->instanceFlags & INSTANCE_PLAIN_TRANSFORM, 0u);
}

TEST_F(InstanceStateTest, ImageSettersMarkTheBoxStaleOnlyOnChange) {
  struct Case {
    const char* name;
    void (*set)(CInstance*, float);
  } cases[] = {
      {"xscale", [](CInstance* i, float v) { i->SetImageXScale(v); }},
      {"yscale", [](CInstance* i, float v) { i->SetImageYScale(v); }},
      {"angle", [](CInstance* i, float v) { i->SetImageAngle(v); }},
      {"mask", [](CInstance* i, float v) { i->SetMaskIndex(static_cast<int32_t>(v)); }},
  };
  for (const Case& c : cases) {
    // Brings the property to a known 3, so the next write is a true repeat whatever the default
    // was.
    c.set(instance_, 3);
    ClearStale();
    c.set(instance_, 3);
    EXPECT_FALSE(Stale()) << c.name;
    c.set(instance_, 4);
    EXPECT_TRUE(Stale()) << c.name;
  }
}

TEST_F(InstanceStateTest, SpriteChangeKeepsImageIndexInsideTheFrames) {
  test_sprites::OpaqueAt(0, 16, 16, 4);
  test_sprites::OpaqueAt(1, 16, 16, 8);
  CSprite* fromSequence = test_sprites::OpaqueAt(2, 16, 16, 2);
  fromSequence->hasSequenceFrames = true;
  fromSequence->firstFramePosition = 5;
  instance_->SetSpriteIndex(1);
  instance_->image_index = 6.5f;
  // The index restarts at 0; it is neither wrapped (6.5 would give 2.5) nor held at the last
  // frame.
  instance_->SetSpriteIndex(0);  // 4 frames: 6 is past the end
  EXPECT_EQ(instance_->image_index, 0);
  instance_->image_index = 3.9f;
  instance_->SetSpriteIndex(1);  // more frames: kept
  EXPECT_FLOAT_EQ(instance_->image_index, 3.9f);
  // Two frames cannot hold 3.9, so the index restarts, and sequenceHead takes the sprite's
  // firstFramePosition.
  instance_->SetSpriteIndex(2);
  EXPECT_EQ(instance_->image_index, 0);
  EXPECT_EQ(instance_->sequenceHead, 5);
  instance_->image_index = 2;
  instance_->SetSpriteIndex(-1);  // no sprite: no frames
  EXPECT_EQ(instance_->image_index, 0);
  EXPECT_EQ(instance_->GetImageNumber(), 0);
  instance_->SetSpriteIndex(1);
  EXPECT_EQ(instance_->GetImageNumber(), 8);
}

TEST_F(InstanceStateTest, BoxFollowsSpriteOriginScaleAndAngle) {
  test_sprites::OpaqueAt(0, 16, 8, 1, 8, 4);
  struct Case {
    float xscale, yscale, angle;
    float left, top, right, bottom;
  } cases[] = {
      {1, 1, 0, 2, 16, 18, 24},     // origin (8, 4) at (10, 20)
      {2, 1, 0, -6, 16, 26, 24},
      {-1, 1, 0, 2, 16, 18, 24},    // mirrored about the origin, still ordered
      {1, 1, 90, 6, 12, 14, 28},    // a quarter turn swaps width and height
  };
  instance_->SetSpriteIndex(0);
  for (const Case& c : cases) {
    instance_->SetImageXScale(c.xscale);
    instance_->SetImageYScale(c.yscale);
    instance_->SetImageAngle(c.angle);
    // Holds for later cases because each xscale differs from the one before; two neighbouring
    // cases with the same transform would leave the flag clear and stop the test here.
    ASSERT_TRUE(Stale());
    instance_->Compute_BoundingBox(false);
    EXPECT_FALSE(Stale());
    EXPECT_NEAR(instance_->bboxLeft, c.left, 1e-4) << c.xscale << " " << c.angle;
    EXPECT_NEAR(instance_->bboxTop, c.top, 1e-4) << c.xscale << " " << c.angle;
    EXPECT_NEAR(instance_->bboxRight, c.right, 1e-4) << c.xscale << " " << c.angle;
    EXPECT_NEAR(instance_->bboxBottom, c.bottom, 1e-4) << c.xscale << " " << c.angle;
  }
}

TEST_F(InstanceStateTest, MaskSpriteGivesTheBoxAndNoSpriteAPoint) {
  test_sprites::OpaqueAt(0, 16, 16, 1);
  test_sprites::OpaqueAt(1, 4, 4, 1);
  instance_->SetSpriteIndex(0);
  instance_->SetMaskIndex(1);
  instance_->Compute_BoundingBox(false);
  // 10 + 4 from the mask; the 16-pixel sprite would have given 26.
  EXPECT_EQ(instance_->bboxRight, 14);
  instance_->SetSpriteIndex(-1);
  instance_->SetMaskIndex(-1);
  instance_->Compute_BoundingBox(false);
  EXPECT_EQ(instance_->bboxLeft, 10);
  EXPECT_EQ(instance_->bboxRight, 10);
  EXPECT_EQ(instance_->bboxTop, 20);
  EXPECT_EQ(instance_->bboxBottom, 20);
}

// An alarm that was never set also reads -1, so a caller cannot tell it from an index out of
// range.
TEST_F(InstanceStateTest, AlarmIndexOutsideTheTwelveIsIgnored) {
  instance_->SetAlarm(0, 5);
  instance_->SetAlarm(11, 7);
  instance_->SetAlarm(12, 9);
  instance_->SetAlarm(-1, 9);
  EXPECT_EQ(instance_->GetAlarm(0), 5);
  EXPECT_EQ(instance_->GetAlarm(11), 7);
  EXPECT_EQ(instance_->GetAlarm(12), -1);
  EXPECT_EQ(instance_->GetAlarm(-1), -1);
  EXPECT_EQ(instance_->GetAlarm(5), -1);
}

// Positions are held to 0..1. NaN needs its own case, since it fails both range comparisons and
// would pass through a plain clamp; it is stored as 0.
TEST_F(InstanceStateTest, PathStateIsMadeOnFirstWriteAndPositionsClamp) {
  EXPECT_EQ(instance_->pathState, nullptr);
  struct Case {
    float written, stored;
  } cases[] = {{1.5f, 1}, {-0.5f, 0}, {0.25f, 0.25f}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    instance_->SetPathPosition(c.written);
    instance_->SetPathPositionPrevious(c.written);
    EXPECT_EQ(instance_->pathState->path_position, c.stored) << c.written;
    EXPECT_EQ(instance_->pathState->path_positionprevious, c.stored) << c.written;
  }
  EXPECT_EQ(instance_->pathState->path_index, -1);  // fresh values around the one written
  EXPECT_EQ(instance_->pathState->timeline_speed, 1.0f);
}

}  // namespace
