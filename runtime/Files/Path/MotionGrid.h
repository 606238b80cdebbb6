// Motion-planning grids: a rectangle of the room cut into hcells x vcells cells, each free (0) or
// blocked (-1), and the shortest path between two points over free cells (A*, with diagonal
// steps when asked, never cutting the corner of a blocked cell). Grids are named by their index
// in a table whose free slots are reused. Main thread only.
#pragma once
#include <cstdint>

class CDS_Grid;
class CInstance;
class CPath;

struct MotionGrid {
  double left;
  double top;
  int32_t hcells;
  int32_t vcells;
  double cellWidth;
  double cellHeight;
  int8_t* cells;  // hcells x vcells, row by row: 0 free, -1 blocked
};

constexpr int32_t MP_CELL_FREE = 0;
constexpr int32_t MP_CELL_BLOCKED = -1;

// A new grid of free cells; -1, reported, when a count or a cell size is not positive.
int32_t MPGrid_Create(double left, double top, int32_t hcells, int32_t vcells, double cellWidth, double cellHeight);
// The grid, or null after reporting "<caller>: motion grid <id> does not exist".
MotionGrid* MPGrid_GetChecked(int32_t id, const char* caller);
void MPGrid_Destroy(int32_t id);
void MPGrid_ClearAll(MotionGrid* grid);
// Cells outside the grid are ignored.
void MPGrid_SetCell(MotionGrid* grid, int32_t h, int32_t v, int32_t value);
// The cell's value; -1 outside the grid.
int32_t MPGrid_GetCell(const MotionGrid* grid, int32_t h, int32_t v);
// Every cell that the rectangle (room coordinates, either corner order) overlaps.
void MPGrid_SetRectangle(MotionGrid* grid, double x1, double y1, double x2, double y2, int32_t value);
// Blocks every cell that the instance's shape meets (precise: by its mask).
void MPGrid_AddInstance(MotionGrid* grid, CInstance* instance, bool precise);
// The path from (xs, ys) to (xg, yg): the start, the centres of the cells between, the goal.
// False, leaving the path as it was, when either end is outside the grid or blocked, or no way
// leads from one to the other.
bool MPGrid_FindPath(const MotionGrid* grid, CPath* path, double xs, double ys, double xg, double yg,
                     bool allowDiagonal);
// Copies the cells into the overlapping part of a data-structure grid.
void MPGrid_CopyToDsGrid(const MotionGrid* grid, CDS_Grid* destination);
// MPGrid_Counts: live grids; the highest live index and the slot count through the outs.
int32_t MPGrid_Counts(int32_t* highestIndex, int32_t* allocated);
// Destroys every grid (game end and tests).
void MPGrid_FreeAll();
