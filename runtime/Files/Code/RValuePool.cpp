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
  RValue** freeCells = nullptr;  // the free stack, top at freeCount - 1
  int64_t freeCount = 0;
  int64_t freeCapacity = 0;
  CellBlock* newestBlock = nullptr;
  int32_t uncut = 0;  // cells of the newest block not yet handed out
};
CellPool g_CellPool;
// Cells on private lists, not yet spliced; written by the collector thread as it frees, on a
// cache line of its own so that it does not slow the main thread's pool beside it.
alignas(64) std::atomic<int64_t> g_PrivateFreeCount{0};

// Requests this many ahead of a cell's turn load it.
constexpr int64_t kLoadAhead = 8;
constexpr int64_t kFirstStackCapacity = 1024;

// Room for `needed` addresses in an array that doubles.
void Reserve(RValue*** cells, int64_t* capacity, int64_t needed) {
  if (needed <= *capacity) return;
  int64_t grown = *capacity > 0 ? *capacity * 2 : kFirstStackCapacity;
  while (grown < needed) grown *= 2;
  *cells = static_cast<RValue**>(KV_REALLOC(*cells, sizeof(RValue*) * static_cast<uint64_t>(grown)));
  *capacity = grown;
}

// Half the window of the cells' numbers: 2^32 steps of 8 bytes.
constexpr uintptr_t kHalfNumberedWindow = uintptr_t{1} << 34;

}  // namespace

uintptr_t g_RValuePoolBase = 0;

RValue* RValuePool_Alloc() {
  if (g_CellPool.freeCount > 0) {
    const int64_t top = --g_CellPool.freeCount;
    // Freed cells lie anywhere: the one a later request takes loads now.
    if (top >= kLoadAhead) __builtin_prefetch(g_CellPool.freeCells[top - kLoadAhead], 1);
    return g_CellPool.freeCells[top];
  }
  if (g_CellPool.uncut == 0) {
    auto* block = static_cast<CellBlock*>(KV_ALLOC(sizeof(CellBlock)));
    if (g_CellPool.newestBlock == nullptr) {
      const auto at = reinterpret_cast<uintptr_t>(block);
      g_RValuePoolBase = at > kHalfNumberedWindow ? at - kHalfNumberedWindow : 0;
    }
    block->previous = g_CellPool.newestBlock;
    g_CellPool.newestBlock = block;
    g_CellPool.uncut = RVALUE_POOL_BLOCK_CELLS;
  }
  // Filled as it is cut, not with its block: a block is 1 MB, of which the first frame cuts
  // some 8,000 cells, and the rest stays unwritten (not resident).
  RValue* cell = &g_CellPool.newestBlock->cells[RVALUE_POOL_BLOCK_CELLS - g_CellPool.uncut--];
  std::memset(static_cast<void*>(cell), 0x78, sizeof *cell);
  return cell;
}

void RValuePool_Free(RValue* cell, RValueCellList* list) {
  if (list != nullptr) {
    Reserve(&list->cells, &list->capacity, list->count + 1);
    list->cells[list->count++] = cell;
    g_PrivateFreeCount.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (g_CellPool.freeCount == g_CellPool.freeCapacity) {
    Reserve(&g_CellPool.freeCells, &g_CellPool.freeCapacity, g_CellPool.freeCount + 1);
  }
  g_CellPool.freeCells[g_CellPool.freeCount++] = cell;
}

void RValuePool_FreeMany(RValue* const* cells, int64_t count, RValueCellList* list) {
  if (count <= 0) return;
  RValue*** stack = list != nullptr ? &list->cells : &g_CellPool.freeCells;
  int64_t* used = list != nullptr ? &list->count : &g_CellPool.freeCount;
  Reserve(stack, list != nullptr ? &list->capacity : &g_CellPool.freeCapacity, *used + count);
  RValue** top = *stack + *used;
  for (int64_t i = 0; i < count; ++i) top[i] = cells[i];
  *used += count;
  if (list != nullptr) g_PrivateFreeCount.fetch_add(count, std::memory_order_relaxed);
}

void RValuePool_SpliceFront(RValueCellList* list) {
  if (list->count > 0) {
    Reserve(&g_CellPool.freeCells, &g_CellPool.freeCapacity, g_CellPool.freeCount + list->count);
    std::memcpy(g_CellPool.freeCells + g_CellPool.freeCount, list->cells,
                sizeof(RValue*) * static_cast<uint64_t>(list->count));
    g_CellPool.freeCount += list->count;
    g_PrivateFreeCount.fetch_sub(list->count, std::memory_order_relaxed);
  }
  KV_FREE(list->cells);
  *list = RValueCellList{};
}

uint64_t RValuePool_FreeBytes() {
  return 16u * static_cast<uint64_t>(g_CellPool.uncut + RValuePool_FreeCount());
}

int64_t RValuePool_FreeCount() {
  return g_CellPool.freeCount + g_PrivateFreeCount.load(std::memory_order_relaxed);
}
