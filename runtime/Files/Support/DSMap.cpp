#include "runtime/Files/Support/DSMap.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Checksum.h"
#include "runtime/Platform/PowerOfTwo.h"

namespace {

uint32_t HashOfReal(double number) { return CRC32_Buffer(&number, sizeof number); }

// The number a key of the converted kinds stands for; kinds with no number give 0 (a hash
// never raises an error).
double KeyNumber(const RValue* key) {
  switch (key->kind & RVALUE_KIND_MASK) {
    case KIND_BOOL: return key->real;
    case KIND_INT32:
    case KIND_REF: return key->i32;
    case KIND_INT64: return static_cast<double>(key->i64);
    default: return 0.0;
  }
}

// The kinds below KIND_REF that a set refuses, one bit each.
constexpr uint32_t kIllegalSetKinds = 1u << KIND_VEC3 | 1u << KIND_VEC4 | 1u << KIND_VEC44 |
                                      1u << KIND_ACCESSOR | 1u << KIND_NULL | 1u << KIND_ITERATOR;

bool IsIllegalSetKey(const RValue* key) {
  uint32_t kind = key->kind & RVALUE_KIND_MASK;
  return kind > KIND_REF || ((kIllegalSetKinds >> kind) & 1) != 0;
}

bool KeysEqual(const RValue* a, const RValue* b) {
  // One counted string is one text: equal without reading it (a key is usually the same string
  // value that was stored).
  if (a->kind == KIND_STRING && b->kind == KIND_STRING && a->str == b->str && a->str) return true;
  return RValue_Compare(a, b, g_DsPrecision, false) == 0;
}

// A stored key (marks cleared) that is bit for bit the key given, the same string or a value
// holding no reference (a reference to an array or struct is stored again: its store barrier).
bool SameKeyValue(const RValue* stored, const RValue* key) {
  const uint32_t kind = key->kind & RVALUE_KIND_MASK;
  return stored->kind == kind && stored->flags == key->flags && stored->i64 == key->i64 &&
         (kind == KIND_STRING || !RValue_IsRefKind(kind));
}

// previous receives a copy of value with the marks cleared.
void CopyOut(RValue* previous, const RValue* value) {
  RValue_Assign(previous, value);
  previous->kind &= RVALUE_KIND_MASK;
}

// A string's hash, kept in its block once made (relaxed: two threads that make it at once store
// the same word).
uint32_t HashOfString(CountedString* string) {
  if (!string) return CRC32_String(nullptr);
  CountedStringBlock* block = CountedString_Block(string);
  if (!block) return CRC32_String(string->text);
  const uint32_t kept = __atomic_load_n(&block->mapHashPlusOne, __ATOMIC_RELAXED);
  if (kept != 0) return kept - 1;
  const uint32_t hash = CRC32_String(string->text);
  __atomic_store_n(&block->mapHashPlusOne, hash + 1, __ATOMIC_RELAXED);
  return hash;
}

// The string block of a string key, or null (relaxed hints: any cell number a thread leaves
// there is checked against the cell before it is taken).
CountedStringBlock* KeyBlock(const RValue* key) {
  if ((key->kind & RVALUE_KIND_MASK) != KIND_STRING || key->str == nullptr) return nullptr;
  return CountedString_Block(key->str);
}

// Called where the hint did not name the cell (or the cell is new), so it always changes.
void RememberCell(CountedStringBlock* block, int32_t cell) {
  __atomic_store_n(&block->keyHint, uint64_t{static_cast<uint32_t>(cell) + 1}, __ATOMIC_RELAXED);
}

}  // namespace

uint32_t CDS_Map_KeyHash(const RValue* key) {
  switch (key->kind & RVALUE_KIND_MASK) {
    case KIND_NUMBER:
      return HashOfReal(key->real);
    case KIND_STRING:
      return HashOfString(key->str);
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_VEC3:
    case KIND_STRUCT:
    case KIND_VEC4:
    case KIND_VEC44:
    case KIND_ACCESSOR:
      return CRC32_Buffer(&key->i64, sizeof key->i64);
    case KIND_UNDEFINED:
    case KIND_UNSET:
      return 0;
    default:
      return HashOfReal(KeyNumber(key));
  }
}

