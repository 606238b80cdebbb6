/*
 * Walks the instances that a target number names, one at a time, as a small state machine. Begin
 * picks the starting stage, Current settles on an item and moves to a later stage when one runs
 * out, and Next only steps the cursor of the present stage. An object target passes through its
 * own list, the queued object changes, the queued activations and, on request, the room's
 * deactivated instances. Aliveness is not checked here, so callers filter for it.
 */
#include "runtime/Files/Object/InstanceIterator.h"

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"

namespace {

// True when the instance's object is the target object or one of its descendants.
bool IsOfObject(const CInstance* instance, const CObjectDef* target) {
  if (instance->object_index == target->objectIndex) return true;
  return Object_IsAncestor(Object_Get(instance->object_index), target->objectIndex);
}

}  // namespace

void InstanceIterator::Begin(int32_t targetNumber, KVObjectBase* self, KVObjectBase* other, bool deactivatedToo) {
  *this = InstanceIterator{};
  target = targetNumber;
  // Only an object walk consults this; single targets and the room walk end without reaching the
  // deactivated stage.
  includeDeactivated = deactivatedToo;
  switch (targetNumber) {
    case -1:
      single = self;
      stage = STAGE_SINGLE;
      return;
    case -2:
      single = other;
      stage = STAGE_SINGLE;
      return;
    case -3:
      stage = STAGE_ROOM;
      roomCursor = Run_CurrentRoom != nullptr ? Run_CurrentRoom->activeFirst : nullptr;
      return;
    case -5:
      single = g_GlobalObject;
      stage = STAGE_SINGLE;
      return;
    default:
      break;
  }
  if (targetNumber < 0) return;  // names nothing
  // Numbers from INSTANCE_ID_BASE up are instance ids and smaller ones object indexes. The id
  // lookup also finds destroyed and deactivated instances.
  if (targetNumber >= INSTANCE_ID_BASE) {
    single = Instance_FindById(targetNumber);
    stage = STAGE_SINGLE;
    return;
  }
  object = Object_Get(targetNumber);
  if (object == nullptr) return;
  node = object->allInstances.First();
  stage = node != nullptr ? STAGE_OBJECT_LIST : STAGE_OBJECT_CHANGES;
}

// Calling this again without Next gives the same item as long as the lists are unchanged, because
// the cursor rests on the match.
KVObjectBase* InstanceIterator::Current() {
  for (;;) {
    switch (stage) {
      case STAGE_SINGLE:
        if (single == nullptr) stage = STAGE_DONE;
        return single;
      case STAGE_ROOM:
        if (roomCursor == nullptr) stage = STAGE_DONE;
        return roomCursor;
      case STAGE_OBJECT_LIST:
        if (node != nullptr) return node->item;
        stage = STAGE_OBJECT_CHANGES;
        index = 0;
        continue;
      case STAGE_OBJECT_CHANGES:
      case STAGE_ACTIVATIONS: {
        const bool changes = stage == STAGE_OBJECT_CHANGES;
        PendingInstanceList& list = changes ? Instance_ObjectChangeList() : Instance_ActivationChangeList();
        // The index stops on a match rather than after it. If only the third entry fits, it rests
        // at 2 until Next makes it 3.
        for (; index < list.Count(); ++index) {
          CInstance* instance = list[index];
          // A queued activation counts only while its instance is still flagged as being in the
          // deactivated list; a queued object change needs no such flag.
          bool queued = changes || (instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0;
          if (queued && IsOfObject(instance, object)) return instance;
        }
        // Both queues share this index, so it must return to 0 or the activations would be entered
        // partway.
        index = 0;
        if (changes) {
          stage = STAGE_ACTIVATIONS;
          continue;
        }
        if (includeDeactivated && Run_CurrentRoom != nullptr) {
          stage = STAGE_DEACTIVATED;
          deactivatedCursor = Run_CurrentRoom->deactivatedFirst;
          continue;
        }
        stage = STAGE_DONE;
        return nullptr;
      }
      case STAGE_DEACTIVATED:
        // The deactivated list belongs to the room and mixes objects, so each entry is matched
        // against the target, unlike those of the object's own list.
        while (deactivatedCursor != nullptr && !IsOfObject(deactivatedCursor, object)) {
          deactivatedCursor = deactivatedCursor->roomNext;
        }
        if (deactivatedCursor == nullptr) stage = STAGE_DONE;
        return deactivatedCursor;
      default:
        return nullptr;
    }
  }
}

// The link is read from the current item at this moment, so that item must still be valid and
// linked when the caller steps on.
void InstanceIterator::Next() {
  switch (stage) {
    case STAGE_SINGLE:
      single = nullptr;
      break;
    case STAGE_ROOM:
      if (roomCursor != nullptr) roomCursor = roomCursor->roomNext;
      break;
    case STAGE_OBJECT_LIST:
      if (node != nullptr) node = node->newer;
      break;
    case STAGE_OBJECT_CHANGES:
    case STAGE_ACTIVATIONS:
      ++index;
      break;
    case STAGE_DEACTIVATED:
      if (deactivatedCursor != nullptr) deactivatedCursor = deactivatedCursor->roomNext;
      break;
    default:
      break;
  }
}
