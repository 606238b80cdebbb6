#include "runtime/Files/Graphics_API/WinMetro/PageBufferPool.h"

#include <algorithm>

#include "runtime/Platform/MemoryManager.h"

#if defined(__SANITIZE_ADDRESS__)
#define KV_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_POOL_ASAN 1
#endif
#endif

#ifdef KV_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

uint8_t* PageBufferPool::Take(size_t bytes, size_t* capacity) {
  auto best = kept_.end();
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->capacity >= bytes && (best == kept_.end() || it->capacity < best->capacity)) best = it;
  }
  if (best == kept_.end()) {
    *capacity = bytes;
    return static_cast<uint8_t*>(KV_ALLOC(bytes));
  }
  const Block block = *best;
  kept_.erase(best);
  POOL_UNPOISON(block.data, bytes);
  *capacity = block.capacity;
  return block.data;
}

void PageBufferPool::Give(uint8_t* block, size_t capacity) {
  if (!block) return;
  if (kept_.size() >= mostKept_) {
    auto smallest = std::min_element(kept_.begin(), kept_.end(),
                                     [](const Block& a, const Block& b) { return a.capacity < b.capacity; });
    if (smallest == kept_.end() || smallest->capacity >= capacity) {
      KV_FREE(block);
      return;
    }
    POOL_UNPOISON(smallest->data, smallest->capacity);
    KV_FREE(smallest->data);
    kept_.erase(smallest);
  }
  POOL_POISON(block, capacity);
  kept_.push_back({block, capacity});
}

void PageBufferPool::Clear() {
  for (const Block& b : kept_) {
    POOL_UNPOISON(b.data, b.capacity);
    KV_FREE(b.data);
  }
  kept_.clear();
}
