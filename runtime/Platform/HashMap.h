// HashMap: open addressing with Robin Hood displacement, for object members (int keys), the
// collector's remembered sets and the object container (pointer keys), and a few caches.
//
// Invariants:
// - capacity is a power of two (or 0 before Init); mask = capacity - 1.
// - A cell with hash 0 is empty; every live cell has hash > 0 (a key whose hash computes to 0
//   takes hash 1), so no key is ever stored in a cell that reads as empty.
// - The home cell of a key is hash & mask; a live cell's distance is (capacity + index - home) &
//   mask. Along any probe run the distances never jump by more than one from cell to cell, so a
//   probe may stop as soon as it has gone further than the cell it looks at (Robin Hood).
// - Cells are matched by hash and key together: two keys that share a 31-bit hash stay apart.
// - count is the number of live cells. Insert doubles the capacity when count exceeds growAt
//   (the integer part of capacity x 0.6), so an insert always finds a free cell. A map of one or
//   two cells may be full after it; a probe for an absent key still stops, by the rule above.
// - onRemove, when set, is called on the entry a replacement overwrites or a removal drops; never
//   on entries that a rehash merely moves.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/Platform/Assert.h"
#include "runtime/Platform/MemoryManager.h"

// Integer keys (member slot ids, caches by id).
struct HashMapIntKey {
  using Key = int32_t;
  static uint32_t Hash(int32_t key) {
    uint32_t hash = (static_cast<uint32_t>(key) * 0x9E3779B1u + 1u) & 0x7FFFFFFFu;
    return hash != 0 ? hash : 1u;
  }
  static bool Equal(int32_t a, int32_t b) { return a == b; }
};

// Pointer keys in the collector's form (remembered sets, object container).
struct HashMapCollectorKey {
  using Key = const void*;
  static uint32_t Hash(const void* key) {
    uint64_t bits = reinterpret_cast<uintptr_t>(key);
    uint32_t hash = static_cast<uint32_t>(((bits >> 6) * 7u + 1u) & 0x7FFFFFFFu);
    return hash != 0 ? hash : 1u;
  }
  static bool Equal(const void* a, const void* b) { return a == b; }
};

// Pointer keys in the cache form (the method-value cache).
struct HashMapCacheKey {
  using Key = const void*;
  static uint32_t Hash(const void* key) {
    uint64_t bits = reinterpret_cast<uintptr_t>(key);
    uint32_t hash = static_cast<uint32_t>(((bits >> 8) + 1u) & 0x7FFFFFFFu);
    return hash != 0 ? hash : 1u;
  }
  static bool Equal(const void* a, const void* b) { return a == b; }
};

// A cell: value, key and hash (0 = empty), in that order; key types that set kHashBeforeKey put
// the hash before the key, which packs an int value and a pointer key into 16 bytes, not 24.
template <typename Value, typename Key, bool kHashBeforeKey>
struct HashMapCell {
  Value value;
  Key key;
  uint32_t hash;
};
template <typename Value, typename Key>
struct HashMapCell<Value, Key, true> {
  Value value;
  uint32_t hash;
  Key key;
};

template <typename KeyTraits>
constexpr bool HashMapHashBeforeKey() {
  if constexpr (requires { KeyTraits::kHashBeforeKey; }) {
    return KeyTraits::kHashBeforeKey;
  } else {
    return false;
  }
}

template <typename Value, typename KeyTraits = HashMapIntKey>
class HashMap {
 public:
  using Key = typename KeyTraits::Key;
  static constexpr bool kHashBeforeKey = HashMapHashBeforeKey<KeyTraits>();
  using Cell = HashMapCell<Value, Key, kHashBeforeKey>;
  using RemoveCallback = void (*)(Cell* cell);

  static constexpr int32_t kDefaultCapacity = 8;

  HashMap() = default;
  ~HashMap() { Free(); }
  HashMap(const HashMap&) = delete;
  HashMap& operator=(const HashMap&) = delete;

  // Allocates `capacity` zeroed cells (a power of two); the map must hold no cells yet.
  void Init(int32_t capacity) {
    KV_ASSERT(capacity > 0 && (capacity & (capacity - 1)) == 0);
    capacity_ = capacity;
    mask_ = capacity - 1;
    count_ = 0;
    growAt_ = GrowThreshold(capacity);
    entries_ = static_cast<Cell*>(KV_ALLOC_CLEAR(sizeof(Cell) * static_cast<uint64_t>(capacity)));
  }

