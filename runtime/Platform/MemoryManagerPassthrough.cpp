// The allocator of the sanitizer build: every block goes straight to the system allocator, so
// the sanitizer sees each allocation. There are no pools and no headers; the API's results
// (null for size 0, zeroed memory when asked, the zeroed tail of a grown block) stay the same.
#if defined(KV_MEMORY_PASSTHROUGH)

#include <bit>
#include <cstdlib>
#include <cstring>

#include "host/HostHeap.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MemoryManagerInternal.h"

void* MemoryManager_AllocEx(uint64_t size, bool clear, bool mayRaise) {
  if (size == 0) return nullptr;
  void* block = clear ? std::calloc(1, size) : std::malloc(size);
  if (!block) MemoryManager_ReportOutOfMemory(size, mayRaise);
  return block;
}

void* MemoryManager_Alloc(uint64_t size, const char*, int, bool clear) {
  return MemoryManager_AllocEx(size, clear, true);
}

void* MemoryManager_AllocAlignedEx(uint64_t size, uint64_t alignment, bool clear, bool mayRaise) {
  if (size == 0 || !std::has_single_bit(alignment)) return nullptr;
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  // aligned_alloc wants a size that is a multiple of the alignment.
  uint64_t rounded = (size + alignment - 1) & ~(alignment - 1);
  void* block = rounded < size ? nullptr : std::aligned_alloc(alignment, rounded);
  if (!block) {
    MemoryManager_ReportOutOfMemory(size, mayRaise);
    return nullptr;
  }
  if (clear) std::memset(block, 0, size);
  return block;
}

void* MemoryManager_AllocAligned(uint64_t size, uint64_t alignment, const char*, int, bool clear) {
  return MemoryManager_AllocAlignedEx(size, alignment, clear, true);
}

void MemoryManager_Free(void* block) { std::free(block); }

void* MemoryManager_Realloc(void* block, uint64_t size, const char* file, int line) {
  if (!block) return MemoryManager_Alloc(size, file, line, true);
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  uint64_t oldSize = host::HeapBlockUsableSize(block);
  if (size == oldSize) return block;
  void* fresh = std::realloc(block, size);
  if (!fresh) {
    MemoryManager_ReportOutOfMemory(size, true);
    return nullptr;
  }
  if (size > oldSize) std::memset(static_cast<char*>(fresh) + oldSize, 0, size - oldSize);
  return fresh;
}

void* MemoryManager_Grow(void* block, uint64_t size) {
  if (!block) return MemoryManager_Alloc(size, __FILE__, __LINE__, false);
  if (size <= host::HeapBlockUsableSize(block)) return block;
  void* fresh = std::realloc(block, size);
  if (!fresh) MemoryManager_ReportOutOfMemory(size, true);
  return fresh;
}

bool MemoryManager_IsValidBlock(const void* address) { return host::HeapOwnsBlock(address); }

void MemoryManager_Init() { MemoryManager_Mutex(); }

uint64_t MemoryManager_SizeClassFreeBytes() { return 0; }

int64_t MemoryManager_PeakHeadedBytes() { return 0; }

#endif  // KV_MEMORY_PASSTHROUGH
