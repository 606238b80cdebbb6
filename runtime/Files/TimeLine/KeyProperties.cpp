// The script classes of channel keys: every class has "channel", then the data of its kind
// (sprite, sound, text layout, colour, value, curve link, nested sequence, event names). Indices
// and sizes are stored without range checks; the evaluation is their consumer.
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/TrackKeys.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The cast is unchecked, so K has to be the class, or a base of the class, whose accessor table
// names the function. GetCurve and SetCurve use the base CCurveTrackKey because colour and real
// keys share them.
template <typename K>
K* Key(KVObjectBase* self) {
  return static_cast<K*>(self);
}

// --- Texts -----------------------------------------------------------------------------------------

template <typename K, char* K::*Field>
RValue* GetText(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  // A key without a text reads as the empty string, so script gets a string in either case. When
  // the index is refused, result stays as it came in.
  if (SequenceProperty_Whole(index)) RValue_InitString(result, Key<K>(self)->*Field ? Key<K>(self)->*Field : "");
  return result;
}

// The member pointer is a template argument, which lets one body serve the string key's "value"
// and the text key's "text". As in the other setters here, the index comes out of args through
// SequenceProperty_SetterIndex and the new value is args[0].
template <typename K, char* K::*Field>
RValue* SetText(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) {
    SequenceProperty_ReplaceText(&(Key<K>(self)->*Field), args[0]);
  }
  return result;
}

// Vertical alignment from bit 8 up, horizontal in bits 0-7.
RValue* GetAlignmentV(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  // The shift has no mask, so everything above the low byte is returned: a stored 0x0201 reads as
  // 2.
  if (SequenceProperty_Whole(index)) RValue_FromInt32(result, Key<CTextTrackKey>(self)->alignment >> 8);
  return result;
}

RValue* SetAlignmentV(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  int32_t& alignment = Key<CTextTrackKey>(self)->alignment;
  // The low byte is kept and everything above it is rebuilt from one byte of input. Writing 2 over
  // 0x0101 gives 0x0201, and an input of 258 also counts as 2.
  alignment = (alignment & 0xFF) | ((RValue_ToInt32(args[0]) & 0xFF) << 8);
  return result;
}

RValue* GetAlignmentH(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromInt32(result, Key<CTextTrackKey>(self)->alignment & 0xFF);
  return result;
}

RValue* SetAlignmentH(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  int32_t& alignment = Key<CTextTrackKey>(self)->alignment;
  // The mirror of SetAlignmentV: all bits above the low byte survive. Writing 2 over 0x0201 gives
  // 0x0202, and -1 is stored as 255 without touching the vertical part.
  alignment = (alignment & ~0xFF) | (RValue_ToInt32(args[0]) & 0xFF);
  return result;
}

// --- Colours, values and curve links ---------------------------------------------------------------

void ClearCurveLink(CCurveTrackKey* key) {
  // The three fields form one link and are reset together. Index -1 is also what a curve outside
  // the table carries, so the flag and the pointer must go too, or GetCurve would still return the
  // old embedded curve.
  key->hasEmbeddedCurve = 0;
  key->curveIndex = -1;
  key->embeddedCurve = nullptr;
}

// Script order alpha, red, green, blue; the stored colour has red in the low byte.
float Component(uint32_t colour, int32_t i) {
  // The position in this table is the script index and the entry is the bit offset in the stored
  // colour. For 0xFF0000FF the four components come out as 1, 1, 0, 0, which is opaque red.
  constexpr int32_t kShift[4] = {24, 0, 8, 16};
  return float(double((colour >> kShift[i]) & 0xFF) / 255.0);
}

RValue* GetColour(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  const uint32_t colour = Key<CColorTrackKey>(self)->colour;
  // The whole property is an array of four numbers from 0 to 1, while an index gives a single
  // number on the same scale.
  if (index == PROPERTY_WHOLE_VALUE) {
    const double components[4] = {Component(colour, 0), Component(colour, 1), Component(colour, 2),
                                  Component(colour, 3)};
    SequenceProperty_NumberArray(result, components, 4);
  } else if (uint32_t(index) > 3) {
    // The unsigned comparison covers both ends: a negative index other than the whole-value marker
    // turns into a huge number and is reported here as well.
    Error_Report("trying to access index %d from an array with 4 elements", index);
  } else {
    RValue_FromReal(result, Component(colour, index));
  }
  return result;
}

