// The eleven script properties of sequences: name, loopmode, playbackSpeed, playbackSpeedType,
// length, xorigin, yorigin, volume, messageEventKeyframes, momentKeyframes and tracks. Writes
// never mark a sequence changed.
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/TimeLine/Keyframes.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// An unchecked cast: these accessors may be registered only on CSequence objects, as
// Sequence_InitNativeClass does.
CSequence* Self(KVObjectBase* self) { return static_cast<CSequence*>(self); }

// Numbers are read directly; other kinds go through the general conversion.
double Real(const RValue* value) { return RValue_Kind(value) == KIND_NUMBER ? value->real : RValue_ToReal(value); }

// A sequence without a name reads as an empty string. As in the other getters that take only the
// whole property, a real index is reported and the result stays as it was passed in.
RValue* GetName(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_InitString(result, Self(self)->name ? Self(self)->name : "");
  return result;
}

RValue* SetName(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  // The copy is made before the old name is freed, so the assignment still works if the text
  // points into that name.
  char* copy = Sequence_CopyName(SequenceProperty_Text(args[0]));
  Sequence_FreeName(&Self(self)->name);
  Self(self)->name = copy;
  return result;
}

// The field is a template argument, so each instantiation is a plain function with the signature
// the accessor table needs. Integers reach scripts as reals.
template <int32_t CSequence::*Field>
RValue* GetInt(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, Self(self)->*Field);
  return result;
}

template <float CSequence::*Field>
RValue* GetFloat(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, Self(self)->*Field);
  return result;
}

RValue* SetLoopmode(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  const int32_t mode = RValue_ToInt32(args[0]);
  // WrapHead knows only modes 0, 1 and 2. Any other value is written to the console and the old
  // mode stays; the script is not stopped by an error report. The message shows the value as a
  // real, before its conversion to an integer.
  if (mode < 0 || mode > 2) {
    g_DebugConsole->Output("Trying to set loopmode property of sequence to out-of-bounds value %f\n", Real(args[0]));
  } else {
    Self(self)->loopmode = mode;
  }
  return result;
}

RValue* SetSpeedType(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  const int32_t type = RValue_ToInt32(args[0]);
  // Handled like loopmode: only 0 (per second) and 1 (per game frame) are stored, anything else
  // keeps the old type.
  if (type < 0 || type > 1) {
    g_DebugConsole->Output("Trying to set playbackSpeedType property of sequence to out-of-bounds value %f\n",
                           Real(args[0]));
  } else {
    Self(self)->playbackSpeedType = type;
  }
  return result;
}

// A float field; `floor` 1 stores values below 0 as 0, 2 stores values not above 0 as 0.
template <float CSequence::*Field, int floor>
RValue* SetFloat(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  float value = float(Real(args[0]));
  if (floor == 1 && value < 0) value = 0;
  // Written as a negated test so that NaN, for which every comparison is false, also becomes 0.
  if (floor == 2 && !(value > 0)) value = 0;
  Self(self)->*Field = value;
  return result;
}

template <CSequenceBaseClass* CSequence::*Store>
RValue* GetKeyframes(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (!SequenceProperty_Whole(index)) return result;
  auto* store = static_cast<IKeyframeStore*>(Self(self)->*Store);
  // A missing store reads as the number -1, not as an empty array, so scripts can tell the two
  // apart.
  if (store == nullptr) RValue_FromReal(result, -1);
  else KeyframeStore_ReadKeyframes(store, result, PROPERTY_WHOLE_VALUE);
  return result;
}

template <CSequenceBaseClass* CSequence::*Store>
RValue* SetKeyframes(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  auto* store = static_cast<IKeyframeStore*>(Self(self)->*Store);
  // The index is checked before the store, so an indexed write gets the same message whether or
  // not the store exists.
  if (SequenceProperty_SetterIndex(args) != PROPERTY_WHOLE_VALUE) {
    Error_Report("Can't currently set an individual element of the keyframes property");
  } else if (store == nullptr) {
    Error_Report("Sequence data is corrupted");
  } else {
    KeyframeStore_WriteKeyframes(store, args[0]);
  }
  return result;
}

