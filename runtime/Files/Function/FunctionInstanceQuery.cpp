// instance_exists, instance_find, instance_number, instance_nearest, instance_furthest and
// instance_id_get: which instances a target has. Only alive instances are found.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/RunCommandQuery.h"

namespace {

bool IsAliveInstance(KVObjectBase* object) {
  const CInstance* instance = Instance_FromObject(object);
  return instance != nullptr && instance->IsAlive();
}

// The n-th alive instance (from 0) that the target yields, or null. The first of an object whose
// list starts with an alive instance is that one, as the walk would find it: instance_exists of an
// object is asked hundreds of times a frame.
CInstance* FindNth(KVObjectBase* self, KVObjectBase* other, int32_t target, int32_t n) {
  if (n < 0) return nullptr;
  if (n == 0 && target >= 0 && target < INSTANCE_ID_BASE) {
    const CObjectDef* object = Object_Get(target);
    const auto* first = object != nullptr ? object->allInstances.First() : nullptr;
    if (first != nullptr && IsAliveInstance(first->item)) return first->item;
    // An object with no instances and nothing queued to change or activate has none to walk.
    if (first == nullptr && Instance_ObjectChangeList().Count() == 0 && Instance_ActivationChangeList().Count() == 0)
      return nullptr;
  }
  InstanceIterator iterator;
  iterator.Begin(target, self, other, false);
  for (KVObjectBase* at = iterator.Current(); at != nullptr; iterator.Next(), at = iterator.Current()) {
    if (!IsAliveInstance(at)) continue;
    if (n-- == 0) return static_cast<CInstance*>(at);
  }
  return nullptr;
}

int32_t CountTarget(KVObjectBase* self, KVObjectBase* other, int32_t target) {
  if (target == -2) return IsAliveInstance(other) ? 1 : 0;
  if (target == -1) return IsAliveInstance(self) ? 1 : 0;
  return Command_InstanceNumber(target);
}

}  // namespace

bool KVC_InstanceExists(KVObjectBase* self, KVObjectBase* other, int32_t target) {
  return CountTarget(self, other, target) != 0;
}

namespace game_builtins {

KV_BUILTIN(F_InstanceExists) {
  const uint32_t kind = RValue_Kind(BuiltinArg(args, argc, 0));
  if (kind == KIND_UNDEFINED || kind == KIND_ARRAY) {
    RValue_AssignReal(result, 0);
    return;
  }
  RValue_AssignReal(result, FindNth(self, other, KVGI32(args, 0), 0) != nullptr ? 1 : 0);
}

KV_BUILTIN(F_InstanceFind) {
  const int32_t target = KVGI32(args, 0), n = KVGI32(args, 1);
  Game_SetInstanceOrNoone(result, FindNth(self, other, target, n));
}

KV_BUILTIN(F_InstanceNumber) { RValue_AssignReal(result, CountTarget(self, other, KVGI32(args, 0))); }

KV_BUILTIN(F_InstanceNearest) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  Game_SetInstanceOrNoone(result, Command_InstanceNearest(x, y, KVGI32(args, 2)));
}

KV_BUILTIN(F_InstanceFurthest) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  Game_SetInstanceOrNoone(result, Command_InstanceFurthest(x, y, KVGI32(args, 2)));
}

KV_BUILTIN(F_InstanceIdGet) {
  const int32_t n = KVGI32(args, 0);
  const CRoom* room = Run_CurrentRoom;
  if (room == nullptr || n < 0 || n >= room->activeCount) {
    RValue_AssignReal(result, GAME_NOONE);
    return;
  }
  const CInstance* at = room->activeFirst;
  for (int32_t i = 0; i < n && at != nullptr; ++i) at = at->roomNext;
  Game_SetInstanceOrNoone(result, at);
}

}  // namespace game_builtins
