// Motion-planning grids: a rectangle of the room cut into equal cells that are free (0) or blocked
// (-1), and the shortest cell route between two points, written into a path as a straight open
// polyline from the exact start through cell centres to the exact goal. The search is breadth
// first over one ring queue that all grids share and keep from search to search; during a search
// a reached cell holds its move count from the start plus 1, and every such value is set back to
// 0 before the search returns, so outside a search cells are only 0 or -1.
//
// Grids live in a table whose id is the slot index (an emptied slot is reused first). Every
// operation on an id does nothing (or answers as stated) for an id that names no grid. Main thread
// only.
#pragma once
#include <cstdint>

class CInstance;
class CPath;

constexpr int32_t MP_CELL_FREE = 0;
constexpr int32_t MP_CELL_BLOCKED = -1;

class CGrid {
 public:
  CGrid(int32_t left, int32_t top, int32_t cellWidth, int32_t cellHeight, int32_t columns, int32_t rows);
  virtual ~CGrid();
  CGrid(const CGrid&) = delete;
  CGrid& operator=(const CGrid&) = delete;

  bool Inside(int32_t cx, int32_t cy) const { return cx >= 0 && cy >= 0 && cx < columns && cy < rows; }
  // Cell (cx, cy): a whole column after another.
  int32_t& Cell(int32_t cx, int32_t cy) { return cells[cx * rows + cy]; }
  int32_t Cell(int32_t cx, int32_t cy) const { return cells[cx * rows + cy]; }

  int32_t left;
  int32_t top;
  int32_t cellWidth;
  int32_t cellHeight;
  int32_t columns;
  int32_t rows;
  int32_t* cells;  // owned, columns x rows
  int32_t cellCount;
};

// A grid of free cells at the first empty slot (or a new one); -1, reported, for a cell size,
// column count or row count that is not positive.
int32_t Grid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
void Grid_Destroy(int32_t id);
// The grid, or null.
CGrid* Grid_Get(int32_t id);
void Grid_AddCell(int32_t id, int32_t cx, int32_t cy);
void Grid_ClearCell(int32_t id, int32_t cx, int32_t cy);
// The cell's value; -1 for no grid or a cell outside it.
int32_t Grid_GetCell(int32_t id, int32_t cx, int32_t cy);
// The cells a rectangle of room pixels covers (either corner order), clamped to the grid.
void Grid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Grid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Grid_ClearAll(int32_t id);
// Blocks the cells the instance occupies: its whole bounding box, or, when precise (or for a
// rotated-rectangle sprite without a mask of its own), the cells its shape meets.
void Grid_AddInstance(int32_t id, CInstance* instance, bool precise);
// True when a route was found and written into the path; false leaves the path as it was.
bool Grid_Path(int32_t id, CPath* path, int32_t startX, int32_t startY, int32_t goalX, int32_t goalY,
               bool allowDiagonal);
// Every cell as a filled rectangle: red when blocked, dark green when free.
void Grid_Draw(int32_t id);
// Copies the cells into a ds_grid of the same size; reports a missing grid or a size mismatch.
void Grid_ToDSGrid(int32_t gridId, int32_t dsGridId);
// Grids in use; the highest id in use (-1 when none) and the table length through the outs.
int32_t Grid_Count(int32_t* highestId, int32_t* tableLength);
// Deletes every grid and the table (shutdown).
void Grid_FreeAll();
