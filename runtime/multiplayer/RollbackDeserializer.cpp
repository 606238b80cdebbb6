/*
 * Rebuilds instances from a rollback image, either into the current room or into new instances
 * that belong to no room. Both entry points check the record count and then have ReadInstance read
 * each record: fixed fields first, then members through the recursive ReadValue. One reader serves
 * a whole image, because it remembers the objects already made for later back-references and the
 * instance references still to be filled in. The first failure is kept and makes every later field
 * read fail, so reads can be chained and the error reported once by the entry point.
 */
#include "runtime/multiplayer/RollbackDeserializer.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/InstanceRef.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/multiplayer/RollbackImage.h"

namespace {

// What the room keeps of an instance (its layer, the spatial index, the list it is linked in, its
// place in the queue of object changes) is the live instance's: an image that claims otherwise
// would have the room unlink it from a list it is not in.
constexpr uint32_t kPlacementFlags =
    INSTANCE_ON_LAYER | INSTANCE_IN_TREE | INSTANCE_IN_DEACTIVATED_LIST | INSTANCE_OBJECT_CHANGE_PENDING;
// The fewest bytes of each thing the image counts: a record without path or members, a member
// (slot id and kind word), an array element (kind word), a channel (empty name, three int32), a
// point (six float32).
constexpr int32_t kRecordMinimumBytes = 198;
constexpr int32_t kMemberMinimumBytes = 8;
// With these minimums a count can be refused before anything is allocated for it. A channel, for
// example, takes at least 1 byte for the name's terminator and 3 * 4 for its numbers, 13 in all.
constexpr int32_t kElementMinimumBytes = 4;
constexpr int32_t kChannelMinimumBytes = 13;
constexpr int32_t kPointBytes = 24;

CInstance* FindInstance(int32_t id) { return Instance_FindById(id); }

// Used when the record count itself cannot be read; failures inside a record are reported with the
// record's number instead.
void ReportFailure(const RollbackDeserializer& reader) {
  Error_Report("The rollback state could not be restored: %s (the instance count).", reader.Failure().c_str());
}

}  // namespace

RollbackDeserializer::RollbackDeserializer(std::vector<int32_t> mapping) : m_Mapping(std::move(mapping)) {}

bool RollbackDeserializer::Fail(IBuffer* buffer, const char* what) {
  // Only the first failure is recorded, since later ones merely follow from it. The result is
  // always false, so a caller can return it directly.
  if (m_Failure.empty()) {
    char text[160];
    std::snprintf(text, sizeof text, "%s at byte %d of %d", what, buffer->Position(), buffer->UsedSize());
    m_Failure = text;
  }
  return false;
}

// A read that does not fit leaves the position where it was, so the failure text gives the start
// of the field that was cut.
bool RollbackDeserializer::Raw(IBuffer* buffer, void* out, int32_t size, const char* what) {
  if (!m_Failure.empty()) return false;
  const int32_t at = buffer->Position();
  // Compares against the bytes left: at position 98 of 100 a 4-byte field has 2 left and fails.
  if (at < 0 || buffer->UsedSize() - at < size) return Fail(buffer, what);
  // Copied bytewise because strings of any length come before the fields, so a number may start at
  // an unaligned position.
  std::memcpy(out, buffer->Data() + at, static_cast<size_t>(size));
  buffer->Seek(1, size);
  return true;
}

// Hands out a pointer into the buffer's own data, not a copy, so it is good only while that data
// stays in place.
bool RollbackDeserializer::Text(IBuffer* buffer, const char** text, const char* what) {
  if (!m_Failure.empty()) return false;
  const int32_t at = buffer->Position();
  const int32_t left = buffer->UsedSize() - at;
  // The search for the terminator stops at the end of the used bytes; a string without one there
  // is a failure.
  const void* end = left > 0 ? std::memchr(buffer->Data() + at, 0, static_cast<size_t>(left)) : nullptr;
  if (end == nullptr) return Fail(buffer, what);
  *text = reinterpret_cast<const char*>(buffer->Data() + at);
  // The extra 1 steps over the terminator: "abc" moves the position by 4.
  buffer->Seek(1, static_cast<int32_t>(static_cast<const uint8_t*>(end) - (buffer->Data() + at)) + 1);
  return true;
}

