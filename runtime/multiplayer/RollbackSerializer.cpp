/*
 * Turns the current room's saved instances into a flat byte image without field tags, so the order
 * of the writes is the format a reader has to follow. Rollback_WriteInstances picks the instances
 * and fills the id list, then a single RollbackSerializer writes them record by record, descending
 * from members into values, arrays and objects. That serializer keeps its reference ids for the
 * whole image, so an array shared by two instances is written out under the first and named by id
 * under the second. A false result travels up through the callers and leaves a partly written
 * buffer behind.
 */
#include "runtime/multiplayer/RollbackSerializer.h"

#include <algorithm>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Function/FunctionMathMethods.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/multiplayer/RollbackImage.h"

namespace {

// Flags that say where the instance sits rather than what it is; the reader rebuilds them.
constexpr uint32_t kPlacementFlags = INSTANCE_ON_LAYER | INSTANCE_IN_TREE;

void PutU8(IBuffer* buffer, uint8_t value) { buffer->Write(buffer_u8, Buffer_EncodeInteger(buffer_u8, value)); }
void PutI16(IBuffer* buffer, int16_t value) { buffer->Write(buffer_s16, Buffer_EncodeInteger(buffer_s16, value)); }
void PutU32(IBuffer* buffer, uint32_t value) { buffer->Write(buffer_u32, Buffer_EncodeInteger(buffer_u32, value)); }
void PutI32(IBuffer* buffer, int32_t value) { buffer->Write(buffer_s32, Buffer_EncodeInteger(buffer_s32, value)); }
void PutF32(IBuffer* buffer, float value) { buffer->Write(buffer_f32, Buffer_EncodeReal(buffer_f32, value)); }
void PutF64(IBuffer* buffer, double value) { buffer->Write(buffer_f64, Buffer_EncodeReal(buffer_f64, value)); }
// The cast to int64_t keeps the bit pattern, so a value above the signed maximum passes through as
// a negative number with the same 64 bits.
void PutU64(IBuffer* buffer, uint64_t value) {
  buffer->Write(buffer_u64, Buffer_EncodeInteger(buffer_u64, static_cast<int64_t>(value)));
}
// A null text is replaced by the literal, so the encoder is not handed a null pointer.
void PutString(IBuffer* buffer, const char* text) {
  buffer->Write(buffer_string, Buffer_EncodeText(buffer_string, text != nullptr ? text : ""));
}

void WritePathState(IBuffer* buffer, const InstancePathState& path) {
  PutI32(buffer, path.path_index);
  PutF32(buffer, path.path_position);
  PutF32(buffer, path.path_positionprevious);
  PutF32(buffer, path.path_speed);
  PutF32(buffer, path.path_scale);
  PutF32(buffer, path.path_orientation);
  PutI32(buffer, path.path_endaction);
  PutF32(buffer, path.pathXStart);
  PutF32(buffer, path.pathYStart);
  PutI32(buffer, path.timeline_index);
  PutF32(buffer, path.timelinePreviousPosition);
  PutF32(buffer, path.timeline_position);
  PutF32(buffer, path.timeline_speed);
}

// Both tests must hold: managed, and none of the INSTANCE_GONE bits set. The id list, the position
// map and the record count derive from the list this filter builds, so a change here moves them
// together.
bool IsSaved(const CInstance* instance) {
  return (instance->instanceFlags & INSTANCE_MANAGED) != 0 && (instance->instanceFlags & INSTANCE_GONE) == 0;
}

}  // namespace

// Maps each id to its index in the list, which is also the index of its record: ids [100, 205]
// give 100 -> 0 and 205 -> 1. An empty list leaves the map empty, which WriteRef takes as the sign
// to keep raw ids.
RollbackSerializer::RollbackSerializer(const std::vector<CInstance*>& instances) {
  m_InstancePositions.reserve(instances.size());
  for (size_t i = 0; i < instances.size(); ++i) {
    m_InstancePositions.emplace(instances[i]->id, static_cast<int32_t>(i));
  }
}

