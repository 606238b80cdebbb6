/*
 * Keeps the table of grids, edits their cells and searches them for routes. Cells become blocked
 * or free by cell, by room rectangle or from an instance's collision shape. Grid_Path then floods
 * outward from the start: Expand marks and queues neighbours, and WriteRoute follows the marks
 * back from the goal. The marks live in the same cells as the blocked flags, so Grid_Path wipes
 * them before it returns. One queue serves every grid, which means that two searches can never
 * overlap.
 */
#include "runtime/Files/Motion/Motion_Grid.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Path/Path_Class.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

CGrid** g_Grids = nullptr;  // null entries are empty slots
int32_t g_GridCount = 0;

constexpr float kPointSpeed = 100.0f;
// How far inside its bounding box an instance must reach into a cell to block it.
constexpr float kBoxTolerance = 0.0001f;
constexpr int32_t kBlockedColour = 255;    // red (0xBBGGRR)
constexpr int32_t kFreeColour = 32768;     // dark green
constexpr int32_t kFirstQueueCapacity = 4096;

// The search queue shared by every grid: a ring of cell numbers (cx * rows + cy) whose capacity is
// a power of two; it is full when the next tail position would be the head.
struct SearchQueue {
  int32_t* cells = nullptr;
  int32_t capacity = -1;  // no storage before the first search
  int32_t head = 0;
  int32_t tail = 0;
  int32_t count = 0;

  void Empty() { head = tail = count = 0; }
  void Push(int32_t cell) {
    // The capacity test comes first because the mask means nothing before there is storage. One
    // position stays unused, so a full ring differs from an empty one: with capacity 4096, head 0
    // and tail 4095, the next tail would be 0, and the ring grows while holding 4095 cells.
    if (capacity < 0 || ((tail + 1) & (capacity - 1)) == head) Grow();
    cells[tail] = cell;
    tail = (tail + 1) & (capacity - 1);
    ++count;
  }
  // Does not test for an empty queue; the caller must see `count` above 0 first.
  int32_t Pop() {
    const int32_t cell = cells[head];
    head = (head + 1) & (capacity - 1);
    --count;
    return cell;
  }
  // The waiting cells move to the front of the new storage in queue order.
  void Grow() {
    const int32_t grown = capacity < 0 ? kFirstQueueCapacity : capacity * 2;
    auto* storage = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * size_t(grown)));
    // Uses the old capacity as the mask, so `capacity` may change only after this loop. On the
    // first growth `count` is 0 and the null `cells` is not read.
    for (int32_t i = 0; i < count; ++i) storage[i] = cells[(head + i) & (capacity - 1)];
    KV_FREE(cells);
    cells = storage;
    capacity = grown;
    head = 0;
    tail = count;
  }
};
SearchQueue g_Queue;

void SetCell(int32_t id, int32_t cx, int32_t cy, int32_t value) {
  CGrid* grid = Grid_Get(id);
  if (grid != nullptr && grid->Inside(cx, cy)) grid->Cell(cx, cy) = value;
}

void SetRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  CGrid* grid = Grid_Get(id);
  if (grid == nullptr) return;
  // Divisions truncate toward zero: a corner less than a cell outside still gives column/row 0.
  int32_t c1 = ((x1 < x2 ? x1 : x2) - grid->left) / grid->cellWidth;
  int32_t c2 = ((x1 < x2 ? x2 : x1) - grid->left) / grid->cellWidth;
  int32_t r1 = ((y1 < y2 ? y1 : y2) - grid->top) / grid->cellHeight;
  int32_t r2 = ((y1 < y2 ? y2 : y1) - grid->top) / grid->cellHeight;
  // The low ends are raised to 0 and the high ends lowered to the last cell, so a rectangle well
  // outside leaves an empty range. With left 0 and 32-pixel cells, x from -100 to -40 gives
  // columns -3 to -1, then 0 to -1, and nothing is written.
  c1 = c1 < 0 ? 0 : c1;
  r1 = r1 < 0 ? 0 : r1;
  c2 = c2 > grid->columns - 1 ? grid->columns - 1 : c2;
  r2 = r2 > grid->rows - 1 ? grid->rows - 1 : r2;
  for (int32_t cx = c1; cx <= c2; ++cx) {
    for (int32_t cy = r1; cy <= r2; ++cy) grid->Cell(cx, cy) = value;
  }
}

// The left and top edges belong to the grid, the right and bottom edges do not: 10 columns of 32
// pixels from 0 accept x = 319 and refuse 320. The sums are 64-bit because the far edge of a large
// grid can exceed 32 bits.
bool PointInside(const CGrid& grid, int32_t x, int32_t y) {
  return x >= grid.left && int64_t(x) < int64_t(grid.left) + int64_t(grid.cellWidth) * grid.columns && y >= grid.top &&
         int64_t(y) < int64_t(grid.top) + int64_t(grid.cellHeight) * grid.rows;
}

