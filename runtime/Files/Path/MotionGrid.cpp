/*
 * Keeps a table of motion grids and searches them for the shortest way over free cells. A caller
 * makes a grid, turns its id into a pointer with MPGrid_GetChecked, marks cells and then runs
 * MPGrid_FindPath, which hands the resulting points to a CPath. Reading a cell outside the grid
 * gives blocked and writing one does nothing, so the search can look past the border without a
 * test of its own. A grid pointer holds until MPGrid_Destroy or MPGrid_FreeAll releases that grid.
 */
#include "runtime/Files/Path/MotionGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Path/Path.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

MotionGrid** g_Grids = nullptr;  // null entries are free slots
// Slots allocated, free ones included.
int32_t g_GridSlots = 0;

constexpr float kPointSpeed = 100.0f;
constexpr double kDiagonalCost = 1.4142135623730951;

// Rounds down for negative values too: -0.5 becomes -1, where a plain cast would give 0 and pull a
// point just left of the grid into column 0.
int32_t FloorToInt(double value) { return int32_t(std::floor(value)); }

// Writes the cell numbers even when it returns false. The right and bottom edges lie outside: with
// left 0 and 10 cells of width 32, x = 320 gives column 10, which is rejected.
bool CellOf(const MotionGrid* grid, double x, double y, int32_t* h, int32_t* v) {
  *h = FloorToInt((x - grid->left) / grid->cellWidth);
  *v = FloorToInt((y - grid->top) / grid->cellHeight);
  return *h >= 0 && *v >= 0 && *h < grid->hcells && *v < grid->vcells;
}

bool Free(const MotionGrid* grid, int32_t h, int32_t v) { return MPGrid_GetCell(grid, h, v) == MP_CELL_FREE; }

// The cells' open set as a binary heap of cell numbers ordered by estimated total cost.
class OpenHeap {
 public:
  // The capacity is fixed and Push does not test it, so the caller must allow for every push,
  // repeats of a cell included.
  OpenHeap(int32_t capacity, const double* cost)
      : m_Items(static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * size_t(capacity)))), m_Cost(cost) {}
  ~OpenHeap() { KV_FREE(m_Items); }
  OpenHeap(const OpenHeap&) = delete;
  OpenHeap& operator=(const OpenHeap&) = delete;

  bool Empty() const { return m_Count == 0; }
  // The parent of position i is (i - 1) / 2, so an item added at 5 is compared with position 2 and
  // then with 0, rising while its cost is lower.
  void Push(int32_t cell) {
    int32_t at = m_Count++;
    m_Items[at] = cell;
    while (at > 0 && Less(at, (at - 1) / 2)) {
      Swap(at, (at - 1) / 2);
      at = (at - 1) / 2;
    }
  }
  // The heap must not be empty. The last item takes the root's place and sinks below its cheaper
  // child until neither child is cheaper.
  int32_t Pop() {
    const int32_t top = m_Items[0];
    m_Items[0] = m_Items[--m_Count];
    for (int32_t at = 0;;) {
      const int32_t left = at * 2 + 1, right = left + 1;
      int32_t best = at;
      if (left < m_Count && Less(left, best)) best = left;
      // Compares with the winner so far, so the swap takes the cheaper of the two children.
      if (right < m_Count && Less(right, best)) best = right;
      if (best == at) break;
      Swap(at, best);
      at = best;
    }
    return top;
  }

 private:
  // Takes heap positions, not cell numbers, and reads the costs afresh at each comparison.
  bool Less(int32_t a, int32_t b) const { return m_Cost[m_Items[a]] < m_Cost[m_Items[b]]; }
  void Swap(int32_t a, int32_t b) {
    const int32_t t = m_Items[a];
    m_Items[a] = m_Items[b];
    m_Items[b] = t;
  }

  int32_t* m_Items;
  // Borrowed. The destructor does not touch it, so MPGrid_FindPath may free the array while the
  // heap is still in scope.
  const double* m_Cost;
  int32_t m_Count = 0;
};

