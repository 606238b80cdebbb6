/*
 * Stores a grid as one block of script values and implements its sizing, single-cell access, cell
 * arithmetic, shuffling and row sorting. SetSize is the one place that allocates cells; the
 * constructor, Resize and Assign go through it. Single-cell calls pass through CellChecked, which
 * warns and yields null outside the grid. Writers that store script values from outside first
 * settle the grid's proxy and open a DSStoreContext on it, then assign. Shuffle and SortColumn
 * only move values already in the block, so they do neither.
 */
#include "runtime/Files/Support/DSGrid.h"

#include <cstring>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Base/RandomScript.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Support/DSValues.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

bool IsStringKind(const RValue* value) { return (value->kind & RVALUE_KIND_MASK) == KIND_STRING; }
bool IsStructKind(const RValue* value) { return (value->kind & RVALUE_KIND_MASK) == KIND_STRUCT; }

const char* TextOf(const RValue* value) {
  return value->str && value->str->text ? value->str->text : "";
}

// Both texts are read before the cell changes: the value may be the cell itself.
void Concatenate(RValue* cell, const RValue* value) {
  const char* first = TextOf(cell);
  const char* second = TextOf(value);
  size_t firstLength = std::strlen(first);
  size_t secondLength = std::strlen(second);
  size_t length = firstLength + secondLength;
  // The joined length is passed on as an int32_t. A longer result, like a failed allocation,
  // leaves the cell with its old text.
  if (length > INT32_MAX) return;
  auto* text = static_cast<char*>(KV_ALLOC(length + 1));
  if (!text) return;
  std::memcpy(text, first, firstLength);
  std::memcpy(text + firstLength, second, secondLength);
  text[length] = '\0';
  CountedString* joined = CountedString_Adopt(text, static_cast<int32_t>(length));
  RValue_FreeIfRef(cell);
  cell->str = joined;
  cell->kind = KIND_STRING;
}

struct RowSortContext {
  const CDS_Grid* grid;
  int32_t column;
  int32_t direction;
};

// Multiplying by direction flips the order: with -1, a left value that compares greater gives 1 *
// -1 < 0, so it goes first. Equal values give 0 and neither row sorts before the other.
bool RowSortsBefore(void* context, int32_t a, int32_t b) {
  auto* sort = static_cast<RowSortContext*>(context);
  const RValue* left = sort->grid->Cell(sort->column, a);
  const RValue* right = sort->grid->Cell(sort->column, b);
  return RValue_Compare(left, right, g_DsPrecision, false) * sort->direction < 0;
}

}  // namespace

void DS_GridApply(int32_t op, RValue* cell, const RValue* value) {
  switch (op) {
    case DS_GRID_SET:
      RValue_Assign(cell, value);
      return;
    case DS_GRID_ADD:
      // Two strings join, so "ab" and "cd" give "abcd". When neither side is a string or struct,
      // both are read as reals and summed, so 2 and 3 give 5. Any other mix, such as a number and
      // a string, replaces the cell with the value.
      if (cell->kind == KIND_STRING && value->kind == KIND_STRING) {
        Concatenate(cell, value);
      } else if (!IsStructKind(cell) && !IsStructKind(value) && !IsStringKind(cell) &&
                 !IsStringKind(value)) {
        double sum = RValue_AsReal(cell) + RValue_AsReal(value);
        RValue_AssignReal(cell, sum);
      } else {
        RValue_Assign(cell, value);
      }
      return;
    case DS_GRID_MULTIPLY:
      if (cell->kind == KIND_STRING || value->kind == KIND_STRING) return;
      RValue_AssignReal(cell, RValue_AsReal(cell) * RValue_AsReal(value));
      return;
    default:
      return;
  }
}

CDS_Grid::CDS_Grid(int32_t w, int32_t h) { SetSize(w, h); }

CDS_Grid::~CDS_Grid() {
  ReleaseCells();
  DS_DetachProxy(&proxy);
}

void CDS_Grid::ReleaseCells() {
  // The count comes from the current width and height, so this must run before either field
  // changes. Nulling cells afterwards makes CellCount 0, and a second call then finds no values to
  // release.
  int64_t total = CellCount();
  for (int64_t i = 0; i < total; ++i) RValue_FreeIfRef(&cells[i]);
  KV_FREE(cells);
  cells = nullptr;
}

// A size whose cells cannot be had leaves a grid of 0 x 0 (the allocator has reported it).
void CDS_Grid::SetSize(int32_t w, int32_t h) {
  ReleaseCells();
  width = w;
  height = h;
  if (w <= 0 || h <= 0) return;
  uint64_t total = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  // Keeps the byte count from wrapping around 64 bits, which would allocate a block too small for
  // the grid. When the test fails, cells stays null and the size falls back to 0 x 0.
  if (total <= UINT64_MAX / sizeof(RValue)) {
    cells = static_cast<RValue*>(KV_ALLOC_CLEAR(total * sizeof(RValue)));
  }
  if (!cells) {
    width = 0;
    height = 0;
  }
}

