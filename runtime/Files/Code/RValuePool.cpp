#include "runtime/Files/Code/RValuePool.h"

#include <atomic>
#include <cstring>

#include "runtime/Platform/MemoryManager.h"

namespace {

// A block: a link to the previous block, then its cells.
struct CellBlock {
  CellBlock* previous;
  RValue cells[RVALUE_POOL_BLOCK_CELLS];
};

struct CellPool {
  RValue* freeHead = nullptr;
  int64_t freeCount = 0;
  CellBlock* newestBlock = nullptr;
  int32_t uncut = 0;  // cells of the newest block not yet handed out
};
CellPool g_CellPool;
// Cells on private lists, not yet spliced; written by the collector thread as it frees, on a
// cache line of its own so that it does not slow the main thread's pool beside it.
alignas(64) std::atomic<int64_t> g_PrivateFreeCount{0};

RValue*& NextFree(RValue* cell) { return *reinterpret_cast<RValue**>(cell); }

}  // namespace

RValue* RValuePool_Alloc() {
  if (RValue* cell = g_CellPool.freeHead) {
    RValue* next = NextFree(cell);
    g_CellPool.freeHead = next;
    // Freed cells lie anywhere: the next two cells load now, not at their requests (the next
    // one was asked for by the previous request, so its link is usually here already).
    if (next != nullptr) {
      __builtin_prefetch(next, 1);
      __builtin_prefetch(NextFree(next), 1);
    }
    --g_CellPool.freeCount;
    return cell;
  }
  if (g_CellPool.uncut == 0) {
    auto* block = static_cast<CellBlock*>(KV_ALLOC(sizeof(CellBlock)));
    std::memset(static_cast<void*>(block->cells), 0x78, sizeof block->cells);
    block->previous = g_CellPool.newestBlock;
    g_CellPool.newestBlock = block;
    g_CellPool.uncut = RVALUE_POOL_BLOCK_CELLS;
  }
  return &g_CellPool.newestBlock->cells[RVALUE_POOL_BLOCK_CELLS - g_CellPool.uncut--];
}

void RValuePool_Free(RValue* cell, RValueCellList* list) {
  if (list != nullptr) {
    NextFree(cell) = list->head;
    if (list->head == nullptr) list->tail = cell;
    list->head = cell;
    ++list->count;
    g_PrivateFreeCount.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  NextFree(cell) = g_CellPool.freeHead;
  g_CellPool.freeHead = cell;
  ++g_CellPool.freeCount;
}

void RValuePool_SpliceFront(RValueCellList* list) {
  if (list->head == nullptr) return;
  NextFree(list->tail) = g_CellPool.freeHead;
  g_CellPool.freeHead = list->head;
  g_CellPool.freeCount += list->count;
  g_PrivateFreeCount.fetch_sub(list->count, std::memory_order_relaxed);
  list->head = nullptr;
  list->tail = nullptr;
  list->count = 0;
}

uint64_t RValuePool_FreeBytes() {
  return 16u * static_cast<uint64_t>(g_CellPool.uncut + RValuePool_FreeCount());
}

int64_t RValuePool_FreeCount() {
  return g_CellPool.freeCount + g_PrivateFreeCount.load(std::memory_order_relaxed);
}