// The fixed fields come first and the variable members last. If a member fails, the count is
// patched to 0 and false is returned, with the bytes written so far left in place.
bool RollbackSerializer::WriteInstance(IBuffer* buffer, CInstance* instance) {
  // A stale box has to be recomputed first, since the bbox fields further down are copied as they
  // stand.
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
  // With the placement bits cleared, two instances that differ just in layer or tree flags get the
  // same flag word.
  PutU32(buffer, instance->instanceFlags & ~kPlacementFlags);
  PutI32(buffer, instance->object_index);
  PutI32(buffer, instance->sprite_index);
  for (float value : {instance->sequenceHead, instance->sequenceValue2, instance->animationSpeedFactor,
                      instance->image_index, instance->image_speed, instance->image_xscale,
                      instance->image_yscale, instance->image_angle, instance->image_alpha}) {
    PutF32(buffer, value);
  }
  PutU32(buffer, instance->image_blend);
  PutI32(buffer, instance->mask_index);
  for (float value : {instance->depth, instance->sortDepth, instance->x, instance->y, instance->xstart,
                      instance->ystart, instance->xprevious, instance->yprevious, instance->direction,
                      instance->speed, instance->friction, instance->gravity_direction, instance->gravity,
                      instance->hspeed, instance->vspeed, instance->bboxLeft, instance->bboxRight,
                      instance->bboxTop, instance->bboxBottom}) {
    PutF32(buffer, value);
  }
  PutI32(buffer, (instance->instanceFlags & INSTANCE_PERSISTENT) != 0 ? 1 : 0);
  for (int32_t alarm : instance->alarm) PutI32(buffer, alarm);
  // The 1 or 0 tells the reader whether the path block follows, as that block has no header of its
  // own.
  PutI32(buffer, instance->pathState != nullptr ? 1 : 0);
  if (instance->pathState != nullptr) WritePathState(buffer, *instance->pathState);
  PutI16(buffer, instance->stateWord);
  PutF32(buffer, instance->cachedFrameCount);

  // The member count is known only once the members are written.
  const int32_t countAt = buffer->Position();
  PutI32(buffer, 0);
  int32_t count = 0;
  const bool written = WriteMembers(buffer, instance, instance, &count);
  // Unset members are skipped, so the count can't be taken from the map beforehand. Poke
  // overwrites the placeholder at countAt, and whatever is written next relies on the buffer's
  // position still being at the end.
  buffer->Poke(countAt, buffer_s32, Buffer_EncodeInteger(buffer_s32, written ? count : 0));
  return written;
}

