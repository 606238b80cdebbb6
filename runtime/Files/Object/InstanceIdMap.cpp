#include "runtime/Files/Object/InstanceIdMap.h"

#include "runtime/Files/Object/Instance.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kBucketCount = 512;
constexpr int32_t kBucketMask = kBucketCount - 1;

struct IdNode {
  IdNode* previous;
  IdNode* next;
  int32_t id;
  CInstance* instance;
};

struct Bucket {
  IdNode* first;
  IdNode* last;
};

// Zeroed at program start: every chain empty.
Bucket g_Buckets[kBucketCount];
int32_t g_Count = 0;

Bucket& BucketFor(int32_t id) { return g_Buckets[id & kBucketMask]; }

void UnlinkAndFree(Bucket& bucket, IdNode* node) {
  if (node->previous != nullptr) node->previous->next = node->next;
  else bucket.first = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  else bucket.last = node->previous;
  KV_FREE(node);
  --g_Count;
}

// Frees every node; with deleteInstances, the instances too (through their virtual destructor).
void ClearAll(bool deleteInstances) {
  for (Bucket& bucket : g_Buckets) {
    for (IdNode* node = bucket.first; node != nullptr;) {
      IdNode* next = node->next;
      if (deleteInstances) delete node->instance;
      KV_FREE(node);
      node = next;
    }
    bucket = Bucket{};
  }
  g_Count = 0;
}

}  // namespace

CInstance* Instance_FindById(int32_t id) {
  if (id < 0) return nullptr;
  for (IdNode* node = BucketFor(id).first; node != nullptr; node = node->next) {
    if (node->id == id) return node->instance;
  }
  return nullptr;
}

void InstanceIdMap_Add(CInstance* instance) {
  auto* node = static_cast<IdNode*>(KV_ALLOC(sizeof(IdNode)));
  Bucket& bucket = BucketFor(instance->id);
  node->previous = bucket.last;
  node->next = nullptr;
  node->id = instance->id;
  node->instance = instance;
  if (bucket.last != nullptr) bucket.last->next = node;
  else bucket.first = node;
  bucket.last = node;
  ++g_Count;
}

void InstanceIdMap_Remove(CInstance* instance) {
  Bucket& bucket = BucketFor(instance->id);
  for (IdNode* node = bucket.first; node != nullptr; node = node->next) {
    if (node->id == instance->id) {
      UnlinkAndFree(bucket, node);
      return;
    }
  }
}

int32_t InstanceIdMap_Count() { return g_Count; }

void InstanceIdMap_Clear() { ClearAll(false); }

void Instance_ClearIdMap() { ClearAll(true); }
