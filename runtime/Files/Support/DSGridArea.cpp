// Grid operations over rectangles and disks, and the copy of one grid's rectangle onto another.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

namespace {

// Both ranges run from 0 to -1, so a walk over this area visits no cell: a sum gives 0, a search
// fails and an extreme comes out undefined.
const DSGridArea kEmptyArea{0, -1, 0, -1, false, 0.0, 0.0, 0.0};

// A bound of a disk, clamped to the grid before it becomes an integer (a huge or NaN bound
// cannot overflow the conversion).
int32_t ClampToIndex(double bound, int32_t limit) {
  if (!(bound > 0.0)) return 0;  // NaN too
  // The limit itself is one past the last index. As a low bound it empties the range: with width
  // 10, xm 20 and r 2, x0 becomes 10 while x1 is held to 9.
  if (bound >= static_cast<double>(limit)) return limit;
  return static_cast<int32_t>(bound);
}

// Walks column by column with y rising inside each x, an order Extreme relies on to settle ties.
// Contains is asked for each cell because a disk's bounds are only the box around it.
template <typename Visit>
void ForEachCell(const CDS_Grid& grid, const DSGridArea& area, Visit visit) {
  for (int32_t x = area.x0; x <= area.x1; ++x) {
    for (int32_t y = area.y0; y <= area.y1; ++y) {
      if (area.Contains(x, y)) visit(grid.Cell(x, y), x, y);
    }
  }
}

// Compares the whole kind, so integers and booleans don't count as plain numbers here, though Sum
// still converts them.
bool IsPlainNumber(const RValue* value) { return value->kind == KIND_NUMBER; }

const char* MixedKindWarning(DSGridExtremeKind kind) {
  switch (kind) {
    case DS_GRID_MIN:
      return "Warning:: ds_grid_get_min called on grid with mix of strings and numerical "
             "values\n";
    case DS_GRID_DISK_MIN:
      return "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical "
             "values\n";
    default:
      return "Warning:: ds_grid_get_max called on grid with mix of strings and numerical "
             "values\n";
  }
}

}  // namespace

// The corners may come in either order and may lie outside the grid. With width 10, x1 = 12 and x2
// = -3 give columns 0 to 9, while 12 and 15 give 12 to 9, which is empty.
DSGridArea CDS_Grid::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  if (!cells) return kEmptyArea;
  DSGridArea area = kEmptyArea;
  area.x0 = std::max(0, std::min(x1, x2));
  area.x1 = std::min(width - 1, std::max(x1, x2));
  area.y0 = std::max(0, std::min(y1, y2));
  area.y1 = std::min(height - 1, std::max(y1, y2));
  return area;
}

DSGridArea CDS_Grid::Disk(double xm, double ym, double r) const {
  if (!cells) return kEmptyArea;
  DSGridArea area{0, -1, 0, -1, true, xm, ym, r * r};
  area.x0 = ClampToIndex(std::floor(xm - r), width);
  area.x1 = std::min(width - 1, ClampToIndex(std::ceil(xm + r), width));
  area.y0 = ClampToIndex(std::floor(ym - r), height);
  area.y1 = std::min(height - 1, ClampToIndex(std::ceil(ym + r), height));
  // ClampToIndex turned a negative upper bound into 0, which would leave column 0 or row 0 in the
  // box. With xm -5 and r 2 the bound is -3, yet x1 reads 0, so the area is emptied here.
  if (std::ceil(xm + r) < 0.0 || std::ceil(ym + r) < 0.0) return kEmptyArea;
  return area;
}

void CDS_Grid::OpArea(int32_t op, const DSGridArea& area, const RValue* value) {
  // The proxy and store context are settled once before the walk, since the same value goes to
  // each cell.
  DS_ProxyFor(&proxy, DS_KIND_GRID, this, value);
  DSStoreContext context(proxy);
  ForEachCell(*this, area, [&](RValue* cell, int32_t, int32_t) { DS_GridApply(op, cell, value); });
}

