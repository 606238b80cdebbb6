// The map: a hash table from script values to script values, iterated by fixed buckets.
//
// Invariants:
// - The bucket count is fixed when the map is made (256 by default) and never changes; a key
//   lives in bucket (CDS_Map_KeyHash(key) & mask), and new keys go to the tail of their bucket.
//   Iteration is bucket 0 to mask, each bucket head to tail.
// - Keys are unique under RValue_Compare with the data-structure precision among keys of equal
//   hash (the hash is exact, so keys equal within the precision but hashing apart stay apart).
//   Only the old text form appends (AppendEntry) without that check.
// - The entries live in one dense array of cells in the order they were added (a removal leaves
//   a dead cell), so a walk over them reads memory in order. A separate open-addressing index
//   (linear probing from the key hash's Fibonacci spread) holds each live cell's hash and number:
//   a probe reads 8-byte slots, and a cell only on a matching hash. The cells also hold the
//   bucket chains, as cell numbers: each bucket has its first and last cell, each live cell the
//   one before and after it. Dead cells are squeezed out (renumbering the chains) when the array
//   is full and a quarter of it is dead; the index is rebuilt when its tombstones and live slots
//   pass 60% of it. An entry pointer holds until the next addition.
// - Keys repeated by the old text form are found first in chain order (repeats_ says a map may
//   hold them; its lookups then walk the key's bucket).
// - A string key's block remembers the cell where a map last found or placed it; a map takes
//   that cell only when it is one of its own live cells holding that very string.
// - Keys carry no marks; values may carry the nested marks of DSNested.h.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Support/DSNested.h"

class DS_GCProxy;

struct CDS_MapEntry {
  RValue key;
  RValue value;
};

// The key hash: the CRC-32 register (no final inversion) of the key's bytes by kind.
uint32_t CDS_Map_KeyHash(const RValue* key);

// A cell of the entry array: its entry, the key hash, and its place in its bucket's chain.
struct CDS_MapCell {
  CDS_MapEntry entry;  // first, so an entry pointer is its cell's
  uint32_t hash;       // the key hash: the bucket is hash & the bucket mask
  int32_t state;       // kCellLive or kCellDead
  int32_t previous;    // the cells before and after in the bucket's chain (-1: none)
  int32_t next;
};
static_assert(sizeof(CDS_MapCell) == 48, "a map cell holds its entry and chain links in 48 bytes");

class CDS_Map {
 public:
  static constexpr int32_t kDefaultBuckets = 256;

  CDS_Map();
  // Clears (destroying owned nested structures), then frees the table; detaches the proxy.
  ~CDS_Map();
  CDS_Map(const CDS_Map&) = delete;
  CDS_Map& operator=(const CDS_Map&) = delete;

  // Replaces the (empty) table with one of n buckets (n < 1: the default).
  void InitWithBuckets(int32_t n);

  // Adds a new key; false (and no change) when the key is present.
  bool Add(const RValue* key, const RValue* value);
  // Sets the key's value, adding the key when absent; previous (may be null) receives the old
  // value, or the new one for a new key. An illegal key kind is reported and changes nothing.
  void Set(const RValue* key, const RValue* value, RValue* previous);
  // Replaces the value of a present key (true); adds an absent one (false).
  bool Replace(const RValue* key, const RValue* value);
  // Removes the key; a nested structure its value names is not destroyed.
  void Delete(const RValue* key);
  // Removes every entry, destroying the nested structures this map owns; detaches the proxy.
  void Clear();
  // Makes this map a copy of source (marks included; nothing nested is destroyed or owned).
  void Assign(const CDS_Map* source);

  // Adds key -> value with a nested mark (DS_MARK_MAP / DS_MARK_LIST) and takes ownership of
  // the structure it names; false when the key is present.
  bool AddNested(const RValue* key, const RValue* id, uint32_t mark);
  // Replace with a nested mark (bits 28-31 of the value's kind replaced by the mark).
  bool ReplaceNested(const RValue* key, const RValue* id, uint32_t mark);
  // Add with a string key and a string value when text is given, else the number.
  bool AddStringOrReal(const char* key, double number, const char* text);

  CDS_MapEntry* Find(const RValue* key) const;
  CDS_MapEntry* FindFirst() const;
  CDS_MapEntry* FindLast() const;
  // The entry after / before the first one in iteration order whose key equals (as a scan
  // without hashing finds it; string keys in a map of string keys are found through the index).
  CDS_MapEntry* FindNext(const RValue* key) const;
  CDS_MapEntry* FindPrevious(const RValue* key) const;

