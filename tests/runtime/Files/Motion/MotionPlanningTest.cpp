// The linear and potential-field planners on 16 x 16 instances among solid walls: the points of a
// planned path, refusals, the settings and the steps that reach a goal within one step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/Files/Motion/MotionTestWorld.h"
#include "runtime/Files/Path/Path_Class.h"

namespace {

using motion_test::kWalker;
using motion_test::kWall;
using Points = std::vector<std::vector<float>>;

// Flattens a path into {x, y, speed} triples, so that one EXPECT_EQ against a literal list checks
// the number of points, their order and every value exactly.
Points PointsOf(const CPath& path) {
  Points out;
  for (int32_t i = 0; i < path.GetPointCount(); ++i) {
    out.push_back({path.GetPoint(i).x, path.GetPoint(i).y, path.GetPoint(i).speed});
  }
  return out;
}

using MotionPlanningTest = motion_test::MotionWorld;

TEST_F(MotionPlanningTest, ALinearPathStepsToTheGoalAndLeavesTheInstanceWhereItWas) {
  CInstance* walker = Spawn(kWalker, 0, 0);
  walker->SetDirection(123);
  CPath path;
  // From 0 to 10 in steps of 4 gives 4 and 8. The remaining 2 is less than a step, so the last
  // point is the goal itself, not 12.
  ASSERT_TRUE(MP_LinearPath(walker, &path, 10, 0, 4, MP_TARGET_ALL, false));
  EXPECT_EQ(PointsOf(path), (Points{{0, 0, 100}, {4, 0, 100}, {8, 0, 100}, {10, 0, 100}}));
  EXPECT_FALSE(path.IsClosed());
  EXPECT_EQ(path.GetKind(), PATH_KIND_STRAIGHT);
  // Planning moves the instance to test each place, so position and direction must both be put
  // back. The odd direction of 123 would show a reset to zero.
  EXPECT_EQ(walker->x, 0);
  EXPECT_EQ(walker->y, 0);
  EXPECT_FLOAT_EQ(walker->direction, 123);

  Spawn(kWall, 22, 0);  // the walker at x = 8 would overlap it
  // A blocked plan returns false but still rewrites the path. At x = 4 the walker covers 4 to 20
  // and is clear of the wall at 22; at 8 it would reach 24. The path therefore ends at 4.
  EXPECT_FALSE(MP_LinearPath(walker, &path, 40, 0, 4, MP_TARGET_ALL, false));
  EXPECT_EQ(PointsOf(path), (Points{{0, 0, 100}, {4, 0, 100}}));

  // The extra point brings the path to three. Replanning the blocked route would leave two again,
  // so a count of three proves that a zero step is turned down before the path is touched.
  path.AddPoint(99, 99, 100);
  EXPECT_FALSE(MP_LinearPath(walker, &path, 40, 0, 0, MP_TARGET_ALL, false));
  EXPECT_FALSE(MP_LinearPath(walker, nullptr, 40, 0, 4, MP_TARGET_ALL, false));
  EXPECT_EQ(path.GetPointCount(), 3) << "a refused plan leaves the path";
}

TEST_F(MotionPlanningTest, AGoalWithinOneStepIsReachedEvenWhenItCannotBeStoodOn) {
  using Step = bool (*)(CInstance*, float, float, float, int32_t, bool);
  // Both planners share one signature and must agree near the goal, so the same sequence runs for
  // each.
  for (Step step : {Step(MP_LinearStep), Step(MP_PotentialStep)}) {
    CInstance* walker = Spawn(kWalker, 100, 100);
    EXPECT_TRUE(step(walker, 103, 100, 5, MP_TARGET_ALL, false));
    EXPECT_EQ(walker->x, 103);
    EXPECT_TRUE(step(walker, 103, 100, 5, MP_TARGET_ALL, false)) << "already there";
    // The wall starts at x = 120. The walker is clear at 103, where it ends at 119, but would
    // overlap at 106, where it ends at 122.
    CInstance* wall = Spawn(kWall, 120, 100);
    // True here means that the goal is within one step, not that the instance moved: x stays at
    // 103. A caller that needs the exact spot has to compare positions.
    EXPECT_TRUE(step(walker, 106, 100, 5, MP_TARGET_ALL, false)) << "blocked goal within reach";
    EXPECT_EQ(walker->x, 103);
    EXPECT_TRUE(step(walker, 106, 100, 5, kWalker, true)) << "only walkers count: the wall is no obstacle";
    EXPECT_EQ(walker->x, 106);
    // Both instances have to go before the next round. A walker left at 106 would block the second
    // planner's last step, which counts walkers as obstacles.
    walker->instanceFlags |= INSTANCE_DESTROYED;
    wall->instanceFlags |= INSTANCE_DESTROYED;
    FreeRoomInstances();
  }
}

TEST_F(MotionPlanningTest, PotentialSettingsAreAtLeastOne) {
  // Zero, a fraction and a negative value all end up as 1, while values above 1, as in the second
  // call, are kept as given.
  MP_PotentialSettings(0, 0.5f, -4, false);
  EXPECT_EQ(g_PotentialSettings.rotationLimit, 1);
  EXPECT_EQ(g_PotentialSettings.rotationStep, 1);
  EXPECT_EQ(g_PotentialSettings.aheadFactor, 1);
  EXPECT_FALSE(g_PotentialSettings.turnOnSpot);
  MP_PotentialSettings(45, 15, 2, true);
  EXPECT_EQ(g_PotentialSettings.rotationLimit, 45);
  EXPECT_EQ(g_PotentialSettings.rotationStep, 15);
  EXPECT_TRUE(g_PotentialSettings.turnOnSpot);
}

TEST_F(MotionPlanningTest, APotentialPathSteersRoundAWallAndRefusesBadSettings) {
  CInstance* walker = Spawn(kWalker, 0, 100);
  // The wall covers y from 96 to 112, so the straight route along y = 100 runs into it.
  Spawn(kWall, 48, 96);
  CPath path;
  ASSERT_TRUE(MP_PotentialPath(walker, &path, 100, 100, 4, 4, MP_TARGET_ALL, false));
  const Points points = PointsOf(path);
  EXPECT_EQ(points.front(), (std::vector<float>{0, 100, 100}));
  EXPECT_EQ(points.back(), (std::vector<float>{100, 100, 100}));
  bool wentRound = false;
  // A 16-high walker just touches the wall's top edge at y = 80 and its bottom edge at y = 112. A
  // point strictly beyond either one shows a real detour.
  for (const std::vector<float>& p : points) wentRound = wentRound || p[1] < 80 || p[1] > 112;
  EXPECT_TRUE(wentRound);
  EXPECT_EQ(walker->x, 0);

  path.Clear();
  path.AddPoint(1, 1, 100);
  // NaN is tried as well because every ordered comparison with it is false, so a plain "factor <
  // 1" test would let it through.
  for (float factor : {0.5f, std::nanf("")}) {
    EXPECT_FALSE(MP_PotentialPath(walker, &path, 100, 100, 4, factor, MP_TARGET_ALL, false)) << factor;
  }
  EXPECT_FALSE(MP_PotentialPath(walker, &path, 100, 100, 0, 4, MP_TARGET_ALL, false));
  EXPECT_EQ(path.GetPointCount(), 1);
}

TEST_F(MotionPlanningTest, AWalledInInstanceTurnsOnTheSpotUntilThePlanStalls) {
  CInstance* walker = Spawn(kWalker, 100, 100);
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      // Walls 17 apart leave a gap of one pixel round the 16-wide walker. Even a diagonal step of
      // 4 moves about 2.8 along each axis, so every direction is blocked.
      if (dx != 0 || dy != 0) Spawn(kWall, 100 + dx * 17.0f, 100 + dy * 17.0f);
    }
  }
  CPath path;
  EXPECT_FALSE(MP_PotentialPath(walker, &path, 300, 100, 4, 10, MP_TARGET_ALL, false));
  EXPECT_EQ(path.GetPointCount(), 1 + 101) << "the start, then one unchanged point per pass";
  EXPECT_EQ(walker->direction, 0) << "the turns are undone";

  // One step: no direction is free, so the instance turns by the rotation limit.
  EXPECT_FALSE(MP_PotentialStep(walker, 300, 100, 4, MP_TARGET_ALL, false));
  EXPECT_FLOAT_EQ(walker->direction, 30);
  // With turning on the spot switched off, a blocked step leaves the direction at the 30 reached
  // by the step before.
  g_PotentialSettings.turnOnSpot = false;
  EXPECT_FALSE(MP_PotentialStep(walker, 300, 100, 4, MP_TARGET_ALL, false));
  EXPECT_FLOAT_EQ(walker->direction, 30);
}

