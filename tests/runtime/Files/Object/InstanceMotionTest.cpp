// Friction, gravity, added motion and following a path, on single instances.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Path/Path_Main.h"

namespace {

using instance_test::InstanceWorld;

// Object and path indexes belong to separate tables, so kObject and kLine can both be 0.
constexpr int32_t kObject = 0;
constexpr int32_t kLine = 0;    // (0, 0) to (100, 0), normal speed
constexpr int32_t kCorner = 1;  // (0, 0), (100, 0), (100, 100)
constexpr int32_t kSingle = 2;  // one point: no length
constexpr int32_t kSquare = 3;  // closed 10 x 10 square, speed 100

// Path `index` of the table (made, with the ones before it, when missing) as a straight path.
void DefinePath(int32_t index, std::vector<PathPoint> points, bool closed = false) {
  while (!Path_Exists(index)) Path_Add();
  // Path_Add appends, so asking for index 3 of an empty table makes paths 0 to 3 and fills only
  // the last.
  CPath* path = Path_Get(index);
  // The path may hold points from an earlier definition; without this the new ones would be added
  // behind them.
  path->Clear();
  path->SetClosed(closed);
  for (const PathPoint& p : points) path->AddPoint(p.x, p.y, p.speed);
}

class InstanceMotionTest : public InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    Define(kObject, "obj_motion");
    DefinePath(kLine, {{0, 0, 100}, {100, 0, 100}});
    DefinePath(kCorner, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}});
    DefinePath(kSingle, {{5, 5, 100}});
    DefinePath(kSquare, {{0, 0, 100}, {10, 0, 100}, {10, 10, 100}, {0, 10, 100}}, true);
  }
  // The path table is global and outlasts the room, so it is emptied here for the next test to
  // start from index 0.
  void TearDown() override {
    Path_FreeAll();
    InstanceWorld::TearDown();
  }

  static CInstance* Make(float x = 0, float y = 0) { return Run_CurrentRoom->CreateInstanceAtDepth(x, y, 0, kObject); }
};

TEST_F(InstanceMotionTest, FrictionSlowsTowardsRestAndNeverTurnsTheInstanceRound) {
  // Taking 0.5 from 0.3 would give -0.2, a crawl backwards, so the speed stops at 0.
  CInstance* a = Make();
  a->SetSpeed(0.3f);
  a->friction = 0.5f;
  a->ApplyFrictionAndGravity();
  EXPECT_EQ(a->speed, 0);
  EXPECT_EQ(a->hspeed, 0);
  EXPECT_EQ(a->vspeed, 0);

  CInstance* b = Make();
  b->SetDirection(90);
  b->SetSpeed(3);
  b->friction = 1;
  b->ApplyFrictionAndGravity();
  EXPECT_EQ(b->speed, 2);
  EXPECT_EQ(b->vspeed, -2);
  EXPECT_EQ(b->direction, 90);

  // Friction works on the size of the speed: a negative speed moves up towards 0, from -2 to -1.5.
  CInstance* backwards = Make();
  backwards->SetSpeed(-2);
  backwards->friction = 0.5f;
  backwards->ApplyFrictionAndGravity();
  EXPECT_EQ(backwards->speed, -1.5f);
  EXPECT_EQ(backwards->hspeed, -1.5f);

  // A resting instance has no motion to work a direction out from, so the 45 that was set has to
  // survive the step.
  CInstance* resting = Make();
  resting->friction = 1;
  resting->direction = 45;
  resting->ApplyFrictionAndGravity();
  EXPECT_EQ(resting->speed, 0);
  EXPECT_EQ(resting->direction, 45);
}

// Direction 270 is straight down. The cosine of 270 degrees is not exactly 0 in floating point, so
// hspeed is compared with a tolerance, but the direction must still read exactly 270.
TEST_F(InstanceMotionTest, GravityDownwardsAddsToVspeedEveryStep) {
  CInstance* body = Make();
  body->gravity = 1;
  body->gravity_direction = 270;
  for (int32_t step = 1; step <= 3; ++step) {
    body->ApplyFrictionAndGravity();
    EXPECT_FLOAT_EQ(body->vspeed, static_cast<float>(step));
    EXPECT_NEAR(body->hspeed, 0, 1e-5);
    EXPECT_EQ(body->direction, 270);
    EXPECT_FLOAT_EQ(body->speed, static_cast<float>(step));
  }
}

TEST_F(InstanceMotionTest, AddedMotionIsAVectorSum) {
  CInstance* a = Make();
  a->SetDirection(90);
  a->SetSpeed(4);
  // The arguments are a direction and a speed. Adding (3, 0) to (0, -4) gives a vector of length
  // 5.
  a->AddMotion(0, 3);
  EXPECT_FLOAT_EQ(a->speed, 5);
  EXPECT_FLOAT_EQ(a->hspeed, 3);
  EXPECT_FLOAT_EQ(a->vspeed, -4);
}