  bool IsCreated() const { return entries_ != nullptr; }

  // The live cell of key, or null.
  Cell* Find(Key key) const { return FindHashed(key, KeyTraits::Hash(key)); }
  // The same with the key's hash already made (KeyTraits::Hash), for callers that probe several
  // maps with one key.
  Cell* FindHashed(Key key, uint32_t hash) const {
    KV_ASSERT(hash != 0);  // the empty cell's mark
    if (entries_ == nullptr) return nullptr;
    int32_t index = static_cast<int32_t>(hash) & mask_;
    for (int32_t probe = 0;; ++probe) {
      Cell* cell = &entries_[index];
      if (cell->hash == 0) return nullptr;
      if (cell->hash == hash && KeyTraits::Equal(cell->key, key)) return cell;
      if (probe > Distance(cell->hash, index)) return nullptr;
      index = (index + 1) & mask_;
    }
  }

  // Inserts key or replaces its value; returns the cell that now holds key. Creates the cells
  // (default capacity) when the map has none.
  Cell* Insert(Key key, Value value) { return InsertHashed(key, value, KeyTraits::Hash(key)); }
  Cell* InsertHashed(Key key, Value value, uint32_t hash) {
    return InsertOrFind<true>(key, value, hash, nullptr);
  }
  // The cell of key, entering it with `value` when absent (then *inserted is true): one probe
  // where Find and then Insert take two. A present key keeps its value.
  Cell* FindOrInsertHashed(Key key, Value value, uint32_t hash, bool* inserted) {
    return InsertOrFind<false>(key, value, hash, inserted);
  }

  // Removes key, shifting the following cells of its run back by one. False when absent.
  bool Remove(Key key) {
    Cell* cell = Find(key);
    if (cell == nullptr) return false;
    if (onRemove_ != nullptr) onRemove_(cell);
    RemoveCell(cell);
    return true;
  }

  // Removes a live cell of this map (no callback), shifting its run back.
  void RemoveCell(Cell* cell) {
    KV_ASSERT(cell >= entries_ && cell < entries_ + capacity_ && cell->hash != 0);
    int32_t index = static_cast<int32_t>(cell - entries_);
    for (;;) {
      int32_t next = (index + 1) & mask_;
      Cell* following = &entries_[next];
      if (following->hash == 0 || Distance(following->hash, next) == 0) break;
      entries_[index] = *following;
      index = next;
    }
    std::memset(static_cast<void*>(&entries_[index]), 0, sizeof(Cell));
    --count_;
  }

  // After a removal: when fewer than a quarter of the cells are live, rehashes into the power of
  // two that holds count at the usual load (at least 8), when that is smaller.
  void Shrink() {
    if (entries_ == nullptr || count_ * 4 >= capacity_) return;
    int32_t n = static_cast<int32_t>(static_cast<float>(count_) * 1.6666666f);
    n = n < 9 ? 7 : n - 1;
    int32_t target = SmearBits(n) + 1;
    if (target < capacity_) Rehash(target);
  }

  // Moves every live cell, in index order, into `capacity` fresh cells.
  void Rehash(int32_t capacity) {
    Cell* old = entries_;
    int32_t oldCapacity = capacity_;
    Init(capacity);
    for (int32_t i = 0; i < oldCapacity; ++i) {
      if (old[i].hash != 0) Place(old[i]);
    }
    KV_FREE(old);
  }

