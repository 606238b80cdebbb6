// A memory-manager block that a scope owns until it hands the block on: freed on every way out
// (a load error raised as a script exception included) unless Release took it.
#pragma once
#include <cstdint>

#include "runtime/Platform/MemoryManager.h"

template <typename T>
class OwnedBlock {
 public:
  // `count` cells, zeroed when `clear` is set; no block for a count of 0.
  explicit OwnedBlock(uint64_t count, bool clear = false)
      : cells_(count == 0 ? nullptr
                          : static_cast<T*>(clear ? KV_ALLOC_CLEAR(sizeof(T) * count)
                                                  : KV_ALLOC(sizeof(T) * count))) {}
  ~OwnedBlock() { KV_FREE(cells_); }
  OwnedBlock(const OwnedBlock&) = delete;
  OwnedBlock& operator=(const OwnedBlock&) = delete;

  T* Get() const { return cells_; }
  T& operator[](uint64_t index) const { return cells_[index]; }
  // The block is the caller's from now on.
  T* Release() {
    T* cells = cells_;
    cells_ = nullptr;
    return cells;
  }

 private:
  T* cells_;
};