void CDS_Grid::Resize(int32_t w, int32_t h) {
  RValue* old = cells;
  int32_t oldWidth = width;
  int32_t oldHeight = height;
  // Detaches the old block so that SetSize, which releases whatever cells points to, leaves it
  // alone. The old size is saved above because SetSize overwrites it, and the old row stride is
  // needed to find each value.
  cells = nullptr;
  SetSize(w, h);
  if (!old) return;
  for (int32_t y = 0; y < oldHeight; ++y) {
    for (int32_t x = 0; x < oldWidth; ++x) {
      RValue* from = &old[static_cast<int64_t>(x) + static_cast<int64_t>(y) * oldWidth];
      // Going from 3 x 2 to 2 x 2, the cells with x = 2 have no place and are released. If the new
      // block could not be allocated, the size is 0 x 0 and every old value takes this path.
      if (RValue* to = Cell(x, y)) {
        *to = *from;  // the value moves
      } else {
        RValue_FreeIfRef(from);
      }
    }
  }
  KV_FREE(old);
}

void CDS_Grid::Clear(const RValue* value) {
  // Takes the address of proxy, so the field may be filled in here; the store context must
  // therefore be built from it afterwards.
  DS_ProxyFor(&proxy, DS_KIND_GRID, this, value);
  DSStoreContext context(proxy);
  int64_t total = CellCount();
  for (int64_t i = 0; i < total; ++i) RValue_Assign(&cells[i], value);
}

void CDS_Grid::Assign(const CDS_Grid* source) {
  if (source == this) return;
  SetSize(source->width, source->height);
  if (!proxy && source->proxy) DS_MakeProxy(&proxy, DS_KIND_GRID, this);
  DSStoreContext context(proxy);
  // SetSize may have ended at 0 x 0 for want of memory; the smaller count then makes the copy loop
  // do nothing.
  int64_t total = CellCount() < source->CellCount() ? CellCount() : source->CellCount();
  for (int64_t i = 0; i < total; ++i) RValue_Assign(&cells[i], &source->cells[i]);
}

RValue* CDS_Grid::CellChecked(int32_t id, int32_t x, int32_t y) const {
  RValue* cell = Cell(x, y);
  if (!cell) {
    g_ReleaseConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n",
                             id, x, y, width, height);
  }
  return cell;
}

void CDS_Grid::Get(int32_t id, int32_t x, int32_t y, RValue* result) const {
  if (const RValue* cell = CellChecked(id, x, y)) {
    RValue_Assign(result, cell);
  } else {
    RValue_AssignUndefined(result);
  }
}

bool CDS_Grid::Set(int32_t id, int32_t x, int32_t y, const RValue* value, RValue* previous) {
  RValue* cell = CellChecked(id, x, y);
  if (!cell) return false;
  // Copied out before the store below replaces the cell's value.
  if (previous) RValue_Assign(previous, cell);
  DS_ProxyFor(&proxy, DS_KIND_GRID, this, value);
  DSStoreContext context(proxy);
  RValue_Assign(cell, value);
  return true;
}

void CDS_Grid::OpCell(int32_t id, int32_t op, int32_t x, int32_t y, const RValue* value) {
  RValue* cell = CellChecked(id, x, y);
  if (!cell) return;
  DS_ProxyFor(&proxy, DS_KIND_GRID, this, value);
  DSStoreContext context(proxy);
  DS_GridApply(op, cell, value);
}

void CDS_Grid::Shuffle() {
  if (!cells) return;
  // A scripted order runs over the cells in storage order (x first, then y).
  if (RandomScript_Shuffle(cells, int32_t(CellCount()), sizeof(RValue))) return;
  // Eight random swaps per cell: a 3 x 2 grid makes 48 draws. A draw that picks the same cell
  // twice is skipped but still counts.
  int64_t draws = 8 * CellCount();
  for (int64_t n = 0; n < draws; ++n) {
    int32_t x1 = static_cast<int32_t>(Random_Int(width));
    int32_t x2 = static_cast<int32_t>(Random_Int(width));
    int32_t y1 = static_cast<int32_t>(Random_Int(height));
    int32_t y2 = static_cast<int32_t>(Random_Int(height));
    if (x1 == x2 && y1 == y2) continue;
    RValue* a = Cell(x1, y1);
    RValue* b = Cell(x2, y2);
    // A plain struct swap exchanges the two values without copying or releasing what they refer
    // to, since each still has exactly one cell afterwards.
    RValue swap = *a;
    *a = *b;
    *b = swap;
  }
}

// The rows move only once the order is settled, so a comparison that raises changes nothing.
void CDS_Grid::SortColumn(int32_t column, int32_t direction) {
  if (!cells || column < 0 || column >= width || height < 2) return;
  DSScratch order(sizeof(int32_t) * static_cast<uint64_t>(height));
  DSScratch moved(sizeof(RValue) * static_cast<uint64_t>(CellCount()));
  int32_t* rows = order.As<int32_t>();
  auto* copy = moved.As<RValue>();
  if (!rows || !copy) return;
  for (int32_t y = 0; y < height; ++y) rows[y] = y;
  RowSortContext context{this, column, direction};
  // Sorts row numbers, not rows. Column values 30, 10, 20 in ascending order give rows = {1, 2,
  // 0}: new row 0 is old row 1, and so on.
  if (!DS_SortIndices(rows, height, RowSortsBefore, &context)) return;
  // Rows are read from this snapshot because the loop overwrites rows that later steps still need.
  // The raw copy is a move: rows is a permutation, so each value ends up in the grid once and the
  // scratch bytes are dropped without releasing them.
  std::memcpy(copy, cells, sizeof(RValue) * static_cast<size_t>(CellCount()));
  size_t rowBytes = sizeof(RValue) * static_cast<size_t>(width);
  for (int32_t y = 0; y < height; ++y) {
    if (rows[y] == y) continue;
    std::memcpy(Cell(0, y), copy + static_cast<int64_t>(rows[y]) * width, rowBytes);
  }
}
