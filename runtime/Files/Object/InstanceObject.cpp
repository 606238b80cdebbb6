// Binding an instance to its object: the first binding, instance_change with its deferred move
// between object lists, copying one instance into another, and leaving the room.
#include <cstring>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

void SetFlag(uint32_t& word, uint32_t bit, bool on) {
  if (on) word |= bit;
  else word &= ~bit;
}

}  // namespace

// Solid, visible and persistent from the definition, then its sprite (steps 2.6 and 2.7).
void CInstance::TakeObjectFlags(const CObjectDef* definition) {
  if (definition->IsSolid()) {
    instanceFlags |= INSTANCE_SOLID;
    MarkBoxStale();
  } else {
    instanceFlags &= ~INSTANCE_SOLID;
    // Instances the index holds for their object's sake stay; others need no entry.
    if ((definition->flags & (OBJECT_FLAG_COLLISION | OBJECT_FLAG_TRACKED)) == 0) RemoveFromSpatialIndex();
  }
  // Both bits are written whether on or off, so a visibility or persistence the game had set on
  // the instance is lost at every rebinding.
  SetFlag(instanceFlags, INSTANCE_VISIBLE, definition->IsVisible());
  SetFlag(instanceFlags, INSTANCE_PERSISTENT, definition->IsPersistent());
  SetSpriteIndex(definition->spriteIndex);
}

// Binds at once, unlike ChangeObject: the instance leaves its old object's lists here and joins
// the new one's in the same call. Mask, depth, flags and sprite are all reset from the definition,
// so a caller with its own values for them must write those afterwards, as LoadState does.
void CInstance::SetObject(int32_t objectIndex, bool addToObjectLists) {
  object_index = objectIndex;
  if (object != nullptr) {
    Object_RemoveInstance(object, this);
    object = nullptr;
  }
  // Only the stored index becomes 0; the lookup below still receives -1, so this does not bind the
  // instance to object 0.
  if (objectIndex == -1) object_index = 0;
  CObjectDef* definition = Object_Get(objectIndex);
  object = definition;
  // Runs before the null test, so an unbinding is noted as well.
  InstanceTree_NoteObjectChange(this);
  if (definition == nullptr) return;
  if (addToObjectLists) Object_AddInstance(definition, this);
  mask_index = definition->maskIndex;
  depth = static_cast<float>(definition->depth);
  TakeObjectFlags(definition);
  SetFlag(instanceFlags, INSTANCE_MANAGED, definition->IsManaged());
  MarkBoxStale();
}

// Rebinds the instance immediately but leaves it in the old object's lists until
// RelinkAfterChange, so code walking those lists is not disturbed by the change.
void CInstance::ChangeObject(int32_t objectIndex) {
  Instance_ObjectChangeList().AddUnique(this);
  instanceFlags |= INSTANCE_OBJECT_CHANGE_PENDING;
  object_index = objectIndex;
  // Only the first change records the old object. Going from A to B and then to C before the
  // relink keeps A here, and A's list is the one that still holds the instance.
  if (previousObject == nullptr) previousObject = object;
  CObjectDef* definition = Object_Get(objectIndex);
  object = definition;
  InstanceTree_NoteObjectChange(this);
  // With no definition the instance keeps its old mask, depth and flags, but it is already queued,
  // so the relink still takes it off the previous object's lists.
  if (definition == nullptr) return;
  mask_index = definition->maskIndex;
  if (!LayoutGeneration2) depth = static_cast<float>(definition->depth);
  TakeObjectFlags(definition);
  if (!LayoutGeneration2) Instance_LayerResyncList().AddUnique(this);
  // The old body leaves its world; the new object's physics settings make a new one.
  if (physicsObject != nullptr && g_InstanceFreePhysics != nullptr) g_InstanceFreePhysics(this);
  if (g_RoomHooks.createPhysicsBody != nullptr) g_RoomHooks.createPhysicsBody(this, Run_CurrentRoom);
  MarkBoxStale();
}

// Completes what ChangeObject began. The pending flag and the queue entry are not cleared here.
void CInstance::RelinkAfterChange() {
  if (previousObject != nullptr) Object_RemoveInstance(previousObject, this);
  previousObject = nullptr;
  if (object != nullptr) Object_AddInstance(object, this);
  // Both bits are tested because they can disagree: a queued activation has cleared
  // INSTANCE_DEACTIVATED while the instance still sits in the deactivated list, and unlinking it
  // from the active list would then be wrong.
  if ((instanceFlags & INSTANCE_DEACTIVATED) == 0 && Run_CurrentRoom != nullptr &&
      (instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) == 0) {
    // Re-sorting keeps the count: unlink, then insert by the (possibly new) depth.
    Run_CurrentRoom->UnlinkActive(this);
    Run_CurrentRoom->InsertActiveByDepth(this);
  }
}

