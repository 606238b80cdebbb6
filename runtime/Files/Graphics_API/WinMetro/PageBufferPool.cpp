#include "runtime/Files/Graphics_API/WinMetro/PageBufferPool.h"

#include <algorithm>

#include "host/HostSanitizer.h"
#include "runtime/Platform/MemoryManager.h"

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
  KV_UNPOISON_MEMORY(block.data, bytes);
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
    KV_UNPOISON_MEMORY(smallest->data, smallest->capacity);
    KV_FREE(smallest->data);
    kept_.erase(smallest);
  }
  KV_POISON_MEMORY(block, capacity);
  kept_.push_back({block, capacity});
}

void PageBufferPool::Clear() {
  for (const Block& b : kept_) {
    KV_UNPOISON_MEMORY(b.data, b.capacity);
    KV_FREE(b.data);
  }
  kept_.clear();
}
