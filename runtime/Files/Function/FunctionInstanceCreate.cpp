// instance_create_depth, instance_create_layer, instance_copy, instance_change, instance_destroy:
// argument reading and results; the creation and change rules are the instance commands'.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceRef.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Room/GameActivationLists.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/RunCommandChange.h"
#include "runtime/Files/Run/RunCommandInstance.h"
#include "runtime/Files/Run/RunGlobals.h"

namespace {

// State of the source that must not carry over to a copy: the copy is on no layer, not in the
// index or the deactivated list, has no object change queued and has not run Create yet.
constexpr uint32_t kNotCopiedFlags = INSTANCE_ON_LAYER | INSTANCE_IN_TREE | INSTANCE_IN_DEACTIVATED_LIST |
                                     INSTANCE_OBJECT_CHANGE_PENDING | INSTANCE_CREATED;

// Tests the flag of the object, whereas DestroyOne tests the one on the instance. A managed object
// counts only while Rollback_CallbackDepth is not zero; outside such a callback this is false.
bool IsManagedNow(const CInstance* instance) {
  return instance->object != nullptr && (instance->object->flags & OBJECT_FLAG_MANAGED) != 0 &&
         Rollback_CallbackDepth != 0;
}

// The optional fifth argument of the creation built-ins: a struct, or null (reported when it is
// something else).
KVObjectBase* VariablesArgument(RValue* args, int32_t argc) {
  // Leaving the argument out is no error and gives null without a report.
  if (argc < 5) return nullptr;
  KVObjectBase* object = RValue_Kind(&args[4]) == KIND_STRUCT ? RValue_AsObject(&args[4]) : nullptr;
  // KIND_STRUCT alone is not enough: the object behind the value must also be of the plain struct
  // kind, so other objects carried by such a value are refused.
  if (object == nullptr || object->objectKind != OBJECT_KIND_STRUCT) {
    Error_Report("argument 5 needs to be a struct");
    return nullptr;
  }
  return object;
}

// Destroy or defer one instance of a target walk (Instance_DestroyTargets).
void DestroyOne(CInstance* instance, bool runDestroy, bool force) {
  if ((instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) != 0) return;
  if (!force && (instance->instanceFlags & INSTANCE_MANAGED) != 0 && g_RollbackActive) {
    // A second request changes nothing, so the count rises once per instance and the first stamp
    // and event choice stay.
    if ((instance->instanceFlags & INSTANCE_DESTROY_DEFERRED) != 0) return;
    instance->instanceFlags |= INSTANCE_DESTROY_DEFERRED;
    ++g_DeferredDestroyCount;
    instance->deferredDestroyStamp = g_RollbackFrame;
    // The bit is written both ways, so a value left from before cannot decide whether the Destroy
    // event runs.
    if (runDestroy) instance->instanceFlags |= INSTANCE_DEFERRED_RUNS_DESTROY;
    else instance->instanceFlags &= ~INSTANCE_DEFERRED_RUNS_DESTROY;
    return;
  }
  if (runDestroy) {
    instance->DestroyWithEvents();
    return;
  }
  // Clean Up runs before the destroyed flag is set, so the event's code still sees the instance as
  // it was.
  Event_PerformOnInstance(instance, instance, EVENT_CLEANUP, 0);
  instance->instanceFlags |= INSTANCE_DESTROYED;
  ++g_DestroyedInstanceCount;
  // List membership and the deactivated flag can differ: an instance activated this frame has lost
  // the flag but still sits in the deactivated list. The membership bit therefore picks which
  // cached list is rebuilt.
  if ((instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0) Room_FlagDeactivatedInstancesStale();
  else Room_FlagActiveInstancesStale();
}

}  // namespace

void Instance_DestroyTargets(KVObjectBase* self, KVObjectBase* other, int32_t target, bool runDestroy, bool force) {
  InstanceIterator iterator;
  iterator.Begin(target, self, other, false);
  while (KVObjectBase* current = iterator.Current()) {
    // Step past the instance first, since its events and its destruction may change what the
    // iterator stands on.
    iterator.Next();
    CInstance* instance = Instance_FromObject(current);
    if (instance == nullptr) continue;
    if (IsManagedNow(instance)) {
      Error_Report("Unable to destroy managed object during draw or destroy event and before the rollback start event.");
      // Ends the whole walk, not just this instance; those destroyed before it stay destroyed.
      return;
    }
    DestroyOne(instance, runDestroy, force);
  }
}

namespace game_builtins {

KV_BUILTIN(F_InstanceCreateDepth) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  const int32_t depth = KVGI32(args, 2), object = KVGI32(args, 3);
  KVObjectBase* variables = VariablesArgument(args, argc);
  CInstance* instance = Command_InstanceCreateDepth(object, x, y, depth, nullptr, variables);
  RValue_SetInstanceRef(result, instance != nullptr ? instance->id : -1);
}

KV_BUILTIN(F_InstanceCreateLayer) {
  const float x = KVGF(args, 0), y = KVGF(args, 1);
  const int32_t object = KVGI32(args, 3);
  KVObjectBase* variables = VariablesArgument(args, argc);
  CInstance* instance = nullptr;
  // The kind of the value decides, not its content: the string "5" is looked up as a layer name,
  // the number 5 as a layer id.
  if (RValue_Kind(BuiltinArg(args, argc, 2)) == KIND_STRING) {
    instance = Command_InstanceCreateLayerName(object, x, y, KVGS(args, 2), nullptr, variables);
  } else {
    instance = Command_InstanceCreateLayer(object, x, y, KVGI32(args, 2), nullptr, variables);
  }
  RValue_SetInstanceRef(result, instance != nullptr ? instance->id : -4);
}

KV_BUILTIN(F_InstanceCopy) {
  const bool perform = KVGB(args, 0);
  CInstance* source = Instance_FromObject(self);
  // Needs both a current room to add to and a self that is an instance; a struct as self gives -1.
  if (Run_CurrentRoom == nullptr || source == nullptr) {
    RValue_AssignReal(result, -1);
    return;
  }
  const int32_t id = Room_TakeNextInstanceId();
  auto* copy = new CInstance(source->x, source->y, id, source->object_index, true);
  copy->CopyFrom(source, true);
  // Set again after CopyFrom, so the copy has the fresh id whatever was copied over from the
  // source.
  copy->id = id;
  // Has to come after CopyFrom, which could bring the source's bits along, and before AddInstance,
  // so that the room receives a copy with no claim to a layer or list.
  copy->instanceFlags &= ~kNotCopiedFlags;
  Run_CurrentRoom->AddInstance(copy);
  if (perform) {
    Event_PerformOnInstance(copy, copy, EVENT_PRECREATE, 0);
    Event_PerformOnInstance(copy, copy, EVENT_CREATE, 0);
    // Set only when the events ran. With perform false the copy stays marked as not created.
    copy->instanceFlags |= INSTANCE_CREATED;
  }
  RValue_SetInstanceRef(result, copy->id);
}

KV_BUILTIN(F_InstanceChange) {
  const int32_t object = KVGI32(args, 0);
  const bool perform = KVGB(args, 1);
  // A self that is no instance passes this check and is left to the command.
  if (const CInstance* instance = Instance_FromObject(self); instance != nullptr && IsManagedNow(instance)) {
    Error_Report("Unable to change managed object: %s", Rollback_StatusText);
    return;
  }
  Command_InstanceChange(self, object, perform);
}

KV_BUILTIN(F_InstanceDestroy) {
  // Without arguments the running instance is destroyed with its Destroy event. The last argument
  // of the call below is false, so managed instances can still be deferred.
  int32_t target = -1;
  bool runDestroy = true;
  if (argc >= 1) target = KVGI32(args, 0);
  if (argc >= 2) runDestroy = KVGB(args, 1);
  Instance_DestroyTargets(self, other, target, runDestroy, false);
}

}  // namespace game_builtins