// The cost between two cells if nothing stood in the way, so it does not exceed the real cost.
// With diagonals, the shorter distance is covered diagonally and the rest straight: 5 across and 3
// down cost 5 + 0.414 * 3 = 6.24, the same as 3 diagonal and 2 straight steps.
double Estimate(int32_t h, int32_t v, int32_t gh, int32_t gv, bool diagonal) {
  const double dh = std::abs(h - gh), dv = std::abs(v - gv);
  if (!diagonal) return dh + dv;
  return std::fmax(dh, dv) + (kDiagonalCost - 1) * std::fmin(dh, dv);
}

}  // namespace

int32_t MPGrid_Create(double left, double top, int32_t hcells, int32_t vcells, double cellWidth, double cellHeight) {
  // The negated comparisons also refuse NaN sizes. The cell limit keeps the heap capacity in
  // MPGrid_FindPath within 32 bits: 268435455 * 8 + 1 = 2147483641. The product is taken in 64
  // bits so that it cannot overflow before the test.
  if (hcells <= 0 || vcells <= 0 || !(cellWidth > 0) || !(cellHeight > 0) ||
      int64_t(hcells) * vcells > int64_t(INT32_MAX) / 8) {
    Error_Report("mp_grid_create: a grid of %d x %d cells of %g x %g cannot be made", hcells, vcells, cellWidth,
                 cellHeight);
    return -1;
  }
  // The lowest free slot is taken, so the id of a destroyed grid may come back for a new one.
  int32_t id = 0;
  while (id < g_GridSlots && g_Grids[id] != nullptr) ++id;
  if (id == g_GridSlots) {
    g_GridSlots = g_GridSlots == 0 ? 8 : g_GridSlots * 2;
    g_Grids = static_cast<MotionGrid**>(KV_REALLOC(g_Grids, sizeof(MotionGrid*) * size_t(g_GridSlots)));
    // The added entries hold no defined value after the reallocation, and null is what marks a
    // slot as free.
    for (int32_t i = id; i < g_GridSlots; ++i) g_Grids[i] = nullptr;
  }
  // The cleared cells are all free, since MP_CELL_FREE is 0.
  auto* grid = static_cast<MotionGrid*>(KV_ALLOC(sizeof(MotionGrid)));
  *grid = MotionGrid{left, top, hcells, vcells, cellWidth, cellHeight,
                     static_cast<int8_t*>(KV_ALLOC_CLEAR(size_t(hcells) * size_t(vcells)))};
  g_Grids[id] = grid;
  return id;
}

MotionGrid* MPGrid_GetChecked(int32_t id, const char* caller) {
  if (id >= 0 && id < g_GridSlots && g_Grids[id] != nullptr) return g_Grids[id];
  Error_Report("%s: motion grid %d does not exist", caller, id);
  return nullptr;
}

// Ignores an unknown or empty id without a report, which lets MPGrid_FreeAll call it on every
// slot.
void MPGrid_Destroy(int32_t id) {
  if (id < 0 || id >= g_GridSlots || g_Grids[id] == nullptr) return;
  KV_FREE(g_Grids[id]->cells);
  KV_FREE(g_Grids[id]);
  g_Grids[id] = nullptr;
}

// Filling bytes with zero works because a cell is one byte and free is 0.
void MPGrid_ClearAll(MotionGrid* grid) { std::memset(grid->cells, 0, size_t(grid->hcells) * size_t(grid->vcells)); }

void MPGrid_SetCell(MotionGrid* grid, int32_t h, int32_t v, int32_t value) {
  if (h < 0 || v < 0 || h >= grid->hcells || v >= grid->vcells) return;
  // Any value but 0 is stored as blocked. Cells lie row by row: column 3 of row 2 in a grid 10
  // wide is entry 23.
  grid->cells[int64_t(v) * grid->hcells + h] = int8_t(value == MP_CELL_FREE ? MP_CELL_FREE : MP_CELL_BLOCKED);
}

int32_t MPGrid_GetCell(const MotionGrid* grid, int32_t h, int32_t v) {
  if (h < 0 || v < 0 || h >= grid->hcells || v >= grid->vcells) return MP_CELL_BLOCKED;
  return grid->cells[int64_t(v) * grid->hcells + h];
}

