// NameIndex: the map from variable names to ids, built for tables of millions of names, where a
// probe of the big table is a trip to memory. Lookups of a name the index does not hold (every new
// name) must not pay it:
// - names entered lately wait in a small table that stays in cache; when it fills they move into
//   the big table together, their probes issued ahead of use so the trips overlap;
// - a filter (4 bits per big-table cell, one cache line per name) says of most absent names that
//   they are absent without reading the big table.
//
// Invariants: a key is in at most one of the two tables; every key of either table is in the
// filter, which is sized for the big table's capacity and rebuilt whenever that changes. Keys are
// not owned (the caller keeps them alive as long as the index).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/NameKey.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

class NameIndex {
 public:
  using Map = HashMap<int32_t, HashMapNameKey>;

  explicit NameIndex(int32_t capacity) {
    main_.Init(capacity);
    ResizeFilter();
  }
  ~NameIndex() { KV_FREE(filter_); }
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;

  static uint32_t Hash(const char* name) { return HashMapNameKey::Hash(name); }

  // Starts loading what a lookup of this hash reads, so other work overlaps the trips.
  void Prefetch(uint32_t hash) const {
    __builtin_prefetch(BlockOf(Mix(hash)));
    if (recent_.Count() > 0) __builtin_prefetch(&recent_.Cells()[static_cast<int32_t>(hash) & (kRecentCapacity - 1)]);
    __builtin_prefetch(&main_.Cells()[static_cast<int32_t>(hash) & (main_.Capacity() - 1)]);
  }

  // The id cell of the name (its hash given), or null.
  int32_t* Find(const char* name, uint32_t hash) const {
    if (recent_.Count() > 0) {
      if (Map::Cell* cell = recent_.FindHashed(name, hash)) return &cell->value;
    }
    if (!MayHold(hash)) return nullptr;
    Map::Cell* cell = main_.FindHashed(name, hash);
    return cell != nullptr ? &cell->value : nullptr;
  }

  // Enters a key the index does not hold.
  void Insert(const char* key, int32_t id, uint32_t hash) {
    if (!recent_.IsCreated()) recent_.Init(kRecentCapacity);
    recent_.InsertHashed(key, id, hash);
    Add(hash);
    if (recent_.Count() >= kRecentLimit) Merge();
  }

  // Calls fn(key, id) for every entry.
  template <typename Fn>
  void ForEach(Fn fn) const {
    main_.ForEach([&](const Map::Cell* cell) { fn(cell->key, cell->value); });
    if (recent_.IsCreated()) recent_.ForEach([&](const Map::Cell* cell) { fn(cell->key, cell->value); });
  }

 private:
  // The small table: at most kRecentLimit keys, below its growth threshold, so it never rehashes.
  static constexpr int32_t kRecentCapacity = 2048;
  static constexpr int32_t kRecentLimit = 1024;
  static constexpr int32_t kAhead = 16;  // probes issued this many keys before their insert
  static constexpr int32_t kFilterCellsPerBlock = 128;  // 64-byte blocks: 4 bits per cell

  // A filter block and the four bits of a hash in it, from one 64-bit mix of the hash.
  static uint64_t Mix(uint32_t hash) { return uint64_t{hash} * 0x9E3779B97F4A7C15ull; }
  uint64_t* BlockOf(uint64_t mix) const { return filter_ + ((mix >> 40) & filterMask_) * 8; }
  static uint32_t Bit(uint64_t mix, int which) { return static_cast<uint32_t>(mix >> (9 * which)) & 511u; }
  static uint64_t WordBit(uint32_t bit) { return uint64_t{1} << (bit & 63); }
  static constexpr int kBitsPerName = 4;

  bool MayHold(uint32_t hash) const {
    const uint64_t mix = Mix(hash);
    const uint64_t* block = BlockOf(mix);
    for (int i = 0; i < kBitsPerName; ++i) {
      const uint32_t bit = Bit(mix, i);
      if ((block[bit >> 6] & WordBit(bit)) == 0) return false;
    }
    return true;
  }
  void Add(uint32_t hash) {
    const uint64_t mix = Mix(hash);
    uint64_t* block = BlockOf(mix);
    for (int i = 0; i < kBitsPerName; ++i) {
      const uint32_t bit = Bit(mix, i);
      block[bit >> 6] |= WordBit(bit);
    }
  }

  // A filter for the big table's capacity, holding the keys of both tables.
  void ResizeFilter() {
    KV_FREE(filter_);
    const int32_t blocks = main_.Capacity() / kFilterCellsPerBlock > 0 ? main_.Capacity() / kFilterCellsPerBlock : 1;
    filter_ = static_cast<uint64_t*>(KV_ALLOC_CLEAR(sizeof(uint64_t) * 8 * static_cast<uint64_t>(blocks)));
    filterMask_ = static_cast<uint64_t>(blocks - 1);
    main_.ForEach([&](const Map::Cell* cell) { Add(cell->hash); });
    if (recent_.IsCreated()) recent_.ForEach([&](const Map::Cell* cell) { Add(cell->hash); });
  }

  // Moves the small table's keys into the big one, grown first to hold them all.
  void Merge() {
    const int32_t capacity = main_.Capacity();
    // Growing by four: a run that makes names by the hundred thousand pays for half as many
    // rehashes (each a pass over the whole table and fresh pages for the new one).
    int32_t target = capacity;
    while (main_.Count() + recent_.Count() > Map::GrowThreshold(target)) target *= 4;
    if (target != capacity) main_.Rehash(target);
    Map::Cell* pending[kRecentLimit];
    int32_t count = 0;
    recent_.ForEach([&](Map::Cell* cell) { pending[count++] = cell; });
    for (int32_t i = 0; i < count; ++i) {
      if (i + kAhead < count) {
        __builtin_prefetch(&main_.Cells()[static_cast<int32_t>(pending[i + kAhead]->hash) & (main_.Capacity() - 1)], 1);
      }
      main_.InsertHashed(pending[i]->key, pending[i]->value, pending[i]->hash);
    }
    recent_.Clear();
    if (main_.Capacity() != capacity) ResizeFilter();
  }

  Map main_;
  Map recent_;
  uint64_t* filter_ = nullptr;
  uint64_t filterMask_ = 0;
};
