/*
 * Checks the grid structure: cell access, operations on areas, copies between grids, resizing,
 * sorting and shuffling. Grids are created by id and then used through the pointer found for that
 * id; the calls on single cells take the id as well. Rectangle and Disk turn coordinates into an
 * area that fits the grid, and OpArea, the sums, the searches and Extreme then work on that area.
 * Results are mostly compared as text made by Picture, often after FillNumbered has given the
 * cells values that tell where they came from. Warnings are read from output and errors from
 * errors, both inherited from the fixture.
 */
#include "runtime/Files/Support/DSGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "DSTestSupport.h"
#include "runtime/Files/Base/Random.h"

using namespace ds_test;
using namespace value_test;

namespace {

class DSGridTest : public DSTest {
 protected:
  // Goes through the id functions, as DS_FindGrid then hands out the very grid the id stands for.
  // Pass id only where a test needs it for a later call.
  CDS_Grid* NewGrid(int32_t w, int32_t h, int32_t* id = nullptr) {
    int32_t made = DS_GridCreateFast(w, h);
    if (id) *id = made;
    return DS_FindGrid(made);
  }
};

// Cells as text, row by row ("." for 0, numbers as integers, strings as they are).
std::string Picture(const CDS_Grid* grid) {
  // Numbers are cut to integers and written without a separator, so a row holding 1 and 10 reads
  // "110". Only an exact 0 becomes a dot; 0.5 would read "0". A grid without rows gives an empty
  // string.
  std::string out;
  for (int32_t y = 0; y < grid->height; ++y) {
    if (y) out += '|';
    for (int32_t x = 0; x < grid->width; ++x) {
      const RValue* cell = grid->Cell(x, y);
      if (RValue_Kind(cell) == KIND_STRING) {
        out += TextOf(cell);
      } else if (cell->real == 0) {
        out += '.';
      } else {
        out += std::to_string(static_cast<int>(cell->real));
      }
    }
  }
  return out;
}

// Cell (x, y) = 10 * x + y + 1, so every cell is distinct.
void FillNumbered(CDS_Grid* grid) {
  // The values stay distinct only up to ten rows: with an eleventh, cell (0, 10) would be 11, the
  // same as cell (1, 0).
  for (int32_t x = 0; x < grid->width; ++x) {
    for (int32_t y = 0; y < grid->height; ++y) RValue_FromReal(grid->Cell(x, y), 10 * x + y + 1);
  }
}

}  // namespace

TEST_F(DSGridTest, NewCellsAreZeroAndOutOfRangeAccessWarnsAndTouchesNothing) {
  int32_t id = 0;
  CDS_Grid* grid = NewGrid(3, 2, &id);
  EXPECT_EQ(Picture(grid), "...|...");
  // Starts as 5 so that the undefined found afterwards must have been written by Get.
  Value result = Number(5);
  grid->Get(id, 3, 0, &result);
  EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0], "Grid 0, index out of bounds writing [3,0] - size is [3,2]\n");
  Value v = Number(1);
  // The axes have to be checked one by one: in a 3 by 2 grid the x of 3 is outside although the
  // grid has six cells. The INT32_MAX pair would overflow if it were multiplied into a cell index
  // before the check.
  const struct {
    int32_t x, y;
  } outside[] = {{-1, 0}, {0, -1}, {3, 1}, {0, 2}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}};
  for (const auto& c : outside) {
    EXPECT_FALSE(grid->Set(id, c.x, c.y, &v, nullptr));
    grid->OpCell(id, DS_GRID_ADD, c.x, c.y, &v);
  }
  // One line from Get, then one from Set and one from OpCell for each of the six positions: 1 + 2
  // * 6 = 13.
  EXPECT_EQ(output.lines.size(), 1u + 2 * std::size(outside));
  EXPECT_EQ(Picture(grid), "...|...");
}

TEST_F(DSGridTest, GridsWithoutCellsKeepTheirSizeAndRefuseEveryCell) {
  CDS_Grid* grid = NewGrid(0, 5);
  EXPECT_EQ(grid->cells, nullptr);
  EXPECT_EQ(grid->height, 5);
  EXPECT_EQ(grid->Cell(0, 0), nullptr);
  // The negative width is kept as given, so code that loops over or clips to the width has to cope
  // with values below 0.
  CDS_Grid* negative = NewGrid(-4, 3);
  EXPECT_EQ(negative->width, -4);
  Value v = Number(1);
  // The rectangle reaches past the grid on all sides, yet must clip to nothing. The region copy
  // after it has no cells at either end.
  negative->OpArea(DS_GRID_SET, negative->Rectangle(-10, -10, 10, 10), &v);
  negative->ApplyGridRegion(DS_GRID_SET, grid, 0, 0, 9, 9, 0, 0);
  EXPECT_EQ(negative->Cell(0, 0), nullptr);
}

