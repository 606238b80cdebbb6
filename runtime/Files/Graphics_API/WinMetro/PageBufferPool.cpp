#include "runtime/Files/Graphics_API/WinMetro/PageBufferPool.h"

#include <algorithm>

#include "host/HostPages.h"
#include "host/HostSanitizer.h"

uint8_t* PageBufferPool::Take(size_t bytes, size_t* capacity) {
  auto best = kept_.end();
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->capacity >= bytes && (best == kept_.end() || it->capacity < best->capacity)) best = it;
  }
  if (best == kept_.end()) {
    Clear();  // the pages come as a stream: a block that holds none of it is only resident memory
    auto* block = static_cast<uint8_t*>(host::MapPages(bytes));
    *capacity = block ? host::PageSpan(bytes) : 0;
    if (block) KV_POISON_MEMORY(block + bytes, *capacity - bytes);
    return block;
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
      Free(block, capacity);
      return;
    }
    Free(smallest->data, smallest->capacity);
    kept_.erase(smallest);
  }
  KV_POISON_MEMORY(block, capacity);
  kept_.push_back({block, capacity});
}

void PageBufferPool::Clear() {
  for (const Block& b : kept_) Free(b.data, b.capacity);
  kept_.clear();
}

// The shadow of an unmapped block must read as clean for whatever is mapped there next.
void PageBufferPool::Free(uint8_t* block, size_t capacity) {
  KV_UNPOISON_MEMORY(block, capacity);
  host::UnmapPages(block, capacity);
}
