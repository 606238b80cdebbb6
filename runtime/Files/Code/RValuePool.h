// The pool of member cells: every struct member lives in one 16-byte cell cut from blocks of
// 65,535 cells. Blocks are never returned; freed cells go on a global free list (the first word of
// a free cell links to the next one) and are reused before a block is cut further. The collector
// thread frees cells onto a private list that the main thread later splices in front of the
// global list; the free count already counts them (through a counter of their own, since the
// two threads free cells at the same time).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

struct RValueCellList {
  RValue* head = nullptr;
  RValue* tail = nullptr;
  int64_t count = 0;
};

constexpr int32_t RVALUE_POOL_BLOCK_CELLS = 65535;

// A cell from the pool; its contents are whatever the last user left (the caller sets them).
RValue* RValuePool_Alloc();
// Returns a cell to `list` when given (collector thread), else to the global list.
void RValuePool_Free(RValue* cell, RValueCellList* list);
// Puts a private list in front of the global list (main thread, after the collector thread).
void RValuePool_SpliceFront(RValueCellList* list);
// 16 x (cells not yet cut from blocks + cells on the free list).
uint64_t RValuePool_FreeBytes();
int64_t RValuePool_FreeCount();
