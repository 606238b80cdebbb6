/*
 * Keeps untyped pointers packed in one memory-manager block, so a search is a linear scan by
 * address and the indices have no gaps. Both additions share the growth step, and unique addition
 * and removal share the search.
 */
#include "runtime/Platform/PointerList.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"

namespace {
constexpr int32_t kInitialCapacity = 32;
}

PointerListBase::PointerListBase()
    : items_(static_cast<void**>(KV_ALLOC_CLEAR(sizeof(void*) * kInitialCapacity))),
      count_(0),
      capacity_(kInitialCapacity) {}

PointerListBase::~PointerListBase() { KV_FREE(items_); }

void PointerListBase::GrowWhenFull() {
  if (count_ < capacity_) return;
  // 32 full slots become 64. The block may move, so an address inside items_ must not be kept
  // across an addition.
  capacity_ *= 2;
  items_ = static_cast<void**>(KV_REALLOC(items_, sizeof(void*) * static_cast<uint64_t>(capacity_)));
}

int32_t PointerListBase::AddItem(void* item) {
  GrowWhenFull();
  items_[count_] = item;
  return count_++;
}

int32_t PointerListBase::AddUniqueItem(void* item) {
  GrowWhenFull();
  int32_t index = IndexOfItem(item);
  if (index >= 0) return index;
  items_[count_] = item;
  return count_++;
}

int32_t PointerListBase::IndexOfItem(const void* item) const {
  for (int32_t index = 0; index < count_; ++index) {
    if (items_[index] == item) return index;
  }
  return -1;
}

bool PointerListBase::RemoveItem(const void* item) {
  int32_t index = IndexOfItem(item);
  if (index < 0) return false;
  // With 5 items and index 1, three pointers move down one slot.
  std::memmove(items_ + index, items_ + index + 1,
               sizeof(void*) * static_cast<uint64_t>(count_ - index - 1));
  --count_;
  return true;
}