TEST_F(DSGridTest, AddConcatenatesStringsAndMultiplyLeavesThem) {
  int32_t id = 0;
  CDS_Grid* grid = NewGrid(2, 1, &id);
  Value x = String("x");
  Value y = String("y");
  Value two = Number(2);
  grid->OpCell(id, DS_GRID_ADD, 0, 0, &x);  // 0 + "x": set
  grid->OpCell(id, DS_GRID_ADD, 0, 0, &y);
  grid->OpCell(id, DS_GRID_MULTIPLY, 0, 0, &two);
  EXPECT_EQ(TextOf(grid->Cell(0, 0)), "xy");
  Value three = Number(3);
  grid->OpCell(id, DS_GRID_ADD, 1, 0, &three);
  // The cell goes from 0 to 3, then to 3 * 2 = 6, and the Int32 operand below adds 1 to make 7: an
  // integer mixes with the real already there.
  grid->OpCell(id, DS_GRID_MULTIPLY, 1, 0, &two);
  Value int1 = Int32(1);
  grid->OpCell(id, DS_GRID_ADD, 1, 0, &int1);
  EXPECT_EQ(grid->Cell(1, 0)->real, 7.0);
  std::string longText(1500, 'a');
  Value big = String(longText.c_str());
  grid->OpCell(id, DS_GRID_ADD, 0, 0, &big);
  EXPECT_EQ(TextOf(grid->Cell(0, 0)).size(), 1502u);  // nothing is cut
}

TEST_F(DSGridTest, RectanglesTakeCornersInAnyOrderAndClip) {
  CDS_Grid* grid = NewGrid(3, 2);
  Value one = Number(1);
  // The corners are put in order first, giving -3 to 5 on both axes, and then clipped to columns 0
  // to 2 and rows 0 to 1, which is the whole grid.
  grid->OpArea(DS_GRID_SET, grid->Rectangle(5, 5, -3, -3), &one);
  EXPECT_EQ(Picture(grid), "111|111");
  Value two = Number(2);
  // Both corners belong to the rectangle: columns 1 and 2 of row 0 go from 1 to 3.
  grid->OpArea(DS_GRID_ADD, grid->Rectangle(2, 0, 1, 0), &two);
  EXPECT_EQ(Picture(grid), "133|111");
}

TEST_F(DSGridTest, DisksHoldTheCellsWithinTheRadius) {
  CDS_Grid* grid = NewGrid(3, 3);
  Value nine = Number(9);
  // A cell at exactly the radius counts: (0, 1) is 1 away and is set, while the corner (0, 0) is
  // about 1.41 away and is not.
  grid->OpArea(DS_GRID_SET, grid->Disk(1, 1, 1), &nine);
  EXPECT_EQ(Picture(grid), ".9.|999|.9.");
  CDS_Grid* other = NewGrid(3, 3);
  // None of these centres fits an integer, and NaN compares false with everything, so the bounds
  // of the disk cannot come from a plain conversion to int.
  for (double centre : {1e300, -1e300, std::nan("")}) {
    other->OpArea(DS_GRID_SET, other->Disk(centre, 1, 1), &nine);
    other->OpArea(DS_GRID_SET, other->Disk(1, centre, 1), &nine);
  }
  // The sign of the radius has to count: -1e300 squared overflows to plus infinity, and a test on
  // squares alone would take in the whole grid.
  for (double radius : {-1e300, std::nan("")}) {
    other->OpArea(DS_GRID_SET, other->Disk(1, 1, radius), &nine);
  }
  EXPECT_EQ(Picture(other), "...|...|...");
}

TEST_F(DSGridTest, SumsMeansAndSearches) {
  CDS_Grid* grid = NewGrid(3, 3);
  RValue_FromReal(grid->Cell(0, 0), 2);
  RValue_InitString(grid->Cell(1, 0), "a");
  RValue_FromReal(grid->Cell(2, 0), 4);
  DSGridArea row = grid->Rectangle(0, 0, 2, 0);
  // The string is left out of the divisor as well: (2 + 4) / 2 = 3, where dividing by three cells
  // would give 2.
  EXPECT_EQ(grid->MeanOfNumbers(row), 3.0);
  EXPECT_EQ(grid->SumOfNumbers(grid->Disk(1, 0, 1)), 6.0);  // (1,1) is 0, the string is skipped
  // An area wholly outside the grid holds no numbers, and its mean is 0 instead of a division by
  // zero.
  EXPECT_EQ(grid->MeanOfNumbers(grid->Rectangle(5, 5, 6, 6)), 0.0);
  RValue_SetString(grid->Cell(1, 0), "3");
  // Unlike SumOfNumbers, Sum reads the text "3" as a number: 2 + 3 + 4 = 9.
  EXPECT_EQ(grid->Sum(row), 9.0);  // every cell counts, a numeric string converted
  EXPECT_EQ(errors.Count(), 0u);

  Value v = Number(7);
  RValue_FromReal(grid->Cell(2, 0), 7);
  RValue_FromReal(grid->Cell(0, 2), 7);
  int32_t x = -1;
  int32_t y = -1;
  ASSERT_TRUE(grid->FindValue(grid->Rectangle(0, 0, 2, 2), &v, &x, &y));
  EXPECT_EQ(x, 0);  // x runs outer: (0,2) comes before (2,0)
  EXPECT_EQ(y, 2);
  Value absent = Number(99);
  EXPECT_FALSE(grid->FindValue(grid->Rectangle(0, 0, 2, 2), &absent, &x, &y));
}