TEST_F(InstanceMotionTest, AnAbsolutePathPlacesTheInstanceAndMovesItAlongThePath) {
  CInstance* a = Make(500, 500);
  // The arguments after the path are the speed, the scale, the turn, whether the path is relative,
  // and the end action. An absolute path moves the instance from (500, 500) to its first point at
  // once.
  a->StartPath(kCorner, 50, 1, 0, false, 0);
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(a->y, 0);
  // StepPath returns true just for the step that reaches an end, which is how a caller learns that
  // the path ended.
  EXPECT_FALSE(a->StepPath());  // 50 of 200
  EXPECT_FLOAT_EQ(a->x, 50);
  EXPECT_FLOAT_EQ(a->pathState->path_position, 0.25f);
  EXPECT_FALSE(a->StepPath());
  EXPECT_FALSE(a->StepPath());  // round the corner
  EXPECT_FLOAT_EQ(a->x, 100);
  EXPECT_FLOAT_EQ(a->y, 50);
  // While on a path, speed reads 0 and direction the heading of the last step.
  EXPECT_EQ(a->speed, 0);
  EXPECT_EQ(a->hspeed, 0);
  EXPECT_EQ(a->direction, 270);
  // The fourth step brings the position to 1. End action 0 clears the path index, so the next call
  // has nothing to follow and returns false.
  EXPECT_TRUE(a->StepPath());  // the end: stop
  EXPECT_FLOAT_EQ(a->y, 100);
  EXPECT_EQ(a->pathState->path_index, -1);
  EXPECT_FALSE(a->StepPath());
}

TEST_F(InstanceMotionTest, ARelativePathStartsWhereTheInstanceIsAndTurnsAndScales) {
  CInstance* a = Make(10, 20);
  a->StartPath(kLine, 25, 2, 90, true, 0);  // turned to point up, twice as long
  EXPECT_EQ(a->x, 10);
  // The speed is in room pixels and is not scaled: 25 of 200 is position 0.125, or 12.5 along the
  // line, which doubled and turned upwards gives y = 20 - 25.
  a->StepPath();  // 25 pixels of 200
  EXPECT_NEAR(a->x, 10, 1e-4);
  EXPECT_NEAR(a->y, -5, 1e-4);
  EXPECT_NEAR(a->direction, 90, 1e-3);
}

struct EndCase {
  const char* name;
  int32_t endAction;
  float speed;
  float position;  // after the step that reaches the end
  float pathSpeed;
  int32_t pathIndex;
  float x;
};

// Steps of 40 put the third at 120, 20 past the end, and the excess is dropped in every case. For
// a negative speed the path is walked from 100 down to 0.
TEST_F(InstanceMotionTest, EachEndActionDoesWhatItSays) {
  // Three steps of 40 along the 100-long line: the third reaches an end.
  const EndCase cases[] = {
      {"stop", 0, 40, 1, 40, kLine, 100},
      {"restart", 1, 40, 0, 40, kLine, 0},      // the overshoot of 20 is not carried over
      {"continue", 2, 40, 0, 40, kLine, 100},   // the start moves on to where the path ended
      {"reverse", 3, 40, 1, -40, kLine, 100},   // turned at the end: speed now negative
      {"other", 7, 40, 1, 40, kLine, 100},
      {"reverse from the start", 3, -40, 0, 40, kLine, 0},
  };
  for (const EndCase& c : cases) {
    CInstance* a = Make();
    a->StartPath(kLine, c.speed, 1, 0, false, c.endAction);
    a->StepPath();
    a->StepPath();
    EXPECT_TRUE(a->StepPath()) << c.name;
    const InstancePathState& s = *a->pathState;
    EXPECT_FLOAT_EQ(s.path_position, c.position) << c.name;
    EXPECT_FLOAT_EQ(a->x, c.x) << c.name;
    // An end action outside 0 to 3 behaves like stop. The index in the table applies only to the
    // actions that keep the path.
    const bool stops = c.endAction == 0 || c.endAction > 3;
    EXPECT_EQ(s.path_index, stops ? -1 : c.pathIndex) << c.name;
    EXPECT_FLOAT_EQ(s.path_speed, c.pathSpeed) << c.name;
    // Only continue moves the start: the path began at 0 and ended at 100, so the next round is
    // laid out from 100.
    EXPECT_FLOAT_EQ(s.pathXStart, c.endAction == 2 ? 100 : 0) << c.name;
    a->instanceFlags |= INSTANCE_DESTROYED;
  }
}

TEST_F(InstanceMotionTest, ABackwardPathStartsAtItsEndAndReversesForwardAtTheStart) {
  CInstance* a = Make();
  // A negative speed starts at position 1. Two steps of 50 reach 0, where end action 3 flips the
  // sign of the speed and the third step moves forward again.
  a->StartPath(kLine, -50, 1, 0, false, 3);
  EXPECT_EQ(a->pathState->path_position, 1);
  EXPECT_EQ(a->x, 100);
  EXPECT_FALSE(a->StepPath());
  EXPECT_TRUE(a->StepPath());
  EXPECT_EQ(a->pathState->path_position, 0);
  EXPECT_EQ(a->pathState->path_speed, 50);
  EXPECT_FALSE(a->StepPath());
  EXPECT_FLOAT_EQ(a->x, 50);
}

