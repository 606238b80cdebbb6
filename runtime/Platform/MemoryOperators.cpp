// The global allocation operators and the C-style entry points, all served by the memory
// manager. Memory from `new` is always zeroed. The throwing forms never return null: after the
// out-of-memory report they throw std::bad_alloc. The non-throwing forms return null and tell the
// out-of-memory handler that no script error may be raised. A request of 0 bytes is served as
// 1 byte, so each one gets a distinct block.
#include <cstring>
#include <limits>
#include <new>

#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MemoryManagerInternal.h"

namespace {

void* NewBlock(size_t size) {
  void* block = MemoryManager_AllocEx(size ? size : 1, true, true);
  if (!block) throw std::bad_alloc();
  return block;
}

void* NewBlockNoThrow(size_t size) noexcept {
  try {
    return MemoryManager_AllocEx(size ? size : 1, true, false);
  } catch (...) {
    return nullptr;  // a handler that raised anyway
  }
}

void* NewAlignedBlock(size_t size, std::align_val_t alignment) {
  void* block = MemoryManager_AllocAlignedEx(size ? size : 1, size_t(alignment), true, true);
  if (!block) throw std::bad_alloc();
  return block;
}

void* NewAlignedBlockNoThrow(size_t size, std::align_val_t alignment) noexcept {
  try {
    return MemoryManager_AllocAlignedEx(size ? size : 1, size_t(alignment), true, false);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(size_t size) { return NewBlock(size); }
void* operator new[](size_t size) { return NewBlock(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return NewBlockNoThrow(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return NewBlockNoThrow(size); }
void* operator new(size_t size, std::align_val_t alignment) { return NewAlignedBlock(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) {
  return NewAlignedBlock(size, alignment);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return NewAlignedBlockNoThrow(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return NewAlignedBlockNoThrow(size, alignment);
}

void operator delete(void* block) noexcept { MemoryManager_Free(block); }
void operator delete[](void* block) noexcept { MemoryManager_Free(block); }
void operator delete(void* block, size_t) noexcept { MemoryManager_Free(block); }
void operator delete[](void* block, size_t) noexcept { MemoryManager_Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { MemoryManager_Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { MemoryManager_Free(block); }
void operator delete(void* block, std::align_val_t) noexcept { MemoryManager_Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { MemoryManager_Free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { MemoryManager_Free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { MemoryManager_Free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  MemoryManager_Free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  MemoryManager_Free(block);
}

extern "C" {

void* kv_calloc(size_t count, size_t size) {
  if (size != 0 && count > std::numeric_limits<size_t>::max() / size) return nullptr;
  return MemoryManager_Alloc(uint64_t(count) * size, __FILE__, __LINE__, true);
}

void* kv_malloc(size_t size) { return MemoryManager_Alloc(size, __FILE__, __LINE__, false); }

void* kv_realloc(void* block, size_t size) {
  return MemoryManager_Realloc(block, size, __FILE__, __LINE__);
}

char* kv_strdup(const char* text) {
  if (!text) return nullptr;
  size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(MemoryManager_Alloc(length + 1, __FILE__, __LINE__, false));
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // extern "C"
