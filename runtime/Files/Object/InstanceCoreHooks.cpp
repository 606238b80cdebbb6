// The value core's instance hooks, filled with the instance code: lookups by id, the instance's
// state, the walk a target names, the running room, the object table's names and the with
// statement's gathering.
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"

namespace {

InstanceWalkPart PartOf(int32_t stage) {
  switch (stage) {
    case InstanceIterator::STAGE_OBJECT_CHANGES:
      return InstanceWalkPart::QueuedChange;
    case InstanceIterator::STAGE_ACTIVATIONS:
      return InstanceWalkPart::QueuedActivation;
    case InstanceIterator::STAGE_DEACTIVATED:
      return InstanceWalkPart::Deactivated;
    default:
      return InstanceWalkPart::Listed;
  }
}

KVObjectBase* FindById(int32_t id) { return Instance_FindById(id); }

bool IsAlive(KVObjectBase* object) {
  const CInstance* instance = Instance_FromObject(object);
  return instance != nullptr && instance->IsAlive();
}

bool IsGone(KVObjectBase* object) {
  const CInstance* instance = Instance_FromObject(object);
  return instance != nullptr && instance->IsGone();
}

bool IsManaged(KVObjectBase* object) {
  const CInstance* instance = Instance_FromObject(object);
  return instance != nullptr && (instance->instanceFlags & INSTANCE_MANAGED) != 0;
}

int32_t IdOf(KVObjectBase* object) {
  const CInstance* instance = Instance_FromObject(object);
  return instance != nullptr ? instance->id : -1;
}

int32_t ObjectIndexOf(KVObjectBase* object) {
  const CInstance* instance = Instance_FromObject(object);
  return instance != nullptr ? instance->object_index : -1;
}

KVObjectBase* First(int32_t target, KVObjectBase* self, KVObjectBase* other) {
  InstanceIterator walk;
  walk.Begin(target, self, other, false);
  return walk.Current();
}

KVObjectBase* FirstNotGone(int32_t target, KVObjectBase* self, KVObjectBase* other) {
  InstanceIterator walk;
  walk.Begin(target, self, other, false);
  for (KVObjectBase* at; (at = walk.Current()) != nullptr; walk.Next()) {
    const CInstance* instance = Instance_FromObject(at);
    if (instance != nullptr && !instance->IsGone()) return at;
  }
  return nullptr;
}

void WalkAlive(int32_t target, InstanceVisitor visit, void* context) {
  InstanceIterator walk;
  walk.Begin(target, nullptr, nullptr, false);
  for (KVObjectBase* at; (at = walk.Current()) != nullptr; walk.Next()) {
    const CInstance* instance = Instance_FromObject(at);
    if (instance == nullptr || !instance->IsAlive()) continue;
    if (!visit(at, PartOf(walk.stage), context)) return;
  }
}

bool RoomRunning() { return Run_CurrentRoom != nullptr; }

// Gathers the alive instances of the room (-3) or of an object and its descendants (with the
// queued object changes and activations), each once, on the with-statement's gather list;
// answers their count.
int32_t Gather(int32_t target) {
  int32_t count = 0;
  InstanceIterator walk;
  walk.Begin(target, nullptr, nullptr, false);
  if (walk.stage == InstanceIterator::STAGE_OBJECT_LIST) {
    // The object's own list, most of a walk, without the cursor's turn through its stages.
    for (; walk.node != nullptr; walk.node = walk.node->newer) {
      KVObjectBase* at = walk.node->item;
      if (at == nullptr) return count;  // the cursor ends the walk there
      CInstance* instance = Instance_FromObject(at);
      if (instance == nullptr || !instance->IsAlive()) continue;
      instance->WithListAppend();
      ++count;
    }
  }
  for (KVObjectBase* at; (at = walk.Current()) != nullptr; walk.Next()) {
    CInstance* instance = Instance_FromObject(at);
    if (instance == nullptr || !instance->IsAlive()) continue;
    if (walk.stage == InstanceIterator::STAGE_OBJECT_CHANGES || walk.stage == InstanceIterator::STAGE_ACTIVATIONS) {
      if (!instance->WithListMoveToTail()) ++count;
    } else {
      instance->WithListAppend();
      ++count;
    }
  }
  return count;
}

KVObjectBase* TakeFirstGathered() {
  InstanceListNode* node = g_WithGatherList.next;
  if (node == &g_WithGatherList) return nullptr;
  node->Unlink();
  return node->instance;
}

void EmptyGatherList() {
  while (g_WithGatherList.next != &g_WithGatherList) g_WithGatherList.next->Unlink();
}

// The first `n` gathered instances into `out` (null past the list's end) and the next one as the
// answer; the list is emptied. Its nodes are freed as the walk passes them and the head is reset
// once, rather than each node unlinked from its neighbours.
KVObjectBase* TakeAllGathered(KVObjectBase** out, int32_t n) {
  InstanceListNode* const head = &g_WithGatherList;
  InstanceListNode* node = head->next;
  const auto take = [&]() -> CInstance* {
    if (node == head) return nullptr;
    InstanceListNode* const taken = node;
    node = taken->next;
    taken->next = taken->previous = taken;
    taken->owner = nullptr;
    return taken->instance;
  };
  for (int32_t i = 0; i < n; ++i) out[i] = take();
  CInstance* const last = take();
  while (node != head) take();
  head->next = head->previous = head;
  return last;
}

}  // namespace

void Instance_FillCoreHooks() {
  g_InstanceHooks = InstanceHooks{FindById,          IsAlive,         IsGone,        IsManaged,     IdOf,
                                  ObjectIndexOf,     First,           FirstNotGone,  WalkAlive,     RoomRunning,
                                  Object_Exists,     Object_GetName,  Gather,        TakeFirstGathered,
                                  EmptyGatherList,   TakeAllGathered};
}
