// The script class of keyframes ("SequenceKeyframe": frame, length, stretch, disabled, channels)
// and the "keyframes" member of every keyframe store, whose read and write tracks and sequences
// share. Writes never mark anything changed.
#include <algorithm>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Support/SupportVarious.h"
#include "runtime/Files/TimeLine/Keyframes.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/TrackKeys.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Unchecked, and valid because SequenceKeyframe_InitProperties installs these accessors on a
// KeyframeBase.
KeyframeBase* Self(KVObjectBase* self) { return static_cast<KeyframeBase*>(self); }

// Whole: the keys sorted by channel (a bubble sort that only swaps a strictly smaller channel
// forward, so equal channels keep their slot order). Indexed: slot order, as the map holds them.
RValue* GetChannels(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  const KeyframeBase* keyframe = Self(self);
  const int32_t count = keyframe->ChannelCount();
  if (index != PROPERTY_WHOLE_VALUE) {
    if (index < 0 || index >= count) {
      // An index outside the slots in use is reported and result stays as it was; a keyframe with
      // no channels refuses every index.
      Error_Report("trying to access index %d from an array with %d elements", index, count);
    } else {
      RValue_FromObject(result, keyframe->ChannelInSlotOrder(index));
    }
    return result;
  }
  // The sort works on a copy of the pointers, so the map keeps its slot order. ChannelInSlotOrder
  // has to give a key for every index below the count, since the comparison reads the channel of
  // each.
  std::vector<CTrackKeyBase*> keys(size_t(count), nullptr);
  for (int32_t i = 0; i < count; ++i) keys[size_t(i)] = keyframe->ChannelInSlotOrder(i);
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 1; i < keys.size(); ++i) {
      // Channels 2, 0, 1 become 0, 1, 2 in the first pass, and a second pass without a swap ends
      // the loop.
      if (keys[i]->channel < keys[i - 1]->channel) {
        std::swap(keys[i], keys[i - 1]);
        swapped = true;
      }
    }
  }
  // Reading the key pointers as object pointers relies on the KVObjectBase part lying at the very
  // start of a key.
  Array_FromObjects(result, reinterpret_cast<KVObjectBase* const*>(keys.data()), count);
  return result;
}

// Every entry is checked and collected before the keyframe is touched, so one unsuitable entry
// leaves the old channels complete. An empty array is valid and empties the map.
RValue* SetChannels(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (SequenceProperty_SetterIndex(args) != PROPERTY_WHOLE_VALUE) {
    Error_Report("Can't currently set an individual element of the channels property");
    return result;
  }
  RefDynamicArrayOfRValue* array = SequenceProperty_Array(args[0]);
  if (array == nullptr) return result;
  const int32_t n = array->Length();
  if (n > 0 && array->elements == nullptr) {
    Error_Report("Invalid array passed to channels property");
    return result;
  }
  KeyframeBase* keyframe = Self(self);
  std::vector<CTrackKeyBase*> keys(size_t(n), nullptr);
  for (int32_t i = 0; i < n; ++i) {
    RValue* element = array->ElementAt(i);
    // A key of another kind would be read as this keyframe's kind by the evaluation.
    if (!Sequence_ValueIsKind(element, OBJECT_KIND_TRACK_KEY) ||
        !keyframe->AcceptsKey(static_cast<CTrackKeyBase*>(element->obj))) {
      Error_Report("Entry %d in array passed to channels property is not an keyframe channel", i);
      return result;
    }
    keys[size_t(i)] = static_cast<CTrackKeyBase*>(element->obj);
  }
  keyframe->ReplaceChannels(keys.data(), n);
  return result;
}

RValue* GetStoreKeyframes(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  KeyframeStore_ReadKeyframes(static_cast<IKeyframeStore*>(self), result, index);
  return result;
}

RValue* SetStoreKeyframes(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (SequenceProperty_SetterIndex(args) != PROPERTY_WHOLE_VALUE) {
    Error_Report("Can't currently set an individual element of the keyframes property");
    return result;
  }
  KeyframeStore_WriteKeyframes(static_cast<IKeyframeStore*>(self), args[0]);
  return result;
}

