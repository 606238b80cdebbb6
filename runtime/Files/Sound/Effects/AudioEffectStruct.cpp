/*
 * Holds the parameter values of one effect and keeps the DSP instances made from them in step.
 * Initial values pass through two stages: ReadInitialValues collects raw numbers, then
 * InitParameters sends each through SetParameterClamped, the same path later writes take. An
 * accepted value is stored first and then forwarded to the existing instances, while
 * CreateInstance starts a new one from the stored array.
 */
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"

#include <atomic>
#include <cmath>

#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Sound/Audio_Bus.h"

int32_t (*g_AudioOutputSampleRate)() = nullptr;
int32_t (*g_AudioOutputChannels)() = nullptr;

namespace {
std::atomic<int32_t> g_LiveStructs{0};  // destroyed on the collector thread too
}  // namespace

int32_t AudioEffectStruct_LiveCount() { return g_LiveStructs.load(std::memory_order_relaxed); }

int32_t Audio_GetOutputSampleRate() { return g_AudioOutputSampleRate ? g_AudioOutputSampleRate() : 48000; }
int32_t Audio_GetOutputChannels() { return g_AudioOutputChannels ? g_AudioOutputChannels() : 2; }

// Parameters are not set here: GetParameterDescriptors is pure virtual at this stage, so the
// derived constructor calls InitParameters once its own overrides are in effect.
AudioEffectStruct::AudioEffectStruct(int32_t type) : KVObjectBase(0, KIND_UNSET), type_(type) {
  objectKind = OBJECT_KIND_AUDIO_EFFECT_STRUCT;
  RegisterWithCollector();
  g_LiveStructs.fetch_add(1, std::memory_order_relaxed);
}

AudioEffectStruct::~AudioEffectStruct() {
  // No slot can reach the instances once this returns.
  AudioBus_ForgetEffectStruct(this);
  for (int32_t i = 0; i < instances_.Count(); ++i) delete instances_[i];
  instances_.Clear();
  g_LiveStructs.fetch_sub(1, std::memory_order_relaxed);
}

// Ends in delete this, so the struct must have come from new and must not be touched after the
// call.
void AudioEffectStruct::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void AudioEffectStruct::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

// Values must have room for every row of the type's table. Nothing is clamped yet: a "mix" of 3
// comes out as 3 and becomes 1 in InitParameters.
void AudioEffectStruct::ReadInitialValues(int32_t type, KVObjectBase* initialValues, float* values) {
  const AudioEffectParamTable table = AudioEffect_ParamTable(type);
  for (int32_t i = 0; i < table.count; ++i) {
    values[i] = table.rows[i].defaultValue;
    if (initialValues && JS_HasProperty(initialValues, table.rows[i].name)) {
      ScopedValue member;
      JS_GetProperty(initialValues, member.Get(), table.rows[i].name);
      values[i] = AudioEffect_NarrowToFloat(RValue_ToReal(member.Get()));
    }
  }
}

void AudioEffectStruct::InitParameters(const float* values) {
  const AudioEffectParamTable table = GetParameterDescriptors();
  parameterCount_ = table.count;
  for (int32_t i = 0; i < table.count; ++i) {
    parameters_[i] = table.rows[i].defaultValue;  // what a non-finite initial value keeps
    // A virtual call, so a filter's cutoff is already held to its output-rate bound during
    // construction.
    SetParameterClamped(static_cast<uint64_t>(i), values[i]);
  }
}

void AudioEffectStruct::SetParameterClamped(uint64_t index, float value) {
  const AudioEffectParamTable table = GetParameterDescriptors();
  if (index >= static_cast<uint64_t>(table.count)) return;
  // A NaN or infinity would stick in the DSP state: the old value stays.
  if (!std::isfinite(value)) return;
  const AudioEffectParamDesc& row = table.rows[index];
  float v = AudioEffect_Clamp(value, row.lowerBound, row.upperBound);
  // Flooring after the clamp stays in range because whole-number rows have whole bounds: a
  // "resolution" of 7.9 becomes 7, and 20.5 becomes 16.
  if (row.wholeNumber) v = std::floor(v);
  parameters_[index] = v;
  ForwardParameter(index, v);
}

void AudioEffectStruct::ForwardParameter(uint64_t index, float value) {
  for (int32_t i = 0; i < instances_.Count(); ++i) instances_[i]->SetParameter(index, value);
}

AudioEffect* AudioEffectStruct::CreateInstance() {
  AudioEffect* instance = AudioEffect::Create(type_, parameters_);
  if (instance) instances_.Add(instance);
  return instance;
}

void AudioEffectStruct::RemoveInstance(AudioEffect* instance) {
  if (instances_.Remove(instance)) delete instance;
}
