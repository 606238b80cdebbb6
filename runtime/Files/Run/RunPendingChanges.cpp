#include "runtime/Files/Run/RunPendingChanges.h"

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"

namespace {

void RemoveEvery(PendingInstanceList& list, CInstance* instance) {
  while (list.Remove(instance)) {
  }
}

// Puts the instance into the list its deactivated flag asks for; nothing when it is there.
void MoveToWantedList(CRoom* room, CInstance* instance) {
  const bool wantsDeactivated = (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0;
  const bool inDeactivated = (instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0;
  if (wantsDeactivated == inDeactivated) return;
  if (wantsDeactivated) {
    room->UnlinkActive(instance);
    room->AppendDeactivated(instance);
    instance->instanceFlags |= INSTANCE_IN_DEACTIVATED_LIST;
    if (instance->object != nullptr) Object_RemoveInstance(instance->object, instance);
  } else {
    room->UnlinkDeactivated(instance);
    room->InsertActiveByDepth(instance);
    instance->instanceFlags &= ~INSTANCE_IN_DEACTIVATED_LIST;
    if (instance->object != nullptr) Object_AddInstance(instance->object, instance);
  }
}

}  // namespace

void Run_ApplyPendingChanges() {
  PendingInstanceList& activations = Instance_ActivationChangeList();
  if (Run_CurrentRoom != nullptr) {
    for (int32_t i = 0; i < activations.Count(); ++i) MoveToWantedList(Run_CurrentRoom, activations[i]);
  }
  activations.Clear();
  PendingInstanceList& changes = Instance_ObjectChangeList();
  for (int32_t i = 0; i < changes.Count(); ++i) {
    changes[i]->RelinkAfterChange();
    changes[i]->instanceFlags &= ~INSTANCE_OBJECT_CHANGE_PENDING;
  }
  changes.Clear();
  Instance_LayerResyncList().Clear();
}

void Run_RemoveFromPendingLists(CInstance* instance) {
  RemoveEvery(Instance_ActivationChangeList(), instance);
  RemoveEvery(Instance_LayerResyncList(), instance);
  RemoveEvery(Instance_ObjectChangeList(), instance);
  RemoveEvery(Variable_DepthChangedList(), instance);
}