RValue* SetColour(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  auto* key = Key<CColorTrackKey>(self);
  if (RValue_Kind(args[0]) == KIND_ARRAY) {
    RefDynamicArrayOfRValue* array = args[0]->arr;
    // The length must be exactly four and is checked before anything is written, so a refused
    // array leaves both the colour and the curve link as they were.
    if (array == nullptr || array->elements == nullptr || array->Length() != 4) {
      Error_Report("Invalid array passed to color property");
      return result;
    }
    int32_t c[4];
    // The conversion cuts off the fraction, so 0.5 becomes 127.5 and then 127. Script order is
    // kept in c, with alpha at index 0.
    for (int32_t i = 0; i < 4; ++i) c[i] = int32_t(RValue_AsReal(array->ElementAt(i)) * 255.0);
    // Packs alpha, red, green, blue into the stored layout. The masks keep a component outside 0
    // to 1 from spilling into its neighbours; alpha needs none because the shift drops its upper
    // bits.
    key->colour = (uint32_t(c[1]) & 0xFF) | (uint32_t(c[2]) & 0xFF) << 8 | (uint32_t(c[3]) & 0xFF) << 16 |
                  uint32_t(c[0]) << 24;
  } else {
    // A plain number is taken as a colour already packed in the stored layout, with alpha in the
    // top byte and red in the lowest; nothing is scaled or reordered.
    key->colour = uint32_t(RValue_ToInt32(args[0]));
  }
  // Both forms of the write end here: a fixed colour replaces whatever curve the key was linked
  // to.
  ClearCurveLink(key);
  return result;
}

// Reading "value" uses the generic number getter, but writing needs its own function because a
// fixed value must also drop the curve link, just as SetColour does.
RValue* SetRealValue(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  auto* key = Key<CRealTrackKey>(self);
  key->value = float(RValue_AsReal(args[0]));
  ClearCurveLink(key);
  return result;
}

RValue* GetCurve(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (!SequenceProperty_Whole(index)) return result;
  auto* key = Key<CCurveTrackKey>(self);
  // An embedded curve takes precedence, and the table is asked only when there is none. The flag
  // and the pointer are both tested, so a set flag with a null pointer falls back to curveIndex.
  CAnimCurve* curve = key->hasEmbeddedCurve && key->embeddedCurve != nullptr
                          ? key->embeddedCurve
                          : CSequenceManager::GetAnimCurve(key->curveIndex);
  SequenceProperty_ObjectOrMinusOne(result, curve);
  return result;
}

// A curve object (one outside the table is embedded) or the index of a curve in the table.
RValue* SetCurve(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  auto* key = Key<CCurveTrackKey>(self);
  CAnimCurve* curve = nullptr;
  // The kind is tested before the cast, and any other value is converted to a number and looked up
  // as a table index.
  if (Sequence_ValueIsKind(args[0], OBJECT_KIND_ANIM_CURVE)) {
    curve = static_cast<CAnimCurve*>(args[0]->obj);
  } else {
    curve = CSequenceManager::GetAnimCurve(RValue_ToInt32(args[0]));
    if (curve == nullptr) {
      // An index that finds no curve returns before any field is written, so the key keeps its
      // former link.
      Error_Report("Invalid curve passed to curve property of keyframe channel");
      return result;
    }
  }
  // The curve's own index decides the form of the link. A curve with index 5 is stored as 5 with
  // no embedded pointer; one with index -1 sets the flag and is held by pointer. All three fields
  // are written each time, so nothing of the previous link is left over.
  key->curveIndex = curve->index;
  key->hasEmbeddedCurve = curve->index == -1 ? 1 : 0;
  key->embeddedCurve = curve->index == -1 ? curve : nullptr;
  GC_WriteBarrier(key, curve);
  return result;
}

// --- Nested sequences and events -------------------------------------------------------------------

RValue* GetSequence(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (!SequenceProperty_Whole(index)) return result;
  SequenceProperty_ObjectOrMinusOne(result, CSequenceManager::GetSequence(Key<CSequenceTrackKey>(self)->sequenceIndex));
  return result;
}

