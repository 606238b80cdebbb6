// The pool pages by address, found in O(1) and without the allocator's lock: a release must
// learn whether its block is a pool element, and of which size class, before it knows whether it
// needs the lock at all.
//
// Invariants:
// - The address space is cut into 64 KB granules. A pool page (at least 128 KB) covers parts of
//   several granules; a granule meets at most two pages: one that covers its first byte (`first`,
//   with that page's last byte `firstEnd`) and one that starts inside it (`second`), which goes on
//   past the granule's end.
// - Slots hold the page's address with its size-class index in the low 4 bits (pages are
//   16-byte aligned); 0 is an empty slot.
// - Pages are entered under the allocator's lock and never leave, so a reader sees a page either
//   not at all or whole. A release reads the slots of its own block's page, entered before that
//   block was handed out.
#pragma once
#include <atomic>
#include <cstdint>

namespace pool_pages {

constexpr int kGranuleShift = 16;
constexpr int kLeafShift = 16;  // granules per leaf: 2^16, i.e. 4 GB of addresses
constexpr int kRootShift = 48 - kGranuleShift - kLeafShift;
constexpr uintptr_t kClassMask = 15;

struct Granule {
  std::atomic<uintptr_t> first;
  std::atomic<uintptr_t> firstEnd;
  std::atomic<uintptr_t> second;
};
struct Leaf {
  Granule granules[uintptr_t(1) << kLeafShift];
};
extern std::atomic<Leaf*> g_Root[uintptr_t(1) << kRootShift];

// The page holding the address (tagged with its class), or 0.
inline uintptr_t Find(const void* address) {
  uintptr_t at = uintptr_t(address);
  uintptr_t granule = at >> kGranuleShift;
  if (granule >> (kLeafShift + kRootShift)) return 0;  // outside the user address space
  Leaf* leaf = g_Root[granule >> kLeafShift].load(std::memory_order_acquire);
  if (!leaf) return 0;
  const Granule& g = leaf->granules[granule & ((uintptr_t(1) << kLeafShift) - 1)];
  uintptr_t second = g.second.load(std::memory_order_relaxed);
  if (second && at >= (second & ~kClassMask)) return second;
  uintptr_t first = g.first.load(std::memory_order_relaxed);
  if (first && at <= g.firstEnd.load(std::memory_order_relaxed)) return first;
  return 0;
}

inline void* PageOf(uintptr_t tagged) { return reinterpret_cast<void*>(tagged & ~kClassMask); }
inline uint32_t ClassOf(uintptr_t tagged) { return uint32_t(tagged & kClassMask); }

// Enters the page [start, start + bytes) of size class `classIndex` (under the allocator's
// lock). False when a leaf cannot be had from the C heap.
bool Enter(void* start, uint64_t bytes, uint32_t classIndex);

}  // namespace pool_pages
