// Grid path finding: the breadth-first route and its back-walk (exact start, cell centres, exact
// goal), the diagonal rule, rectangles, the copy into a ds_grid and the refused sizes.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Motion/Motion_Grid.h"
#include "runtime/Files/Path/Path_Class.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSTables.h"
#include "tests/runtime/Files/Code/ValueTestSupport.h"

namespace {

using Points = std::vector<std::vector<float>>;

// Keeps positions only, so a comparison says nothing of the third value given to AddPoint.
Points PointsOf(const CPath& path) {
  Points out;
  for (int32_t i = 0; i < path.GetPointCount(); ++i) out.push_back({path.GetPoint(i).x, path.GetPoint(i).y});
  return out;
}

class MotionGridTest : public ::testing::Test {
 protected:
  // Grids live in a table shared by all tests; freeing them makes ids start from 0 again, as
  // IdsAreReusedCountedAndBadSizesRefused expects.
  void TearDown() override { Grid_FreeAll(); }

  // Every cell, column by column.
  static std::vector<int32_t> Cells(int32_t grid) {
    // A copy, so that the cells before and after a call can be compared. The id must name a live
    // grid.
    std::vector<int32_t> out;
    const CGrid* g = Grid_Get(grid);
    for (int32_t i = 0; i < g->cellCount; ++i) out.push_back(g->cells[i]);
    return out;
  }
};

TEST_F(MotionGridTest, ARouteRunsFromTheExactStartThroughCellCentresToTheExactGoal) {
  // Three cells of 16 x 16 in a row. The start is in column 0 and the goal in column 2 (40 / 16),
  // so only the middle cell gives its centre, (16 + 8, 8).
  const int32_t row = Grid_Create(0, 0, 3, 1, 16, 16);
  CPath path;
  ASSERT_TRUE(Grid_Path(row, &path, 2, 2, 40, 10, false));
  EXPECT_EQ(PointsOf(path), (Points{{2, 2}, {24, 8}, {40, 10}}));
  EXPECT_EQ(path.GetKind(), PATH_KIND_STRAIGHT);
  EXPECT_FALSE(path.IsClosed());
  // The path is reused: a successful search replaces its points instead of adding to them.
  ASSERT_TRUE(Grid_Path(row, &path, 3, 4, 12, 9, false));
  EXPECT_EQ(PointsOf(path), (Points{{3, 4}, {12, 9}})) << "start and goal in one cell";

  // On ties the back-walk prefers left, right, up, down: from the goal of an open 3 x 3 grid it
  // goes left along the bottom row, then up the left column.
  const int32_t square = Grid_Create(0, 0, 3, 3, 10, 10);
  ASSERT_TRUE(Grid_Path(square, &path, 1, 1, 29, 29, false));
  EXPECT_EQ(PointsOf(path), (Points{{1, 1}, {5, 15}, {5, 25}, {15, 25}, {29, 29}}));
  EXPECT_EQ(Cells(square), std::vector<int32_t>(9, 0)) << "the search leaves only 0 and -1";
}

TEST_F(MotionGridTest, ADiagonalNeedsBothSideCellsFree) {
  const int32_t grid = Grid_Create(0, 0, 2, 2, 16, 16);
  CPath path;
  ASSERT_TRUE(Grid_Path(grid, &path, 8, 8, 24, 24, true));
  EXPECT_EQ(PointsOf(path), (Points{{8, 8}, {24, 24}})) << "straight across";
  // One blocked side cell is enough to forbid the diagonal, so the route turns at the centre of
  // cell (0, 1), which is (8, 24).
  Grid_AddCell(grid, 1, 0);
  ASSERT_TRUE(Grid_Path(grid, &path, 8, 8, 24, 24, true));
  EXPECT_EQ(PointsOf(path), (Points{{8, 8}, {8, 24}, {24, 24}})) << "round through the other side cell";
  // With both side cells blocked the goal is cut off, and the path still holds the previous route.
  Grid_AddCell(grid, 0, 1);
  EXPECT_FALSE(Grid_Path(grid, &path, 8, 8, 24, 24, true));
  EXPECT_EQ(PointsOf(path), (Points{{8, 8}, {8, 24}, {24, 24}})) << "a failed search leaves the path";
}

TEST_F(MotionGridTest, BadEndsFailWithoutTouchingThePathOrTheCells) {
  const int32_t grid = Grid_Create(100, 50, 4, 4, 10, 10);
  Grid_AddCell(grid, 0, 0);
  CPath path;
  // A point put in beforehand shows that a failed call does not even clear the path.
  path.AddPoint(1, 1, 100);
  const std::vector<int32_t> before = Cells(grid);
  struct Case {
    int32_t sx, sy, gx, gy;
  };
  // The grid spans x 100 to 139 and y 50 to 89. In turn: the start is in the blocked cell (0, 0),
  // the goal is right of the grid, the start is one pixel left of it, and the goal is on y = 90,
  // the first row of pixels below. Unlike Grid_AddRectangle, a search does not take a point just
  // left of the grid as column 0.
  for (const Case& c : {Case{105, 55, 125, 75}, Case{115, 55, 145, 55}, Case{99, 55, 125, 75},
                        Case{115, 55, 125, 90}}) {
    EXPECT_FALSE(Grid_Path(grid, &path, c.sx, c.sy, c.gx, c.gy, true)) << c.sx << "," << c.sy;
  }
  EXPECT_FALSE(Grid_Path(grid + 1, &path, 115, 55, 125, 75, true)) << "no such grid";
  EXPECT_FALSE(Grid_Path(grid, nullptr, 115, 55, 125, 75, true));
  EXPECT_EQ(PointsOf(path), (Points{{1, 1}}));
  EXPECT_EQ(Cells(grid), before);
}

TEST_F(MotionGridTest, AWideSearchGrowsTheSharedQueue) {
  const int32_t grid = Grid_Create(0, 0, 200, 100, 1, 1);  // 20,000 cells: more than the first 4,096 places
  // A wall in column 100 that leaves only row 99 open, so the route must go all the way down and
  // back up.
  for (int32_t y = 0; y < 99; ++y) Grid_AddCell(grid, 100, y);
  CPath path;
  ASSERT_TRUE(Grid_Path(grid, &path, 0, 0, 199, 0, false));
  // 199 steps right, 99 down and 99 up, plus the starting point: 398 points. The back-walk prefers
  // left, so the route goes down column 0 first (points 0 to 99), and point 100 is already on the
  // bottom row.
  EXPECT_EQ(path.GetPointCount(), 199 + 2 * 99 + 1);
  EXPECT_EQ(path.GetPoint(100).y, 99.0f);
  ASSERT_TRUE(Grid_Path(grid, &path, 0, 0, 199, 0, true)) << "the queue is kept for the next search";
}

TEST_F(MotionGridTest, RectanglesCoverTheCellsOfEitherCornerOrder) {
  const int32_t a = Grid_Create(100, 100, 4, 4, 10, 10);
  const int32_t b = Grid_Create(100, 100, 4, 4, 10, 10);
  // Relative to the origin the corners are (15, 25) and (32, 11), so columns 1 to 3 and rows 1 to
  // 2 are blocked, both ends included.
  Grid_AddRectangle(a, 115, 125, 132, 111);
  Grid_AddRectangle(b, 132, 111, 115, 125);
  EXPECT_EQ(Cells(a), Cells(b));
  EXPECT_EQ(Grid_GetCell(a, 1, 1), -1);
  EXPECT_EQ(Grid_GetCell(a, 3, 2), -1);
  EXPECT_EQ(Grid_GetCell(a, 0, 1), 0);
  Grid_AddRectangle(a, 94, 100, 97, 100);  // a few pixels left of the grid: column 0 still
  EXPECT_EQ(Grid_GetCell(a, 0, 0), -1);
  // A rectangle larger than the grid is cut to it.
  Grid_ClearRectangle(a, 0, 0, 1000, 1000);
  EXPECT_EQ(Cells(a), std::vector<int32_t>(16, 0));
  // A blocked cell, a cell outside and an unknown grid all answer -1, so a caller cannot tell them
  // apart by the value.
  EXPECT_EQ(Grid_GetCell(a, 4, 0), -1) << "outside the grid";
  EXPECT_EQ(Grid_GetCell(9, 0, 0), -1) << "no such grid";
}

TEST_F(MotionGridTest, IdsAreReusedCountedAndBadSizesRefused) {
  value_test::ErrorCapture errors;
  EXPECT_EQ(Grid_Create(0, 0, 2, 2, 8, 8), 0);
  EXPECT_EQ(Grid_Create(0, 0, 2, 2, 8, 8), 1);
  Grid_Destroy(0);
  // Destroying an id twice must do nothing the second time, or the count below would be wrong.
  Grid_Destroy(0);
  int32_t highest = 0, length = 0;
  EXPECT_EQ(Grid_Count(&highest, &length), 1);
  EXPECT_EQ(highest, 1);
  // The table keeps the emptied slot 0, so its length stays 2 while one grid is alive.
  EXPECT_EQ(length, 2);
  EXPECT_EQ(Grid_Create(0, 0, 2, 2, 8, 8), 0) << "the destroyed id comes back";
  for (const std::vector<int32_t>& bad : {std::vector<int32_t>{0, 2, 8, 8}, {2, -1, 8, 8}, {2, 2, 0, 8}, {2, 2, 8, -4}}) {
    // Without this, the message of the previous size could satisfy the check.
    errors.Clear();
    EXPECT_EQ(Grid_Create(0, 0, bad[0], bad[1], bad[2], bad[3]), -1);
    EXPECT_NE(errors.Last().find("cannot be made"), std::string::npos);
  }
}

TEST_F(MotionGridTest, TheCellsCopyIntoADsGridOfTheSameSizeOnly) {
  value_test::ErrorCapture errors;
  const int32_t grid = Grid_Create(0, 0, 3, 2, 8, 8);
  Grid_AddCell(grid, 2, 1);
  const int32_t same = DS_GridCreateFast(3, 2);
  // Also six cells, but turned: the width and height must each match, not just the total.
  const int32_t other = DS_GridCreateFast(2, 3);
  Grid_ToDSGrid(grid, same);
  EXPECT_EQ(DS_FindGrid(same)->Cell(2, 1)->real, -1.0);
  EXPECT_EQ(DS_FindGrid(same)->Cell(1, 1)->real, 0.0);
  EXPECT_EQ(errors.Count(), 0u);
  // A marker that shows the refused copy writes nothing, not even the first cell.
  RValue_AssignReal(DS_FindGrid(other)->Cell(0, 0), 7);
  Grid_ToDSGrid(grid, other);
  EXPECT_EQ(errors.Last(), "Error, grid sizes do not match (mp_grid_to_ds_grid) ");
  EXPECT_EQ(DS_FindGrid(other)->Cell(0, 0)->real, 7.0);
  Grid_ToDSGrid(grid + 5, same);
  EXPECT_EQ(errors.Last(), "Invalid source or destination grid");
  // TearDown frees only the motion grids, so the test destroys its ds_grids itself.
  DS_GridDestroyIndex(same);
  DS_GridDestroyIndex(other);
}

}  // namespace
