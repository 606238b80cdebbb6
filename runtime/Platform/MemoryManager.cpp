// Temporary pass-through allocator: every block comes from the C heap.
#include "runtime/Platform/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <new>

void* MemoryManager_Alloc(uint64_t size, const char*, int, bool clear) {
  if (size == 0) return nullptr;
  return clear ? std::calloc(1, size) : std::malloc(size);
}
void* MemoryManager_AllocAligned(uint64_t size, uint64_t alignment, const char*, int, bool clear) {
  if (size == 0) return nullptr;
  void* p = nullptr;
  if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) != 0) return nullptr;
  if (clear) std::memset(p, 0, size);
  return p;
}
void MemoryManager_Free(void* block) { std::free(block); }
void* MemoryManager_Realloc(void* block, uint64_t size, const char*, int) {
  if (size == 0) { std::free(block); return nullptr; }
  return std::realloc(block, size);
}
void* MemoryManager_ReallocField(void** field, uint64_t size, const char* file, int line) {
  *field = MemoryManager_Realloc(*field, size, file, line);
  return *field;
}
bool MemoryManager_IsValidBlock(const void*) { return false; }
uint64_t MemoryManager_PoolBytes() { return 0; }
void MemoryManager_ReportStats(MemoryStatsCallback, void*, bool) {}
void MemoryManager_LogEvent(const char*, ...) {}
void MemoryManager_Init() {}
void MemoryManager_SetOutOfMemoryHandler(OutOfMemoryHandler) {}
extern "C" {
void* kv_calloc(size_t count, size_t size) { return std::calloc(count, size); }
void* kv_malloc(size_t size) { return std::malloc(size); }
void* kv_realloc(void* block, size_t size) { return std::realloc(block, size); }
char* kv_strdup(const char* text) { return text ? strdup(text) : nullptr; }
}