  int32_t GetCount() const { return count_; }
  bool Empty() const { return count_ == 0; }
  int32_t BucketCount() const { return bucketMask_ + 1; }

  // The text form as a new memory-manager text.
  char* WriteText() const;
  // Clears the map, then reads a map text (or the old "t:key:value" form); false when the text
  // is not one, leaving the map empty.
  bool ReadText(const char* text);

  // Calls visit(entry) for every entry in iteration order.
  template <typename Visit>
  void ForEachEntry(Visit visit) const {
    for (int32_t cell = FirstCell(); cell >= 0; cell = NextCell(cell)) visit(&cells_[cell].entry);
  }

  // Appends a new entry holding copies of key and value at the tail of its bucket, with no
  // duplicate check (the old text form's insertion).
  void AppendEntry(uint32_t hash, const RValue* key, const RValue* value);

  DSNestInfo nest;
  DS_GCProxy* proxy = nullptr;

 private:
  struct Bucket {
    int32_t first;
    int32_t last;
  };

  // A slot of the index: the key hash and the cell number + 1 (0: empty, -1: a tombstone).
  struct IndexSlot {
    uint32_t hash;
    int32_t cell;
  };

  // The live cell holding key (first in chain order), or -1; *slot (when given and the key is
  // absent) receives the index slot an addition of the key takes.
  int32_t FindCell(const RValue* key, uint32_t hash, int32_t* slot) const;
  // Set's two ways: a string key set again as it is stored, over and with no reference, in
  // place, or found absent (DSMap.cpp says what it answers); and every other set.
  int32_t SetStoredStringKey(const RValue* key, const RValue* value, uint32_t* hash);
  void SetAnyWay(const RValue* key, const RValue* value, RValue* previous);
  int32_t FindRepeatedCell(const RValue* key, uint32_t hash) const;
  // The cell the key string's block remembers, when it holds that string here; else -1.
  int32_t HintedCell(const CountedStringBlock* block) const;
  // The index slot naming cell (which is live).
  int32_t SlotOfCell(uint32_t hash, int32_t cell) const;
  // The first free slot (empty or a tombstone) of hash's probe run.
  int32_t FreeSlotFor(uint32_t hash) const;
  // A new entry at the tail of its bucket, named by index slot `slot` (or -1: looked for).
  void InsertEntry(uint32_t hash, const RValue* key, const RValue* value, int32_t slot);
  // Makes room for one more cell and one more index slot; true when the index was rebuilt (a
  // slot found before is no longer valid).
  bool ReserveOneMore();
  void RebuildIndex(int32_t capacity);
  void PlaceInFreshIndex(IndexSlot slot);
  void SqueezeCells();
  void Link(int32_t cell);
  void Unlink(int32_t cell);
  int32_t FirstCell() const;
  int32_t NextCell(int32_t cell) const;
  int32_t FirstFromBucket(uint32_t bucket) const;
  // The cell before in iteration order, or -1.
  int32_t PreviousCell(int32_t cell) const;
  // The first live cell in iteration order whose key equals key, or -1.
  int32_t FirstEqualCell(const RValue* key) const;
  void ResetBuckets();
  void ReleaseEntries(bool destroyNested);

  CDS_MapCell* cells_ = nullptr;
  int32_t cellCount_ = 0;      // cells used, live and dead, from the array's start
  int32_t cellCapacity_ = 0;
  int32_t count_ = 0;          // live cells
  IndexSlot* index_ = nullptr;
  int32_t indexCapacity_ = 0;  // a power of two, or 0 before the first addition
  int32_t shift_ = 32;         // 32 - log2(indexCapacity_): the spread hash's top bits pick the home
  int32_t indexUsed_ = 0;      // live slots and tombstones
  Bucket* buckets_ = nullptr;
  int32_t bucketMask_ = 0;
  bool repeats_ = false;
  int32_t otherKeys_ = 0;  // live keys that are not strings (a string may equal one of them)
};

// A new map of 256 buckets from n triples (key text, number, value text or null; the text
// wins when given; the first of repeated keys wins), stored under a new id. Answers the id
// (-1 when the table cannot grow).
int32_t DS_CreateMapFromPairs(int32_t n, ...);
