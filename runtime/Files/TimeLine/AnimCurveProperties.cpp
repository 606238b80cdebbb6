// The script properties of curves ("name", "channels"), channels ("name", "type", "iterations",
// "points") and points ("posx", "value"). Writes to these mark the objects changed, so the
// channels' sample caches follow.
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Gives scripts named access to curves, channels and points through three accessor tables, each
// attached to a prototype slot that all objects initialised here for that class share. A read goes
// from the table to a getter that copies a field into the result, and lists can also be read one
// element at a time. A write is accepted only for the whole value; it replaces the field or list
// and then marks the object changed. Points are marked on their own, and their channel finds out
// later by comparing stamps, so a setter that touches a channel must mind the order of rebuilding
// and marking.
CAnimCurve* Curve(KVObjectBase* self) { return static_cast<CAnimCurve*>(self); }
CAnimCurveChannel* Channel(KVObjectBase* self) { return static_cast<CAnimCurveChannel*>(self); }
CCurvePoint* Point(KVObjectBase* self) { return static_cast<CCurvePoint*>(self); }

// A name that was never set is null and reads as an empty string.
void ReadName(RValue* result, const char* name) { RValue_InitString(result, name != nullptr ? name : ""); }

// The copy is made before the old name is freed, so the new text has been read in full before any
// storage goes.
void ReplaceName(char** name, RValue* value) {
  char* copy = Sequence_CopyName(SequenceProperty_Text(value));
  Sequence_FreeName(name);
  *name = copy;
}

// Element `index` of a reference list, or the whole list as a new array.
template <typename T>
RValue* ReadList(RValue* result, T* const* items, int32_t count, int32_t index) {
  // With 3 items, index 2 gives the last object, while 3 or a negative index is reported and
  // leaves the result as the caller prepared it.
  if (index == PROPERTY_WHOLE_VALUE) {
    // The cast treats the T pointers as base pointers without adjusting them, so the KVObjectBase
    // part must sit at the very start of T.
    Array_FromObjects(result, reinterpret_cast<KVObjectBase* const*>(items), count);
  } else if (index < 0 || index >= count) {
    Error_Report("Trying to access entry %d in an array with %d elements", index, count);
  } else {
    RValue_FromObject(result, items[index]);
  }
  return result;
}

// The checks of a channels or points write; true with the new objects in `out`.
bool ReadReplacement(RValue** args, bool channels, KVObjectBase*** out, int32_t* count) {
  const char* property = channels ? "channels" : "points";
  // Both lists are replaced as a unit: an indexed write is refused before the value is even looked
  // at.
  if (SequenceProperty_SetterIndex(args) != PROPERTY_WHOLE_VALUE) {
    Error_Report("Can't currently set an individual element of the %s property", property);
    return false;
  }
  RefDynamicArrayOfRValue* array = SequenceProperty_Array(args[0]);
  if (array == nullptr) return false;
  // A length without storage behind it is refused here, while a length of zero passes this test.
  if (array->Length() > 0 && array->elements == nullptr) {
    Error_Report("Invalid array passed to %s property", property);
    return false;
  }
  const int32_t kind = channels ? OBJECT_KIND_ANIM_CURVE_CHANNEL : OBJECT_KIND_CURVE_POINT;
  // `bad` is the position of an entry of the wrong kind, or negative when all fit. The callers use
  // and free `out` only after true, so the old list stays whole when one entry is wrong.
  const int32_t bad = SequenceProperty_ObjectsOfKind(array, kind, out);
  if (bad >= 0 && channels) {
    Error_Report("Entry %d in array passed to channels property is not an animation curve channel", bad);
  } else if (bad >= 0) {
    Error_Report("Entry %d in array passed to points property is not a point", bad);
  }
  if (bad >= 0) return false;
  *count = array->Length();
  return true;
}

// --- Curves ----------------------------------------------------------------------------------------

RValue* GetCurveName(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) ReadName(result, Curve(self)->name);
  return result;
}

RValue* SetCurveName(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  CAnimCurve* curve = Curve(self);
  ReplaceName(&curve->name, args[0]);
  curve->IsChangedSince(curve->changeStamp);
  curve->MarkChanged();
  return result;
}

RValue* GetChannels(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  return ReadList(result, Curve(self)->channels, Curve(self)->channelCount, index);
}

RValue* SetChannels(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  KVObjectBase** objects = nullptr;
  int32_t count = 0;
  if (!ReadReplacement(args, true, &objects, &count)) {
    return result;
  }
  CAnimCurve* curve = Curve(self);
  // The pointer array is freed on the next line, so the curve has to keep its own copy of the
  // pointers.
  curve->SetChannels(reinterpret_cast<CAnimCurveChannel* const*>(objects), count);
  if (objects != nullptr) KV_FREE(objects);
  curve->IsChangedSince(curve->changeStamp);
  curve->MarkChanged();
  return result;
}

