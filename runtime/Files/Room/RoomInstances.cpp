// The room's two instance lists: creation into the room, insertion by depth, removal, the sweep
// of destroyed instances and the moves between the lists that activation changes ask for.
#include <initializer_list>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/GameActivationLists.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"

// Instances marked INSTANCE_DESTROYED that still await the sweep. RemoveDead stops searching once
// it reaches zero, so code that sets the flag must also raise the count.
int32_t g_DestroyedInstanceCount = 0;
// Instances waiting with INSTANCE_DESTROY_DEFERRED; at zero RemoveDead skips the deferred pass.
int32_t g_DeferredDestroyCount = 0;

namespace {

int32_t g_LastInstanceId = 0;
int32_t g_LastTileId = 0;

// Serves both lists, so the caller must pass the ends and count of the list the instance is really
// in. Only an instance with no predecessor that is not the head is recognised as absent. Clearing
// the links at the end makes a second call for the same instance do nothing.
void Unlink(CInstance* instance, CInstance*& first, CInstance*& last, int32_t& count) {
  if (instance->roomPrevious != nullptr) instance->roomPrevious->roomNext = instance->roomNext;
  else if (first == instance) first = instance->roomNext;
  else return;  // not in this list
  if (instance->roomNext != nullptr) instance->roomNext->roomPrevious = instance->roomPrevious;
  else last = instance->roomPrevious;
  instance->roomNext = instance->roomPrevious = nullptr;
  --count;
}

// An object that is neither a collision participant nor tracked becomes tracked when an
// ancestor is either, so that queries naming the ancestor find its instances.
void InheritTrackedFlag(CObjectDef* object) {
  constexpr uint8_t kEither = OBJECT_FLAG_COLLISION | OBJECT_FLAG_TRACKED;
  // Once the flag has been set, later instances of the same object return here without walking the
  // ancestors again.
  if (object == nullptr || (object->flags & kEither) != 0) return;
  for (const CObjectDef* at = object->parent; at != nullptr; at = at->parent) {
    if ((at->flags & kEither) != 0) {
      object->flags |= OBJECT_FLAG_TRACKED;
      return;
    }
  }
}

void FlagCachedListsStale() {
  Room_FlagActiveInstancesStale();
  Room_FlagDeactivatedInstancesStale();
}

// Repeats until Remove answers false, so duplicate entries of the instance go too.
void RemoveEvery(PendingInstanceList& list, CInstance* instance) {
  while (list.Remove(instance)) {
  }
}

// The destroy command's routine when it is not plugged in: Destroy, then Clean Up.
void DestroyWithEvents(CInstance* instance) {
  if (g_RoomHooks.destroyWithEvents != nullptr) {
    g_RoomHooks.destroyWithEvents(instance);
    return;
  }
  // INSTANCE_DESTROY_BEGUN is set before the events and INSTANCE_DESTROYED only after both, so
  // event code can tell an instance being destroyed from one that is finished. The instance stays
  // in its list until RemoveDead sweeps it.
  instance->instanceFlags |= INSTANCE_DESTROY_BEGUN;
  Event_PerformOnInstance(instance, instance, EVENT_DESTROY, 0);
  Event_PerformOnInstance(instance, instance, EVENT_CLEANUP, 0);
  instance->instanceFlags |= INSTANCE_DESTROYED;
  ++g_DestroyedInstanceCount;
}

// Carries out the deferred destroys whose frame lies below the limit.
void DestroyDeferred(CRoom* room, int64_t limit) {
  for (CInstance* at = room->activeFirst; at != nullptr && g_DeferredDestroyCount > 0;) {
    CInstance* next = at->roomNext;
    // The limit is exclusive: a stamp of 10 is carried out at limit 11 but not at limit 10.
    if ((at->instanceFlags & INSTANCE_DESTROY_DEFERRED) != 0 && at->deferredDestroyStamp < limit) {
      at->instanceFlags &= ~INSTANCE_DESTROY_DEFERRED;
      // Without this flag only Clean Up runs, and the Destroy event is left out.
      if ((at->instanceFlags & INSTANCE_DEFERRED_RUNS_DESTROY) != 0) {
        DestroyWithEvents(at);
      } else {
        Event_PerformOnInstance(at, at, EVENT_CLEANUP, 0);
        at->instanceFlags |= INSTANCE_DESTROYED;
        ++g_DestroyedInstanceCount;
      }
      --g_DeferredDestroyCount;
    }
    at = next;
  }
}

}  // namespace

void Room_SetLastInstanceId(int32_t id) { g_LastInstanceId = id; }
int32_t Room_GetLastInstanceId() { return g_LastInstanceId; }
// Counts up before answering, so after the last id is set to 100 the next instance gets 101.
int32_t Room_TakeNextInstanceId() { return ++g_LastInstanceId; }
void Room_SetLastTileId(int32_t id) { g_LastTileId = id; }
int32_t Room_GetLastTileId() { return g_LastTileId; }