TEST_F(MotionPlanningTest, DirectionsCountCounterClockwiseOnTheScreen) {
  EXPECT_EQ(MP_PointDirection(0, 0, 10, 0), 0);
  // y grows downwards, so a target with a smaller y lies above and gives 90, not 270.
  EXPECT_EQ(MP_PointDirection(0, 0, 0, -10), 90);
  EXPECT_EQ(MP_PointDirection(0, 0, 0, 10), 270);
  EXPECT_FLOAT_EQ(MP_PointDirection(0, 0, -10, 0), 180);
  EXPECT_FLOAT_EQ(MP_PointDirection(0, 0, 10, 10), 315);
  EXPECT_EQ(MP_PointDirection(3, 3, 3, 3), 0);
  // A direction beyond the rotation limit of the current one is not tried.
  CInstance* walker = Spawn(kWalker, 0, 0);
  // The walker faces 0 and the default limit is 30, so 90 is refused without a move. The position
  // checked below counts from the origin for that reason.
  EXPECT_FALSE(MP_TryDirection(walker, 90, 4, MP_TARGET_ALL, false));
  EXPECT_TRUE(MP_TryDirection(walker, 390, 4, MP_TARGET_ALL, false)) << "30 degrees once wrapped";
  // Only the angle modulo 360 matters here: a stored 390 and a stored 30 both pass.
  EXPECT_FLOAT_EQ(std::fmod(walker->direction, 360.0f), 30);
  // A step of 4 at 30 degrees moves 4 * cos 30 = 3.4641 to the right and 4 * sin 30 = 2 up, which
  // is negative y.
  EXPECT_NEAR(walker->x, 3.4641f, 1e-4);
  EXPECT_NEAR(walker->y, -2.0f, 1e-4);
}

}  // namespace