TEST_F(DSGridTest, MinimumAndMaximumWarnAboutMixedKindsOnlyInCheckedMode) {
  CDS_Grid* grid = NewGrid(2, 1);
  RValue_FromReal(grid->Cell(0, 0), 5);
  RValue_InitString(grid->Cell(1, 0), "a");
  // The same rectangle serves the disk kinds too: the name in the warning comes from the kind
  // passed to Extreme, not from the shape of the area.
  DSGridArea all = grid->Rectangle(0, 0, 1, 0);
  Value result = Undefined();
  const struct {
    DSGridExtremeKind kind;
    const char* name;
  } cases[] = {{DS_GRID_MAX, "ds_grid_get_max"},
               {DS_GRID_MIN, "ds_grid_get_min"},
               {DS_GRID_DISK_MAX, "ds_grid_get_max"},
               {DS_GRID_DISK_MIN, "ds_grid_get_disk_min"}};
  for (const auto& c : cases) {
    output.lines.clear();
    grid->Extreme(all, c.kind, &result);
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_EQ(output.lines[0], std::string("Warning:: ") + c.name +
                                   " called on grid with mix of strings and numerical values\n");
  }
  g_CheckedMode = false;
  output.lines.clear();
  grid->Extreme(all, DS_GRID_MAX, &result);
  EXPECT_TRUE(output.lines.empty());
  // The area lies outside the 2 by 1 grid, so there is no extreme, and the value left from the
  // call before must be replaced by undefined.
  grid->Extreme(grid->Rectangle(4, 4, 5, 5), DS_GRID_MAX, &result);
  EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);

  CDS_Grid* numbers = NewGrid(3, 1);
  // The cells are 8, 1, 8: the minimum is in the middle, so neither end can be returned by chance,
  // and the maximum occurs twice.
  for (int32_t x = 0; x < 3; ++x) RValue_FromReal(numbers->Cell(x, 0), x == 1 ? 1 : 8);
  numbers->Extreme(numbers->Rectangle(0, 0, 2, 0), DS_GRID_MIN, &result);
  EXPECT_EQ(result->real, 1.0);
  numbers->Extreme(numbers->Rectangle(0, 0, 2, 0), DS_GRID_MAX, &result);
  EXPECT_EQ(result->real, 8.0);
}

TEST_F(DSGridTest, GridRegionAnchorsAtTheFirstSurvivingSourceCell) {
  CDS_Grid* source = NewGrid(10, 10);
  CDS_Grid* target = NewGrid(10, 10);
  FillNumbered(source);
  // A column three cells high goes to the last column of the target. No value of FillNumbered is
  // 0, so counting the cells that are not 0 counts the cells written.
  target->ApplyGridRegion(DS_GRID_SET, source, 0, 0, 0, 2, 9, 0);
  int filled = 0;
  for (int32_t x = 0; x < 10; ++x) {
    for (int32_t y = 0; y < 10; ++y) filled += target->Cell(x, y)->real != 0;
  }
  EXPECT_EQ(filled, 3);
  EXPECT_EQ(target->Cell(9, 0)->real, 1.0);
  EXPECT_EQ(target->Cell(9, 2)->real, 3.0);

  CDS_Grid* small = NewGrid(3, 3);
  // Source cell (x, y) lands on (x - 2, y - 1). Cell (0, 0) therefore gets source (2, 1), 10 * 2 +
  // 1 + 1 = 22, and cell (2, 2) gets (4, 3), which is 44. Source row 4 would land on row 3 and is
  // dropped at the bottom.
  small->ApplyGridRegion(DS_GRID_SET, source, 0, 0, 4, 4, -2, -1);  // drops columns 0-1, row 0
  EXPECT_EQ(small->Cell(0, 0)->real, 22.0);  // source (2,1)
  EXPECT_EQ(small->Cell(2, 2)->real, 44.0);
}