// Passing means only that the smallest possible items would fit. Each item is still checked as it
// is read.
bool RollbackDeserializer::Count(IBuffer* buffer, int32_t* out, int32_t bytesEach, const char* what) {
  if (!I32(buffer, out, what)) return false;
  const int64_t left = buffer->UsedSize() - buffer->Position();
  // The product is taken in 64 bits: a count of 600000000 at 8 bytes each is 4800000000, which an
  // int32 cannot hold.
  if (*out < 0 || static_cast<int64_t>(*out) * bytesEach > left) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %d does not fit the image", what, *out);
    return Fail(buffer, text);
  }
  return true;
}

// The reads follow the field order of the image, so none can be moved alone. Nothing is changed
// until the flags and object index are in; a failure after that leaves the instance partly
// restored.
bool RollbackDeserializer::ReadInstance(IBuffer* buffer, CInstance* instance, bool bind) {
  uint32_t flags;
  int32_t objectIndex;
  if (!(Raw(buffer, &flags, 4, "the flags") && I32(buffer, &objectIndex, "the object index"))) return false;
  // Taken before the flags are replaced, so the live placement bits survive whatever the image
  // says: a tree bit set only in the image is dropped, one set only on the instance stays.
  const uint32_t live = instance->instanceFlags & kPlacementFlags;
  // Binding comes before the field reads, so the recorded values are the ones that remain.
  if (bind) instance->SetObject(objectIndex, (flags & INSTANCE_DEACTIVATED) == 0);
  instance->instanceFlags = (flags & ~kPlacementFlags) | live;
  instance->cachedFrameCount = -1.0f;

  // Once one read fails, ok stays false and the rest of the chain is skipped. The single test
  // after the persistent flag covers all of it.
  bool ok = I32(buffer, &instance->sprite_index, "the sprite index");
  for (float* field : {&instance->sequenceHead, &instance->sequenceValue2, &instance->animationSpeedFactor,
                       &instance->image_index, &instance->image_speed, &instance->image_xscale,
                       &instance->image_yscale, &instance->image_angle, &instance->image_alpha}) {
    ok = ok && F32(buffer, field, "the image state");
  }
  ok = ok && Raw(buffer, &instance->image_blend, 4, "the blend") && I32(buffer, &instance->mask_index, "the mask");
  for (float* field : {&instance->depth, &instance->sortDepth, &instance->x, &instance->y, &instance->xstart,
                       &instance->ystart, &instance->xprevious, &instance->yprevious, &instance->direction,
                       &instance->speed, &instance->friction, &instance->gravity_direction, &instance->gravity,
                       &instance->hspeed, &instance->vspeed, &instance->bboxLeft, &instance->bboxRight,
                       &instance->bboxTop, &instance->bboxBottom}) {
    ok = ok && F32(buffer, field, "the position and motion");
  }
  int32_t persistent = 0;
  ok = ok && I32(buffer, &persistent, "the persistent flag");
  if (!ok) return false;
  // Persistence is recorded twice, in the flags word and as this number, and the number decides.
  if (persistent > 0) instance->instanceFlags |= INSTANCE_PERSISTENT;
  else instance->instanceFlags &= ~INSTANCE_PERSISTENT;
  for (int32_t& alarm : instance->alarm) {
    if (!I32(buffer, &alarm, "the alarms")) return false;
  }
  // The alarms were written straight into the array, so the instance has to be told about it.
  instance->NoteAlarmsWritten();
  int32_t hasPath;
  if (!I32(buffer, &hasPath, "the path flag")) return false;
  if (hasPath > 0) {
    // Gathered in a local first, so that a record cut in the middle of the path leaves the
    // instance's own path state alone.
    InstancePathState path;
    float position, previous;
    if (!(I32(buffer, &path.path_index, "the path") && F32(buffer, &position, "the path") &&
          F32(buffer, &previous, "the path") && F32(buffer, &path.path_speed, "the path") &&
          F32(buffer, &path.path_scale, "the path") && F32(buffer, &path.path_orientation, "the path") &&
          I32(buffer, &path.path_endaction, "the path") && F32(buffer, &path.pathXStart, "the path") &&
          F32(buffer, &path.pathYStart, "the path") && I32(buffer, &path.timeline_index, "the timeline") &&
          F32(buffer, &path.timelinePreviousPosition, "the timeline") &&
          F32(buffer, &path.timeline_position, "the timeline") && F32(buffer, &path.timeline_speed, "the timeline"))) {
      return false;
    }
    // SetPathIndex makes the state in the instance's own storage when it has none.
    *instance->SetPathIndex(path.path_index) = path;
    // The two positions are not written through the struct: they go through their setters, once
    // the state they belong to is in place.
    instance->SetPathPosition(position);
    instance->SetPathPositionPrevious(previous);
  }
  // The state word takes 2 bytes, not 4. The frame count read here replaces the -1 set at the
  // start.
  if (!(Raw(buffer, &instance->stateWord, 2, "the mouse-over state") &&
        F32(buffer, &instance->cachedFrameCount, "the frame count"))) {
    return false;
  }
  // The box came from the image: the spatial index takes the instance's new place.
  if ((instance->instanceFlags & INSTANCE_IN_TREE) != 0) instance->QueueSpatialUpdate();
  // The instance is both the self that references may name and the object that owns the members.
  return ReadMembers(buffer, instance, instance);
}

