// Activation and deactivation. Moving between the room's active and deactivated lists is batched:
// the instance joins the activation-change list and the frame moves it after the current group of
// events (UpdateActiveLists). Every change of the deactivated flag flags both cached room
// lists stale.
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Room/GameActivationLists.h"

namespace {

void FlagBothListsStale() {
  Room_FlagActiveInstancesStale();
  Room_FlagDeactivatedInstancesStale();
}

}  // namespace

void CInstance::Deactivate() {
  const uint32_t before = instanceFlags;
  if ((instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) == 0) Instance_ActivationChangeList().AddUnique(this);
  instanceFlags |= INSTANCE_DEACTIVATED;
  if (instanceFlags != before) FlagBothListsStale();
}

void CInstance::Activate() {
  const uint32_t before = instanceFlags;
  if ((instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0) Instance_ActivationChangeList().AddUnique(this);
  if ((instanceFlags & INSTANCE_DEACTIVATED) != 0) QueueSpatialUpdate();
  instanceFlags &= ~INSTANCE_DEACTIVATED;
  if (instanceFlags != before) FlagBothListsStale();
}

void CInstance::SetDeactivated(bool deactivated) {
  const uint32_t before = instanceFlags;
  if (deactivated) {
    instanceFlags |= INSTANCE_DEACTIVATED;
  } else {
    if ((instanceFlags & INSTANCE_DEACTIVATED) != 0) QueueSpatialUpdate();
    instanceFlags &= ~INSTANCE_DEACTIVATED;
  }
  if (instanceFlags != before) FlagBothListsStale();
}