namespace {

constexpr int32_t kCellLive = 1;
constexpr int32_t kCellDead = 2;
constexpr int32_t kFirstCapacity = 8;
constexpr int32_t kSlotEmpty = 0;  // zeroed slots are empty
constexpr int32_t kSlotTombstone = -1;

// The index is rebuilt before live slots and tombstones pass 60% of it, so every probe meets an
// empty slot.
int32_t UsableSlots(int32_t capacity) { return static_cast<int32_t>(int64_t{capacity} * 3 / 5); }

uint32_t HomeSlot(uint32_t hash, int32_t shift) { return (hash * 0x9E3779B1u) >> shift; }

}  // namespace

CDS_Map::CDS_Map() {
  CRC32_InitTable();
  nest.serial = DS_NextSerial();
  bucketMask_ = kDefaultBuckets - 1;
  buckets_ = static_cast<Bucket*>(KV_ALLOC(sizeof(Bucket) * kDefaultBuckets));
  ResetBuckets();
}

CDS_Map::~CDS_Map() {
  Clear();
  KV_FREE(buckets_);
}

void CDS_Map::ResetBuckets() {
  std::memset(static_cast<void*>(buckets_), 0xFF,
              sizeof(Bucket) * (static_cast<uint64_t>(bucketMask_) + 1));
}

// The entries are chained again into the new buckets, in their iteration order.
void CDS_Map::InitWithBuckets(int32_t n) {
  int32_t order = FirstCell();
  std::vector<int32_t> visits;
  visits.reserve(static_cast<size_t>(count_));
  for (; order >= 0; order = NextCell(order)) visits.push_back(order);
  KV_FREE(buckets_);
  bucketMask_ = RoundUpToPowerOfTwo(n >= 1 ? n : kDefaultBuckets) - 1;
  buckets_ = static_cast<Bucket*>(KV_ALLOC(sizeof(Bucket) * (static_cast<uint64_t>(bucketMask_) + 1)));
  ResetBuckets();
  for (int32_t cell : visits) Link(cell);
}

void CDS_Map::Link(int32_t cell) {
  CDS_MapCell& linked = cells_[cell];
  Bucket& bucket = buckets_[linked.hash & static_cast<uint32_t>(bucketMask_)];
  linked.previous = bucket.last;
  linked.next = -1;
  if (bucket.last >= 0) {
    cells_[bucket.last].next = cell;
  } else {
    bucket.first = cell;
  }
  bucket.last = cell;
}

void CDS_Map::Unlink(int32_t cell) {
  CDS_MapCell& unlinked = cells_[cell];
  Bucket& bucket = buckets_[unlinked.hash & static_cast<uint32_t>(bucketMask_)];
  if (unlinked.previous >= 0) {
    cells_[unlinked.previous].next = unlinked.next;
  } else {
    bucket.first = unlinked.next;
  }
  if (unlinked.next >= 0) {
    cells_[unlinked.next].previous = unlinked.previous;
  } else {
    bucket.last = unlinked.previous;
  }
}

int32_t CDS_Map::FirstFromBucket(uint32_t bucket) const {
  for (; bucket <= static_cast<uint32_t>(bucketMask_); ++bucket) {
    if (buckets_[bucket].first >= 0) return buckets_[bucket].first;
  }
  return -1;
}

int32_t CDS_Map::FirstCell() const { return count_ > 0 ? FirstFromBucket(0) : -1; }

int32_t CDS_Map::PreviousCell(int32_t cell) const {
  const CDS_MapCell& from = cells_[cell];
  if (from.previous >= 0) return from.previous;
  for (int32_t b = static_cast<int32_t>(from.hash & static_cast<uint32_t>(bucketMask_)) - 1; b >= 0; --b) {
    if (buckets_[b].last >= 0) return buckets_[b].last;
  }
  return -1;
}

int32_t CDS_Map::NextCell(int32_t cell) const {
  const CDS_MapCell& from = cells_[cell];
  if (from.next >= 0) return from.next;
  return FirstFromBucket((from.hash & static_cast<uint32_t>(bucketMask_)) + 1);
}