// Touches only the members the image lists.
bool RollbackDeserializer::ReadMembers(IBuffer* buffer, CInstance* self, KVObjectBase* object) {
  int32_t count;
  if (!Count(buffer, &count, kMemberMinimumBytes, "member count")) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadMember(buffer, self, object)) return false;
  }
  return true;
}

bool RollbackDeserializer::ReadMember(IBuffer* buffer, CInstance* self, KVObjectBase* object) {
  int32_t slotId;
  if (!I32(buffer, &slotId, "a member's slot id")) return false;
  RValue* slot;
  // An object with a slot array is indexed directly, so the id from the image must lie inside it.
  // Without an array the object itself finds the slot for that id.
  if (object->slots != nullptr) {
    if (slotId < 0 || slotId >= object->slotCount) {
      char text[64];
      std::snprintf(text, sizeof text, "slot id %d outside the object's %d slots", slotId, object->slotCount);
      return Fail(buffer, text);
    }
    slot = &object->slots[slotId];
  } else {
    slot = object->ResolveMemberForWrite(slotId);
  }
  // ReadValue overwrites its target without releasing it, so the old value is let go here.
  // Undefined in between keeps the slot valid if the read fails.
  RValue_FreeRef(slot);
  RValue_InitUndefined(slot);
  GCContextScope context(object);
  return ReadValue(buffer, self, object, slot);
}

// Fills storage that holds nothing. It calls itself through ReadArray and ReadObject, so nested
// values are read depth first, in the order they were written.
bool RollbackDeserializer::ReadValue(IBuffer* buffer, CInstance* self, KVObjectBase* container, RValue* out) {
  uint32_t kind = 0;
  out->i64 = 0;
  out->flags = 0;
  out->kind = KIND_UNDEFINED;
  if (!Raw(buffer, &kind, 4, "a value's kind")) return false;
  // The kind word is kept whole, while the switch looks only at the bits under the mask.
  out->kind = kind;
  switch (kind & RVALUE_KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
    case KIND_PTR:
    case KIND_INT64:
      // These kinds share one form, 8 raw bytes, and are copied without being interpreted.
      return Raw(buffer, &out->i64, 8, "a value");
    case KIND_STRING: {
      const char* text;
      // The kind goes back to undefined until the text has been read; otherwise a failure would
      // leave a string value with no string behind it.
      out->kind = KIND_UNDEFINED;
      if (!Text(buffer, &text, "a string")) return false;
      RValue_InitString(out, text);
      return true;
    }
    case KIND_UNDEFINED:
    case KIND_NULL:
      return true;
    case KIND_INT32:
      return I32(buffer, &out->i32, "an int32 value");
    case KIND_REF: {
      int32_t v;
      if (!I32(buffer, &v, "a ref")) return false;
      // With a mapping, the stored number is an index into the id list: for {100005, 100009} a 1
      // becomes 100009. An index out of range is reported and kept as it is, and reading goes on.
      if (!m_Mapping.empty()) {
        if (v >= 0 && v < static_cast<int32_t>(m_Mapping.size())) {
          v = m_Mapping[static_cast<size_t>(v)];
        } else {
          Error_Report("Instance mapping is enabled but we tried to deserialise an out of range index. %d is not in [0, %d].",
                       v, static_cast<int32_t>(m_Mapping.size()));
        }
      }
      // The id passes through uint32 first, because a negative one widened directly would fill the
      // upper half with ones and cover the tag.
      out->i64 = static_cast<int64_t>(RVALUE_REF_TAG | static_cast<uint32_t>(v));  // the kind word as read
      return true;
    }
    case KIND_ARRAY:
      out->kind = KIND_UNDEFINED;
      return ReadArray(buffer, self, container, out);
    case KIND_STRUCT:
      out->kind = KIND_UNDEFINED;
      return ReadObject(buffer, self, container, out);
    default:
      Error_Report("Invalid RValue in deserialisation.");
      out->kind = KIND_UNDEFINED;  // an empty payload of that kind is no usable value
      return true;
  }
}

