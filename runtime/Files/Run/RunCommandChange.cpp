// instance_change's core and the destroy with events. Events run through the dispatcher, so a
// change or destroy requested while a room change is pending holds its events back as every
// dispatch does.
#include "runtime/Files/Run/RunCommandChange.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/GameActivationLists.h"
#include "runtime/Files/Room/Room.h"

void CInstance::DestroyWithEvents() {
  if ((instanceFlags & INSTANCE_DESTROY_BEGUN) != 0) return;
  instanceFlags |= INSTANCE_DESTROY_BEGUN;
  Event_PerformOnInstance(this, this, EVENT_DESTROY, 0);
  Event_PerformOnInstance(this, this, EVENT_CLEANUP, 0);
  instanceFlags |= INSTANCE_DESTROYED;
  ++g_DestroyedInstanceCount;
  if ((instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0) Room_FlagDeactivatedInstancesStale();
  else Room_FlagActiveInstancesStale();
}

void Command_InstanceChange(KVObjectBase* self, int32_t objectIndex, bool perform) {
  if (!Object_Exists(objectIndex)) {
    Error_Report("Asking to change into non-existing object: %d", objectIndex);
    return;
  }
  CInstance* instance = Instance_FromObject(self);
  if (instance == nullptr) {
    Error_Report("not an instance");
    return;
  }
  if (instance->object_index == objectIndex) return;
  if (perform && (instance->instanceFlags & INSTANCE_DESTROY_BEGUN) == 0) {
    Event_PerformOnInstance(instance, instance, EVENT_DESTROY, 0);
    Event_PerformOnInstance(instance, instance, EVENT_CLEANUP, 0);
  }
  instance->ChangeObject(objectIndex);
  if (perform) {
    Event_PerformOnInstance(instance, instance, EVENT_PRECREATE, 0);
    Event_PerformOnInstance(instance, instance, EVENT_CREATE, 0);
  }
}