// The cell a string key's block names, when it is a live cell of this map holding that very
// string (keys are unique while nothing repeats, so it is the key's entry); else -1.
inline int32_t CDS_Map::HintedCell(const CountedStringBlock* block) const {
  // A struct's hint (a high half not 0) names no cell of a map: the truncation leaves a number
  // that the checks below refuse, or a cell that does hold this very string.
  const uint32_t cell = static_cast<uint32_t>(__atomic_load_n(&block->keyHint, __ATOMIC_RELAXED)) - 1;
  if (cell >= static_cast<uint32_t>(cellCount_) || repeats_) return -1;
  const CDS_MapCell& hinted = cells_[cell];
  if (hinted.state != kCellLive || hinted.entry.key.str != &block->header ||
      hinted.entry.key.kind != KIND_STRING) {
    return -1;
  }
  return static_cast<int32_t>(cell);
}

// Inlined into its callers (all in this file): the probe is most of a set's work.
inline __attribute__((always_inline)) int32_t CDS_Map::FindCell(const RValue* key, uint32_t hash,
                                                                int32_t* slot) const {
  if (slot) *slot = -1;
  if (!index_) return -1;
  if (repeats_) {
    int32_t found = FindRepeatedCell(key, hash);
    if (found >= 0 || !slot) return found;
  }
  const uint32_t mask = static_cast<uint32_t>(indexCapacity_ - 1);
  for (uint32_t at = HomeSlot(hash, shift_);; at = (at + 1) & mask) {
    const IndexSlot probe = index_[at];
    if (probe.cell > 0) {
      if (!repeats_ && probe.hash == hash && KeysEqual(&cells_[probe.cell - 1].entry.key, key)) {
        return probe.cell - 1;
      }
    } else {
      if (slot && *slot < 0) *slot = static_cast<int32_t>(at);
      if (probe.cell == kSlotEmpty) return -1;
    }
  }
}

// Repeats keep their chain order only in the chain: the bucket is walked.
int32_t CDS_Map::FindRepeatedCell(const RValue* key, uint32_t hash) const {
  int32_t cell = buckets_[hash & static_cast<uint32_t>(bucketMask_)].first;
  for (; cell >= 0; cell = cells_[cell].next) {
    if (cells_[cell].hash == hash && KeysEqual(&cells_[cell].entry.key, key)) return cell;
  }
  return -1;
}

int32_t CDS_Map::SlotOfCell(uint32_t hash, int32_t cell) const {
  const uint32_t mask = static_cast<uint32_t>(indexCapacity_ - 1);
  uint32_t at = HomeSlot(hash, shift_);
  while (index_[at].cell != cell + 1) at = (at + 1) & mask;
  return static_cast<int32_t>(at);
}

int32_t CDS_Map::FreeSlotFor(uint32_t hash) const {
  const uint32_t mask = static_cast<uint32_t>(indexCapacity_ - 1);
  uint32_t at = HomeSlot(hash, shift_);
  while (index_[at].cell > 0) at = (at + 1) & mask;
  return static_cast<int32_t>(at);
}

// The cell array doubles when full, unless a quarter of it is dead (then it is squeezed). The
// index doubles (or, when tombstones fill it, is rebuilt at its size) before an addition would
// pass 60% of it.
bool CDS_Map::ReserveOneMore() {
  bool rebuilt = false;
  if (cellCount_ == cellCapacity_) {
    if (cellCount_ > 0 && cellCount_ - count_ >= cellCount_ / 4) {
      SqueezeCells();
      rebuilt = true;
    } else {
      int32_t capacity = cellCapacity_ > 0 ? cellCapacity_ * 2 : kFirstCapacity;
      cells_ = static_cast<CDS_MapCell*>(
          MemoryManager_Grow(cells_, sizeof(CDS_MapCell) * static_cast<uint64_t>(capacity)));
      cellCapacity_ = capacity;
    }
  }
  if (indexUsed_ + 1 > UsableSlots(indexCapacity_)) {
    int32_t capacity = indexCapacity_ > 0 ? indexCapacity_ : kFirstCapacity;
    if (count_ + 1 > capacity / 4) capacity *= 2;  // else tombstones took the room: same size
    RebuildIndex(capacity);
    rebuilt = true;
  }
  return rebuilt;
}