  // Calls onRemove on every live cell and empties them all; the capacity is kept.
  void Clear() {
    if (entries_ == nullptr) return;
    if (onRemove_ != nullptr) {
      for (int32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].hash != 0) onRemove_(&entries_[i]);
      }
    }
    std::memset(static_cast<void*>(entries_), 0, sizeof(Cell) * static_cast<uint64_t>(capacity_));
    count_ = 0;
  }

  // Frees the cells (no callbacks); the map holds nothing afterwards.
  void Free() {
    KV_FREE(entries_);
    entries_ = nullptr;
    capacity_ = 0;
    mask_ = -1;
    count_ = 0;
    growAt_ = 0;
  }

  // Calls fn(cell) for every live cell. fn must not insert or remove.
  template <typename Fn>
  void ForEach(Fn fn) const {
    for (int32_t i = 0; i < capacity_; ++i) {
      if (entries_[i].hash != 0) fn(&entries_[i]);
    }
  }

  void SetRemoveCallback(RemoveCallback callback) { onRemove_ = callback; }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  int32_t GrowAt() const { return growAt_; }
  Cell* Cells() const { return entries_; }
  // Probe distance of a live cell from its home cell.
  int32_t DistanceOf(const Cell* cell) const {
    return Distance(cell->hash, static_cast<int32_t>(cell - entries_));
  }

  static int32_t GrowThreshold(int32_t capacity) {
    return static_cast<int32_t>(static_cast<float>(capacity) * 0.6f);
  }
  // The least capacity (a power of two, at least the default) that takes `count` keys without
  // growing: for maps filled once with a known number of keys.
  static int32_t CapacityFor(int32_t count) {
    int32_t capacity = kDefaultCapacity;
    while (GrowThreshold(capacity) + 1 < count) capacity *= 2;  // the insert past the threshold grows
    return capacity;
  }
  // Sets every bit below the highest set bit.
  static int32_t SmearBits(int32_t n) {
    uint32_t v = static_cast<uint32_t>(n);
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int32_t>(v);
  }

 private:
  static Cell MakeCell(Value value, Key key, uint32_t hash) {
    if constexpr (kHashBeforeKey) {
      return Cell{value, hash, key};
    } else {
      return Cell{value, key, hash};
    }
  }

  int32_t Distance(uint32_t hash, int32_t index) const {
    return (capacity_ + index - (static_cast<int32_t>(hash) & mask_)) & mask_;
  }

  // Along a key's probe run no cell is poorer than the key until its own cell is reached, so
  // the walk meets a present key before it displaces anything: one walk finds or places it.
  template <bool kReplace>
  Cell* InsertOrFind(Key key, Value value, uint32_t hash, bool* inserted) {
    KV_ASSERT(hash != 0);  // the empty cell's mark
    if (entries_ == nullptr) Init(kDefaultCapacity);
    if (count_ > growAt_) Rehash(capacity_ * 2);
    KV_ASSERT(count_ < capacity_);  // a free cell for the walk to end in
    ++count_;
    Cell carried = MakeCell(value, key, hash);
    Cell* placed = nullptr;  // where the new key went, once a richer cell gave way to it
    int32_t index = static_cast<int32_t>(carried.hash) & mask_;
    for (int32_t distance = 0;; ++distance) {
      Cell* cell = &entries_[index];
      if (cell->hash == 0) {
        *cell = carried;
        if (inserted != nullptr) *inserted = true;
        return placed != nullptr ? placed : cell;
      }
      int32_t cellDistance = Distance(cell->hash, index);
      if (cellDistance < distance) {
        Cell displaced = *cell;
        *cell = carried;
        carried = displaced;
        if (placed == nullptr) placed = cell;
        distance = cellDistance;
      } else if (placed == nullptr && cellDistance == distance && cell->hash == carried.hash &&
                 KeyTraits::Equal(cell->key, key)) {
        if constexpr (kReplace) {
          if (onRemove_ != nullptr) onRemove_(cell);
          cell->value = value;
        }
        --count_;
        if (inserted != nullptr) *inserted = false;
        return cell;
      }
      index = (index + 1) & mask_;
    }
  }

  // Inserts a cell whose key is known to be absent and for which there is room.
  void Place(Cell carried) {
    ++count_;
    int32_t index = static_cast<int32_t>(carried.hash) & mask_;
    for (int32_t distance = 0;; ++distance) {
      Cell* cell = &entries_[index];
      if (cell->hash == 0) {
        *cell = carried;
        return;
      }
      int32_t cellDistance = Distance(cell->hash, index);
      if (cellDistance < distance) {
        Cell displaced = *cell;
        *cell = carried;
        carried = displaced;
        distance = cellDistance;
      }
      index = (index + 1) & mask_;
    }
  }

  Cell* entries_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t mask_ = -1;
  int32_t growAt_ = 0;
  RemoveCallback onRemove_ = nullptr;
};
