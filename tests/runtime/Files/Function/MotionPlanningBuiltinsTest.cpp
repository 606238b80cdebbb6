// The motion and path-planning built-ins on a small world: a 5 x 5 grid of 10-pixel cells, 16 x 16
// instances, solid walls, and paths from the path table. Handlers are called directly with `self`.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/FunctionMotionPlanning.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Path/MotionGrid.h"
#include "runtime/Files/Path/MotionPlanning.h"
#include "runtime/Files/Path/Path.h"
#include "runtime/Files/Run/RunCommandCollision.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

using value_test::Number;
using value_test::Value;
using namespace game_builtins;

constexpr int32_t kWalker = 0;
constexpr int32_t kWall = 1;  // solid
constexpr int32_t kPath = 0;
constexpr int32_t kMissingPath = 7;

class MotionPlanningBuiltinsTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    test_sprites::OpaqueAt(0, 16, 16, 1);
    Define(kWalker, "obj_walker")->spriteIndex = 0;
    CObjectDef* wall = Define(kWall, "obj_wall");
    wall->spriteIndex = 0;
    wall->flags |= OBJECT_FLAG_SOLID;
    Path_Define(kPath, CPath());
    g_PotentialSettings = PotentialSettings{};
  }
  void TearDown() override {
    MPGrid_FreeAll();
    Path_ClearAll();
    InstanceWorld::TearDown();
  }

  static Value Call(BuiltinFunctionHandler handler, KVObjectBase* self, std::initializer_list<Value> arguments) {
    return call_test::CallHandler(handler, "builtin", self, nullptr, arguments);
  }
  static Value Call(BuiltinFunctionHandler handler, std::initializer_list<Value> arguments) {
    return Call(handler, nullptr, arguments);
  }

  // A 5 x 5 grid of 10 x 10 cells at the room's origin.
  static int32_t SmallGrid() {
    return int32_t(Call(F_MpGridCreate, {Number(0), Number(0), Number(5), Number(5), Number(10), Number(10)}).v.real);
  }
  static double Cell(int32_t grid, int32_t h, int32_t v) {
    return Call(F_MpGridGetCell, {Number(grid), Number(h), Number(v)}).v.real;
  }
  static bool GridPath(int32_t grid, double xs, double ys, double xg, double yg, bool diagonal) {
    return Call(F_MpGridPath, {Number(grid), Number(kPath), Number(xs), Number(ys), Number(xg), Number(yg),
                               Number(diagonal ? 1 : 0)})
               .v.real == 1.0;
  }
  static const CPath& ThePath() { return *Path_Get(kPath); }
};

TEST_F(MotionPlanningBuiltinsTest, CellsAndRectanglesAreBlockedAndCleared) {
  const int32_t grid = SmallGrid();
  EXPECT_EQ(grid, 0);
  Call(F_MpGridAddCell, {Number(grid), Number(1), Number(2)});
  EXPECT_EQ(Cell(grid, 1, 2), -1.0);
  EXPECT_EQ(Cell(grid, 2, 1), 0.0);
  EXPECT_EQ(Cell(grid, 9, 9), -1.0) << "outside the grid reads as blocked";
  Call(F_MpGridAddRectangle, {Number(grid), Number(25), Number(25), Number(12), Number(12)});
  for (int32_t v = 1; v <= 2; ++v) {
    for (int32_t h = 1; h <= 2; ++h) EXPECT_EQ(Cell(grid, h, v), -1.0);
  }
  Call(F_MpGridClearRectangle, {Number(grid), Number(10), Number(10), Number(19), Number(19)});
  EXPECT_EQ(Cell(grid, 1, 1), 0.0);
  EXPECT_EQ(Cell(grid, 2, 2), -1.0);
  Call(F_MpGridClearCell, {Number(grid), Number(2), Number(2)});
  EXPECT_EQ(Cell(grid, 2, 2), 0.0);
  Call(F_MpGridClearAll, {Number(grid)});
  EXPECT_EQ(Cell(grid, 1, 2), 0.0);
}

