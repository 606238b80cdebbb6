/*
 * Connects the effect structs to scripts and builds them. Each effect type has an accessor table
 * whose getters and setters carry their parameter index as a template argument, and all of them
 * end in the struct's Parameter or SetParameterClamped. Create reads the initial values into a
 * local array, then constructs the class for the type, whose constructor attaches the shared
 * prototype before setting the parameters. The filter types take a separate route for cutoff,
 * since its upper bound depends on the output device and not only on the parameter table.
 */
#include "runtime/Files/Sound/Effects/AudioEffectStructClasses.h"

#include <algorithm>
#include <cmath>

#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"

namespace {

// --- Properties ------------------------------------------------------------------------------------

AudioEffectStruct* Self(KVObjectBase* self) { return static_cast<AudioEffectStruct*>(self); }

RValue* GetType(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FromInt(result, Self(self)->Type());
  return result;
}

RValue* GetBypass(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FromBool(result, Self(self)->Parameter(0) != 0.0f ? 1 : 0);
  return result;
}

RValue* SetBypass(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  Self(self)->SetParameterClamped(0, RValue_ToBool(args[0]) ? 1.0f : 0.0f);
  return result;
}

// K is the row index. It is a template argument because the accessor signature has no place for an
// index, so each parameter gets its own function. Scripts read back the stored value: after
// writing 3 to "feedback" they read 1.
template <int32_t K>
RValue* GetParameter(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FromReal(result, Self(self)->Parameter(K));
  return result;
}

// NaN and infinities arrive as NaN and leave the old value in place. A huge finite number such as
// 1e300 is first narrowed to the largest float and then clamped, so "mix" becomes 1.
template <int32_t K>
RValue* SetParameter(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  Self(self)->SetParameterClamped(K, AudioEffect_NarrowToFloat(RValue_ToReal(args[0])));
  return result;
}

// The number must match the row of that name in the type's parameter table. A mismatch still
// compiles, but the property would then read and write another parameter.
#define KV_EFFECT_ROW(name, k) {name, GetParameter<k>, SetParameter<k>}
#define KV_EFFECT_HEAD {"type", GetType, nullptr}, {"bypass", GetBypass, SetBypass}

constexpr NativeAccessorEntry kBitcrusherAccessors[] = {
    KV_EFFECT_HEAD, KV_EFFECT_ROW("gain", 1), KV_EFFECT_ROW("factor", 2),
    KV_EFFECT_ROW("resolution", 3), KV_EFFECT_ROW("mix", 4)};
constexpr NativeAccessorEntry kDelayAccessors[] = {
    KV_EFFECT_HEAD, KV_EFFECT_ROW("time", 1), KV_EFFECT_ROW("feedback", 2), KV_EFFECT_ROW("mix", 3)};
constexpr NativeAccessorEntry kGainAccessors[] = {KV_EFFECT_HEAD, KV_EFFECT_ROW("gain", 1)};
// Serves both filter types, whose tables have the same names in the same order; only their default
// cutoffs differ.
constexpr NativeAccessorEntry kFilterAccessors[] = {
    KV_EFFECT_HEAD, KV_EFFECT_ROW("cutoff", 1), KV_EFFECT_ROW("q", 2)};
constexpr NativeAccessorEntry kReverbAccessors[] = {
    KV_EFFECT_HEAD, KV_EFFECT_ROW("size", 1), KV_EFFECT_ROW("damp", 2), KV_EFFECT_ROW("mix", 3)};
constexpr NativeAccessorEntry kTremoloAccessors[] = {
    KV_EFFECT_HEAD, KV_EFFECT_ROW("rate", 1), KV_EFFECT_ROW("intensity", 2),
    KV_EFFECT_ROW("offset", 3), KV_EFFECT_ROW("shape", 4)};

#undef KV_EFFECT_ROW
#undef KV_EFFECT_HEAD

// By effect type. Each table has one row per parameter plus "type".
constexpr NativeClassInfo kClasses[AUDIO_EFFECT_TYPE_COUNT] = {
    NativeClass_Info("BitcrusherEffect", "BitcrusherEffectPrototype", kBitcrusherAccessors),
    NativeClass_Info("DelayEffect", "DelayEffectPrototype", kDelayAccessors),
    NativeClass_Info("GainEffect", "GainEffectPrototype", kGainAccessors),
    NativeClass_Info("HPF2Effect", "HPF2EffectPrototype", kFilterAccessors),
    NativeClass_Info("LPF2Effect", "LPF2EffectPrototype", kFilterAccessors),
    NativeClass_Info("Reverb1Effect", "Reverb1EffectPrototype", kReverbAccessors),
    NativeClass_Info("TremoloEffect", "TremoloEffectPrototype", kTremoloAccessors),
};

// One shared prototype per class, forgotten with the object container at the end of a run.
NativeClassHolder g_Prototypes[AUDIO_EFFECT_TYPE_COUNT];

constexpr bool IsFilter(int32_t type) { return type == AUDIO_EFFECT_HPF2 || type == AUDIO_EFFECT_LPF2; }

}  // namespace

float AudioEffect_FilterCutoff(float value) {
  // At 48000 Hz half the rate is 24000, so 20000 is the limit; at 22050 Hz the limit is 11025, and
  // a written 15000 is stored as 11025.
  const float bound = std::min(20000.0f, float(Audio_GetOutputSampleRate()) * 0.5f);
  return value < 10.0f ? 10.0f : std::min(bound, value);
}

// The values are copied into the struct by InitParameters, so the caller's array need only last
// until the constructor returns.
template <int32_t kType>
AudioEffectStructOf<kType>::AudioEffectStructOf(const float* values) : AudioEffectStruct(kType) {
  const NativeClassInfo& c = kClasses[kType];
  InitNativeClass(&g_Prototypes[kType].prototype, c.name, c.prototypeName, c.accessors, c.accessorCount);
  InitParameters(values);
}

template <int32_t kType>
void AudioEffectStructOf<kType>::SetParameterClamped(uint64_t index, float value) {
  if constexpr (IsFilter(kType)) {
    // Index 1 is "cutoff" in both filter tables. This branch replaces the base version, whose
    // clamp knows only the fixed 20000 limit, so it has to repeat the finite check, the store and
    // the forwarding itself. The output rate is read at the moment of the write.
    if (index == 1) {
      if (!std::isfinite(value)) return;
      const float v = AudioEffect_FilterCutoff(value);
      StoreParameter(1, v);
      ForwardParameter(1, v);
      return;
    }
  }
  AudioEffectStruct::SetParameterClamped(index, value);
}

AudioEffectStruct* AudioEffectStruct::Create(int32_t type, KVObjectBase* initialValues) {
  // Large enough for the longest tables, bitcrusher and tremolo, which have five rows each.
  float values[AUDIO_EFFECT_MAX_PARAMS] = {};
  if (type >= 0 && type < AUDIO_EFFECT_TYPE_COUNT) ReadInitialValues(type, initialValues, values);
  switch (type) {
    case AUDIO_EFFECT_BITCRUSHER: return new BitcrusherEffectStruct(values);
    case AUDIO_EFFECT_DELAY: return new DelayEffectStruct(values);
    case AUDIO_EFFECT_GAIN: return new GainEffectStruct(values);
    case AUDIO_EFFECT_HPF2: return new HPF2EffectStruct(values);
    case AUDIO_EFFECT_LPF2: return new LPF2EffectStruct(values);
    case AUDIO_EFFECT_REVERB1: return new Reverb1EffectStruct(values);
    case AUDIO_EFFECT_TREMOLO: return new TremoloEffectStruct(values);
    default: return nullptr;
  }
}