RValue* SetSequence(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  // Accepts a sequence object or a number that is looked up in the manager. Both routes meet in
  // the null test below, which leaves the key unchanged on failure.
  CSequence* sequence = Sequence_ValueIsKind(args[0], OBJECT_KIND_SEQUENCE)
                            ? static_cast<CSequence*>(args[0]->obj)
                            : CSequenceManager::GetSequence(RValue_ToInt32(args[0]));
  if (sequence == nullptr) {
    Error_Report("Invalid sequence passed to sequence property of keyframe channel");
    return result;
  }
  // The key holds the index and not the pointer, so GetSequence looks the sequence up again at
  // each read and follows whatever the manager has at that index then.
  Key<CSequenceTrackKey>(self)->sequenceIndex = sequence->index;
  GC_WriteBarrier(self, sequence);
  return result;
}

RValue* GetEvents(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  const auto* key = Key<CMessageEventKey>(self);
  auto text = [](const char* t) { return t != nullptr ? t : ""; };
  if (index != PROPERTY_WHOLE_VALUE) {
    // An index outside the list is reported and result is left untouched; with no events, every
    // index ends up here.
    if (index < 0 || index >= key->eventCount) {
      Error_Report("Trying to access entry %d in an array with %d elements", index, key->eventCount);
    } else {
      RValue_InitString(result, text(key->events[index]));
    }
    return result;
  }
  // Each whole read builds a new array, so script that alters the array it got does not change the
  // key. To change the events it has to assign the property again.
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  // The array is grown once to its final length before ElementAt is used to fill it. A key without
  // events skips this and returns an empty array.
  if (key->eventCount > 0) array->Grow(key->eventCount);
  for (int32_t i = 0; i < key->eventCount; ++i) RValue_InitString(array->ElementAt(i), text(key->events[i]));
  result->arr = array;
  result->kind = KIND_ARRAY;
  return result;
}

// The texts are collected in a temporary list first and the key is touched only once every entry
// has proved to be a string. One bad entry therefore leaves the old events in place.
RValue* SetEvents(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (SequenceProperty_SetterIndex(args) != PROPERTY_WHOLE_VALUE) {
    Error_Report("Can't currently set an individual element of the events property");
    return result;
  }
  RefDynamicArrayOfRValue* array = SequenceProperty_Array(args[0]);
  if (array == nullptr) return result;
  const int32_t n = array->Length();
  if (n > 0 && array->elements == nullptr) {
    Error_Report("Invalid array passed to events property");
    return result;
  }
  // Holds only pointers to the strings in the script array. An empty array allocates nothing and
  // passes null with a count of 0 to the key.
  const char** texts = n > 0 ? static_cast<const char**>(KV_ALLOC(sizeof(char*) * size_t(n))) : nullptr;
  for (int32_t i = 0; i < n; ++i) {
    texts[i] = RValue_AsString(array->ElementAt(i));
    if (texts[i] == nullptr) {
      Error_Report("Entry %d in array passed to events property is not a string", i);
      // This early exit has to release the list itself; the strings it points to are not freed
      // here.
      KV_FREE(texts);
      return result;
    }
  }
  Key<CMessageEventKey>(self)->SetEvents(texts, n);
  if (texts != nullptr) KV_FREE(texts);
  return result;
}

// --- Tables ----------------------------------------------------------------------------------------

template <auto Field>
constexpr NativeAccessorEntry Number(const char* name) {
  // The field is part of the template arguments, so every field gets its own getter and setter
  // pair and the table entry needs no further data.
  return {name, SequenceProperty_GetNumber<Field>, SequenceProperty_SetNumber<Field>};
}

// Shared as the first entry of every table below, which makes "channel" work the same way on all
// key classes.
constexpr NativeAccessorEntry kChannel = Number<&CTrackKeyBase::channel>("channel");

constexpr NativeAccessorEntry kBase[] = {kChannel};
constexpr NativeAccessorEntry kGraphic[] = {kChannel, Number<&CGraphicTrackKey::spriteIndex>("spriteIndex")};
constexpr NativeAccessorEntry kInstance[] = {kChannel, Number<&CInstanceTrackKey::objectIndex>("objectIndex")};
constexpr NativeAccessorEntry kSpriteFrames[] = {kChannel, Number<&CSpriteFramesTrackKey::imageIndex>("imageIndex")};
constexpr NativeAccessorEntry kAudio[] = {kChannel, Number<&CAudioTrackKey::soundIndex>("soundIndex"),
                                          Number<&CAudioTrackKey::emitterIndex>("emitterIndex"),
                                          Number<&CAudioTrackKey::playbackMode>("playbackMode")};