// Neighbour offsets: left, right, up, down, then down-left, up-left, down-right, up-right (the
// order cells are queued in).
constexpr int32_t kDx[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
constexpr int32_t kDy[8] = {0, 0, -1, 1, 1, -1, 1, -1};
// For each diagonal (index 4..7), the two side neighbours that must have been free too.
constexpr int32_t kSideA[8] = {0, 0, 0, 0, 3, 2, 3, 2};  // down or up
// Index 4, down-left, looks up 3 (down) and 0 (left). If either side cell is blocked, already
// reached or outside the grid, that diagonal is not queued from this cell.
constexpr int32_t kSideB[8] = {0, 0, 0, 0, 0, 0, 1, 1};  // left or right

// Queues the free neighbours of (cx, cy), whose value is v.
void Expand(CGrid& grid, int32_t cx, int32_t cy, int32_t v, bool allowDiagonal) {
  // All eight states are read before any neighbour is marked. The loop below gives the side cells
  // a value before it comes to the diagonals, so reading the cells live there would turn down
  // diagonals whose sides were free a moment ago.
  bool free[8];
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t nx = cx + kDx[i], ny = cy + kDy[i];
    free[i] = grid.Inside(nx, ny) && grid.Cell(nx, ny) == 0;
  }
  const int32_t directions = allowDiagonal ? 8 : 4;
  for (int32_t i = 0; i < directions; ++i) {
    if (!free[i] || (i >= 4 && !(free[kSideA[i]] && free[kSideB[i]]))) continue;
    const int32_t nx = cx + kDx[i], ny = cy + kDy[i];
    // Marked when queued, not when taken out, so that a second neighbour no longer finds the cell
    // at 0 and it enters the queue once per search.
    grid.Cell(nx, ny) = v + 1;
    g_Queue.Push(nx * grid.rows + ny);
  }
}

// The back-walk's neighbour order: left, right, up, down, then down-left, down-right, up-left,
// up-right.
constexpr int32_t kBackDx[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
constexpr int32_t kBackDy[8] = {0, 0, -1, 1, 1, 1, -1, -1};

// Collects the route from the goal back to the start, then reverses it. A goal cell holding 4
// gives the exact goal, the centres of the cells holding 3 and 2, and the exact start: four
// points. When start and goal share a cell its value is 1, the loop is skipped and the path has
// just the two exact points. Must run before Grid_Path wipes the values.
void WriteRoute(const CGrid& grid, CPath* path, int32_t goalCell, int32_t sx, int32_t sy, int32_t gx, int32_t gy,
                bool allowDiagonal) {
  path->Clear();
  path->SetKind(PATH_KIND_STRAIGHT);
  path->SetClosed(false);
  path->AddPoint(float(gx), float(gy), kPointSpeed);
  int32_t cx = goalCell / grid.rows, cy = goalCell % grid.rows;
  const int32_t directions = allowDiagonal ? 8 : 4;
  // Values fall by one per move and only the start holds 1, so the walk ends there.
  for (int32_t v = grid.Cell(cx, cy); v > 1;) {
    int32_t i = 0;
    for (; i < directions; ++i) {
      const int32_t nx = cx + kBackDx[i], ny = cy + kBackDy[i];
      if (grid.Inside(nx, ny) && grid.Cell(nx, ny) == v - 1) break;
    }
    if (i == directions) break;  // cannot happen on a grid the search just filled
    cx += kBackDx[i];
    cy += kBackDy[i];
    --v;
    if (v > 1) {
      // Column 3 of 32-pixel cells from left 0 gives 96 + 16 = 112; an odd cell size rounds its
      // half down.
      path->AddPoint(float(grid.left + cx * grid.cellWidth + grid.cellWidth / 2),
                     float(grid.top + cy * grid.cellHeight + grid.cellHeight / 2), kPointSpeed);
    }
  }
  path->AddPoint(float(sx), float(sy), kPointSpeed);
  path->Reverse();
}

}  // namespace

// The cleared storage makes every cell free, as MP_CELL_FREE is 0. Sizes are not checked here;
// Grid_Create does that beforehand.
CGrid::CGrid(int32_t left, int32_t top, int32_t cellWidth, int32_t cellHeight, int32_t columns, int32_t rows)
    : left(left),
      top(top),
      cellWidth(cellWidth),
      cellHeight(cellHeight),
      columns(columns),
      rows(rows),
      cells(static_cast<int32_t*>(KV_ALLOC_CLEAR(sizeof(int32_t) * size_t(columns) * size_t(rows)))),
      cellCount(columns * rows) {}

CGrid::~CGrid() { KV_FREE(cells); }

