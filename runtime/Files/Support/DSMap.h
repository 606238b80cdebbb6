// The map: a chained hash table from script values to script values.
//
// Invariants:
// - The bucket count is fixed when the map is made (256 by default) and never changes; a key
//   lives in bucket (CDS_Map_KeyHash(key) & mask), and new keys go to the tail of their bucket.
//   Iteration is bucket 0 to mask, each bucket head to tail.
// - Keys are unique under RValue_Compare with the data-structure precision among keys of equal
//   hash (the hash is exact, so keys equal within the precision but hashing apart stay apart).
//   Only the old text form and ChainedHashMap::Insert append without that check.
// - The index holds, for every key hash in the table, its first node in chain order, so a lookup
//   starts at the right node instead of walking the bucket (the fixed 256 buckets make chains of
//   hundreds of nodes in a big map). That first node's tag is the number of nodes with its hash.
//   Every change of the table goes through this class and keeps the index whole.
// - Each node is the head of a 64-byte block (CDS_MapNode) whose CDS_MapEntry, right after it,
//   owns the key and value; node->value points to it. One block, one cache line: a lookup
//   reads the node and its entry together.
//   Keys carry no marks; values may carry the nested marks of DSNested.h.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Support/DSNested.h"
#include "runtime/Platform/ChainedHashMap.h"
#include "runtime/Platform/HashMap.h"

class DS_GCProxy;

struct CDS_MapEntry {
  RValue key;
  RValue value;
};

// The key hash: the CRC-32 register (no final inversion) of the key's bytes by kind.
uint32_t CDS_Map_KeyHash(const RValue* key);

// A node of the table and the entry it holds, in one block.
struct CDS_MapNode {
  ChainedHashNode node;
  CDS_MapEntry entry;
};
static_assert(sizeof(CDS_MapNode) == 64, "a map node and its entry fill one cache line");

// The index of a map: key hash -> its first node (16-byte cells).
struct CDS_MapIndexKey {
  using Key = uint32_t;
  static uint32_t Hash(uint32_t key) {
    uint32_t hash = (key * 0x9E3779B1u) & 0x7FFFFFFFu;
    return hash != 0 ? hash : 1u;
  }
  static bool Equal(uint32_t a, uint32_t b) { return a == b; }
};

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
  // The entry after / before the first one whose key equals (a scan without hashing).
  CDS_MapEntry* FindNext(const RValue* key) const;
  CDS_MapEntry* FindPrevious(const RValue* key) const;

  int32_t GetCount() const { return table->Count(); }
  bool Empty() const { return table->Count() == 0; }

  // The text form as a new memory-manager text.
  char* WriteText() const;
  // Clears the map, then reads a map text (or the old "t:key:value" form); false when the text
  // is not one, leaving the map empty.
  bool ReadText(const char* text);

  // Calls visit(entry) for every entry in iteration order.
  template <typename Visit>
  void ForEachEntry(Visit visit) const {
    for (ChainedHashNode* node = table->FirstNode(); node; node = table->NextNode(node)) {
      visit(static_cast<CDS_MapEntry*>(node->value));
    }
  }

  // Appends a new entry holding copies of key and value at the tail of its bucket, with no
  // duplicate check (the old text form's insertion).
  void AppendEntry(uint32_t hash, const RValue* key, const RValue* value);

  ChainedHashMap<CDS_MapEntry>* table;
  DSNestInfo nest;
  DS_GCProxy* proxy = nullptr;

 private:
  CDS_MapEntry* FindHashed(const RValue* key, uint32_t hash, ChainedHashNode** node) const;
  void ReleaseEntries(bool destroyNested);
  void IndexInsertedNode(uint32_t hash, ChainedHashNode* node);
  void RemoveIndexedNode(ChainedHashNode* node);
  void RebuildIndex();

  HashMap<ChainedHashNode*, CDS_MapIndexKey> index_;
};

// A new map of 256 buckets from n triples (key text, number, value text or null; the text
// wins when given; the first of repeated keys wins), stored under a new id. Answers the id
// (-1 when the table cannot grow).
int32_t DS_CreateMapFromPairs(int32_t n, ...);