// The slots move from the old index (no cell is read); tombstones are dropped.
void CDS_Map::RebuildIndex(int32_t capacity) {
  IndexSlot* old = index_;
  const int32_t oldCapacity = indexCapacity_;
  index_ = static_cast<IndexSlot*>(KV_ALLOC_CLEAR(sizeof(IndexSlot) * static_cast<uint64_t>(capacity)));
  indexCapacity_ = capacity;
  shift_ = 32 - __builtin_ctz(static_cast<uint32_t>(capacity));
  indexUsed_ = count_;
  for (int32_t i = 0; i < oldCapacity; ++i) {
    if (old[i].cell > 0) PlaceInFreshIndex(old[i]);
  }
  KV_FREE(old);
}

// A live slot into an index that has no tombstones: the first empty slot of its probe run.
void CDS_Map::PlaceInFreshIndex(IndexSlot slot) {
  const uint32_t mask = static_cast<uint32_t>(indexCapacity_ - 1);
  uint32_t at = HomeSlot(slot.hash, shift_);
  while (index_[at].cell != kSlotEmpty) at = (at + 1) & mask;
  index_[at] = slot;
}

// Live cells move down in order; the chains are renumbered through where each went, and the
// index is made anew.
void CDS_Map::SqueezeCells() {
  auto* moved = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * static_cast<uint64_t>(cellCount_)));
  int32_t live = 0;
  for (int32_t i = 0; i < cellCount_; ++i) {
    if (cells_[i].state != kCellLive) continue;
    moved[i] = live;
    if (live != i) cells_[live] = cells_[i];
    ++live;
  }
  for (int32_t i = 0; i < live; ++i) {
    CDS_MapCell& cell = cells_[i];
    if (cell.previous >= 0) cell.previous = moved[cell.previous];
    if (cell.next >= 0) cell.next = moved[cell.next];
  }
  for (int32_t b = 0; b <= bucketMask_; ++b) {
    if (buckets_[b].first >= 0) buckets_[b].first = moved[buckets_[b].first];
    if (buckets_[b].last >= 0) buckets_[b].last = moved[buckets_[b].last];
  }
  KV_FREE(moved);
  cellCount_ = live;
  std::memset(static_cast<void*>(index_), 0, sizeof(IndexSlot) * static_cast<uint64_t>(indexCapacity_));
  indexUsed_ = live;
  for (int32_t i = 0; i < live; ++i) PlaceInFreshIndex({cells_[i].hash, i + 1});
}

void CDS_Map::InsertEntry(uint32_t hash, const RValue* key, const RValue* value, int32_t slot) {
  if (ReserveOneMore() || slot < 0) slot = FreeSlotFor(hash);
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, key);
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, value);
  DSStoreContext context(proxy);
  const int32_t at = cellCount_++;
  CDS_MapCell& cell = cells_[at];
  RValue_CopyConstruct(&cell.entry.key, key);
  cell.entry.key.kind &= RVALUE_KIND_MASK;
  if (cell.entry.key.kind != KIND_STRING) ++otherKeys_;
  RValue_CopyConstruct(&cell.entry.value, value);
  cell.hash = hash;
  cell.state = kCellLive;
  ++count_;
  Link(at);
  if (CountedStringBlock* block = KeyBlock(&cell.entry.key)) RememberCell(block, at);
  IndexSlot& named = index_[slot];
  if (named.cell == kSlotEmpty) ++indexUsed_;
  named = {hash, at + 1};
}

CDS_MapEntry* CDS_Map::Find(const RValue* key) const {
  CountedStringBlock* block = KeyBlock(key);
  if (block != nullptr) {
    const int32_t hinted = HintedCell(block);
    if (hinted >= 0) return &cells_[hinted].entry;
  }
  const int32_t cell = FindCell(key, CDS_Map_KeyHash(key), nullptr);
  if (cell < 0) return nullptr;
  if (block != nullptr && cells_[cell].entry.key.str == key->str) RememberCell(block, cell);
  return &cells_[cell].entry;
}

