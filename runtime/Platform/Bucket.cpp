#include "runtime/Platform/Bucket.h"

#include <cstring>

#include "host/HostEnv.h"
#include "runtime/Platform/MemoryManager.h"

static constexpr uint32_t kPageHeaderBytes = 16;
static constexpr unsigned char kFreshPageFill = 0x78;

void CBucketBase::Reset() {
  pages_ = nullptr;
  freeList_ = nullptr;
  usedCount_ = 0;
  freeCount_ = 0;
}

void CBucketBase::FormatPage(void* page, uint32_t elementSize, uint32_t pageBytes) {
  auto* bytes = static_cast<unsigned char*>(page);
  std::memset(bytes + kPageHeaderBytes, kFreshPageFill, size_t(pageBytes) + elementSize);
  void** words = static_cast<void**>(page);
  words[0] = pages_;
  words[1] = this;
  pages_ = page;

  uintptr_t first = (uintptr_t(bytes) + kPageHeaderBytes + elementSize) & ~uintptr_t(elementSize - 1);
  uint32_t count = pageBytes / elementSize - 1;
  // Each element links to the one below it; the first links to the old free list, and the last
  // becomes the head, so the page is handed out from its top down.
  void* below = freeList_;
  for (uint32_t i = 0; i < count; ++i) {
    void* element = reinterpret_cast<void*>(first + uintptr_t(i) * elementSize);
    *static_cast<void**>(element) = below;
    below = element;
  }
  freeList_ = below;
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
    if (at >= begin && at < begin + pageBytes) return true;
  }
  return false;
}

void CBucketBase::CheckFreeList(uint32_t pageBytes) const {
  for (void* element = freeList_; element; element = *static_cast<void**>(element)) {
    if (!ContainsElement(element, pageBytes)) {
      host::Abort("Heap corrupt: a free pool element lies outside its pool's pages\n");
    }
  }
}