// Gathers the set members, sorts them and writes pairs of slot id and value. The sort frees the
// image from the map's own iteration order: the same slots come out in the same sequence however
// the map was filled. A map that was not created counts as zero members and succeeds.
bool RollbackSerializer::WriteMembers(IBuffer* buffer, CInstance* self, const KVObjectBase* object,
                                      int32_t* count) {
  *count = 0;
  if (!object->members.IsCreated()) return true;
  // Nested objects stack their pairs after ours in the one scratch vector.
  const size_t start = m_MemberScratch.size();
  object->members.ForEach([&](const MemberMap::Cell* cell) {
    // The object's own lookup decides the value; the cell's value is used when that lookup gives
    // null.
    const RValue* value = object->FindOwnMember(cell->key);
    if (value == nullptr) value = cell->value;
    if (RValue_Kind(value) != KIND_UNSET) m_MemberScratch.emplace_back(cell->key, value);
  });
  std::sort(m_MemberScratch.begin() + static_cast<std::ptrdiff_t>(start), m_MemberScratch.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // The range is fixed before the loop, because WriteValue can lead back here for a nested struct
  // that appends its pairs past it. With 3 pairs at 0 to 2, a nested struct of 2 uses 3 and 4,
  // then shrinks the vector back to 3.
  const size_t end = m_MemberScratch.size();
  bool ok = true;
  for (size_t i = start; i < end && ok; ++i) {
    // The pair is copied rather than bound by reference, since a nested call may grow the vector
    // and move its storage.
    const auto [slot, value] = m_MemberScratch[i];
    PutI32(buffer, slot);
    ok = WriteValue(buffer, self, value);
    ++*count;
  }
  // Reached after a failed write too, so the caller's range in the scratch vector stays intact
  // either way.
  m_MemberScratch.resize(start);
  return ok;
}

// Refs leave first because WriteRef picks its own kind word. For the others the full value->kind
// is written here, while the switch chooses the payload by RValue_Kind.
bool RollbackSerializer::WriteValue(IBuffer* buffer, CInstance* self, const RValue* value) {
  const uint32_t kind = RValue_Kind(value);
  if (kind == KIND_REF) return WriteRef(buffer, value);
  PutU32(buffer, value->kind);
  switch (kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
      PutF64(buffer, value->real);
      return true;
    case KIND_STRING:
      PutString(buffer, value->str != nullptr ? value->str->text : nullptr);
      return true;
    case KIND_ARRAY:
      return WriteArray(buffer, self, value);
    case KIND_PTR:
    case KIND_INT64:
      PutU64(buffer, static_cast<uint64_t>(value->i64));
      return true;
    case KIND_UNDEFINED:
    case KIND_NULL:
      return true;
    case KIND_STRUCT:
      return WriteObject(buffer, self, value);
    case KIND_INT32:
      PutI32(buffer, value->i32);
      return true;
    default:
      // The kind word is in the image already with no payload; the next value follows.
      Error_Report("Can't serialize RValue with kind=%d (%s).", static_cast<int32_t>(value->kind),
                   RValue_KindName(value));
      return true;
  }
}

// With no saved list the raw id is kept. Otherwise the ref becomes its target's list position, so
// with ids [100, 205] a ref to 205 is written as 1. A target outside the list becomes the foreign
// kind alone, with no number after it.
bool RollbackSerializer::WriteRef(IBuffer* buffer, const RValue* value) {
  const int32_t id = value->i32;
  if (m_InstancePositions.empty()) {
    PutU32(buffer, value->kind);
    PutI32(buffer, id);
    return true;
  }
  const auto found = m_InstancePositions.find(id);
  if (found == m_InstancePositions.end()) {
    PutU32(buffer, ROLLBACK_FOREIGN_REF_KIND);
    return true;
  }
  PutU32(buffer, value->kind);
  PutI32(buffer, found->second);
  return true;
}

// A null array gets a header of its own with length 0 and takes no reference id. For a real one,
// the length and elements follow just at the first meeting.
bool RollbackSerializer::WriteArray(IBuffer* buffer, CInstance* self, const RValue* value) {
  RefDynamicArrayOfRValue* array = value->arr;
  if (array == nullptr) {
    PutU8(buffer, static_cast<uint8_t>(ReferenceKind::Unnamed));
    PutI32(buffer, 0);
    return true;
  }
  if (WriteReference(buffer, self, array)) return true;
  const int32_t length = array->Length();
  PutI32(buffer, length);
  for (int32_t i = 0; i < length; ++i) {
    if (!WriteValue(buffer, self, array->ElementAt(i))) return false;
  }
  return true;
}

// Arrays and objects draw ids from one counter, starting at 0 in the order they are first met. A
// second meeting writes the Existing header with the old id.
bool RollbackSerializer::WriteReference(IBuffer* buffer, CInstance* self, const void* address) {
  if (self != nullptr && address == static_cast<const KVObjectBase*>(self)) {
    PutU8(buffer, static_cast<uint8_t>(ReferenceKind::Self));
    return true;
  }
  const auto found = m_ReferenceIds.find(address);
  if (found != m_ReferenceIds.end()) {
    PutU8(buffer, static_cast<uint8_t>(ReferenceKind::Existing));
    PutI32(buffer, found->second);
    return true;
  }
  PutU8(buffer, static_cast<uint8_t>(ReferenceKind::New));
  PutI32(buffer, m_NextReferenceId);
  // The address is registered before the caller writes the contents, so an element that leads back
  // to its container finds it here and the recursion ends. Since addresses are the keys, the
  // objects have to stay alive and in place until the last record is written.
  m_ReferenceIds.emplace(address, m_NextReferenceId++);
  return false;
}

// The leading int is 1 for a null object, and then nothing else follows.
bool RollbackSerializer::WriteObject(IBuffer* buffer, CInstance* self, const RValue* value) {
  KVObjectBase* object = value->obj;
  PutI32(buffer, object == nullptr ? 1 : 0);
  if (object == nullptr) return true;
  PutI32(buffer, object->objectKind);
  // An instance is named by id and object index but not entered, so the walk does not spill into
  // another instance's members. The one whose record is being written gets
  // ROLLBACK_SELF_INSTANCE_ID in place of its id.
  if (object->objectKind == OBJECT_KIND_INSTANCE) {
    const CInstance* instance = static_cast<const CInstance*>(object);
    PutI32(buffer, instance == self ? ROLLBACK_SELF_INSTANCE_ID : instance->id);
    PutI32(buffer, instance->object_index);
    return true;
  }
  if (WriteReference(buffer, self, object)) return true;
  switch (object->objectKind) {
    case OBJECT_KIND_METHOD: {
      const CScriptRef* method = static_cast<const CScriptRef*>(object);
      PutI32(buffer, Method_GetFunctionIndex(object));
      // The flag tells whether a bound self follows. It is written as an ordinary value and may
      // therefore recurse.
      const bool bound = RValue_Kind(&method->boundSelf) != KIND_UNSET;
      PutI32(buffer, bound ? 1 : 0);
      if (bound && !WriteValue(buffer, self, &method->boundSelf)) return false;
      break;
    }
    case OBJECT_KIND_ANIM_CURVE: {
      const CAnimCurve* curve = static_cast<const CAnimCurve*>(object);
      PutString(buffer, curve->name);
      PutI32(buffer, curve->channelCount);
      PutI32(buffer, curve->fromDataFile ? 1 : 0);
      // Channels go inline without reference headers, so the reader depends on the channelCount
      // written above.
      for (int32_t i = 0; i < curve->channelCount; ++i) {
        if (!WriteCurveChannel(buffer, self, curve->channels[i])) return false;
      }
      break;
    }
    case OBJECT_KIND_ANIM_CURVE_CHANNEL:
      if (!WriteCurveChannel(buffer, self, static_cast<const CAnimCurveChannel*>(object))) return false;
      break;
    case OBJECT_KIND_CURVE_POINT:
      if (!WriteCurvePoint(buffer, self, static_cast<const CCurvePoint*>(object))) return false;
      break;
    default:
      break;
  }
  // Kinds with and without a block of their own both end in a member list, patched the same way as
  // in WriteInstance.
  const int32_t countAt = buffer->Position();
  PutI32(buffer, 0);
  int32_t count = 0;
  const bool written = WriteMembers(buffer, self, object, &count);
  buffer->Poke(countAt, buffer_s32, Buffer_EncodeInteger(buffer_s32, written ? count : 0));
  return written;
}

// Serves a channel inside a curve as well as one that is a value of its own; the points follow
// inline after their count.
bool RollbackSerializer::WriteCurveChannel(IBuffer* buffer, CInstance* self, const CAnimCurveChannel* channel) {
  PutString(buffer, channel->name);
  PutI32(buffer, channel->type);
  PutI32(buffer, channel->iterations);
  PutI32(buffer, channel->pointCount);
  for (int32_t i = 0; i < channel->pointCount; ++i) {
    if (!WriteCurvePoint(buffer, self, channel->points[i])) return false;
  }
  return true;
}

bool RollbackSerializer::WriteCurvePoint(IBuffer* buffer, CInstance*, const CCurvePoint* point) {
  for (float value : {point->posx, point->value, point->inDx, point->inDy, point->outDx, point->outDy}) {
    PutF32(buffer, value);
  }
  return true;
}

// The filter runs once, so the id list, the position map and the records share one order. Ids 100
// and 205 give [2, 100, 205], which puts the id of record i at entry i + 1. Without a current room
// the list is [0] and the buffer receives a count of 0.
bool Rollback_WriteInstances(IBuffer* buffer, std::vector<int32_t>* idList) {
  std::vector<CInstance*> saved;
  if (Run_CurrentRoom != nullptr) {
    for (CInstance* instance = Run_CurrentRoom->activeFirst; instance != nullptr; instance = instance->roomNext) {
      if (IsSaved(instance)) saved.push_back(instance);
    }
  }
  // Filled ahead of the records, so the list is complete even when a record fails.
  idList->clear();
  idList->reserve(saved.size() + 1);
  idList->push_back(static_cast<int32_t>(saved.size()));
  for (CInstance* instance : saved) idList->push_back(instance->id);

  RollbackSerializer serializer(saved);
  PutI32(buffer, static_cast<int32_t>(saved.size()));
  for (CInstance* instance : saved) {
    if (!serializer.WriteInstance(buffer, instance)) return false;
  }
  return true;
}
