// The motion commands over 16x16 instances: a ball that moves until it meets a solid wall, steps
// out of one, bounces off walls and corners, aims at a point and snaps to a grid.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Run/RunCommandCollision.h"
#include "runtime/Files/Run/RunCommandMotion.h"

namespace {

using instance_test::InstanceWorld;

constexpr int32_t kBall = 0;
constexpr int32_t kWall = 1;  // solid

class MotionCommandTest : public InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    // Both objects draw sprite 0, one opaque 16x16 frame, so two unscaled instances overlap when
    // their positions differ by less than 16 on both axes. The distances in the tests rest on this
    // size.
    test_sprites::OpaqueAt(0, 16, 16, 1);
    Define(kBall, "obj_ball")->spriteIndex = 0;
    CObjectDef* wall = Define(kWall, "obj_wall");
    wall->spriteIndex = 0;
    wall->flags |= OBJECT_FLAG_SOLID;
  }
  void TearDown() override {
    // The flag is a global that outlives the fixture, so it is cleared here to keep a value set
    // during one test from reaching the next.
    g_AllObjectsInTree = false;
    InstanceWorld::TearDown();
  }
};

TEST_F(MotionCommandTest, ContactStopsJustBeforeTheWall) {
  CInstance* ball = Spawn(kBall, 0, 0);
  Spawn(kWall, 50, 0);
  Command_MoveContact(ball, 0, 0, false);
  EXPECT_TRUE(Command_PlaceFree(ball, ball->x, ball->y));
  // Free here but blocked one pixel further right is what defines contact. With 16 pixel sprites
  // and the wall at 50, that puts the ball near x = 34, which the looser check against 30 allows
  // for.
  EXPECT_FALSE(Command_PlaceFree(ball, ball->x + 1, ball->y));
  EXPECT_GT(ball->x, 30);
  EXPECT_EQ(ball->y, 0);
}

TEST_F(MotionCommandTest, ContactStepLimits) {
  struct Case {
    float limit, travelled;
  };
  // A limit of zero or less falls back to 1000 pixels. Fractional limits become whole steps with
  // ties going to the even number: 2.5 gives 2 and 3.5 gives 4.
  for (const Case& c : {Case{0, 1000}, Case{-5, 1000}, Case{3, 3}, Case{2.5f, 2}, Case{3.5f, 4}}) {
    FreeRoomInstances();
    CInstance* ball = Spawn(kBall, 0, 0);
    Command_MoveContact(ball, 270, c.limit, true);  // straight down
    EXPECT_NEAR(ball->y, c.travelled, 1e-3) << c.limit;
    EXPECT_NEAR(ball->x, 0, 1e-3);
  }
}

TEST_F(MotionCommandTest, OutsideStepsToTheFirstFreePosition) {
  CInstance* ball = Spawn(kBall, 45, 0);
  Spawn(kWall, 50, 0);
  // The start must overlap, 45 against 50 with 16 pixel sprites, or the move below would have
  // nothing to do and the test would prove nothing.
  ASSERT_FALSE(Command_PlaceFree(ball, ball->x, ball->y));
  Command_MoveOutside(ball, 180, 0, false);
  EXPECT_TRUE(Command_PlaceFree(ball, ball->x, ball->y));
  EXPECT_FALSE(Command_PlaceFree(ball, ball->x + 1, ball->y));

  // Already free: nothing moves.
  const float x = ball->x;
  Command_MoveOutside(ball, 180, 0, false);
  EXPECT_EQ(ball->x, x);
}

TEST_F(MotionCommandTest, BounceReversesTheBlockedSpeeds) {
  struct Case {
    const char* name;
    float wallX, wallY;
    float hspeed, vspeed;
  };
  // From (30, 30) the ball tries 10 pixels on each axis. A wall at (50, 30) overlaps it at x = 40
  // but not at (30, 40), so only hspeed flips. A wall at (50, 50) is missed by either single step
  // and met at (40, 40), so both flip.
  const Case cases[] = {
      {"wall to the right", 50, 30, -10, 10},
      {"wall below", 30, 50, 10, -10},
      {"only the diagonal", 50, 50, -10, -10},
      {"nothing in the way", 200, 200, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeRoomInstances();
    CInstance* ball = Spawn(kBall, 30, 30);
    Spawn(kWall, c.wallX, c.wallY);
    ball->SetHSpeed(10);
    ball->SetVSpeed(10);
    Command_MoveBounce(ball, false, false);
    EXPECT_NEAR(ball->hspeed, c.hspeed, 1e-4);
    EXPECT_NEAR(ball->vspeed, c.vspeed, 1e-4);
  }
  // A corner made of two walls: each axis is blocked by its own wall, so both speeds reverse
  // without the diagonal rule.
  FreeRoomInstances();
  CInstance* ball = Spawn(kBall, 30, 30);
  Spawn(kWall, 50, 30);
  Spawn(kWall, 30, 50);
  ball->SetHSpeed(10);
  ball->SetVSpeed(10);
  Command_MoveBounce(ball, false, false);
  EXPECT_NEAR(ball->hspeed, -10, 1e-4);
  EXPECT_NEAR(ball->vspeed, -10, 1e-4);
}

TEST_F(MotionCommandTest, AdvancedBounceReflectsOffATallWall) {
  CInstance* ball = Spawn(kBall, 30, 0);
  CInstance* wall = Spawn(kWall, 50, -800);
  // Scaled by 100 the wall is 1600 pixels tall, so the ball meets a long vertical face far from
  // either end, and a heading of 0 reflects to 180.
  wall->SetImageYScale(100);
  ball->SetDirection(0);
  ball->SetSpeed(10);
  Command_MoveBounce(ball, true, false);
  EXPECT_NEAR(ball->direction, 180, 1e-3);

  wall->SetPosition(500, -800);
  ball->SetDirection(30);
  Command_MoveBounce(ball, true, false);
  EXPECT_NEAR(ball->direction, 30, 1e-3);  // nothing blocked
}

TEST_F(MotionCommandTest, TowardsPointAndSnap) {
  CInstance* ball = Spawn(kBall, 10, 10);
  // The target is straight below. As y grows downwards, direction 270 goes with a positive vspeed.
  Command_MoveTowardsPoint(ball, 10, 110, 4);
  EXPECT_NEAR(ball->direction, 270, 1e-3);
  EXPECT_NEAR(ball->speed, 4, 1e-4);
  EXPECT_NEAR(ball->vspeed, 4, 1e-4);

  ball->SetPosition(23, 37);
  // A grid size of 0 leaves its axis alone: x goes from 23 to 20 while y stays 37.
  Command_MoveSnap(ball, 10, 0);
  EXPECT_EQ(ball->x, 20);
  EXPECT_EQ(ball->y, 37);
  ball->SetPosition(25, 35);
  // 25 / 10 = 2.5 rounds to 2, giving 20, and 35 / 10 = 3.5 rounds to 4, giving 40.
  Command_MoveSnap(ball, 10, 10);  // ties go to the even multiple
  EXPECT_EQ(ball->x, 20);
  EXPECT_EQ(ball->y, 40);
}

TEST_F(MotionCommandTest, ANonInstanceSelfIsReported) {
  value_test::ErrorCapture errors;
  // Each call reports once and returns without touching the null self, hence the count of two.
  Command_MoveSnap(nullptr, 10, 10);
  Command_MoveContact(nullptr, 0, 5, true);
  EXPECT_EQ(errors.Count(), 2u);
  EXPECT_EQ(errors.Last(), "current self is not an instance");
}

}  // namespace
