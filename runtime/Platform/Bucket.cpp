/*
 * Manages a pool's free elements as three sources used in turn: the chained free list, the newest
 * page's unchained range, and the list that was free before that page. PopFree calls ChainNextPart
 * when the first runs dry. Only one unchained range can be held, so FormatPage has ChainWholePage
 * finish the old one before it lays out a new page.
 */
#include "runtime/Platform/Bucket.h"

#include <cstring>
#include <initializer_list>

#include "host/HostEnv.h"
#include "runtime/Platform/MemoryManager.h"

static constexpr uint32_t kPageHeaderBytes = 16;
static constexpr unsigned char kFreshPageFill = 0x78;

// The bytes chained at a time: one fault-around's worth of pages.
static constexpr uintptr_t kChainedPartBytes = 64 * 1024;

void CBucketBase::Reset() {
  pages_ = nullptr;
  freeList_ = nullptr;
  usedCount_ = 0;
  freeCount_ = 0;
  freshTop_ = freshBottom_ = 0;
  freshElementSize_ = 0;
  afterFresh_ = nullptr;
}

void* CBucketBase::ChainNextPart() {
  // The newest page is used up, so the older list takes over; with that gone too, the result is
  // null.
  if (freshTop_ == freshBottom_) {
    freeList_ = afterFresh_;
    afterFresh_ = nullptr;
    return freeList_;
  }
  const uintptr_t size = freshElementSize_;
  // Whole elements only: 32-byte elements go 2048 at a time, one of 128 KB goes alone.
  const uintptr_t part = kChainedPartBytes > size ? kChainedPartBytes / size * size : size;
  const uintptr_t bottom = freshTop_ - freshBottom_ > part ? freshTop_ - part : freshBottom_;
  std::memset(reinterpret_cast<void*>(bottom), kFreshPageFill, size_t(freshTop_ - bottom));
  // Each element links to the one below it; the lowest to the next part (chained when reached)
  // or, at the page's first element, to the list that was free before the page.
  void* below = bottom == freshBottom_ ? afterFresh_ : nullptr;
  // Runs upwards, so the highest element ends as the head and is handed out first.
  for (uintptr_t element = bottom; element < freshTop_; element += size) {
    *reinterpret_cast<void**>(element) = below;
    below = reinterpret_cast<void*>(element);
  }
  if (bottom == freshBottom_) afterFresh_ = nullptr;
  freshTop_ = bottom;
  freeList_ = below;
  return freeList_;
}

void CBucketBase::ChainWholePage() {
  if (freshTop_ == freshBottom_ && !afterFresh_) return;
  // In the order PopFree would hand them out: the free list, the rest of the page, the older list.
  void* head = freeList_;
  void** tail = &head;
  while (*tail) tail = static_cast<void**>(*tail);
  while (freshTop_ != freshBottom_ || afterFresh_) {
    // ChainNextPart replaces freeList_; the chain built so far is kept in head.
    freeList_ = nullptr;
    *tail = ChainNextPart();
    while (*tail) tail = static_cast<void**>(*tail);
  }
  freeList_ = head;
}

void CBucketBase::FormatPage(void* page, uint32_t elementSize, uint32_t pageBytes) {
  // Must come first, as the range fields are overwritten below.
  ChainWholePage();
  auto* bytes = static_cast<unsigned char*>(page);
  void** words = static_cast<void**>(page);
  words[0] = pages_;
  words[1] = this;
  pages_ = page;

  // Rounding down by mask needs a power of two. For a page at 0x1000 and size 32, 0x1030 becomes
  // 0x1020, past the header's end at 0x1010.
  uintptr_t first = (uintptr_t(bytes) + kPageHeaderBytes + elementSize) & ~uintptr_t(elementSize - 1);
  uint32_t count = pageBytes / elementSize - 1;
  freshBottom_ = first;
  freshTop_ = first + uintptr_t(count) * elementSize;
  freshElementSize_ = elementSize;
  afterFresh_ = freeList_;
  freeList_ = nullptr;
  // Counts elements not yet chained as free.
  freeCount_ += int32_t(count);
}

bool CBucketBase::AddAllocatedPage(uint32_t elementSize, uint32_t pageBytes) {
  uint64_t blockBytes = uint64_t(pageBytes) + kPageHeaderBytes + elementSize;
  void* page = MemoryManager_Alloc(blockBytes, __FILE__, __LINE__, false);
  if (!page) return false;
  FormatPage(page, elementSize, pageBytes);
  return true;
}

bool CBucketBase::ContainsElement(const void* address, uint32_t pageBytes) const {
  uintptr_t at = uintptr_t(address);
  for (void* page = pages_; page; page = NextPage(page)) {
    uintptr_t begin = uintptr_t(page) + kPageHeaderBytes;
    // Tests the element area only, so an address in the middle of an element passes.
    if (at >= begin && at < begin + pageBytes) return true;
  }
  return false;
}

void CBucketBase::CheckFreeList(uint32_t pageBytes) const {
  // The unchained range holds no links yet, so it is not walked.
  for (void* list : {freeList_, afterFresh_}) {
    for (void* element = list; element; element = *static_cast<void**>(element)) {
      // Checked before the element's link is read, so a stray pointer is not followed.
      if (!ContainsElement(element, pageBytes)) {
        host::Abort("Heap corrupt: a free pool element lies outside its pool's pages\n");
      }
    }
  }
}
