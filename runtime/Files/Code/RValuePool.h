// The pool of member cells: every struct member lives in one 16-byte cell cut from blocks of
// 65,535 cells. Blocks are never returned; freed cells go on a global free stack (an array of
// their addresses, the last freed on top) and are reused before a block is cut further. Being an
// array, the stack knows the cells the next requests will take, so they load ahead of use however
// far apart they lie; a free cell's contents are not touched. The collector thread frees cells
// onto a private list that the main thread later puts on top of the global stack; the free count
// already counts them (through a counter of their own, since the two threads free cells at the
// same time).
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

// A cell from the pool; its contents are whatever the last user left (the caller sets them).
RValue* RValuePool_Alloc();
// Returns a cell to `list` when given (collector thread), else to the global list.
void RValuePool_Free(RValue* cell, RValueCellList* list);
// Puts a private list on top of the global stack, the last cell freed on top (main thread, after
// the collector thread), and empties it.
void RValuePool_SpliceFront(RValueCellList* list);
// 16 x (cells not yet cut from blocks + free cells).
uint64_t RValuePool_FreeBytes();
int64_t RValuePool_FreeCount();
