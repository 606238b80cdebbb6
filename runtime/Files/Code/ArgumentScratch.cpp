/*
 * Serves allocations by moving a cursor through the current block; pieces are never freed one by
 * one, only together by the reset. newestSize links the two: each overflow block raises it, and
 * the reset compares it with mainSize to see whether the main block must be replaced.
 */
#include "runtime/Files/Code/ArgumentScratch.h"

#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint64_t kInitialBlockSize = 16384;
constexpr uint64_t kAlignment = 16;

struct OverflowBlock {
  OverflowBlock* next;
  uint64_t pad;  // keeps the data that follows 16-byte aligned
};

struct Arena {
  char* mainBlock = nullptr;
  uint64_t mainSize = 0;
  OverflowBlock* overflow = nullptr;  // newest first
  char* cursor = nullptr;
  uint64_t left = 0;
  uint64_t newestSize = 0;
};
Arena s_Arena;

void StartMainBlock() {
  if (!s_Arena.mainBlock) {
    if (s_Arena.newestSize == 0) s_Arena.newestSize = kInitialBlockSize;
    s_Arena.mainSize = s_Arena.newestSize;
    s_Arena.mainBlock = static_cast<char*>(KV_ALLOC(s_Arena.mainSize));
  }
  s_Arena.cursor = s_Arena.mainBlock;
  s_Arena.left = s_Arena.mainSize;
}

}  // namespace

void* ArgScratch_Alloc(uint64_t size) {
  if (!s_Arena.mainBlock) StartMainBlock();
  // Rounds up to 16: 1 becomes 16 and 17 becomes 32.
  size = (size + kAlignment - 1) & ~(kAlignment - 1);
  if (size > s_Arena.left) {
    uint64_t blockSize = s_Arena.newestSize + s_Arena.newestSize / 2;
    // With newestSize 16384, a request of 20000 compares 24576 with 30000 and gets 30000. The rest
    // of the previous block stays unused until the reset.
    uint64_t least = size + size / 2;
    if (blockSize < least) blockSize = least;
    OverflowBlock* block = static_cast<OverflowBlock*>(KV_ALLOC(sizeof(OverflowBlock) + blockSize));
    block->next = s_Arena.overflow;
    s_Arena.overflow = block;
    s_Arena.newestSize = blockSize;
    s_Arena.cursor = reinterpret_cast<char*>(block + 1);
    s_Arena.left = blockSize;
  }
  void* memory = s_Arena.cursor;
  s_Arena.cursor += size;
  s_Arena.left -= size;
  return memory;
}

void ArgScratch_Reset() {
  while (OverflowBlock* block = s_Arena.overflow) {
    s_Arena.overflow = block->next;
    KV_FREE(block);
  }
  if (s_Arena.mainBlock && s_Arena.newestSize != s_Arena.mainSize) {
    KV_FREE(s_Arena.mainBlock);
    s_Arena.mainBlock = nullptr;
  }
  // An arena that was never used has newestSize 0 and still allocates nothing.
  if (s_Arena.mainBlock || s_Arena.newestSize) StartMainBlock();
}

uint64_t ArgScratch_MainBlockSize() { return s_Arena.mainSize; }