// The entry count is passed by hand in SequenceKeyframe_InitProperties, so a row added here needs
// that number raised too.
constexpr NativeAccessorEntry kKeyframeAccessors[] = {
    {"frame", SequenceProperty_GetNumber<&KeyframeBase::frame>, SequenceProperty_SetNumber<&KeyframeBase::frame>},
    {"length", SequenceProperty_GetNumber<&KeyframeBase::length>, SequenceProperty_SetNumber<&KeyframeBase::length>},
    {"stretch", SequenceProperty_GetNumber<&KeyframeBase::stretch>, SequenceProperty_SetNumber<&KeyframeBase::stretch>},
    {"disabled", SequenceProperty_GetNumber<&KeyframeBase::disabled>,
     SequenceProperty_SetNumber<&KeyframeBase::disabled>},
    {"channels", GetChannels, SetChannels},
};

NativeClassHolder g_KeyframePrototype;

}  // namespace

// Runs in the KeyframeBase constructor, before AddKeyframe fills in the fields, and gives all
// keyframes the one shared prototype.
void SequenceKeyframe_InitProperties(KeyframeBase* keyframe) {
  keyframe->InitNativeClass(&g_KeyframePrototype.prototype, "SequenceKeyframe", "SequenceKeyframePrototype",
                            kKeyframeAccessors, 5);
}

// Unlike keys and keyframes, a store is set up as a plain struct object that carries its own
// "keyframes" property. The object must be initialised before the class name and the member are
// put on it.
void KeyframeStore_InitScriptClass(IKeyframeStore* store) {
  RValue self;
  RValue_FromObject(&self, store);
  Struct_InitPlainObject(&self);
  store->className = "SequenceKeyframeStore";
  store->SetMemberObject("keyframes", Property_Create(store, GetStoreKeyframes, SetStoreKeyframes), 0);
}

void KeyframeStore_ReadKeyframes(const IKeyframeStore* store, RValue* result, int32_t index) {
  SequenceProperty_ReadList(result, reinterpret_cast<KVObjectBase* const*>(store->keyframes), store->count, index);
}

// Works in two phases: the entries are checked and sorted in a local list, and only then is the
// store changed, so an invalid entry leaves it untouched. Frames may repeat here, unlike in
// MakeRoomFor; the stable sort keeps such keyframes in the order of the script array.
void KeyframeStore_WriteKeyframes(IKeyframeStore* store, RValue* value) {
  RefDynamicArrayOfRValue* array = SequenceProperty_Array(value);
  if (array == nullptr) return;
  const int32_t n = array->Length();
  std::vector<KeyframeBase*> keyframes(size_t(n), nullptr);
  for (int32_t i = 0; i < n; ++i) {
    // An array that has a length but no storage gives a null element, which is refused like a
    // value of the wrong kind.
    RValue* element = array->elements != nullptr ? array->ElementAt(i) : nullptr;
    // A keyframe of another key kind would be read as this store's kind by the evaluation.
    if (element == nullptr || !Sequence_ValueIsKind(element, OBJECT_KIND_KEYFRAME) ||
        !store->AcceptsKeyframe(static_cast<KeyframeBase*>(element->obj))) {
      Error_Report("Invalid value found in keyframe array passed to keyframes property");
      return;
    }
    keyframes[size_t(i)] = static_cast<KeyframeBase*>(element->obj);
  }
  // The searches of the store are binary searches over ascending frames.
  std::stable_sort(keyframes.begin(), keyframes.end(),
                   [](const KeyframeBase* a, const KeyframeBase* b) { return a->frame < b->frame; });
  // The block only ever grows here: 5 keyframes in a store with room for 4 raise the capacity to
  // 8, while a shorter list reuses the block it finds.
  if (store->capacity < n) {
    store->capacity = int32_t(Support_NextPowerOfTwo(uint32_t(n)));
    store->keyframes = static_cast<KeyframeBase**>(
        KV_REALLOC(store->keyframes, sizeof(KeyframeBase*) * size_t(store->capacity)));
  }
  // Slots past the new count may still hold old pointers, but marking and searching stop at count,
  // so those entries no longer belong to the store.
  store->count = n;
  for (int32_t i = 0; i < n; ++i) {
    store->keyframes[i] = keyframes[size_t(i)];
    GC_WriteBarrier(store, keyframes[size_t(i)]);
  }
}