constexpr NativeAccessorEntry kBool[] = {kChannel, Number<&CBoolTrackKey::value>("value")};
constexpr NativeAccessorEntry kString[] = {
    kChannel,
    {"value", GetText<CStringTrackKey, &CStringTrackKey::value>, SetText<CStringTrackKey, &CStringTrackKey::value>}};
constexpr NativeAccessorEntry kText[] = {
    kChannel,
    {"text", GetText<CTextTrackKey, &CTextTrackKey::text>, SetText<CTextTrackKey, &CTextTrackKey::text>},
    Number<&CTextTrackKey::wrap>("wrap"),
    {"alignmentV", GetAlignmentV, SetAlignmentV},
    {"alignmentH", GetAlignmentH, SetAlignmentH},
    Number<&CTextTrackKey::fontIndex>("fontIndex")};
// Both spellings use the same two functions and so the same stored colour; neither is a separate
// value.
constexpr NativeAccessorEntry kColour[] = {
    kChannel, {"color", GetColour, SetColour}, {"colour", GetColour, SetColour}, {"curve", GetCurve, SetCurve}};
constexpr NativeAccessorEntry kReal[] = {
    kChannel, {"value", SequenceProperty_GetNumber<&CRealTrackKey::value>, SetRealValue}, {"curve", GetCurve, SetCurve}};
constexpr NativeAccessorEntry kSequence[] = {kChannel, {"sequence", GetSequence, SetSequence}};
constexpr NativeAccessorEntry kMessage[] = {kChannel, {"events", GetEvents, SetEvents}};

// In KeyScriptClass order.
constexpr NativeClassInfo kKeyClasses[KEY_CLASS_COUNT] = {
    NativeClass_Info("SequenceKeyframeData", "SequenceKeyframeDataPrototype", kBase),
    NativeClass_Info("SequenceGraphicKeyframeData", "SequenceGraphicKeyframeDataPrototype", kGraphic),
    NativeClass_Info("SequenceInstanceKeyframeData", "SequenceInstanceKeyframeDataPrototype", kInstance),
    NativeClass_Info("SequenceSpriteFramesKeyframeData", "SequenceSpriteFramesKeyframeDataPrototype", kSpriteFrames),
    NativeClass_Info("SequenceAudioKeyframeData", "SequenceAudioKeyframeDataPrototype", kAudio),
    NativeClass_Info("SequenceBoolKeyframeData", "SequenceBoolKeyframeDataPrototype", kBool),
    NativeClass_Info("SequenceStringKeyframeData", "SequenceStringKeyframeDataPrototype", kString),
    NativeClass_Info("SequenceTextKeyframeData", "SequenceTextKeyframeDataPrototype", kText),
    NativeClass_Info("SequenceColourKeyframeData", "SequenceColourKeyframeDataPrototype", kColour),
    NativeClass_Info("SequenceRealKeyframeData", "SequenceRealKeyframeDataPrototype", kReal),
    NativeClass_Info("SequenceSequenceKeyframeData", "SequenceSequenceKeyframeDataPrototype", kSequence),
    NativeClass_Info("SequenceMessageEventKeyframeData", "SequenceMessageEventKeyframeDataPrototype", kMessage),
};

// One prototype slot per class, parallel to kKeyClasses and shared by all keys of that class.
NativeClassHolder g_KeyPrototypes[KEY_CLASS_COUNT];

}  // namespace

// The kind indexes both arrays without a range check, so it must be below KEY_CLASS_COUNT. It must
// also fit the real type of the key, because the installed accessors cast to that type unchecked.
// A new kind needs its row at the matching position.
void TrackKey_InitScriptClass(CTrackKeyBase* key, KeyScriptClass kind) {
  const NativeClassInfo& c = kKeyClasses[kind];
  key->InitNativeClass(&g_KeyPrototypes[kind].prototype, c.name, c.prototypeName, c.accessors, c.accessorCount);
}
