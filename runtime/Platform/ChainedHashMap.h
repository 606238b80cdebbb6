// A hash map from int32 keys to pointers with chained buckets, for the runtime's own tables
// (instance ids, surfaces, vertex formats, physics bodies).
//
// Invariants: the bucket count is a power of two fixed at creation; the map never rehashes, so
// it is sized for its expected load. A key lives in bucket (key & mask). Each bucket is a doubly
// linked chain in insertion order; keys may repeat, and the first node inserted for a key is the
// one found and removed first. Nodes are 32-byte memory-manager blocks. Iteration visits the
// buckets from 0 to mask and each chain from first to last. Nothing here locks: the owner guards
// the map where it needs to.
#pragma once
#include <cstdint>

#include "runtime/Platform/MemoryManager.h"

struct ChainedHashNode {
  ChainedHashNode* previous;
  ChainedHashNode* next;
  int32_t key;
  int32_t tag;  // the owner's word (0 in the nodes the map makes); fills the gap before value
  void* value;
};
static_assert(sizeof(ChainedHashNode) == 32, "nodes are 32-byte pool blocks");

// The untyped map; ChainedHashMap<T> below gives it its value type.
class ChainedHashMapBase {
 public:
  // Number of nodes in the map.
  int32_t Count() const { return count_; }
  // Number of buckets (a power of two).
  int32_t BucketCount() const { return mask_ + 1; }

  // First node in iteration order, or null when the map is empty.
  ChainedHashNode* FirstNode() const;
  // The node after `node` in iteration order, or null. Take it before removing `node`.
  ChainedHashNode* NextNode(const ChainedHashNode* node) const;
  // Last node in iteration order, or null when the map is empty.
  ChainedHashNode* LastNode() const;
  // First node of the bucket that `key` falls in; walk the chain with `next`.
  ChainedHashNode* BucketFirst(int32_t key) const { return buckets_[key & mask_].first; }
  // Last node of the bucket that `key` falls in (where an insertion of that key went).
  ChainedHashNode* BucketLast(int32_t key) const { return buckets_[key & mask_].last; }
  // Unlinks and frees a node of this map (its value is the caller's).
  void RemoveNode(ChainedHashNode* node);
  // Appends a node the caller made at the end of the key's bucket: a memory-manager block that
  // starts with the node (it may carry more after it), freed by the map as one of its own.
  void LinkNode(int32_t key, ChainedHashNode* node, void* value);
  // Empties the map without freeing its nodes (the caller has linked them into another map).
  void ForgetNodes();
  // Hands every node to visit(node) in iteration order and frees it right after: one walk over
  // the nodes where a visit and then a clear would take two. visit must not change the map.
  // The walk runs two nodes ahead of the visits, so the scattered nodes load while earlier ones
  // are visited: the node after next is fetched, and ahead(next) is shown the next node (fetched
  // a step before) to fetch what its visit will read.
  template <typename Visit, typename Ahead>
  void DrainNodes(Visit visit, Ahead ahead) {
    ChainedHashNode* node = FirstNode();
    ChainedHashNode* next = node ? NextNode(node) : nullptr;
    while (node) {
      ChainedHashNode* after = next ? NextNode(next) : nullptr;
      if (after) __builtin_prefetch(after);
      if (next) ahead(next);
      visit(node);
      MemoryManager_Free(node);
      node = next;
      next = after;
    }
    ForgetNodes();
  }
  template <typename Visit>
  void DrainNodes(Visit visit) {
    DrainNodes(visit, [](ChainedHashNode*) {});
  }

  ChainedHashMapBase(const ChainedHashMapBase&) = delete;
  ChainedHashMapBase& operator=(const ChainedHashMapBase&) = delete;

 protected:
  struct Bucket {
    ChainedHashNode* first;
    ChainedHashNode* last;
  };

  // A bucket count that is not a power of two is rounded up to one.
  explicit ChainedHashMapBase(int32_t bucketCount);
  ~ChainedHashMapBase();

  void InsertValue(int32_t key, void* value);
  // Unlinks and frees the first node with the key; false when there is none.
  bool RemoveKey(int32_t key);
  // Frees every node, last bucket first, handing each value to `release` when it is not null.
  void ClearNodes(void (*release)(void* value));

  void* FindValue(int32_t key) const {
    for (const ChainedHashNode* node = buckets_[key & mask_].first; node; node = node->next) {
      if (node->key == key) return node->value;
    }
    return nullptr;
  }

 private:
  ChainedHashNode* FirstNodeFrom(int32_t bucketIndex) const;

  Bucket* buckets_;
  int32_t mask_;
  int32_t count_;
};

template <typename T>
class ChainedHashMap : public ChainedHashMapBase {
 public:
  // How Clear treats the values: the bits say delete the value object, free its block.
  enum ClearMode { kKeepValues = 0, kDeleteValues = 1, kFreeValues = 2, kDestroyAndFreeValues = 3 };

  struct Entry {
    int32_t key;
    T* value;
  };

  class Iterator {
   public:
    Iterator(const ChainedHashMapBase* map, ChainedHashNode* node) : map_(map), node_(node) {}
    Entry operator*() const { return {node_->key, static_cast<T*>(node_->value)}; }
    Iterator& operator++() {
      node_ = map_->NextNode(node_);
      return *this;
    }
    bool operator==(const Iterator& other) const { return node_ == other.node_; }
    bool operator!=(const Iterator& other) const { return node_ != other.node_; }

   private:
    const ChainedHashMapBase* map_;
    ChainedHashNode* node_;
  };

  explicit ChainedHashMap(int32_t bucketCount) : ChainedHashMapBase(bucketCount) {}
  ~ChainedHashMap() = default;

  // A new, empty map with `bucketCount` buckets (a power of two).
  static ChainedHashMap* Create(int32_t bucketCount) { return new ChainedHashMap(bucketCount); }

  // Appends a node at the end of the key's bucket, even when the key is already present.
  void Insert(int32_t key, T* value) { InsertValue(key, value); }
  // The value of the first node with the key, or null.
  T* Find(int32_t key) const { return static_cast<T*>(FindValue(key)); }
  // Unlinks and frees the first node with the key (the value is the caller's); false when absent.
  bool Remove(int32_t key) { return RemoveKey(key); }

  // Frees every node. kDeleteValues deletes each value object, kFreeValues frees each value with
  // MemoryManager_Free, kDestroyAndFreeValues runs the value's destructor and then frees its block
  // once (for objects built in memory-manager blocks). Other modes leave the values alone.
  void Clear(int mode) {
    switch (mode) {
      case kDeleteValues: ClearNodes([](void* value) { delete static_cast<T*>(value); }); break;
      case kFreeValues: ClearNodes(&MemoryManager_Free); break;
      case kDestroyAndFreeValues:
        ClearNodes([](void* value) {
          static_cast<T*>(value)->~T();
          MemoryManager_Free(value);
        });
        break;
      default: ClearNodes(nullptr); break;
    }
  }

  Iterator begin() const { return Iterator(this, FirstNode()); }
  Iterator end() const { return Iterator(this, nullptr); }
};