// The destination anchor is the first source cell that survives clipping. When source and
// destination are one grid, each axis runs away from the direction of the shift, so every
// source cell is read before it is written.
void CDS_Grid::ApplyGridRegion(int32_t op, const CDS_Grid* source, int32_t x1, int32_t y1,
                               int32_t x2, int32_t y2, int32_t xpos, int32_t ypos) {
  // A negative xpos skips the source columns that would land left of the destination: x1 = 1 with
  // xpos = -2 starts at column 3, which lands on 0. A negative x1 shifts nothing: x1 = -2 with
  // xpos = 5 puts source column 0 on column 5. The 64-bit type keeps negating the lowest xpos from
  // overflowing.
  int64_t xs = std::max<int64_t>(0, std::min(x1, x2)) + std::max<int64_t>(0, -int64_t{xpos});
  int64_t xe = std::min<int64_t>(int64_t{source->width} - 1, std::max(x1, x2));
  int64_t ys = std::max<int64_t>(0, std::min(y1, y2)) + std::max<int64_t>(0, -int64_t{ypos});
  int64_t ye = std::min<int64_t>(int64_t{source->height} - 1, std::max(y1, y2));
  if (!source->cells || xs > xe || ys > ye) return;
  int64_t xTarget = std::max<int64_t>(0, xpos);
  int64_t yTarget = std::max<int64_t>(0, ypos);
  int64_t dx = xTarget - xs;
  int64_t dy = yTarget - ys;
  // Copying columns 0 to 2 onto 1 to 3 within one grid must take 2, then 1, then 0; rising order
  // would overwrite column 1 before it was read.
  bool xDown = xs < xTarget;
  bool yDown = ys < yTarget;

  if (!proxy && source->proxy) DS_MakeProxy(&proxy, DS_KIND_GRID, this);
  DSStoreContext context(proxy);
  for (int64_t i = 0; i <= xe - xs; ++i) {
    int64_t sx = xDown ? xe - i : xs + i;
    int64_t tx = sx + dx;
    // Skips rather than stops: a downward walk begins at the far end, where the first columns may
    // lie past the width while later ones still fit.
    if (tx < 0 || tx >= width) continue;
    for (int64_t j = 0; j <= ye - ys; ++j) {
      int64_t sy = yDown ? ye - j : ys + j;
      int64_t ty = sy + dy;
      if (ty < 0 || ty >= height) continue;
      RValue* target = Cell(static_cast<int32_t>(tx), static_cast<int32_t>(ty));
      const RValue* from = source->Cell(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      if (target && from) DS_GridApply(op, target, from);
    }
  }
}

double CDS_Grid::Sum(const DSGridArea& area) const {
  double total = 0.0;
  ForEachCell(*this, area, [&](RValue* cell, int32_t, int32_t) { total += KVGR(cell, 0); });
  return total;
}

double CDS_Grid::SumOfNumbers(const DSGridArea& area) const {
  double total = 0.0;
  ForEachCell(*this, area, [&](RValue* cell, int32_t, int32_t) {
    if (IsPlainNumber(cell)) total += cell->real;
  });
  return total;
}

double CDS_Grid::MeanOfNumbers(const DSGridArea& area) const {
  double total = 0.0;
  int64_t numbers = 0;
  ForEachCell(*this, area, [&](RValue* cell, int32_t, int32_t) {
    if (!IsPlainNumber(cell)) return;
    total += cell->real;
    ++numbers;
  });
  // Cells that aren't plain numbers are left out of the divisor too, so 2, "a" and 4 average to 3.
  // With no numbers at all the result is 0, not a division by zero.
  return numbers > 0 ? total / static_cast<double>(numbers) : 0.0;
}

// The candidate is replaced only by a cell strictly beyond it, so the first extreme wins.
void CDS_Grid::Extreme(const DSGridArea& area, DSGridExtremeKind kind, RValue* result) const {
  bool wantMax = kind == DS_GRID_MAX || kind == DS_GRID_DISK_MAX;
  const RValue* candidate = nullptr;
  bool mixed = false;
  ForEachCell(*this, area, [&](RValue* cell, int32_t, int32_t) {
    if (!candidate) {
      candidate = cell;
      return;
    }
    // Comparing with the candidate alone catches any mix: until the first cell of the other sort
    // appears, the candidate comes from cells that were all strings or all non-strings.
    if ((candidate->kind == KIND_STRING) != (cell->kind == KIND_STRING)) mixed = true;
    int order = RValue_Compare(candidate, cell, g_DsPrecision, false);
    if (wantMax ? order < 0 : order > 0) candidate = cell;
  });
  if (mixed && g_CheckedMode) g_ReleaseConsole->Output("%s", MixedKindWarning(kind));
  if (candidate) {
    RValue_Assign(result, candidate);
  } else {
    RValue_AssignUndefined(result);
  }
}

// Has its own loops because ForEachCell can't stop early. The lowest x wins, then the lowest y:
// matches at (0, 5) and (1, 0) give (0, 5). Without a match, x and y are left unwritten.
bool CDS_Grid::FindValue(const DSGridArea& area, const RValue* value, int32_t* x,
                         int32_t* y) const {
  for (int32_t cx = area.x0; cx <= area.x1; ++cx) {
    for (int32_t cy = area.y0; cy <= area.y1; ++cy) {
      if (!area.Contains(cx, cy)) continue;
      if (RValue_Compare(Cell(cx, cy), value, g_DsPrecision, false) != 0) continue;
      *x = cx;
      *y = cy;
      return true;
    }
  }
  return false;
}