// --- Channels --------------------------------------------------------------------------------------

RValue* GetChannelName(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) ReadName(result, Channel(self)->name);
  return result;
}

RValue* SetChannelName(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  CAnimCurveChannel* channel = Channel(self);
  ReplaceName(&channel->name, args[0]);
  // A pending point change must be dealt with before the channel is marked. NeedsRebuild looks for
  // points newer than the channel's stamp: with the channel at 5 and a point at 7, marking the
  // channel 8 first would hide the point and leave old samples in use.
  if (channel->NeedsRebuild()) channel->RebuildSamples();
  channel->MarkChanged();
  return result;
}

template <int32_t CAnimCurveChannel::*Field>
RValue* GetChannelInt(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, Channel(self)->*Field);
  return result;
}

// One setter serves both `type` and `iterations`. The integer is stored as given; a type of 7, for
// instance, is kept and evaluates as linear.
template <int32_t CAnimCurveChannel::*Field>
RValue* SetChannelInt(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  CAnimCurveChannel* channel = Channel(self);
  channel->*Field = RValue_ToInt32(args[0]);
  // Both fields shape the samples but leave the points' stamps alone, so the stamp check would not
  // notice this write. The cache is emptied by hand instead.
  channel->ClearSamples();
  channel->MarkChanged();
  return result;
}

RValue* GetPoints(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  return ReadList(result, Channel(self)->points, Channel(self)->pointCount, index);
}

RValue* SetPoints(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  KVObjectBase** objects = nullptr;
  int32_t count = 0;
  if (!ReadReplacement(args, false, &objects, &count)) {
    return result;
  }
  CAnimCurveChannel* channel = Channel(self);
  // Replacing the list also empties the sample cache, which is why no ClearSamples call follows
  // here.
  channel->SetPoints(reinterpret_cast<CCurvePoint* const*>(objects), count);
  if (objects != nullptr) KV_FREE(objects);
  channel->MarkChanged();
  return result;
}

// --- Points ----------------------------------------------------------------------------------------

template <float CCurvePoint::*Field>
RValue* GetPointFloat(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, Point(self)->*Field);
  return result;
}

// Marking the point is enough to reach the cache: the channel that holds it sees a newer stamp at
// its next NeedsRebuild, so the point needs no link back. Numbers take the direct path, other
// kinds are converted, and both are narrowed to float.
template <float CCurvePoint::*Field>
RValue* SetPointFloat(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  const RValue* value = args[0];
  Point(self)->*Field = float(RValue_Kind(value) == KIND_NUMBER ? value->real : RValue_ToReal(value));
  Point(self)->MarkChanged();
  return result;
}

constexpr NativeAccessorEntry kCurveAccessors[] = {
    {"name", GetCurveName, SetCurveName},
    {"channels", GetChannels, SetChannels},
};
constexpr NativeAccessorEntry kChannelAccessors[] = {
    {"name", GetChannelName, SetChannelName},
    {"type", GetChannelInt<&CAnimCurveChannel::type>, SetChannelInt<&CAnimCurveChannel::type>},
    {"iterations", GetChannelInt<&CAnimCurveChannel::iterations>, SetChannelInt<&CAnimCurveChannel::iterations>},
    {"points", GetPoints, SetPoints},
};
// The bezier handles have no rows, so scripts cannot reach them through these accessors.
constexpr NativeAccessorEntry kPointAccessors[] = {
    {"posx", GetPointFloat<&CCurvePoint::posx>, SetPointFloat<&CCurvePoint::posx>},
    {"value", GetPointFloat<&CCurvePoint::value>, SetPointFloat<&CCurvePoint::value>},
};

// One slot per class. Each init function must pass its own, or objects of one class would pick up
// another's accessors.
NativeClassHolder g_CurvePrototype;
NativeClassHolder g_ChannelPrototype;
NativeClassHolder g_PointPrototype;

}  // namespace

// The row count is passed by hand here and in the two functions below, so a row added to a table
// also needs its count raised.
void AnimCurve_InitNativeClass(CAnimCurve* curve) {
  curve->InitNativeClass(&g_CurvePrototype.prototype, "AnimationCurve", "AnimationCurvePrototype", kCurveAccessors, 2);
}

void AnimCurveChannel_InitNativeClass(CAnimCurveChannel* channel) {
  channel->InitNativeClass(&g_ChannelPrototype.prototype, "AnimationCurveChannel", "AnimationCurveChannelPrototype",
                           kChannelAccessors, 4);
}

void CurvePoint_InitNativeClass(CCurvePoint* point) {
  point->InitNativeClass(&g_PointPrototype.prototype, "CurvePoint", "CurvePointPrototype", kPointAccessors, 2);
}
