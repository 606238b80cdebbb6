// The script properties of buses: "bypass", "gain" and "effects" (eight elements, one per slot).
#include <cfloat>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Sound/AudioBusClass.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"

namespace {

// The cast is unchecked; it relies on these accessors being registered through an AudioBus, as
// AudioBus_InitNativeClass does.
AudioBus* Self(KVObjectBase* self) { return static_cast<AudioBus*>(self); }

// The index of an element access; an index outside 0..7 is reported.
bool SlotIndex(int32_t index) {
  if (index >= 0 && index < AUDIO_BUS_SLOT_COUNT) return true;
  Error_Report("Invalid index %d for array of size %d.", index, AUDIO_BUS_SLOT_COUNT);
  return false;
}

// An empty slot reads as undefined, the same value that SetEffects accepts to empty one.
void StoreSlotValue(RValue* out, const AudioEffectSlot& slot) {
  if (slot.effect) {
    RValue_FromObject(out, slot.effect);
  } else {
    RValue_InitUndefined(out);
  }
}

RValue* GetBypass(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FromBool(result, Self(self)->IsBypassed() ? 1 : 0);
  return result;
}

RValue* SetBypass(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  Self(self)->SetBypassed(RValue_ToBool(args[0]));
  return result;
}

RValue* GetGain(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  // Answers the target that SetGain stores, so a script reads back its own value after the
  // narrowing to float.
  RValue_FromReal(result, Self(self)->Gain().TargetGain());
  return result;
}

RValue* SetGain(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  Self(self)->Gain().SetTargetGain(AudioEffect_NarrowToFloat(RValue_ToReal(args[0])));
  return result;
}

RValue* GetEffects(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  AudioBus* bus = Self(self);
  if (index != PROPERTY_WHOLE_VALUE) {
    // A bad index is reported and leaves the result as the caller passed it.
    if (SlotIndex(index)) StoreSlotValue(result, bus->Slot(index));
    return result;
  }
  // A fresh array: writing into it changes no slot.
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  array->Grow(AUDIO_BUS_SLOT_COUNT);
  for (int32_t i = 0; i < AUDIO_BUS_SLOT_COUNT; ++i) {
    StoreSlotValue(array->ElementAt(i), bus->Slot(i));
    // Tells the collector that the new array now refers to the slot's effect.
    GC_WriteBarrier(array, bus->Slot(i).effect);
  }
  result->arr = array;
  result->kind = KIND_ARRAY;
  return result;
}

RValue* SetEffects(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  // For a setter the value is in args[0] and the element index in args[1]; the index is read
  // directly as a 64-bit integer, without conversion.
  const int64_t index = args[1]->i64;
  // Only single elements can be assigned, because the eight slots belong to the bus and GetEffects
  // hands out just a copy of them.
  if (index == PROPERTY_WHOLE_VALUE) {
    Error_Report("Cannot overwrite AudioBus.effects - access elements by index.");
    return result;
  }
  if (!SlotIndex(static_cast<int32_t>(index))) return result;
  const RValue* value = args[0];
  const uint32_t kind = RValue_Kind(value);
  // Undefined empties the slot. A struct must also carry the audio effect object kind before the
  // cast to AudioEffectStruct is valid; anything else is reported and the slot keeps its effect.
  if (kind == KIND_UNDEFINED) {
    Self(self)->SetEffect(static_cast<uint64_t>(index), nullptr);
  } else if (kind == KIND_STRUCT && value->obj &&
             value->obj->objectKind == OBJECT_KIND_AUDIO_EFFECT_STRUCT) {
    Self(self)->SetEffect(static_cast<uint64_t>(index), static_cast<AudioEffectStruct*>(value->obj));
  } else {
    Error_Report("Elements in AudioBus.effects must be either an AudioEffect struct or undefined.");
  }
  return result;
}

// The entry count is passed separately as 3 in AudioBus_InitNativeClass, so adding a property here
// means raising it there as well.
constexpr NativeAccessorEntry kBusAccessors[] = {
    {"bypass", GetBypass, SetBypass},
    {"gain", GetGain, SetGain},
    {"effects", GetEffects, SetEffects},
};

// Every bus is initialised with this same holder, which is how they share one prototype.
NativeClassHolder g_BusPrototype;

}  // namespace

void AudioBus_InitNativeClass(AudioBus* bus) {
  bus->InitNativeClass(&g_BusPrototype.prototype, "AudioBus", "AudioBusPrototype", kBusAccessors,
                       3);
}