// --- Entering ------------------------------------------------------------------------------------

void CRoom::EnterNewInstance(CInstance* instance, bool withPhysics, void* layer) {
  if (withPhysics && g_RoomHooks.createPhysicsBody != nullptr) g_RoomHooks.createPhysicsBody(instance, this);
  if (GC_IsEnabled()) GC_AddToObjectContainer(instance);
  // Sorting reads the instance's depth, so callers must have set it before they enter the
  // instance.
  InsertActiveByDepth(instance);
  InstanceIdMap_Add(instance);
  // An explicit layer wins; without one, placeInstance finds the layer from the instance's layer
  // id or depth.
  if (layer != nullptr) {
    if (g_RoomHooks.addInstanceToLayer != nullptr) g_RoomHooks.addInstanceToLayer(this, layer, instance);
  } else if (g_RoomHooks.placeInstance != nullptr) {
    g_RoomHooks.placeInstance(this, instance);
  }
  // Comes before the tree add so that the object's flags are settled when the instance reaches the
  // tree.
  InheritTrackedFlag(instance->object);
  InstanceTree_Add(instance);
  // Walks of the cached active list (instance_deactivate_all) reach the newcomer this frame.
  Room_FlagActiveInstancesStale();
}

// Called between construction and entry, when the instance has its flags but is in no room list
// yet.
static void CheckManagedCreation(const CInstance* instance) {
  if ((instance->instanceFlags & INSTANCE_MANAGED) == 0 || g_RoomHooks.managedCreationForbidden == nullptr ||
      !g_RoomHooks.managedCreationForbidden()) {
    return;
  }
  Error_Report("Unable to create managed object during draw or destroy event and before the rollback start event. %s",
               Rollback_StatusText);
}

CInstance* CRoom::CreateInstanceAtDepth(float x, float y, float depth, int32_t objectIndex) {
  auto* instance = new CInstance(x, y, Room_TakeNextInstanceId(), objectIndex, true);
  CheckManagedCreation(instance);
  // Replaces the depth left by the constructor, and must do so before EnterNewInstance sorts by
  // it.
  instance->depth = depth;
  EnterNewInstance(instance, true, nullptr);
  return instance;
}

CInstance* CRoom::CreateInstanceOnLayer(float x, float y, void* layer, int32_t objectIndex) {
  // A null layer is turned away before an id is taken, so the counter does not move.
  if (layer == nullptr) return nullptr;
  auto* instance = new CInstance(x, y, Room_TakeNextInstanceId(), objectIndex, true);
  CheckManagedCreation(instance);
  if (g_RoomHooks.layerDepth != nullptr) instance->depth = g_RoomHooks.layerDepth(layer);
  EnterNewInstance(instance, true, layer);
  return instance;
}

// Neither depth nor layer is given: the instance is sorted by the depth its constructor left and
// placed by placeInstance.
CInstance* CRoom::CreateInstance(float x, float y, int32_t objectIndex) {
  auto* instance = new CInstance(x, y, Room_TakeNextInstanceId(), objectIndex, true);
  EnterNewInstance(instance, true, nullptr);
  return instance;
}

// For an instance that already exists: it keeps its id, and no physics body is made.
void CRoom::AddInstance(CInstance* instance) { EnterNewInstance(instance, false, nullptr); }

// --- Leaving -------------------------------------------------------------------------------------