// Gives an array value, making the array on its first appearance and sharing it on later ones.
bool RollbackDeserializer::ReadArray(IBuffer* buffer, CInstance* self, KVObjectBase* container, RValue* out) {
  KVObjectBase* object;
  bool done;
  if (!ReadReference(buffer, self, container, OBJECT_KIND_ARRAY, &object, &done)) return false;
  // A back-reference may name an object of another kind. It is then treated as no array and the
  // value stays undefined.
  RefDynamicArrayOfRValue* array = object != nullptr && object->objectKind == OBJECT_KIND_ARRAY
                                       ? static_cast<RefDynamicArrayOfRValue*>(object)
                                       : nullptr;
  if (array != nullptr) {
    out->arr = array;
    out->kind = KIND_ARRAY;
    // Each value that refers to the array takes its own count. This happens before the elements
    // are read, so an element may refer to the array that holds it.
    array->IncRef();
  }
  if (done) return true;
  int32_t length;
  if (!Count(buffer, &length, kElementMinimumBytes, "array length")) return false;
  array->Resize(length);
  for (int32_t i = 0; i < length; ++i) {
    RValue* element = array->ElementAt(i);
    // Resizing may have given the element a value, and ReadValue expects empty storage.
    RValue_FreeRef(element);
    if (!ReadValue(buffer, self, array, element)) return false;
  }
  return true;
}

// Makes an empty object whose contents the caller reads next. An unknown kind gives null, which
// ReadReference turns into a failure.
KVObjectBase* RollbackDeserializer::CreateObject(int32_t objectKind, KVObjectBase* container) {
  KVObjectBase* object = nullptr;
  switch (objectKind) {
    case OBJECT_KIND_STRUCT: {
      // Serves only to create and set up the struct; the object is what is returned.
      RValue value;
      object = RValue_NewStruct(&value);
      Struct_InitPlainObject(&value);
      object->className = "___struct___";
      break;
    }
    case OBJECT_KIND_ARRAY:
      object = Array_CreateEmpty();
      break;
    case OBJECT_KIND_ANIM_CURVE:
      object = CSequenceManager::CreateAnimCurve();
      break;
    case OBJECT_KIND_ANIM_CURVE_CHANNEL:
      object = new CAnimCurveChannel();
      break;
    case OBJECT_KIND_CURVE_POINT:
      object = new CCurvePoint();
      break;
    default:
      Error_Report("No idea how to create OBJECT_KIND=%d.", objectKind);
      return nullptr;
  }
  // The collector is told that the container now refers to the new object. At the top level there
  // may be no container.
  if (container != nullptr) GC_WriteBarrier(container, object);
  return object;
}