void CDS_Map::AppendEntry(uint32_t hash, const RValue* key, const RValue* value) {
  repeats_ = true;
  InsertEntry(hash, key, value, -1);
}

bool CDS_Map::Add(const RValue* key, const RValue* value) {
  uint32_t hash = CDS_Map_KeyHash(key);
  int32_t slot = -1;
  if (FindCell(key, hash, &slot) >= 0) return false;
  InsertEntry(hash, key, value, slot);
  return true;
}

// A set whose key is a string already hashed and whose value holds no reference: found as the
// very string stored over a value with no reference, the old value is overwritten whole and
// nothing else changes (what the general set does with them), without its frame: kSetDone.
// Absent (no key of its hash on its probe run): the index slot an addition takes, *hash its
// hash. Anything else: kSetLongWay.
constexpr int32_t kSetDone = -1;
constexpr int32_t kSetLongWay = -2;
// The value kinds the in-place set leaves to the long way, one test on the low five bits (which
// also sends any kind beyond them that shares its low bits the long way): references, and the
// accessor, which needs the map's proxy.
constexpr uint32_t kLongWayValueBits = RVALUE_REF_KIND_BITS | 1u << KIND_ACCESSOR;
inline __attribute__((always_inline)) int32_t CDS_Map::SetStoredStringKey(const RValue* key, const RValue* value,
                                                                           uint32_t* hash) {
  CountedString* const string = key->str;
  if (key->kind != KIND_STRING || ((kLongWayValueBits >> (value->kind & 31)) & 1) != 0 ||
      string == nullptr) {
    return kSetLongWay;
  }
  CountedStringBlock* block = CountedString_Block(string);
  if (block == nullptr) return kSetLongWay;
  const int32_t hinted = HintedCell(block);
  if (hinted >= 0) {
    CDS_MapEntry& entry = cells_[hinted].entry;
    if (entry.key.flags != key->flags || RValue_IsRefKind(entry.value.kind)) return kSetLongWay;
    entry.value = *value;
    return kSetDone;
  }
  if (index_ == nullptr || repeats_) return kSetLongWay;
  const uint32_t kept = __atomic_load_n(&block->mapHashPlusOne, __ATOMIC_RELAXED);
  if (kept == 0) return kSetLongWay;
  *hash = kept - 1;
  const uint32_t mask = static_cast<uint32_t>(indexCapacity_ - 1);
  int32_t freeSlot = -1;
  for (uint32_t at = HomeSlot(kept - 1, shift_);; at = (at + 1) & mask) {
    const IndexSlot probe = index_[at];
    if (probe.cell <= 0) {
      if (freeSlot < 0) freeSlot = static_cast<int32_t>(at);
      if (probe.cell == kSlotEmpty) return freeSlot;
      continue;
    }
    if (probe.hash != kept - 1) continue;
    // Keys are unique: the first of this hash that is not this very string (stored with the
    // same flags) sends the set the long way, which compares texts.
    CDS_MapEntry& entry = cells_[probe.cell - 1].entry;
    if (entry.key.str != string || entry.key.kind != KIND_STRING || entry.key.flags != key->flags ||
        RValue_IsRefKind(entry.value.kind)) {
      return kSetLongWay;
    }
    entry.value = *value;
    RememberCell(block, probe.cell - 1);
    return kSetDone;
  }
}

void CDS_Map::Set(const RValue* key, const RValue* value, RValue* previous) {
  if (previous == nullptr) {
    uint32_t hash = 0;
    const int32_t slot = SetStoredStringKey(key, value, &hash);
    if (slot == kSetDone) return;
    if (slot >= 0) {
      InsertEntry(hash, key, value, slot);
      return;
    }
  }
  SetAnyWay(key, value, previous);
}

