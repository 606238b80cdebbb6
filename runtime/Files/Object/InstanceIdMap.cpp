#include "runtime/Files/Object/InstanceIdMap.h"

#include "runtime/Files/Object/Instance.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kBucketCount = 512;
constexpr int32_t kBucketMask = kBucketCount - 1;

struct IdNode {
  IdNode* previous;
  IdNode* next;
  IdNode* nextOfId;  // the next node of the same id in the chain, or null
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

// Each id's first node in its chain, so that a lookup reads one flat cell rather than walk a chain
// that holds some twenty nodes once a room has ten thousand instances. Made by the first addition.
HashMap<IdNode*, HashMapIntKey>* g_FirstOfId = nullptr;
constexpr int32_t kFirstOfIdCapacity = 1024;

Bucket& BucketFor(int32_t id) { return g_Buckets[id & kBucketMask]; }

IdNode* FirstOfId(int32_t id) {
  if (g_FirstOfId == nullptr) return nullptr;
  const auto* cell = g_FirstOfId->Find(id);
  return cell != nullptr ? cell->value : nullptr;
}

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
  delete g_FirstOfId;
  g_FirstOfId = nullptr;
  g_Count = 0;
}

}  // namespace

CInstance* Instance_FindById(int32_t id) {
  if (id < 0) return nullptr;
  const IdNode* node = FirstOfId(id);
  return node != nullptr ? node->instance : nullptr;
}

void InstanceIdMap_Add(CInstance* instance) {
  auto* node = static_cast<IdNode*>(KV_ALLOC(sizeof(IdNode)));
  Bucket& bucket = BucketFor(instance->id);
  node->previous = bucket.last;
  node->next = nullptr;
  node->nextOfId = nullptr;
  node->id = instance->id;
  node->instance = instance;
  if (bucket.last != nullptr) bucket.last->next = node;
  else bucket.first = node;
  bucket.last = node;
  ++g_Count;
  if (g_FirstOfId == nullptr) {
    g_FirstOfId = new HashMap<IdNode*, HashMapIntKey>();
    g_FirstOfId->Init(kFirstOfIdCapacity);
  }
  bool inserted = false;  // an id met before keeps its first node; this one goes last of its id
  IdNode* first = g_FirstOfId->FindOrInsertHashed(node->id, node, HashMapIntKey::Hash(node->id), &inserted)->value;
  if (!inserted) {
    while (first->nextOfId != nullptr) first = first->nextOfId;
    first->nextOfId = node;
  }
}

void InstanceIdMap_Remove(CInstance* instance) {
  const int32_t id = instance->id;
  IdNode* node = FirstOfId(id);
  if (node == nullptr) return;
  if (node->nextOfId != nullptr) {
    g_FirstOfId->Find(id)->value = node->nextOfId;
  } else {
    g_FirstOfId->Remove(id);
  }
  UnlinkAndFree(BucketFor(id), node);
}

int32_t InstanceIdMap_Count() { return g_Count; }

void InstanceIdMap_Clear() { ClearAll(false); }

void Instance_ClearIdMap() { ClearAll(true); }
