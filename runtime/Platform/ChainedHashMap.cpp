/*
 * Keeps int32 keys and untyped values in linked chains hung off a bucket array whose size never
 * changes. Insertion and removal pick the bucket with the same mask, and a full walk follows one
 * chain, then scans for the next bucket in use. The map owns its nodes but not the values they
 * point to, so removal and the destructor free only nodes.
 */
#include "runtime/Platform/ChainedHashMap.h"

#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/PowerOfTwo.h"

ChainedHashMapBase::ChainedHashMapBase(int32_t bucketCount) : count_(0) {
  int32_t buckets = RoundUpToPowerOfTwo(bucketCount);
  mask_ = buckets - 1;
  buckets_ = static_cast<Bucket*>(KV_ALLOC_CLEAR(sizeof(Bucket) * static_cast<uint64_t>(buckets)));
}

ChainedHashMapBase::~ChainedHashMapBase() {
  ClearNodes(nullptr);
  KV_FREE(buckets_);
}

void ChainedHashMapBase::InsertValue(int32_t key, void* value) {
  LinkNode(key, static_cast<ChainedHashNode*>(KV_ALLOC_CLEAR(sizeof(ChainedHashNode))), value);
}

void ChainedHashMapBase::LinkNode(int32_t key, ChainedHashNode* node, void* value) {
  // Masking works for negative keys too: with 8 buckets the mask is 7, so key 13 falls in bucket 5
  // and key -1 in bucket 7.
  Bucket& bucket = buckets_[key & mask_];
  node->previous = bucket.last;
  node->next = nullptr;
  node->key = key;
  node->value = value;
  if (bucket.last) {
    bucket.last->next = node;
  } else {
    bucket.first = node;
  }
  bucket.last = node;
  ++count_;
}

bool ChainedHashMapBase::RemoveKey(int32_t key) {
  ChainedHashNode* node = buckets_[key & mask_].first;
  while (node && node->key != key) node = node->next;
  if (!node) return false;
  RemoveNode(node);
  return true;
}

void ChainedHashMapBase::RemoveNode(ChainedHashNode* node) {
  // The bucket is found again from the node's own key, so that key must not change while the node
  // is linked.
  Bucket& bucket = buckets_[node->key & mask_];
  if (node->previous) {
    node->previous->next = node->next;
  } else {
    bucket.first = node->next;
  }
  if (node->next) {
    node->next->previous = node->previous;
  } else {
    bucket.last = node->previous;
  }
  KV_FREE(node);
  --count_;
}

void ChainedHashMapBase::ClearNodes(void (*release)(void* value)) {
  for (int32_t index = mask_; index >= 0; --index) {
    Bucket& bucket = buckets_[index];
    ChainedHashNode* node = bucket.first;
    while (node) {
      // Read before the free below, which takes the node's links with it.
      ChainedHashNode* next = node->next;
      if (release) release(node->value);
      KV_FREE(node);
      node = next;
    }
    bucket.first = nullptr;
    bucket.last = nullptr;
  }
  count_ = 0;
}

void ChainedHashMapBase::ForgetNodes() {
  for (int32_t index = 0; index <= mask_; ++index) buckets_[index] = Bucket{nullptr, nullptr};
  count_ = 0;
}

ChainedHashNode* ChainedHashMapBase::FirstNodeFrom(int32_t bucketIndex) const {
  for (int32_t index = bucketIndex; index <= mask_; ++index) {
    if (buckets_[index].first) return buckets_[index].first;
  }
  return nullptr;
}

ChainedHashNode* ChainedHashMapBase::FirstNode() const { return FirstNodeFrom(0); }

ChainedHashNode* ChainedHashMapBase::LastNode() const {
  for (int32_t index = mask_; index >= 0; --index) {
    if (buckets_[index].last) return buckets_[index].last;
  }
  return nullptr;
}

ChainedHashNode* ChainedHashMapBase::NextNode(const ChainedHashNode* node) const {
  if (node->next) return node->next;
  // The chain has ended, so the search resumes one bucket on; after the last bucket the scan finds
  // nothing and gives null.
  return FirstNodeFrom((node->key & mask_) + 1);
}