bool RollbackDeserializer::ReadReference(IBuffer* buffer, CInstance* self, KVObjectBase* container,
                                         int32_t objectKind, KVObjectBase** out, bool* done) {
  *out = nullptr;
  *done = true;
  uint8_t tag;
  if (!Raw(buffer, &tag, 1, "a reference tag")) return false;
  int32_t id = 0;
  switch (static_cast<ReferenceKind>(tag)) {
    case ReferenceKind::New: {
      if (!I32(buffer, &id, "a reference id")) return false;
      // A method is looked up by its function instead of being made by CreateObject, and its bound
      // self follows in the image.
      if (objectKind == OBJECT_KIND_METHOD) {
        int32_t function, bound;
        if (!I32(buffer, &function, "a method's function")) return false;
        CScriptRef* method = static_cast<CScriptRef*>(Intrinsics_MethodOfFunction(function));
        if (method == nullptr) method = ScriptRef_Create();  // a function this program lacks
        if (container != nullptr) GC_WriteBarrier(container, method);
        if (!I32(buffer, &bound, "a method's bound-self flag")) return false;
        // Whatever the method was bound to is released first, as ReadValue needs an empty target.
        RValue_FreeRef(&method->boundSelf);
        RValue_InitUnset(&method->boundSelf);
        if (bound > 0) {
          // A bound self is an object, left to the collector when the method goes: a text or an
          // array there would never be released, so the image is refused.
          const bool read = ReadValue(buffer, self, method, &method->boundSelf);
          // Checked even when the read failed, because an array cut halfway is already stored in
          // the bound self and has to be released too.
          const uint32_t kind = RValue_Kind(&method->boundSelf);
          if (kind == KIND_STRING || kind == KIND_ARRAY) {
            RValue_FreeIfRef(&method->boundSelf);
            RValue_InitUnset(&method->boundSelf);
            // A failed read has already recorded its reason, so only a complete value of the wrong
            // kind gets this one.
            return read ? Fail(buffer, "a method bound to a value that is no object") : false;
          }
          if (!read) return false;
        }
        *out = method;
      } else {
        *out = CreateObject(objectKind, container);
      }
      if (*out == nullptr) return Fail(buffer, "an object of a kind that cannot be made");
      // Registered before the contents are read, so that a struct holding itself works: its member
      // comes as Existing with the same id and finds this entry.
      m_Objects[id] = *out;
      *done = false;
      return true;
    }
    case ReferenceKind::Existing: {
      if (!I32(buffer, &id, "a reference id")) return false;
      const auto found = m_Objects.find(id);
      // An unknown id is reported and gives a null object, but reading goes on: a back-reference
      // has no contents, so the position is still right.
      if (found == m_Objects.end()) Error_Report("RefID %d has no object (malformed input?).", id);
      else *out = found->second;
      return true;
    }
    case ReferenceKind::Self:
      *out = self;
      return true;
    // Such an object has contents but no id, so nothing later in the image can refer back to it.
    case ReferenceKind::Unnamed:
      *out = CreateObject(objectKind, container);
      if (*out == nullptr) return Fail(buffer, "an object of a kind that cannot be made");
      *done = false;
      return true;
    default: {
      Error_Report("Invalid ReferenceKind %d (malformed input?).", tag);
      // What follows the bad tag cannot be told apart from the next field.
      return Fail(buffer, "an unknown reference tag");
    }
  }
}

// Sets the value's object before reading its contents. A null object is a struct value with a null
// pointer, not undefined.
bool RollbackDeserializer::ReadObject(IBuffer* buffer, CInstance* self, KVObjectBase* container, RValue* out) {
  int32_t isNull = 0, objectKind = 0;
  if (!I32(buffer, &isNull, "an object's null flag")) return false;
  out->kind = KIND_STRUCT;
  out->obj = nullptr;
  if (isNull > 0) return true;
  if (!I32(buffer, &objectKind, "an object kind")) return false;
  // An instance is stored only as its id and object index; its own state is in its record.
  if (objectKind == OBJECT_KIND_INSTANCE) {
    int32_t id, objectIndex;
    if (!(I32(buffer, &id, "an instance id") && I32(buffer, &objectIndex, "an object index"))) return false;
    // The reserved id stands for the instance whose record is being read, whatever its id is now.
    CInstance* instance = id == ROLLBACK_SELF_INSTANCE_ID ? self : FindInstance(id);
    // An instance not found yet leaves a null pointer and a note of the slot's address. That slot
    // must stay where it is until ResolveInstanceFixups runs.
    if (instance != nullptr) out->obj = instance;
    else m_Fixups.push_back({out, id, objectIndex});
    return true;
  }
  KVObjectBase* object;
  bool done;
  if (!ReadReference(buffer, self, container, objectKind, &object, &done)) return false;
  out->obj = object;
  if (done) return true;
  switch (objectKind) {
    case OBJECT_KIND_ANIM_CURVE:
      if (!ReadAnimCurve(buffer, self, static_cast<CAnimCurve*>(object))) return false;
      break;
    case OBJECT_KIND_ANIM_CURVE_CHANNEL:
      if (!ReadCurveChannel(buffer, self, static_cast<CAnimCurveChannel*>(object))) return false;
      break;
    case OBJECT_KIND_CURVE_POINT:
      if (!ReadCurvePoint(buffer, static_cast<CCurvePoint*>(object))) return false;
      break;
    // The other kinds have no fields of their own, only the member list that ends every object.
    default:
      break;
  }
  return ReadMembers(buffer, self, object);
}