// Copying onto the same grid must read each source cell before it is overwritten, in every
// direction of shift.
TEST_F(DSGridTest, GridRegionOntoItselfActsLikeACopyFromASnapshot) {
  // Columns 1 to 3 of rows 1 and 2 are moved by these steps. With (1, 0), copying left to right
  // would write the 12 of cell (1, 1) over the 22 of (2, 1) before that is read, and the 12 would
  // spread along the row. The shift (2, 2) also runs over the right and bottom edges.
  const struct {
    int32_t xpos, ypos;
  } shifts[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 1}, {2, 2}, {-1, -1}, {0, 0}};
  for (const auto& shift : shifts) {
    // All three grids start with the same numbers, so the cells outside the copied region are
    // compared as well. The expected result is read from a second grid that nothing writes to.
    CDS_Grid* grid = NewGrid(5, 4);
    CDS_Grid* snapshot = NewGrid(5, 4);
    CDS_Grid* expected = NewGrid(5, 4);
    FillNumbered(grid);
    FillNumbered(snapshot);
    FillNumbered(expected);
    int32_t xpos = 1 + shift.xpos;
    int32_t ypos = 1 + shift.ypos;
    expected->ApplyGridRegion(DS_GRID_SET, snapshot, 1, 1, 3, 2, xpos, ypos);
    grid->ApplyGridRegion(DS_GRID_SET, grid, 1, 1, 3, 2, xpos, ypos);
    EXPECT_EQ(Picture(grid), Picture(expected)) << shift.xpos << "," << shift.ypos;
  }
}

TEST_F(DSGridTest, ResizeKeepsTheOverlap) {
  CDS_Grid* grid = NewGrid(3, 3);
  FillNumbered(grid);
  RValue_InitString(grid->Cell(2, 2), "released");
  grid->Resize(1, 1);
  EXPECT_EQ(Picture(grid), "1");
  // Growing again must not bring back the old 2, 11 and 12: the cells cut off by the smaller size
  // are gone, and new ones start at 0.
  grid->Resize(2, 2);
  EXPECT_EQ(Picture(grid), "1.|..");
}

TEST_F(DSGridTest, SortColumnReordersWholeRows) {
  CDS_Grid* grid = NewGrid(2, 4);
  const double keys[] = {3, 1, 4, 2};
  for (int32_t y = 0; y < 4; ++y) {
    RValue_FromReal(grid->Cell(0, y), keys[y]);
    RValue_FromReal(grid->Cell(1, y), 10 * keys[y]);
  }
  // The second column is ten times the key, so a row torn apart by the sort would show. "110" is
  // the row of 1 and 10.
  grid->SortColumn(0, 1);
  EXPECT_EQ(Picture(grid), "110|220|330|440");
  // A negative direction sorts from high to low, here by the other column.
  grid->SortColumn(1, -1);
  EXPECT_EQ(Picture(grid), "440|330|220|110");
  grid->SortColumn(2, 1);  // no such column
  EXPECT_EQ(Picture(grid), "440|330|220|110");
}

// Numbers, text and undefined have no consistent order among them, so only the survival of the
// rows is checked and not their sequence. The fixed seed keeps the mix the same on each run.
TEST_F(DSGridTest, SortingAColumnOfMixedKindsKeepsEveryRow) {
  CDS_Grid* grid = NewGrid(2, 300);
  Random_SetSeed(11);
  for (int32_t y = 0; y < 300; ++y) {
    switch (Random_Int(3)) {
      case 0: RValue_FromReal(grid->Cell(0, y), Random_Int(20)); break;
      case 1: RValue_InitString(grid->Cell(0, y), "text"); break;
      default: RValue_InitUndefined(grid->Cell(0, y)); break;
    }
    // The second column holds the row's first position and serves as its tag. With 300 rows and
    // 300 tags, finding each tag once rules out both lost and doubled rows.
    RValue_FromReal(grid->Cell(1, y), y);
  }
  grid->SortColumn(0, 1);
  std::vector<bool> seen(300, false);
  for (int32_t y = 0; y < 300; ++y) seen[static_cast<size_t>(grid->Cell(1, y)->real)] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 300);
}

TEST_F(DSGridTest, ShuffleAndCopyKeepTheValues) {
  CDS_Grid* grid = NewGrid(4, 3);
  FillNumbered(grid);
  grid->Shuffle();
  std::vector<double> values;
  for (int64_t i = 0; i < grid->CellCount(); ++i) values.push_back(grid->cells[i].real);
  // The order after a shuffle is not fixed, so the values are sorted before they are compared.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 11, 12, 13, 21, 22, 23, 31, 32, 33}));
  // The copy starts at 1 by 1 and must take on the 4 by 3 size of its source. Clear then fills the
  // cells with a value and keeps that size.
  CDS_Grid* copy = NewGrid(1, 1);
  copy->Assign(grid);
  EXPECT_EQ(Picture(copy), Picture(grid));
  Value text = String("t");
  copy->Clear(&text);
  EXPECT_EQ(Picture(copy), "tttt|tttt|tttt");
}