TEST_F(MotionPlanningBuiltinsTest, TheGridPathGoesAroundAWallAndFailsWhenThereIsNoWay) {
  const int32_t grid = SmallGrid();
  for (int32_t v = 0; v < 4; ++v) Call(F_MpGridAddCell, {Number(grid), Number(2), Number(v)});
  ASSERT_TRUE(GridPath(grid, 5, 5, 45, 5, false));
  const CPath& path = ThePath();
  ASSERT_GE(path.GetPointCount(), 2);
  EXPECT_FLOAT_EQ(path.GetPoint(0).x, 5);
  EXPECT_FLOAT_EQ(path.GetPoint(path.GetPointCount() - 1).x, 45);
  bool passedBelow = false;
  for (int32_t i = 0; i < path.GetPointCount(); ++i) {
    const PathPoint& p = path.GetPoint(i);
    EXPECT_EQ(Cell(grid, int32_t(p.x / 10), int32_t(p.y / 10)), 0.0) << "point " << i << " lies in a free cell";
    passedBelow = passedBelow || p.y > 40;
  }
  EXPECT_TRUE(passedBelow) << "the only way round is through the bottom row";
  // 4 steps right and 8 down and up again: 13 cells, 13 points.
  EXPECT_EQ(path.GetPointCount(), 13);
  EXPECT_TRUE(GridPath(grid, 5, 5, 45, 5, true));
  EXPECT_LT(ThePath().GetPointCount(), 13) << "diagonal steps shorten the way";

  Call(F_MpGridAddCell, {Number(grid), Number(2), Number(4)});
  const int32_t before = ThePath().GetPointCount();
  EXPECT_FALSE(GridPath(grid, 5, 5, 45, 5, true));
  EXPECT_EQ(ThePath().GetPointCount(), before) << "a failed search leaves the path as it was";
  EXPECT_FALSE(GridPath(grid, 25, 5, 45, 5, true)) << "the start is blocked";
  EXPECT_FALSE(GridPath(grid, 5, 5, 95, 5, true)) << "the goal is outside";
}

TEST_F(MotionPlanningBuiltinsTest, ADiagonalStepNeverCutsTheCornerOfABlockedCell) {
  const int32_t grid = SmallGrid();
  Call(F_MpGridAddCell, {Number(grid), Number(1), Number(0)});
  Call(F_MpGridAddCell, {Number(grid), Number(0), Number(1)});
  EXPECT_FALSE(GridPath(grid, 5, 5, 15, 15, true));
  Call(F_MpGridClearCell, {Number(grid), Number(0), Number(1)});
  ASSERT_TRUE(GridPath(grid, 5, 5, 15, 15, true));
  EXPECT_EQ(ThePath().GetPointCount(), 3) << "round the corner through (0, 1)";
}

TEST_F(MotionPlanningBuiltinsTest, InstancesBlockTheCellsTheyCoverAndTheGridCopiesIntoADsGrid) {
  const int32_t grid = SmallGrid();
  Spawn(kWall, 12, 12);  // covers 12..27: cells 1 and 2 on both axes
  Spawn(kWalker, 42, 42);
  Call(F_MpGridAddInstances, {Number(grid), Number(kWall), Number(0)});
  std::vector<double> row1, row3;
  for (int32_t h = 0; h < 5; ++h) {
    row1.push_back(Cell(grid, h, 1));
    row3.push_back(Cell(grid, h, 3));
  }
  EXPECT_EQ(row1, (std::vector<double>{0, -1, -1, 0, 0}));
  EXPECT_EQ(row3, (std::vector<double>{0, 0, 0, 0, 0}));
  EXPECT_EQ(Cell(grid, 4, 4), 0.0) << "instances of other objects are left out";

  const int32_t ds = DS_GridCreateFast(3, 3);
  Call(F_MpGridToDsGrid, {Number(grid), Number(ds)});
  CDS_Grid* copy = DS_FindGrid(ds);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Cell(1, 1)->real, -1.0);
  EXPECT_EQ(copy->Cell(0, 2)->real, 0.0);
  DS_GridDestroyIndex(ds);
}

TEST_F(MotionPlanningBuiltinsTest, AMissingGridOrPathIsReportedAndAnswersNothing) {
  value_test::ErrorCapture errors;
  EXPECT_EQ(Cell(9, 0, 0), -1.0);
  EXPECT_EQ(errors.Last(), "mp_grid_get_cell: motion grid 9 does not exist");
  Call(F_MpGridCreate, {Number(0), Number(0), Number(0), Number(5), Number(10), Number(10)});
  EXPECT_NE(errors.Last().find("cannot be made"), std::string::npos);
  const int32_t grid = SmallGrid();
  CInstance* walker = Spawn(kWalker, 0, 0);
  errors.Clear();
  for (Value result : {Call(F_MpGridPath, {Number(grid), Number(kMissingPath), Number(5), Number(5), Number(15),
                                           Number(5), Number(0)}),
                       Call(F_MpLinearPath, walker, {Number(kMissingPath), Number(50), Number(0), Number(4), Number(0)}),
                       Call(F_MpPotentialPath, walker,
                            {Number(kMissingPath), Number(50), Number(0), Number(4), Number(2), Number(0)})}) {
    EXPECT_EQ(RValue_Kind(&result.v), uint32_t(KIND_UNDEFINED));
  }
  EXPECT_EQ(errors.Count(), 3u);
  EXPECT_EQ(errors.Last(), "Trying to assign to a non-existing path.");
  Call(F_MpGridDestroy, {Number(grid)});
  Call(F_MpGridDestroy, {Number(grid)});  // a second destroy does nothing
}

