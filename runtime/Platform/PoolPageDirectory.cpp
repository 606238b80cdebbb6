#include "runtime/Platform/PoolPageDirectory.h"

#include <cstdlib>

namespace pool_pages {

// Zero until a page lands in a leaf's 4 GB; leaves come straight from the C heap (zeroed, mapped
// lazily by the system) and are never given back, like the pages.
constinit std::atomic<Leaf*> g_Root[uintptr_t(1) << kRootShift] = {};

bool Enter(void* start, uint64_t bytes, uint32_t classIndex) {
  uintptr_t first = uintptr_t(start);
  uintptr_t last = first + bytes - 1;
  uintptr_t tagged = first | classIndex;
  uintptr_t firstGranule = first >> kGranuleShift;
  uintptr_t lastGranule = last >> kGranuleShift;
  if (lastGranule >> (kLeafShift + kRootShift)) return false;
  // Every leaf first, so that a failure enters nothing.
  for (uintptr_t granule = firstGranule; granule <= lastGranule; ++granule) {
    std::atomic<Leaf*>& root = g_Root[granule >> kLeafShift];
    if (root.load(std::memory_order_relaxed)) continue;
    auto* leaf = static_cast<Leaf*>(std::calloc(1, sizeof(Leaf)));
    if (!leaf) return false;
    root.store(leaf, std::memory_order_release);
  }
  for (uintptr_t granule = firstGranule; granule <= lastGranule; ++granule) {
    Leaf* leaf = g_Root[granule >> kLeafShift].load(std::memory_order_relaxed);
    Granule& g = leaf->granules[granule & ((uintptr_t(1) << kLeafShift) - 1)];
    if (granule == firstGranule && (first & ((uintptr_t(1) << kGranuleShift) - 1)) != 0) {
      g.second.store(tagged, std::memory_order_relaxed);
    } else {
      g.firstEnd.store(last, std::memory_order_relaxed);
      g.first.store(tagged, std::memory_order_relaxed);
    }
  }
  return true;
}

}  // namespace pool_pages
