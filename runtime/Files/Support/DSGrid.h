// The grid: a two-dimensional array of script values addressed by (x, y) from (0, 0).
//
// Invariants:
// - cells holds width x height values row by row (cell (x, y) at x + y * width) when both are
//   above 0; otherwise cells is null and the size fields keep what was asked (no cell exists).
// - Every single-cell read and write checks the coordinates against the size; outside the
//   grid it warns "Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]" on the output
//   console and touches nothing. Areas are clipped to the grid silently.
// - Area walks run x in the outer loop and y in the inner loop, both ascending (a grid region
//   copy picks its directions so that a grid copied onto itself reads every source cell before
//   it is overwritten).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class DS_GCProxy;

// Cell operations of the set, add and multiply families.
enum DSGridOp : int32_t { DS_GRID_SET = 1, DS_GRID_ADD = 2, DS_GRID_MULTIPLY = 3 };

// Applies op to the cell with the value (set copies; add concatenates two strings or adds two
// numbers, else sets; multiply multiplies two non-strings).
void DS_GridApply(int32_t op, RValue* cell, const RValue* value);

// A rectangle or disk of a grid, already clipped to it.
struct DSGridArea {
  int32_t x0, x1, y0, y1;  // inclusive; empty when x0 > x1 or y0 > y1
  bool disk;
  double xm, ym, r2;  // disk centre and squared radius
  bool Contains(int32_t x, int32_t y) const {
    if (!disk) return true;
    double dx = x - xm;
    double dy = y - ym;
    return dx * dx + dy * dy <= r2;
  }
};

// Which warning a minimum or maximum gives for a mix of strings and numbers.
enum DSGridExtremeKind : int32_t {
  DS_GRID_MAX = 0,
  DS_GRID_MIN = 1,
  DS_GRID_DISK_MAX = 2,
  DS_GRID_DISK_MIN = 3,
};

class CDS_Grid {
 public:
  CDS_Grid(int32_t w, int32_t h);
  ~CDS_Grid();
  CDS_Grid(const CDS_Grid&) = delete;
  CDS_Grid& operator=(const CDS_Grid&) = delete;

  // Releases every cell; then a grid of w x h cells of number 0 (none when either is <= 0).
  void SetSize(int32_t w, int32_t h);
  // Keeps the cells inside both sizes; new cells read number 0.
  void Resize(int32_t w, int32_t h);
  // Every cell becomes a copy of the value.
  void Clear(const RValue* value);
  void Assign(const CDS_Grid* source);

  // The cell, or null outside the grid (no warning).
  RValue* Cell(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return &cells[static_cast<int64_t>(x) + static_cast<int64_t>(y) * width];
  }
  // The cell, or the bounds warning (naming grid id) and null.
  RValue* CellChecked(int32_t id, int32_t x, int32_t y) const;
  // result receives a copy of the cell, or undefined after the bounds warning.
  void Get(int32_t id, int32_t x, int32_t y, RValue* result) const;
  // Assigns the cell; previous (may be null) receives its old value. False outside the grid.
  bool Set(int32_t id, int32_t x, int32_t y, const RValue* value, RValue* previous);
  void OpCell(int32_t id, int32_t op, int32_t x, int32_t y, const RValue* value);

  DSGridArea Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  DSGridArea Disk(double xm, double ym, double r) const;
  void OpArea(int32_t op, const DSGridArea& area, const RValue* value);
  // Applies op with each source cell of the rectangle onto this grid at (xpos, ypos).
  void ApplyGridRegion(int32_t op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, int32_t xpos, int32_t ypos);

  // Every cell converted as a numeric argument is (raises for other kinds).
  double Sum(const DSGridArea& area) const;
  // Sum and mean over the cells that are plain numbers (0 when there are none).
  double SumOfNumbers(const DSGridArea& area) const;
  double MeanOfNumbers(const DSGridArea& area) const;
  // result receives a copy of the first extreme cell, or undefined for an empty area.
  void Extreme(const DSGridArea& area, DSGridExtremeKind kind, RValue* result) const;
  // The first equal cell in walk order; false when none.
  bool FindValue(const DSGridArea& area, const RValue* value, int32_t* x, int32_t* y) const;

  void Shuffle();
  // Reorders whole rows by the values in the column (direction 1 ascending, -1 descending).
  void SortColumn(int32_t column, int32_t direction);

  // The text form (DSTextForm.h); ReadText is false, changing nothing, for a refused text.
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  int64_t CellCount() const { return cells ? static_cast<int64_t>(width) * height : 0; }

  RValue* cells = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  DS_GCProxy* proxy = nullptr;

 private:
  void ReleaseCells();
};