// Position 0 is an end of the path, but standing on it is not reaching it. Otherwise the first
// step would report an end and action 7 would drop the path.
TEST_F(InstanceMotionTest, AStandingPathNeverReachesAnEnd) {
  CInstance* a = Make();
  a->StartPath(kLine, 0, 1, 0, false, 7);
  for (int32_t step = 0; step < 3; ++step) EXPECT_FALSE(a->StepPath());
  EXPECT_EQ(a->pathState->path_position, 0);
  EXPECT_EQ(a->pathState->path_index, kLine);
  // The step is measured against the scaled length, which is 0 here, and the position must still
  // be a plain 0.
  a->StartPath(kLine, 0, 0, 0, false, 0);  // a scale of 0 stays put too
  EXPECT_FALSE(a->StepPath());
  EXPECT_EQ(a->pathState->path_position, 0);
}

TEST_F(InstanceMotionTest, PathsThatCannotBeFollowedLeaveThePathIndexUnset) {
  CInstance* a = Make(7, 8);
  a->StartPath(kSingle, 10, 1, 0, false, 0);  // no length
  EXPECT_EQ(a->pathState->path_index, -1);
  a->StartPath(99, 10, 1, 0, false, 0);  // no such path
  EXPECT_EQ(a->pathState->path_index, -1);
  // The refusal comes after the speed and position are stored, so they read -10 and 1 although no
  // path is set. The instance itself is not placed, so x keeps its 7.
  a->StartPath(kLine, -10, -1, 0, false, 0);  // negative scale: speed and position already set
  EXPECT_EQ(a->pathState->path_index, -1);
  EXPECT_EQ(a->pathState->path_speed, -10);
  EXPECT_EQ(a->pathState->path_position, 1);
  EXPECT_EQ(a->x, 7);
  EXPECT_FALSE(a->StepPath());

  a->StartPath(kLine, 10, 1, 0, false, 0);
  a->StartPath(-1, 0, 1, 0, false, 0);  // path_end
  EXPECT_EQ(a->pathState->path_index, -1);
  EXPECT_FALSE(a->StepPath());
}

// A point's speed is a percentage: 20 at 50 gives a step of 10.
TEST_F(InstanceMotionTest, APointSpeedScalesTheStep) {
  DefinePath(4, {{0, 0, 50}, {100, 0, 50}});
  CInstance* a = Make();
  a->StartPath(4, 20, 1, 0, false, 0);
  a->StepPath();
  EXPECT_FLOAT_EQ(a->x, 10);
}

struct PathPointCase {
  int32_t path;
  float fraction;
  float x, y;
};

// No fixture here, so the test fills the global table itself and empties it at the end. Fractions
// outside 0 to 1 are held to the nearer end and a NaN counts as 0. On the closed square 0.875 of
// 40 is 35, which is 5 along the closing side.
TEST(PathTest, PositionsAtAFractionFollowTheStraightSegments) {
  DefinePath(kCorner, {{0, 0, 100}, {100, 0, 100}, {100, 100, 50}});
  DefinePath(kSquare, {{0, 0, 100}, {10, 0, 100}, {10, 10, 100}, {0, 10, 100}}, true);
  EXPECT_EQ(Path_Get(kCorner)->GetLength(), 200);
  EXPECT_EQ(Path_Get(kSquare)->GetLength(), 40);
  const PathPointCase cases[] = {
      {kCorner, 0, 0, 0},      {kCorner, 0.25f, 50, 0},  {kCorner, 0.5f, 100, 0}, {kCorner, 1, 100, 100},
      {kCorner, 2, 100, 100},  {kCorner, -1, 0, 0},      {kSquare, 0.875f, 0, 5}, {kSquare, 1, 0, 0},
      {kCorner, std::nanf(""), 0, 0},
  };
  for (const PathPointCase& c : cases) {
    const PathPoint at = Path_Get(c.path)->GetPosition(c.fraction);
    EXPECT_FLOAT_EQ(at.x, c.x) << c.path << " " << c.fraction;
    EXPECT_FLOAT_EQ(at.y, c.y) << c.path << " " << c.fraction;
  }
  // Position 0.75 lies halfway along the second segment, so its speed is midway between 100 and
  // 50.
  EXPECT_FLOAT_EQ(Path_Get(kCorner)->GetPosition(0.75f).speed, 75);
  // A path without points still answers, with a speed of 100, so a step scaled by it keeps its
  // size.
  CPath empty;
  EXPECT_EQ(empty.GetPosition(0.5f).speed, 100);
  EXPECT_EQ(empty.GetPoint(3).x, 0);
  EXPECT_EQ(Path_Get(50), nullptr);
  Path_FreeAll();
  EXPECT_EQ(Path_Count(), 0);
}

}  // namespace