// Copies the id too, so both instances carry the same one until the caller assigns another. The
// old object's lists must be left first, because the object pointer is overwritten further down.
void CInstance::CopyFrom(const CInstance* source, bool addToObjectLists) {
  if (object != nullptr) Object_RemoveInstance(object, this);
  cachedFrameCount = -1.0f;
  id = source->id;
  sprite_index = source->sprite_index;
  sequenceHead = source->sequenceHead;
  sequenceValue2 = source->sequenceValue2;
  animationSpeedFactor = source->animationSpeedFactor;
  image_index = source->image_index;
  image_speed = source->image_speed;
  image_xscale = source->image_xscale;
  image_yscale = source->image_yscale;
  image_angle = source->image_angle;
  image_alpha = source->image_alpha;
  image_blend = source->image_blend;
  mask_index = source->mask_index;
  depth = source->depth;
  x = source->x;
  y = source->y;
  xstart = source->xstart;
  ystart = source->ystart;
  xprevious = source->xprevious;
  yprevious = source->yprevious;
  // Both descriptions of the motion are copied directly, not through the setters. Recomputing
  // would lose data: an instance at rest facing 90 has components 0 and 0, from which
  // SpeedFromComponents would give direction 0.
  direction = source->direction;
  speed = source->speed;
  friction = source->friction;
  gravity_direction = source->gravity_direction;
  gravity = source->gravity;
  hspeed = source->hspeed;
  vspeed = source->vspeed;
  if ((source->instanceFlags & INSTANCE_BBOX_STALE) != 0) MarkBoxStale();
  else instanceFlags &= ~INSTANCE_BBOX_STALE;
  bboxLeft = source->bboxLeft;
  bboxTop = source->bboxTop;
  bboxRight = source->bboxRight;
  bboxBottom = source->bboxBottom;
  object_index = source->object_index;
  object = source->object;
  InstanceTree_NoteObjectChange(this);
  if (addToObjectLists && object != nullptr) Object_AddInstance(object, this);
  // The raw copy bypasses SetAlarm, so NoteAlarmsWritten must follow, and only once the object is
  // set. Alarms 0 and 2 running, for example, add bits 1 and 4 to the object's runningAlarms.
  std::memcpy(alarm, source->alarm, sizeof alarm);
  NoteAlarmsWritten();
  if (source->members.Count() > 0) {
    // Strings and arrays are shared by reference (the copy takes a reference).
    const MemberMap::Cell* cells = source->members.Cells();
    // Occupied cells are scattered through the table, so the walk covers its capacity, not its
    // count; a hash of 0 marks an empty cell. Variables the copy already had under other keys are
    // not removed.
    for (int32_t i = 0; i < source->members.Capacity(); ++i) {
      if (cells[i].hash == 0) continue;
      RValue_Assign(ResolveMemberForWrite(cells[i].key), cells[i].value);
      if (KVObjectBase* target = RValue_AsObject(cells[i].value)) GC_WriteBarrier(this, target);
    }
  }
  // Replaces the whole word, so flag bits changed by the steps above do not survive.
  instanceFlags = source->instanceFlags;
  // A source without path state leaves the copy's own untouched. SetPathIndex comes first and
  // creates the state, which makes the direct pathState access below valid.
  if (const InstancePathState* path = source->pathState) {
    SetPathIndex(path->path_index);
    SetPathPosition(path->path_position);
    SetPathSpeed(path->path_speed);
    SetPathScale(path->path_scale);
    SetPathOrientation(path->path_orientation);
    SetPathEndAction(path->path_endaction);
    pathState->path_positionprevious = path->path_positionprevious;  // stored unclamped
    SetTimelineIndex(path->timeline_index);
    SetTimelinePrevPosition(path->timelinePreviousPosition);
    SetTimelinePosition(path->timeline_position);
    SetTimelineSpeed(path->timeline_speed);
  }
  creationCode = source->creationCode;
  preCreateCode = source->preCreateCode;
  // instance_copy: the copy's skeleton shows what the source's shows.
  if (CSkeletonInstance* from = const_cast<CInstance*>(source)->GetSkeleton()) {
    if (CSkeletonInstance* to = GetSkeleton()) to->CopyFrom(*from);
  }
  layerId = source->layerId;
}

void CInstance::RemoveFromRoom() {
  // A change left in the queue could reach RelinkAfterChange, which would insert the instance into
  // the room's active list again even with no object.
  Run_RemoveFromPendingLists(this);
  RemoveFromSpatialIndex();
  if (object != nullptr) Object_RemoveInstance(object, this);
  // While an object change is pending, the previous object's lists are the ones holding the
  // instance, so both objects are handled.
  if (previousObject != nullptr) Object_RemoveInstance(previousObject, this);
  object = nullptr;
  previousObject = nullptr;
}