void CRoom::UnlinkInstance(CInstance* instance) {
  // Tests where the instance is, not whether it is deactivated. Between a deactivation and the
  // next SyncActivation an instance has INSTANCE_DEACTIVATED but still sits in the active list.
  if ((instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0) UnlinkDeactivated(instance);
  else UnlinkActive(instance);
}

// Layer, id map and cached lists let go of the instance before it is unlinked. Without the
// collector it is deleted here, so a caller walking a list must read roomNext before the call.
void CRoom::RemoveInstance(CInstance* instance, bool removeFromContainer) {
  if (g_RoomHooks.removeInstance != nullptr) g_RoomHooks.removeInstance(this, instance);
  InstanceIdMap_Remove(instance);
  // The cached lists must not keep a pointer to an instance that is about to go.
  FlagCachedListsStale();
  if (GC_IsEnabled()) {
    instance->RemoveFromRoom();
    if (removeFromContainer) GC_RemoveFromObjectContainer(instance);
    UnlinkInstance(instance);
    return;  // the collector frees it
  }
  UnlinkInstance(instance);
  delete instance;
}

void CRoom::RemoveInstanceKeepObject(CInstance* instance) {
  // The instance goes on to the next room, so it is never deleted here, collector or not.
  CObjectDef* object = instance->object;
  if (g_RoomHooks.removeInstance != nullptr) g_RoomHooks.removeInstance(this, instance);
  InstanceIdMap_Remove(instance);
  FlagCachedListsStale();
  instance->RemoveFromRoom();
  UnlinkInstance(instance);
  // Puts the object link back after RemoveFromRoom, since the instance lives on in the next room.
  instance->object = object;
}

void CRoom::RemoveAllInstances() {
  while (activeFirst != nullptr) RemoveInstance(activeFirst);
  // Each removal above unlinked the head, so this only settles the final state. The version change
  // makes ActiveInOrder rebuild.
  activeFirst = activeLast = nullptr;
  ClearActiveInsertHints();
  activeCount = 0;
  ++activeVersion;
}

void CRoom::RemoveAllDeactivated() {
  while (deactivatedFirst != nullptr) RemoveInstance(deactivatedFirst);
  // The loop above relies on INSTANCE_IN_DEACTIVATED_LIST being set on each entry; otherwise
  // UnlinkInstance would turn to the active list and this head would not advance.
  deactivatedFirst = deactivatedLast = nullptr;
  deactivatedCount = 0;
}

void CRoom::RemoveManagedInstances() {
  for (CInstance* at = activeFirst; at != nullptr;) {
    CInstance* next = at->roomNext;
    if ((at->instanceFlags & INSTANCE_MANAGED) != 0) {
      // The persistent mark is dropped before the removal, so the instance leaves as an ordinary
      // one. Only the active list is searched.
      at->instanceFlags &= ~INSTANCE_PERSISTENT;
      RemoveInstance(at);
    }
    at = next;
  }
}

void CRoom::RemoveDead(bool afterFrame) {
  // Without the hook the limit is -1, so deferred destroys with a stamp of zero or more keep
  // waiting.
  const int64_t limit = g_RoomHooks.deferredDestroyLimit != nullptr ? g_RoomHooks.deferredDestroyLimit(afterFrame) : -1;
  // Goes before the sweep because it marks further instances destroyed and raises the count that
  // the mass free and the sweep use.
  if (g_DeferredDestroyCount > 0) DestroyDeferred(this, limit);
  const bool treeDropped = InstanceTree_BeginMassFree(g_DestroyedInstanceCount);
  for (CInstance** first : {&activeFirst, &deactivatedFirst}) {
    // Stops as soon as the count is used up: with 3 destroyed among 500 instances, the walk ends
    // after the third is removed, and the deactivated list is not walked at all.
    for (CInstance* at = *first; at != nullptr && g_DestroyedInstanceCount > 0;) {
      CInstance* next = at->roomNext;
      if ((at->instanceFlags & INSTANCE_DESTROYED) != 0) {
        // The pending activation changes must not keep a pointer to an instance that is about to
        // be freed.
        RemoveEvery(Instance_ActivationChangeList(), at);
        RemoveInstance(at);
        --g_DestroyedInstanceCount;
      }
      at = next;
    }
  }
  InstanceTree_EndMassFree(treeDropped);
  // Starts the next round from zero even if some counted instances were in neither list of this
  // room.
  g_DestroyedInstanceCount = 0;
}

// INSTANCE_DEACTIVATED is the state asked for and INSTANCE_IN_DEACTIVATED_LIST the list the
// instance is in; this brings the second into line with the first. An instance moved by the first
// loop lacks INSTANCE_DEACTIVATED, so the second loop does not move it back.
void CRoom::SyncActivation() {
  for (CInstance* at = deactivatedFirst; at != nullptr;) {
    // Read before the move, which rewrites the links; following them afterwards would continue in
    // the other list.
    CInstance* next = at->roomNext;
    if ((at->instanceFlags & INSTANCE_DEACTIVATED) == 0) {
      UnlinkDeactivated(at);
      // Sorted in afresh by its current depth, behind others of that depth, so it does not return
      // to its old position.
      InsertActiveByDepth(at);
      at->instanceFlags &= ~INSTANCE_IN_DEACTIVATED_LIST;
      Object_AddInstance(at->object, at);
      if (g_RoomHooks.resyncInstance != nullptr) g_RoomHooks.resyncInstance(this, at);
    }
    at = next;
  }
  for (CInstance* at = activeFirst; at != nullptr;) {
    CInstance* next = at->roomNext;
    if ((at->instanceFlags & INSTANCE_DEACTIVATED) != 0) {
      UnlinkActive(at);
      AppendDeactivated(at);
      // The object's own instance list drops the instance while it is deactivated; the loop above
      // adds it again.
      Object_RemoveInstance(at->object, at);
      at->instanceFlags |= INSTANCE_IN_DEACTIVATED_LIST;
      if (g_RoomHooks.resyncInstance != nullptr) g_RoomHooks.resyncInstance(this, at);
    }
    at = next;
  }
  FlagCachedListsStale();
}

void CRoom::CleanUpPersistent() {
  for (CInstance* at = activeFirst; at != nullptr;) {
    CInstance* next = at->roomNext;
    // Only the event runs: the instances are neither marked destroyed nor removed.
    if ((at->instanceFlags & INSTANCE_PERSISTENT) != 0) Event_PerformOnInstance(at, at, EVENT_CLEANUP, 0);
    at = next;
  }
}

// --- The lists -----------------------------------------------------------------------------------

void CRoom::InsertActiveByDepth(CInstance* instance) {
  // From the deepest end towards the front: the first instance whose sort depth is not greater
  // than the newcomer's depth is the one it goes after. The walk would pass every instance after
  // a hint, so a newcomer starts at the shallowest hint no shallower than itself.
  ActiveInsertHint* nearest = nullptr;
  ActiveInsertHint* same = nullptr;
  ActiveInsertHint* free = nullptr;
  for (ActiveInsertHint& hint : activeInsertHints) {
    if (hint.instance == nullptr) free = &hint;
    // Written as a negated comparison so that a NaN depth on either side also rules the hint out.
    if (hint.instance == nullptr || !(hint.depth >= instance->depth)) continue;
    if (nearest == nullptr || hint.depth < nearest->depth) nearest = &hint;
    if (hint.depth == instance->depth) same = &hint;
  }
  // With hints at depths 0, 100 and 300, a newcomer at 50 starts from the one at 100. Everything
  // behind that hint is deeper than 100, so nothing relevant is skipped. Without a usable hint the
  // walk starts at the end.
  CInstance* after = nearest != nullptr ? nearest->instance : activeLast;
  while (after != nullptr && after->sortDepth > instance->depth) after = after->roomPrevious;
  // In a list of depths -10, 0, 0, 100, a newcomer at 0 passes 100 and lands behind the second 0.
  // Equal depths thus stay in order of arrival.
  instance->roomPrevious = after;
  instance->roomNext = after != nullptr ? after->roomNext : activeFirst;
  if (instance->roomNext != nullptr) instance->roomNext->roomPrevious = instance;
  else activeLast = instance;
  if (after != nullptr) after->roomNext = instance;
  else activeFirst = instance;
  // The walk compares this stored value, so a later change of depth alone does not upset the
  // list's order.
  instance->sortDepth = instance->depth;
  // The newcomer is the hint of its depth: the one before it at that depth now has a newcomer
  // no deeper after it. A hint of another depth keeps holding.
  if (same == nullptr) same = free;
  // With neither a hint of this depth nor a free slot, slots are replaced in turn. Losing a hint
  // only makes later walks longer.
  if (same == nullptr) {
    same = &activeInsertHints[activeInsertHintNext];
    activeInsertHintNext = (activeInsertHintNext + 1) % kActiveInsertHints;
  }
  *same = {instance, instance->depth};
  ++activeCount;
  ++activeVersion;
}

void CRoom::UnlinkActive(CInstance* instance) {
  // A hint left on an unlinked instance would start a later insertion outside the list. Clearing
  // it also frees the slot.
  for (ActiveInsertHint& hint : activeInsertHints) {
    if (hint.instance == instance) hint.instance = nullptr;
  }
  Unlink(instance, activeFirst, activeLast, activeCount);
  ++activeVersion;
}

void CRoom::ClearActiveInsertHints() {
  for (ActiveInsertHint& hint : activeInsertHints) hint.instance = nullptr;
}

const std::vector<CInstance*>& CRoom::ActiveInOrder() {
  // Rebuilds only after the list has changed. The result refers to the room's own vector, so a
  // call after a change rewrites what an earlier caller still holds.
  if (activeInOrderVersion != activeVersion) {
    activeInOrder.clear();
    for (CInstance* at = activeFirst; at != nullptr; at = at->roomNext) activeInOrder.push_back(at);
    activeInOrderVersion = activeVersion;
  }
  return activeInOrder;
}

// Links are shared between the two lists, so the instance must be out of the active one first.
// Callers set INSTANCE_IN_DEACTIVATED_LIST themselves. This list is in order of arrival, not
// depth.
void CRoom::AppendDeactivated(CInstance* instance) {
  instance->roomPrevious = deactivatedLast;
  instance->roomNext = nullptr;
  if (deactivatedLast != nullptr) deactivatedLast->roomNext = instance;
  else deactivatedFirst = instance;
  deactivatedLast = instance;
  ++deactivatedCount;
}

void CRoom::UnlinkDeactivated(CInstance* instance) {
  // No version change is needed, because ActiveInOrder mirrors only the active list.
  Unlink(instance, deactivatedFirst, deactivatedLast, deactivatedCount);
}
