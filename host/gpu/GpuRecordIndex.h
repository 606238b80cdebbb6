// Where a frame record keeps what it knows of an object (or of a pair of them): the index of its
// entry, found in constant time whatever the record holds. Open addressing with linear probing,
// at most half full; emptied with the record, its storage kept, so that a frame's draws allocate
// nothing once a frame like it has been recorded.
#pragma once
#include <cstdint>
#include <vector>

namespace host::gpu {

class RecordIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The index kept for (a, b); kNone when there is none.
  uint32_t Find(const void* a, const void* b) const {
    if (count_ == 0) return kNone;
    for (size_t i = Home(a, b);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.index == kNone) return kNone;
      if (s.a == a && s.b == b) return s.index;
    }
  }

  // The index kept for (a, b); when there is none, `added` is kept for it and kNone returned.
  uint32_t FindOrAdd(const void* a, const void* b, uint32_t added) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    for (size_t i = Home(a, b);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.index == kNone) {
        s = {a, b, added};
        ++count_;
        return kNone;
      }
      if (s.a == a && s.b == b) return s.index;
    }
  }

  void Clear() {
    if (count_ == 0) return;
    for (Slot& s : slots_) s.index = kNone;
    count_ = 0;
  }

 private:
  struct Slot {
    const void* a = nullptr;
    const void* b = nullptr;
    uint32_t index = kNone;
  };

  size_t Home(const void* a, const void* b) const {
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(a)) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(reinterpret_cast<uintptr_t>(b)) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return size_t(h) & mask_;
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 32 : 2 * slots_.size());
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old) {
      if (s.index != kNone) FindOrAdd(s.a, s.b, s.index);
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  uint32_t count_ = 0;
};

}  // namespace host::gpu