TEST_F(MotionPlanningBuiltinsTest, ALinearStepStopsShortOfAWallAndAnswersTrueOnTheGoal) {
  CInstance* walker = Spawn(kWalker, 0, 100);
  EXPECT_EQ(Call(F_MpLinearStep, walker, {Number(10), Number(100), Number(4), Number(0)}).v.real, 0.0);
  EXPECT_FLOAT_EQ(walker->x, 4);
  EXPECT_EQ(Call(F_MpLinearStep, walker, {Number(10), Number(100), Number(8), Number(0)}).v.real, 1.0);
  EXPECT_FLOAT_EQ(walker->x, 10);

  Spawn(kWall, 40, 100);
  for (int32_t i = 0; i < 20; ++i) Call(F_MpLinearStep, walker, {Number(80), Number(100), Number(4), Number(0)});
  EXPECT_LE(walker->x + 16, 40.0f) << "never inside the wall";
  EXPECT_GT(walker->x, 19.0f) << "close up to it";

  // With checkall false the walker ignores non-solid instances; with the object form it does not.
  CInstance* other = Spawn(kWalker, 200, 100);
  walker->SetPosition(150, 100);
  for (int32_t i = 0; i < 20; ++i) Call(F_MpLinearStep, walker, {Number(260), Number(100), Number(4), Number(0)});
  EXPECT_FLOAT_EQ(walker->x, 230) << "passed through a non-solid walker";
  walker->SetPosition(150, 100);
  for (int32_t i = 0; i < 20; ++i) {
    Call(F_MpLinearStepObject, walker, {Number(260), Number(100), Number(4), Number(kWalker)});
  }
  EXPECT_LE(walker->x + 16, other->x);
}

TEST_F(MotionPlanningBuiltinsTest, LinearAndPotentialPathsAroundAWall) {
  CInstance* walker = Spawn(kWalker, 0, 100);
  EXPECT_EQ(Call(F_MpLinearPath, walker, {Number(kPath), Number(100), Number(100), Number(4), Number(0)}).v.real, 1.0);
  EXPECT_FLOAT_EQ(ThePath().GetPoint(ThePath().GetPointCount() - 1).x, 100);
  EXPECT_FLOAT_EQ(walker->x, 0) << "planning does not move the instance";

  Spawn(kWall, 48, 96);  // a 16 x 16 block in the straight line
  EXPECT_EQ(Call(F_MpLinearPath, walker, {Number(kPath), Number(100), Number(100), Number(4), Number(0)}).v.real, 0.0);
  EXPECT_LE(ThePath().GetPoint(ThePath().GetPointCount() - 1).x + 16, 48.0f) << "ends at the last free step";

  EXPECT_EQ(Call(F_MpPotentialPath, walker, {Number(kPath), Number(100), Number(100), Number(4), Number(4), Number(0)})
                .v.real,
            1.0);
  const CPath& path = ThePath();
  EXPECT_FLOAT_EQ(path.GetPoint(path.GetPointCount() - 1).x, 100);
  EXPECT_FLOAT_EQ(walker->x, 0);

  // Stepping by potential reaches the goal round the block too.
  bool reached = false;
  for (int32_t i = 0; i < 200 && !reached; ++i) {
    reached = Call(F_MpPotentialStep, walker, {Number(100), Number(100), Number(4), Number(0)}).v.real == 1.0;
    EXPECT_TRUE(Command_PlaceFree(walker, walker->x, walker->y));
  }
  EXPECT_TRUE(reached);
  EXPECT_FLOAT_EQ(walker->x, 100);
}

TEST_F(MotionPlanningBuiltinsTest, MotionWrapAndPathStart) {
  CInstance* walker = Spawn(kWalker, -1, 10);
  Call(F_MoveWrap, walker, {Number(1), Number(0), Number(0)});
  EXPECT_FLOAT_EQ(walker->x, float(Run_CurrentRoom->width - 1));
  Call(F_MotionSet, walker, {Number(90), Number(3)});
  EXPECT_FLOAT_EQ(walker->vspeed, -3);
  EXPECT_NEAR(walker->hspeed, 0, 1e-5);
  Call(F_PathStart, walker, {Number(kMissingPath), Number(2), Number(0), Number(0)});
  EXPECT_TRUE(walker->pathState == nullptr || walker->pathState->path_index == -1);
}

}  // namespace