bool RollbackDeserializer::ReadAnimCurve(IBuffer* buffer, CInstance* self, CAnimCurve* curve) {
  const char* name;
  int32_t count, flag;
  if (!(Text(buffer, &name, "a curve name") && Count(buffer, &count, 4 + kChannelMinimumBytes, "curve channel count"))) {
    return false;
  }
  // The curve may already have a name, so it is released before the copy takes its place.
  Sequence_FreeName(&curve->name);
  curve->name = Sequence_CopyName(name);
  if (!I32(buffer, &flag, "a curve flag")) return false;
  curve->fromDataFile = flag > 0;
  std::vector<CAnimCurveChannel*> channels(static_cast<size_t>(count));
  // All channels are made and attached before the first is read, so a failure partway leaves them
  // belonging to the curve.
  for (CAnimCurveChannel*& channel : channels) {
    channel = new CAnimCurveChannel();
    GC_WriteBarrier(curve, channel);
  }
  curve->SetChannels(channels.data(), count);
  for (CAnimCurveChannel* channel : channels) {
    if (!ReadCurveChannel(buffer, self, channel)) return false;
  }
  return true;
}

bool RollbackDeserializer::ReadCurveChannel(IBuffer* buffer, CInstance*, CAnimCurveChannel* channel) {
  const char* name;
  int32_t type, iterations, count;
  // The channel keeps its old name and settings until the whole header has been read.
  if (!(Text(buffer, &name, "a channel name") && I32(buffer, &type, "a channel type") &&
        I32(buffer, &iterations, "a channel's iterations") && Count(buffer, &count, kPointBytes, "channel point count"))) {
    return false;
  }
  Sequence_FreeName(&channel->name);
  channel->name = Sequence_CopyName(name);
  channel->type = type;
  channel->iterations = iterations;
  std::vector<CCurvePoint*> points(static_cast<size_t>(count));
  for (CCurvePoint*& point : points) {
    point = new CCurvePoint();
    if (!ReadCurvePoint(buffer, point)) return false;
  }
  channel->SetPoints(points.data(), count);
  return true;
}

bool RollbackDeserializer::ReadCurvePoint(IBuffer* buffer, CCurvePoint* point) {
  // Six floats of 4 bytes make up the 24 that the point count is checked against.
  for (float* field : {&point->posx, &point->value, &point->inDx, &point->inDy, &point->outDx, &point->outDy}) {
    if (!F32(buffer, field, "a curve point")) return false;
  }
  return true;
}

// Must run after the last record, when instances that come later in the image than the references
// to them exist. One that is still missing is reported and its reference stays null.
void RollbackDeserializer::ResolveInstanceFixups() {
  for (const InstanceFixup& fixup : m_Fixups) {
    if (CInstance* instance = FindInstance(fixup.id)) {
      fixup.slot->obj = instance;
    } else {
      Error_Report("Couldn't find instance %d of object %d (%s) referenced in rollback data.", fixup.id,
                   fixup.objectIndex, Object_GetName(fixup.objectIndex));
    }
  }
  m_Fixups.clear();
}

bool RollbackDeserializer::ReadRecordCount(IBuffer* buffer, int32_t* count) {
  // At 198 bytes a record, 1000 bytes left allow a count of 5 (990) but not 6 (1188).
  return Count(buffer, count, kRecordMinimumBytes, "instance count");
}

