// The value core's instance hooks, filled with the instance code: lookups by id, the instance's
// state, the walk a target names, the running room, the object table's names and the with
// statement's gathering.
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"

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

// An object's all-instances list, over its array with the instances a few places ahead
// prefetched (the visitor changes no list); false when the visitor ended the walk.
bool WalkObjectList(CObjectDef* object, InstanceVisitor visit, void* context) {
  constexpr size_t kAhead = 6;
  const std::vector<CInstance*>& order = object->AllInstancesInOrder();
  CInstance* const* items = order.data();
  const size_t count = order.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&items[i + kAhead]->instanceFlags);
    CInstance* instance = items[i];
    if (instance == nullptr || !instance->IsAlive()) continue;
    if (!visit(instance, InstanceWalkPart::Listed, context)) return false;
  }
  return true;
}

void WalkAlive(int32_t target, InstanceVisitor visit, void* context) {
  InstanceIterator walk;
  walk.Begin(target, nullptr, nullptr, false);
  if (walk.stage == InstanceIterator::STAGE_OBJECT_LIST) {
    if (!WalkObjectList(walk.object, visit, context)) return;
    walk.node = nullptr;  // on to the pending lists
  }
  for (KVObjectBase* at; (at = walk.Current()) != nullptr; walk.Next()) {
    const CInstance* instance = Instance_FromObject(at);
    if (instance == nullptr || !instance->IsAlive()) continue;
    if (!visit(at, PartOf(walk.stage), context)) return;
  }
}

bool RoomRunning() { return Run_CurrentRoom != nullptr; }

// Moves the gather list's instances, in its order, onto the end of `into` and empties the list.
// The nodes are freed as the walk passes them and the head is reset once, rather than each node
// unlinked from its neighbours.
void TakeListed(std::vector<KVObjectBase*>* into) {
  InstanceListNode* const head = &g_WithGatherList;
  for (InstanceListNode* node = head->next; node != head;) {
    InstanceListNode* const taken = node;
    node = taken->next;
    taken->next = taken->previous = taken;
    taken->owner = nullptr;
    into->push_back(taken->instance);
  }
  head->next = head->previous = head;
}

// Gathers the alive instances of the room (-3) or of an object and its descendants (with the
// queued object changes and activations), each once, into `into` after its null first slot;
// answers their count. The lists the walk passes hold an instance once, so they go straight into
// the array; only a queued change or activation may repeat one met before (which then moves to
// the end), and from the first of those on the gathering goes through the gather list, which keeps
// each instance once.
int32_t Gather(int32_t target, std::vector<KVObjectBase*>* into) {
  into->assign(1, nullptr);
  InstanceIterator walk;
  walk.Begin(target, nullptr, nullptr, false);
  if (walk.stage == InstanceIterator::STAGE_OBJECT_LIST) {
    // The object's own list, most of a walk, without the cursor's turn through its stages.
    for (; walk.node != nullptr; walk.node = walk.node->newer) {
      KVObjectBase* at = walk.node->item;
      if (at == nullptr) return int32_t(into->size()) - 1;  // the cursor ends the walk there
      const CInstance* instance = Instance_FromObject(at);
      if (instance == nullptr || !instance->IsAlive()) continue;
      into->push_back(at);
    }
  }
  bool onList = false;
  for (KVObjectBase* at; (at = walk.Current()) != nullptr; walk.Next()) {
    CInstance* instance = Instance_FromObject(at);
    if (instance == nullptr || !instance->IsAlive()) continue;
    if (walk.stage == InstanceIterator::STAGE_OBJECT_CHANGES || walk.stage == InstanceIterator::STAGE_ACTIVATIONS) {
      if (!onList) {
        for (size_t i = 1; i < into->size(); ++i) Instance_FromObject((*into)[i])->WithListAppend();
        into->resize(1);
        onList = true;
      }
      instance->WithListMoveToTail();
    } else if (onList) {
      instance->WithListAppend();
    } else {
      into->push_back(at);
    }
  }
  if (onList) TakeListed(into);
  return int32_t(into->size()) - 1;
}

}  // namespace

void Instance_FillCoreHooks() {
  g_InstanceHooks = InstanceHooks{FindById,          IsAlive,         IsGone,        IsManaged,     IdOf,
                                  ObjectIndexOf,     First,           FirstNotGone,  WalkAlive,     RoomRunning,
                                  Object_Exists,     Object_GetName,  Gather};
}
