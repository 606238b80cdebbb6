// The pool of member cells: every struct member lives in one 16-byte cell cut from blocks of
// 65,535 cells. Blocks are never returned; freed cells go on a global free stack (an array of
// their addresses, the last freed on top) and are reused before a block is cut further. Being an
// array, the stack knows the cells the next requests will take, so they load ahead of use however
// far apart they lie; a free cell's contents are not touched. The collector thread frees cells
// onto a private list that the main thread later puts on top of the global stack; the free count
// already counts them (through a counter of their own, since the two threads free cells at the
// same time). A cell has a 32-bit number (RValuePool_CellNumber): its distance in 8-byte steps
// from a base set 16 GB before the first block, so a block cut outside that 32 GB window (which a
// program's heap never spans) gives its cells none.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// Cells freed on the collector thread, in the order freed; its array goes when it is spliced.
struct RValueCellList {
  RValue** cells = nullptr;
  int64_t count = 0;
  int64_t capacity = 0;
};

constexpr int32_t RVALUE_POOL_BLOCK_CELLS = 65535;

// The base of the cells' numbers (0 until the first block).
extern uintptr_t g_RValuePoolBase;
// A cell's number, false when it lies outside the numbered window.
inline bool RValuePool_CellNumber(const RValue* cell, uint32_t* number) {
  const uintptr_t steps = (reinterpret_cast<uintptr_t>(cell) - g_RValuePoolBase) >> 3;
  *number = static_cast<uint32_t>(steps);
  return steps <= UINT32_MAX;
}
inline RValue* RValuePool_CellOfNumber(uint32_t number) {
  return reinterpret_cast<RValue*>(g_RValuePoolBase + (uintptr_t{number} << 3));
}

// A cell from the pool; its contents are whatever the last user left (the caller sets them).
RValue* RValuePool_Alloc();
// Returns a cell to `list` when given (collector thread), else to the global list.
void RValuePool_Free(RValue* cell, RValueCellList* list);
// RValuePool_Free of `count` cells in their order, with one check for room and one count.
void RValuePool_FreeMany(RValue* const* cells, int64_t count, RValueCellList* list);
// Puts a private list on top of the global stack, the last cell freed on top (main thread, after
// the collector thread), and empties it.
void RValuePool_SpliceFront(RValueCellList* list);
// 16 x (cells not yet cut from blocks + free cells).
uint64_t RValuePool_FreeBytes();
int64_t RValuePool_FreeCount();