bool Rollback_ReadInstances(IBuffer* buffer, const std::vector<int32_t>* idList) {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return false;
  std::vector<int32_t> listed;
  // The list's first entry is not an instance id and is dropped, which also sets the base for
  // mapped refs: for {2, 100005, 100009}, index 0 means 100005.
  if (idList != nullptr && !idList->empty()) listed.assign(idList->begin() + 1, idList->end());
  RollbackDeserializer reader(listed);
  int32_t count;
  // Read before anything changes, so that an image cut before its first record leaves the room.
  if (!reader.ReadRecordCount(buffer, &count)) {
    ReportFailure(reader);
    return false;
  }
  const std::unordered_set<int32_t> wanted(listed.begin(), listed.end());
  std::unordered_map<int32_t, CInstance*> live;
  std::vector<CInstance*> extra;
  const int64_t frame = Run_GetRollbackFrame();
  // The walk only sorts instances into those to overwrite and those to remove. Removing them here
  // would change the list while it is being followed.
  for (CInstance* instance = room->activeFirst; instance != nullptr; instance = instance->roomNext) {
    // Instances not managed by rollback are neither restored nor removed.
    if ((instance->instanceFlags & INSTANCE_MANAGED) == 0) continue;
    if (wanted.count(instance->id) != 0) {
      live.emplace(instance->id, instance);
    } else if ((instance->instanceFlags & INSTANCE_DESTROY_DEFERRED) == 0 || instance->deferredDestroyStamp > frame) {
      // An unlisted instance already waiting to be destroyed goes only if its stamp is later than
      // the restored frame: at frame 100 a stamp of 120 is removed and one of 90 is left.
      extra.push_back(instance);
    }
  }
  // Instances made after the saved frame go at once, with their Clean Up event only.
  for (CInstance* instance : extra) Instance_DestroyTargets(instance, instance, instance->id, false, true);

  // New instances start out under this object, and ReadInstance then binds them to the recorded
  // one.
  const int32_t internalObject = g_InternalObjectIndex;
  int32_t record = 0;
  // Captures the record number by reference, so the message names the record being read when it
  // failed.
  auto fail = [&]() {
    Error_Report("The rollback state could not be restored: %s (instance record %d).", reader.Failure().c_str(), record);
    return false;
  };
  // With an id list the records come in list order, and the list decides how many are read.
  if (idList != nullptr || count == 0) {
    for (int32_t id : listed) {
      const auto found = live.find(id);
      if (found != live.end()) {
        CInstance* instance = found->second;
        // A live instance is overwritten in place and not bound again, so pointers to it stay
        // good.
        if (!reader.ReadInstance(buffer, instance, false)) return fail();
        CLayer* layer = instance->layerId != -1 ? Layer_Find(room, instance->layerId) : nullptr;
        if (layer != nullptr) {
          // The instance's layer field and the room's own lookup can disagree. The field then
          // takes the lookup's answer before the instance is added to the layer its field named.
          const int32_t holding = Layer_GetInstanceLayerId(room, instance->id);
          if (holding != instance->layerId) {
            instance->layerId = holding;
            Layer_AddInstance(room, layer, instance);
          }
        }
      } else {
        CInstance* instance = room->CreateInstance(0, 0, internalObject);
        if (instance == nullptr || !reader.ReadInstance(buffer, instance, true)) return fail();
      }
      ++record;
    }
  } else {
    // Without a list no record can be matched to a live instance, so each one makes a new
    // instance.
    for (; record < count; ++record) {
      CInstance* instance = room->CreateInstance(0, 0, internalObject);
      if (instance == nullptr || !reader.ReadInstance(buffer, instance, true)) return fail();
    }
  }
  reader.ResolveInstanceFixups();
  return true;
}

bool Rollback_ReadDetachedInstances(IBuffer* buffer, std::vector<CInstance*>* instances) {
  // The mapping is empty, so refs keep the numbers written in the image.
  RollbackDeserializer reader({});
  int32_t count;
  if (!reader.ReadRecordCount(buffer, &count)) {
    ReportFailure(reader);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    CInstance* instance = new CInstance(0, 0, 0, g_InternalObjectIndex);
    // Added to the caller's list before it is read, so that even a half-read instance can be
    // deleted by the caller after a failure.
    instances->push_back(instance);
    if (!reader.ReadInstance(buffer, instance, true)) {
      Error_Report("The rollback state could not be read: %s (instance record %d).", reader.Failure().c_str(), i);
      return false;
    }
  }
  return true;
}