// Both ends count: with cells of 32 from 0, a rectangle from x 0 to 32 covers columns 0 and 1.
void MPGrid_SetRectangle(MotionGrid* grid, double x1, double y1, double x2, double y2, int32_t value) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int32_t h1 = std::max(0, FloorToInt((x1 - grid->left) / grid->cellWidth));
  const int32_t v1 = std::max(0, FloorToInt((y1 - grid->top) / grid->cellHeight));
  // For a rectangle wholly left of the grid this end is negative while the start is 0, so the loop
  // does not run.
  const int32_t h2 = std::min(grid->hcells - 1, FloorToInt((x2 - grid->left) / grid->cellWidth));
  const int32_t v2 = std::min(grid->vcells - 1, FloorToInt((y2 - grid->top) / grid->cellHeight));
  for (int32_t v = v1; v <= v2; ++v) {
    for (int32_t h = h1; h <= h2; ++h) MPGrid_SetCell(grid, h, v, value);
  }
}

// The bounding box only narrows down the cells to try; CollidesWithRectangle decides for each.
// Cells are blocked here but never freed, so calls for several instances add up.
void MPGrid_AddInstance(MotionGrid* grid, CInstance* instance, bool precise) {
  // A stale box would give the cell range of an earlier state of the instance.
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
  const int32_t h1 = std::max(0, FloorToInt((instance->bboxLeft - grid->left) / grid->cellWidth));
  const int32_t v1 = std::max(0, FloorToInt((instance->bboxTop - grid->top) / grid->cellHeight));
  const int32_t h2 = std::min(grid->hcells - 1, FloorToInt((instance->bboxRight - grid->left) / grid->cellWidth));
  const int32_t v2 = std::min(grid->vcells - 1, FloorToInt((instance->bboxBottom - grid->top) / grid->cellHeight));
  for (int32_t v = v1; v <= v2; ++v) {
    for (int32_t h = h1; h <= h2; ++h) {
      const float x1 = float(grid->left + h * grid->cellWidth), y1 = float(grid->top + v * grid->cellHeight);
      // The far edge is one less than the next cell's start: a cell of 32 at 64 is tested from 64
      // to 95, so an instance starting at 96 does not block it.
      const float x2 = float(x1 + grid->cellWidth - 1), y2 = float(y1 + grid->cellHeight - 1);
      if (instance->CollidesWithRectangle(x1, y1, x2, y2, precise)) MPGrid_SetCell(grid, h, v, MP_CELL_BLOCKED);
    }
  }
}