// Checks the sizes before it touches the table. The most cells allowed is 536870911, so 25000 x
// 25000 (625000000) is refused.
int32_t Grid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight) {
  // A size of 0 or less would divide by zero in every cell lookup; a grid too big to count its
  // cells in 32 bits cannot be addressed.
  if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
      int64_t(columns) * rows > int64_t(INT32_MAX) / int64_t(sizeof(int32_t))) {
    Error_Report("mp_grid_create: a grid of %d x %d cells of %d x %d pixels cannot be made", columns, rows, cellWidth,
                 cellHeight);
    return -1;
  }
  int32_t id = 0;
  while (id < g_GridCount && g_Grids[id] != nullptr) ++id;
  if (id == g_GridCount) {
    // Grows by one slot, and only when there is no empty one. The table holds pointers, so the
    // grids themselves do not move and their ids stay the same.
    g_Grids = static_cast<CGrid**>(KV_REALLOC(g_Grids, sizeof(CGrid*) * size_t(g_GridCount + 1)));
    ++g_GridCount;
  }
  // The constructor takes the cell size before the columns and rows, the reverse of this
  // function's own order.
  g_Grids[id] = new CGrid(left, top, cellWidth, cellHeight, columns, rows);
  return id;
}

void Grid_Destroy(int32_t id) {
  if (Grid_Get(id) == nullptr) return;
  delete g_Grids[id];
  // The table does not shrink, so other ids keep their meaning, but a later Grid_Create can hand
  // this id out again.
  g_Grids[id] = nullptr;
}

CGrid* Grid_Get(int32_t id) { return id >= 0 && id < g_GridCount ? g_Grids[id] : nullptr; }

void Grid_AddCell(int32_t id, int32_t cx, int32_t cy) { SetCell(id, cx, cy, MP_CELL_BLOCKED); }
void Grid_ClearCell(int32_t id, int32_t cx, int32_t cy) { SetCell(id, cx, cy, MP_CELL_FREE); }

int32_t Grid_GetCell(int32_t id, int32_t cx, int32_t cy) {
  const CGrid* grid = Grid_Get(id);
  return grid != nullptr && grid->Inside(cx, cy) ? grid->Cell(cx, cy) : MP_CELL_BLOCKED;
}

void Grid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  SetRectangle(id, x1, y1, x2, y2, MP_CELL_BLOCKED);
}
void Grid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  SetRectangle(id, x1, y1, x2, y2, MP_CELL_FREE);
}

void Grid_ClearAll(int32_t id) {
  if (CGrid* grid = Grid_Get(id)) std::memset(grid->cells, 0, sizeof(int32_t) * size_t(grid->cellCount));
}

// Only ever blocks cells; those already blocked stay so, and calls for several instances add up.
void Grid_AddInstance(int32_t id, CInstance* instance, bool precise) {
  CGrid* grid = Grid_Get(id);
  if (grid == nullptr) return;
  // The cell range comes from the bounding box, so a stale box would block cells at an old place.
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
  const float w = float(grid->cellWidth), h = float(grid->cellHeight);
  // With left 0 and 32-pixel cells, a box from 32 to 64 gives 32.0001 / 32 and 63.9999 / 32, both
  // column 1. Without the tolerance the right edge would also block column 2, which the box merely
  // touches.
  int32_t c1 = int32_t((instance->bboxLeft + kBoxTolerance - float(grid->left)) / w);
  int32_t c2 = int32_t((instance->bboxRight - kBoxTolerance - float(grid->left)) / w);
  int32_t r1 = int32_t((instance->bboxTop + kBoxTolerance - float(grid->top)) / h);
  int32_t r2 = int32_t((instance->bboxBottom - kBoxTolerance - float(grid->top)) / h);
  c1 = c1 < 0 ? 0 : c1;
  r1 = r1 < 0 ? 0 : r1;
  c2 = c2 > grid->columns - 1 ? grid->columns - 1 : c2;
  r2 = r2 > grid->rows - 1 ? grid->rows - 1 : r2;
  bool cellTest = precise;
  if (!cellTest && instance->mask_index < 0) {
    const CSprite* sprite = Sprite_Get(instance->sprite_index);
    cellTest = sprite != nullptr && sprite->rotatedRectangle;
  }
  for (int32_t cx = c1; cx <= c2; ++cx) {
    for (int32_t cy = r1; cy <= r2; ++cy) {
      int32_t& cell = grid->Cell(cx, cy);
      if (!cellTest) {
        cell = MP_CELL_BLOCKED;
        continue;
      }
      // Spares the collision test where its result could change nothing.
      if (cell == MP_CELL_BLOCKED) continue;
      const float x1 = float(grid->left + cx * grid->cellWidth), y1 = float(grid->top + cy * grid->cellHeight);
      // The rectangle ends on the cell's last pixel: a 32-pixel cell at 64 is tested from 64 to
      // 95, so it does not share an edge with the next cell.
      if (instance->CollidesWithRectangle(x1, y1, x1 + w - 1, y1 + h - 1, true)) cell = MP_CELL_BLOCKED;
    }
  }
}

