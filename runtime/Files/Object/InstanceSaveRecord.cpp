// The instance's record inside a game save: its id, flag word, object, image and motion fields,
// box, alarms, the path and timeline state when it has one, its layer id and its script variables
// (slot id and serialised value each). Written at the save image's alignment 1, little-endian.
//
// Loading fills a freshly constructed instance that is in no room yet. Every value and count is
// checked against the bytes left, so a damaged record is refused instead of read out of step.
#include <cstdio>
#include <initializer_list>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"
#include "runtime/Files/Run/GameSaveValues.h"

namespace {

// Bits that describe where the instance sits now rather than what it is: the on-layer bit stays
// the instance's own, and a loaded instance is in no spatial index yet.
constexpr uint32_t kPlacementBits = INSTANCE_ON_LAYER | INSTANCE_IN_TREE;

// Slot id and the value's kind word: the least a member takes.
constexpr int32_t kMemberMinimumBytes = 8;

void WritePathState(StateWriter& out, const InstancePathState& path) {
  out.Int(path.path_index);
  out.Float(path.path_position);
  out.Float(path.path_positionprevious);
  out.Float(path.path_speed);
  out.Float(path.path_scale);
  out.Float(path.path_orientation);
  out.Int(path.path_endaction);
  out.Float(path.pathXStart);
  out.Float(path.pathYStart);
  out.Int(path.timeline_index);
  out.Float(path.timelinePreviousPosition);
  out.Float(path.timeline_position);
  out.Float(path.timeline_speed);
}

// The path state through its setters, so the positions come back clamped to [0, 1].
bool ReadPathState(StateReader& in, CInstance* instance) {
  int32_t pathIndex, endAction, timelineIndex;
  float position, previous, speed, scale, orientation, xStart, yStart, timelinePrevious, timelinePosition,
      timelineSpeed;
  if (!(in.Int(&pathIndex) && in.Float(&position) && in.Float(&previous) && in.Float(&speed) &&
        in.Float(&scale) && in.Float(&orientation) && in.Int(&endAction) && in.Float(&xStart) &&
        in.Float(&yStart) && in.Int(&timelineIndex) && in.Float(&timelinePrevious) &&
        in.Float(&timelinePosition) && in.Float(&timelineSpeed))) {
    return false;
  }
  instance->SetPathIndex(pathIndex);
  instance->SetPathPosition(position);
  instance->SetPathPositionPrevious(previous);
  instance->SetPathSpeed(speed);
  instance->SetPathScale(scale);
  instance->SetPathOrientation(orientation);
  instance->SetPathEndAction(endAction);
  instance->SetPathXStart(xStart);
  instance->SetPathYStart(yStart);
  instance->SetTimelineIndex(timelineIndex);
  instance->SetTimelinePrevPosition(timelinePrevious);
  instance->SetTimelinePosition(timelinePosition);
  instance->SetTimelineSpeed(timelineSpeed);
  return true;
}

bool ReadMembers(StateReader& in, IBuffer* buffer, CInstance* instance) {
  int32_t count;
  if (!in.Count(&count, kMemberMinimumBytes, "the instance's variable count")) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t slot;
    if (!in.Int(&slot)) return false;
    if (slot < 0) return in.Fail("a variable with a negative slot id");
    RValue value;
    value.flags = 0;
    if (!GameSave_ReadValue(buffer, &value)) {
      char what[96];
      std::snprintf(what, sizeof what, "the value of variable %d of instance %d", slot, instance->id);
      return in.Fail(what);
    }
    GCContextScope context(instance);
    RValue_Assign(instance->SlotRef(slot), &value);
    RValue_FreeIfRef(&value);
  }
  return true;
}

}  // namespace

void CInstance::SaveState(IBuffer* buffer) {
  if ((instanceFlags & INSTANCE_BBOX_STALE) != 0) Compute_BoundingBox(true);
  StateWriter out{buffer};
  out.Int(id);
  out.UInt(instanceFlags);
  out.Int(object_index);
  out.Int(sprite_index);
  for (float value : {image_index, image_speed, image_xscale, image_yscale, image_angle, image_alpha}) out.Float(value);
  out.UInt(image_blend);
  out.Int(mask_index);
  for (float value : {depth, x, y, xstart, ystart, xprevious, yprevious, direction, speed, friction,
                      gravity_direction, gravity, hspeed, vspeed, bboxLeft, bboxRight, bboxTop, bboxBottom}) {
    out.Float(value);
  }
  out.Flag((instanceFlags & INSTANCE_PERSISTENT) != 0);
  for (int32_t value : alarm) out.Int(value);
  out.Flag(pathState != nullptr);
  if (pathState != nullptr) WritePathState(out, *pathState);
  out.Int(layerId);

  // The i-th member written is the i-th occupied cell of the map; its value is the instance's
  // own storage of that slot (the fixed slot when there is one).
  out.Int(members.IsCreated() ? members.Count() : 0);
  members.ForEach([&](const MemberMap::Cell* cell) {
    const int32_t slot = cell->key;
    const RValue* value = FindOwnMember(slot);
    out.Int(slot);
    GameSave_WriteValue(buffer, value != nullptr ? value : cell->value);
  });
}

bool CInstance::LoadState(IBuffer* buffer, bool addToObjectLists) {
  StateReader in(buffer);
  uint32_t savedFlags;
  int32_t objectIndex;
  if (!(in.Int(&id) && in.UInt(&savedFlags) && in.Int(&objectIndex))) return false;

  // Binding the object takes solid, visible and persistent from its definition; the saved word is
  // put back afterwards, so what the game had changed on the instance survives the load.
  SetObject(objectIndex, addToObjectLists && (savedFlags & INSTANCE_DEACTIVATED) == 0);
  instanceFlags = (savedFlags & ~kPlacementBits) | (instanceFlags & INSTANCE_ON_LAYER);
  cachedFrameCount = -1.0f;

  bool persistent;
  if (!(in.Int(&sprite_index) && in.Float(&image_index) && in.Float(&image_speed) && in.Float(&image_xscale) &&
        in.Float(&image_yscale) && in.Float(&image_angle) && in.Float(&image_alpha) && in.UInt(&image_blend) &&
        in.Int(&mask_index))) {
    return false;
  }
  for (float* value : {&depth, &x, &y, &xstart, &ystart, &xprevious, &yprevious, &direction, &speed, &friction,
                       &gravity_direction, &gravity, &hspeed, &vspeed, &bboxLeft, &bboxRight, &bboxTop,
                       &bboxBottom}) {
    if (!in.Float(value)) return false;
  }
  if (!in.Flag(&persistent)) return false;
  if (persistent) instanceFlags |= INSTANCE_PERSISTENT;
  else instanceFlags &= ~INSTANCE_PERSISTENT;
  for (int32_t& value : alarm) {
    if (!in.Int(&value)) return false;
  }
  NoteAlarmsWritten();
  int32_t hasPathState;
  if (!in.Int(&hasPathState)) return false;
  if (hasPathState != 0 && !ReadPathState(in, this)) return false;
  if (!in.Int(&layerId)) return false;
  return ReadMembers(in, buffer, this);
}