RValue* GetTracks(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  CSequence* sequence = Self(self);
  const int32_t count = sequence->TrackCount();
  if (index == PROPERTY_WHOLE_VALUE) {
    // A temporary list for building the array, sized by TrackCount. The loop below runs to the end
    // of the links, so the count must equal the length of the list or the write leaves the buffer.
    KVObjectBase** tracks = count > 0 ? static_cast<KVObjectBase**>(KV_ALLOC(sizeof(KVObjectBase*) * size_t(count))) : nullptr;
    int32_t i = 0;
    for (CSequenceBaseTrack* t = sequence->firstTrack; t != nullptr; t = t->next) tracks[i++] = t;
    Array_FromObjects(result, tracks, count);
    if (tracks != nullptr) KV_FREE(tracks);
  } else if (index < 0 || index >= count) {
    Error_Report("trying to access index %d from an array with %d elements", index, count);
  } else {
    CSequenceBaseTrack* t = sequence->firstTrack;
    // The range check above guarantees that the walk meets no null: with 3 tracks, index 2 takes
    // two steps from the first.
    for (int32_t i = 0; i < index; ++i) t = t->next;
    RValue_FromObject(result, t);
  }
  return result;
}

RValue* SetTracks(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  KVObjectBase** tracks = nullptr;
  int32_t count = 0;
  // On false the reason, if there is one to give, has been reported and no buffer was handed out,
  // so returning here leaks nothing.
  if (!SequenceProperty_ReadTracks(args, &tracks, &count)) return result;
  // The cast treats object pointers as track pointers. ReadTracks has checked the kind of each
  // entry, but it also relies on KVObjectBase lying at the very start of a track. An empty array
  // arrives as null with count 0.
  Self(self)->SetTracks(reinterpret_cast<CSequenceBaseTrack* const*>(tracks), count);
  if (tracks != nullptr) KV_FREE(tracks);
  return result;
}

// Each row is a script name with its getter and setter. The number of rows is passed by hand at
// the end of this file, so adding or removing one means changing the 11 there.
constexpr NativeAccessorEntry kSequenceAccessors[] = {
    {"name", GetName, SetName},
    {"loopmode", GetInt<&CSequence::loopmode>, SetLoopmode},
    {"playbackSpeed", GetFloat<&CSequence::playbackSpeed>, SetFloat<&CSequence::playbackSpeed, 0>},
    {"playbackSpeedType", GetInt<&CSequence::playbackSpeedType>, SetSpeedType},
    {"length", GetFloat<&CSequence::length>, SetFloat<&CSequence::length, 1>},
    {"xorigin", GetFloat<&CSequence::xorigin>, SetFloat<&CSequence::xorigin, 0>},
    {"yorigin", GetFloat<&CSequence::yorigin>, SetFloat<&CSequence::yorigin, 0>},
    {"volume", GetFloat<&CSequence::volume>, SetFloat<&CSequence::volume, 2>},
    {"messageEventKeyframes", GetKeyframes<&CSequence::messageEventKeyframes>,
     SetKeyframes<&CSequence::messageEventKeyframes>},
    {"momentKeyframes", GetKeyframes<&CSequence::momentKeyframes>, SetKeyframes<&CSequence::momentKeyframes>},
    {"tracks", GetTracks, SetTracks},
};

// One holder serves every sequence, so all of them share a single prototype.
NativeClassHolder g_SequencePrototype;

}  // namespace

void Sequence_InitNativeClass(CSequence* sequence) {
  sequence->InitNativeClass(&g_SequencePrototype.prototype, "Sequence", "SequencePrototype", kSequenceAccessors, 11);
}