bool Grid_Path(int32_t id, CPath* path, int32_t startX, int32_t startY, int32_t goalX, int32_t goalY,
               bool allowDiagonal) {
  // A search that found its goal stopped with cells still waiting, and these may belong to another
  // grid.
  g_Queue.Empty();
  CGrid* grid = Grid_Get(id);
  if (grid == nullptr || path == nullptr) return false;
  if (!PointInside(*grid, startX, startY) || !PointInside(*grid, goalX, goalY)) return false;
  const int32_t sx = (startX - grid->left) / grid->cellWidth, sy = (startY - grid->top) / grid->cellHeight;
  const int32_t gx = (goalX - grid->left) / grid->cellWidth, gy = (goalY - grid->top) / grid->cellHeight;
  // A blocked start or goal ends the call here, before any cell is marked, so there is nothing to
  // wipe.
  if (grid->Cell(sx, sy) != 0 || grid->Cell(gx, gy) != 0) return false;
  const int32_t goalCell = gx * grid->rows + gy;
  // The start holds 1 rather than 0 so that it counts as reached and Expand does not queue it
  // again.
  grid->Cell(sx, sy) = 1;
  g_Queue.Push(sx * grid->rows + sy);
  bool found = false;
  while (g_Queue.count > 0) {
    const int32_t cell = g_Queue.Pop();
    // The goal is recognised when it is taken out, so a start in the goal's own cell succeeds on
    // the first pass.
    if (cell == goalCell) {
      WriteRoute(*grid, path, goalCell, startX, startY, goalX, goalY, allowDiagonal);
      found = true;
      break;
    }
    // Undoes the cell number: with 10 rows, cell (3, 4) is 34, and 34 / 10 = 3, 34 % 10 = 4.
    const int32_t cx = cell / grid->rows, cy = cell % grid->rows;
    Expand(*grid, cx, cy, grid->Cell(cx, cy), allowDiagonal);
  }
  // Runs whether or not a route was found. A mark left behind would be non-zero, and later
  // searches would treat that cell as not free; blocked cells are negative and stay.
  for (int32_t i = 0; i < grid->cellCount; ++i) {
    if (grid->cells[i] > 0) grid->cells[i] = 0;
  }
  return found;
}

void Grid_Draw(int32_t id) {
  const CGrid* grid = Grid_Get(id);
  if (grid == nullptr) return;
  for (int32_t cx = 0; cx < grid->columns; ++cx) {
    for (int32_t cy = 0; cy < grid->rows; ++cy) {
      const int32_t colour = grid->Cell(cx, cy) < 0 ? kBlockedColour : kFreeColour;
      const float x1 = float(grid->left + cx * grid->cellWidth), y1 = float(grid->top + cy * grid->cellHeight);
      Draw_RectangleColour(x1, y1, x1 + float(grid->cellWidth), y1 + float(grid->cellHeight), colour, colour, colour,
                           colour, false);
    }
  }
}

void Grid_ToDSGrid(int32_t gridId, int32_t dsGridId) {
  const CGrid* grid = Grid_Get(gridId);
  CDS_Grid* destination = DS_FindGrid(dsGridId);
  if (grid == nullptr || destination == nullptr) {
    Error_Report("Invalid source or destination grid");
    return;
  }
  // The copy loop uses one pair of indices for both grids, so the sizes must be equal. Blocked
  // cells arrive as -1 and free ones as 0.
  if (grid->columns != destination->width || grid->rows != destination->height) {
    Error_Report("Error, grid sizes do not match (mp_grid_to_ds_grid) ");
    return;
  }
  for (int32_t y = 0; y < grid->rows; ++y) {
    for (int32_t x = 0; x < grid->columns; ++x) RValue_AssignReal(destination->Cell(x, y), grid->Cell(x, y));
  }
}

int32_t Grid_Count(int32_t* highestId, int32_t* tableLength) {
  // With grids in slots 0 and 2 of a table of 4, the result is 2, the highest id 2 and the length
  // 4.
  int32_t live = 0;
  *highestId = -1;
  for (int32_t i = 0; i < g_GridCount; ++i) {
    if (g_Grids[i] == nullptr) continue;
    ++live;
    *highestId = i;
  }
  *tableLength = g_GridCount;
  return live;
}

void Grid_FreeAll() {
  for (int32_t i = 0; i < g_GridCount; ++i) delete g_Grids[i];
  KV_FREE(g_Grids);
  g_Grids = nullptr;
  g_GridCount = 0;
  KV_FREE(g_Queue.cells);
  // Returns the capacity to -1, so a search after this allocates new storage instead of using the
  // freed ring.
  g_Queue = SearchQueue{};
}
