// The value core's instance hooks, filled with the instance code: lookups by id, the instance's
// state, the walk a target names, the running room and the object table's names.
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

}  // namespace

void Instance_FillCoreHooks() {
  g_InstanceHooks = InstanceHooks{FindById, IsAlive,      IsGone,    IsManaged,   IdOf,          ObjectIndexOf,
                                  First,    FirstNotGone, WalkAlive, RoomRunning, Object_Exists, Object_GetName};
}