// Searches outwards from the start cell, recording for each cell its best known cost and the cell
// it was reached from, then walks those links back from the goal to build the points.
bool MPGrid_FindPath(const MotionGrid* grid, CPath* path, double xs, double ys, double xg, double yg,
                     bool allowDiagonal) {
  int32_t sh, sv, gh, gv;
  // Both tests come before any allocation, so these early returns have nothing to free.
  if (!CellOf(grid, xs, ys, &sh, &sv) || !CellOf(grid, xg, yg, &gh, &gv)) return false;
  if (!Free(grid, sh, sv) || !Free(grid, gh, gv)) return false;
  const int32_t cellCount = grid->hcells * grid->vcells;
  auto* cost = static_cast<double*>(KV_ALLOC(sizeof(double) * size_t(cellCount)));
  auto* estimate = static_cast<double*>(KV_ALLOC(sizeof(double) * size_t(cellCount)));
  auto* from = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * size_t(cellCount)));
  for (int32_t i = 0; i < cellCount; ++i) {
    // An infinite cost marks a cell not yet reached, so the first way to it is taken. The
    // estimates need no start value, as one is written before its cell is pushed.
    cost[i] = HUGE_VAL;
    from[i] = -1;
  }
  const int32_t start = sv * grid->hcells + sh, goal = gv * grid->hcells + gh;
  // Each cell enters the heap at most once per improvement, at most 8 times.
  OpenHeap open(cellCount * 8 + 1, estimate);
  cost[start] = 0;
  estimate[start] = Estimate(sh, sv, gh, gv, allowDiagonal);
  open.Push(start);
  bool found = false;
  while (!open.Empty()) {
    const int32_t cell = open.Pop();
    // The search ends when the goal is taken from the heap, not when it is first reached, since a
    // cheaper way into it may still be waiting there.
    if (cell == goal) {
      found = true;
      break;
    }
    const int32_t h = cell % grid->hcells, v = cell / grid->hcells;
    for (int32_t dv = -1; dv <= 1; ++dv) {
      for (int32_t dh = -1; dh <= 1; ++dh) {
        if ((dh == 0 && dv == 0) || (!allowDiagonal && dh != 0 && dv != 0)) continue;
        const int32_t nh = h + dh, nv = v + dv;
        // This also rejects neighbours beyond the border. Without it, column -1 would turn into
        // the last cell of the row above when the cell number is computed.
        if (!Free(grid, nh, nv)) continue;
        // A diagonal step needs both cells beside it free.
        if (dh != 0 && dv != 0 && (!Free(grid, h + dh, v) || !Free(grid, h, v + dv))) continue;
        const int32_t next = nv * grid->hcells + nh;
        const double through = cost[cell] + (dh != 0 && dv != 0 ? kDiagonalCost : 1.0);
        // Equal costs are dropped too, so a tie does not enter the heap again. The start's cost of
        // 0 cannot be beaten, so its link stays -1.
        if (through >= cost[next]) continue;
        cost[next] = through;
        from[next] = cell;
        estimate[next] = through + Estimate(nh, nv, gh, gv, allowDiagonal);
        open.Push(next);
      }
    }
  }
  if (found) {
    // Counts the cells on the way with both ends: a way over 4 cells gives 4 points. Start and
    // goal in the same cell count 1, which is raised to 2 because both exact places are stored.
    int32_t steps = 1;
    for (int32_t at = goal; at != start; at = from[at]) ++steps;
    // Start, the centres of the cells between the end cells, goal.
    const int32_t pointCount = steps < 2 ? 2 : steps;
    auto* points = static_cast<PathPoint*>(KV_ALLOC(sizeof(PathPoint) * size_t(pointCount)));
    // The end points keep the requested coordinates instead of their cells' centres.
    points[0] = PathPoint{float(xs), float(ys), kPointSpeed};
    points[pointCount - 1] = PathPoint{float(xg), float(yg), kPointSpeed};
    int32_t index = pointCount - 2;
    // The links lead from goal to start, so the inner points are filled in from the back. With
    // start and goal in one cell the first link is -1 and nothing is filled.
    for (int32_t at = from[goal]; at != start && at >= 0 && index > 0; at = from[at], --index) {
      const int32_t h = at % grid->hcells, v = at / grid->hcells;
      points[index] = PathPoint{float(grid->left + (h + 0.5) * grid->cellWidth),
                                float(grid->top + (v + 0.5) * grid->cellHeight), kPointSpeed};
    }
    path->SetPoints(points, pointCount);
    // SetPoints has taken its own copy.
    KV_FREE(points);
  }
  KV_FREE(cost);
  KV_FREE(estimate);
  KV_FREE(from);
  return found;
}

// Entries of the destination beyond the smaller width or height are left untouched.
void MPGrid_CopyToDsGrid(const MotionGrid* grid, CDS_Grid* destination) {
  const int32_t width = std::min(grid->hcells, destination->width);
  const int32_t height = std::min(grid->vcells, destination->height);
  for (int32_t v = 0; v < height; ++v) {
    for (int32_t h = 0; h < width; ++h) RValue_AssignReal(destination->Cell(h, v), MPGrid_GetCell(grid, h, v));
  }
}

int32_t MPGrid_Counts(int32_t* highestIndex, int32_t* allocated) {
  int32_t live = 0;
  *highestIndex = -1;
  for (int32_t i = 0; i < g_GridSlots; ++i) {
    if (g_Grids[i] == nullptr) continue;
    ++live;
    *highestIndex = i;
  }
  *allocated = g_GridSlots;
  return live;
}

void MPGrid_FreeAll() {
  for (int32_t i = 0; i < g_GridSlots; ++i) MPGrid_Destroy(i);
  KV_FREE(g_Grids);
  // With the count also at 0, the next MPGrid_Create begins a new table of 8 slots.
  g_Grids = nullptr;
  g_GridSlots = 0;
}