// Out of line, so that the set of a stored string key takes no frame of this one's size.
[[gnu::noinline]] void CDS_Map::SetAnyWay(const RValue* key, const RValue* value, RValue* previous) {
  if (IsIllegalSetKey(key)) {
    Error_Report("Illegal key type for ds_map");
    return;
  }
  uint32_t hash = CDS_Map_KeyHash(key);
  int32_t slot = -1;
  int32_t cell = FindCell(key, hash, &slot);
  if (cell < 0) {
    if (previous) CopyOut(previous, value);
    InsertEntry(hash, key, value, slot);
    return;
  }
  CDS_MapEntry* entry = &cells_[cell].entry;
  // The key as stored and a value holding no reference over another: one whole copy, as
  // RValue_Assign makes it, with no proxy to make or push.
  if (!previous && SameKeyValue(&entry->key, key) && !RValue_IsRefKind(value->kind) &&
      !DS_NeedsProxy(value) && !RValue_IsRefKind(entry->value.kind)) {
    entry->value = *value;
    return;
  }
  if (previous) CopyOut(previous, &entry->value);
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, key);
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, value);
  DSStoreContext context(proxy);
  // The same value set again (the usual case: the key's own string) is left alone, so a set
  // takes no reference and drops none (a drop is an atomic step, which would make each set
  // wait for the last one's loads).
  if (!SameKeyValue(&entry->key, key)) {
    RValue_Assign(&entry->key, key);
    entry->key.kind &= RVALUE_KIND_MASK;
  }
  RValue_Assign(&entry->value, value);
}

bool CDS_Map::Replace(const RValue* key, const RValue* value) {
  uint32_t hash = CDS_Map_KeyHash(key);
  int32_t slot = -1;
  int32_t cell = FindCell(key, hash, &slot);
  if (cell < 0) {
    InsertEntry(hash, key, value, slot);
    return false;
  }
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, value);
  DSStoreContext context(proxy);
  RValue_Assign(&cells_[cell].entry.value, value);
  return true;
}

// The cell dies; its index slot becomes a tombstone, or empty when the probe runs through it
// can end there.
void CDS_Map::Delete(const RValue* key) {
  const uint32_t hash = CDS_Map_KeyHash(key);
  int32_t found = FindCell(key, hash, nullptr);
  if (found < 0) return;
  CDS_MapCell& cell = cells_[found];
  if (cell.entry.key.kind != KIND_STRING) --otherKeys_;
  RValue_FreeIfRef(&cell.entry.key);
  RValue_FreeIfRef(&cell.entry.value);
  Unlink(found);
  cell.state = kCellDead;
  --count_;
  const int32_t slot = SlotOfCell(hash, found);
  if (index_[(slot + 1) & (indexCapacity_ - 1)].cell == kSlotEmpty) {
    index_[slot].cell = kSlotEmpty;
    --indexUsed_;
  } else {
    index_[slot].cell = kSlotTombstone;
  }
}

// While the walk runs the map is busy: a mark that leads back to it is skipped. The cells are
// released in array order (the shared blocks their keys release are fetched a few cells ahead).
void CDS_Map::ReleaseEntries(bool destroyNested) {
  bool wasBusy = nest.busy;
  nest.busy = true;
  constexpr int32_t kAhead = 16;
  for (int32_t i = 0; i < cellCount_; ++i) {
    if (i + kAhead < cellCount_) {
      const CDS_MapCell& ahead = cells_[i + kAhead];
      if (ahead.state == kCellLive && RValue_IsRefKind(ahead.entry.key.kind)) {
        __builtin_prefetch(ahead.entry.key.ptr, 1);
      }
    }
    CDS_MapCell& cell = cells_[i];
    if (cell.state != kCellLive) continue;
    if (destroyNested && DS_NestMarkOf(&cell.entry.value)) {
      DS_DestroyNested(&cell.entry.value, nest.serial);
    }
    RValue_FreeIfRef(&cell.entry.key);
    RValue_FreeIfRef(&cell.entry.value);
  }
  KV_FREE(cells_);
  KV_FREE(index_);
  cells_ = nullptr;
  cellCount_ = 0;
  cellCapacity_ = 0;
  index_ = nullptr;
  indexCapacity_ = 0;
  shift_ = 32;
  count_ = 0;
  indexUsed_ = 0;
  repeats_ = false;
  otherKeys_ = 0;
  ResetBuckets();
  nest.busy = wasBusy;
}

void CDS_Map::Clear() {
  DsMutexLock lock;
  ReleaseEntries(true);
  DS_DetachProxy(&proxy);
}

void CDS_Map::Assign(const CDS_Map* source) {
  if (source == this) return;
  ReleaseEntries(false);
  if (!proxy && source->proxy) DS_MakeProxy(&proxy, DS_KIND_MAP, this);
  for (int32_t cell = source->FirstCell(); cell >= 0; cell = source->NextCell(cell)) {
    const CDS_MapCell& from = source->cells_[cell];
    InsertEntry(from.hash, &from.entry.key, &from.entry.value, -1);
  }
  repeats_ = source->repeats_;
}

bool CDS_Map::AddNested(const RValue* key, const RValue* id, uint32_t mark) {
  RValue marked;
  RValue_CopyConstruct(&marked, id);
  marked.kind = (marked.kind & RVALUE_KIND_MASK) | mark;
  bool added = Add(key, &marked);
  if (added) DS_ClaimNested(&marked, nest.serial);
  RValue_FreeIfRef(&marked);
  return added;
}

bool CDS_Map::ReplaceNested(const RValue* key, const RValue* id, uint32_t mark) {
  RValue marked;
  RValue_CopyConstruct(&marked, id);
  marked.kind = (marked.kind & 0x0FFFFFFFu) | mark;
  bool existed = Replace(key, &marked);
  DS_ClaimNested(&marked, nest.serial);
  RValue_FreeIfRef(&marked);
  return existed;
}

bool CDS_Map::AddStringOrReal(const char* key, double number, const char* text) {
  RValue keyValue;
  keyValue.flags = 0;
  RValue_InitString(&keyValue, key);
  RValue value;
  value.flags = 0;
  if (text) {
    RValue_InitString(&value, text);
  } else {
    RValue_FromReal(&value, number);
  }
  bool added = Add(&keyValue, &value);
  RValue_FreeIfRef(&keyValue);
  RValue_FreeIfRef(&value);
  return added;
}

CDS_MapEntry* CDS_Map::FindFirst() const {
  int32_t cell = FirstCell();
  return cell >= 0 ? &cells_[cell].entry : nullptr;
}

CDS_MapEntry* CDS_Map::FindLast() const {
  if (count_ == 0) return nullptr;
  for (int32_t b = bucketMask_; b >= 0; --b) {
    if (buckets_[b].last >= 0) return &cells_[buckets_[b].last].entry;
  }
  return nullptr;
}

// A key matches the first key it equals in iteration order. A string equals only a string of the
// same text, which has its hash; so while every key is a string, that first key is the first of
// its hash in its bucket's chain, which the index finds (first in chain order) without the scan
// that made a walk over the map quadratic.
int32_t CDS_Map::FirstEqualCell(const RValue* key) const {
  if ((key->kind & RVALUE_KIND_MASK) == KIND_STRING && otherKeys_ == 0) {
    return FindCell(key, CDS_Map_KeyHash(key), nullptr);
  }
  for (int32_t cell = FirstCell(); cell >= 0; cell = NextCell(cell)) {
    if (KeysEqual(&cells_[cell].entry.key, key)) return cell;
  }
  return -1;
}

CDS_MapEntry* CDS_Map::FindNext(const RValue* key) const {
  const int32_t cell = FirstEqualCell(key);
  if (cell < 0) return nullptr;
  const int32_t next = NextCell(cell);
  return next >= 0 ? &cells_[next].entry : nullptr;
}

CDS_MapEntry* CDS_Map::FindPrevious(const RValue* key) const {
  const int32_t cell = FirstEqualCell(key);
  if (cell < 0) return nullptr;
  const int32_t previous = PreviousCell(cell);
  return previous >= 0 ? &cells_[previous].entry : nullptr;
}

// The map is built without the lock and becomes visible, complete, when its id is stored.
int32_t DS_CreateMapFromPairs(int32_t n, ...) {
  auto* map = new CDS_Map();
  va_list args;
  va_start(args, n);
  for (int32_t i = 0; i < n; ++i) {
    const char* key = va_arg(args, const char*);
    double number = va_arg(args, double);
    const char* text = va_arg(args, const char*);
    map->AddStringOrReal(key, number, text);
  }
  va_end(args);
  DsMutexLock lock;
  int32_t id = DSTable_Store(&g_DsMaps, map);
  if (id < 0) delete map;
  return id;
}
