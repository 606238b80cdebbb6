// The script side of an audio effect: a struct (object kind 25) holding the effect's type and the
// clamped value of each parameter, which scripts put into bus slots. Each slot that holds it gets
// a DSP instance of its own, made from the struct's values; a parameter written through the
// struct is clamped, stored, and passed at once to every instance.
//
// Invariants: stored values always lie within their rows' bounds (a non-finite write keeps the
// old value); the instances list owns its DSP instances; destroying the struct first empties
// every bus slot that holds it (under the mixer lock), then deletes the instances.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Platform/PointerList.h"

// Every effect struct class has object kind 25.
constexpr int32_t OBJECT_KIND_AUDIO_EFFECT_STRUCT = 25;

class AudioEffectStruct : public KVObjectBase {
 public:
  ~AudioEffectStruct() override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  // Clamps to the row (whole-number rows floored), stores, and hands the value to every
  // instance; a non-finite value changes nothing.
  virtual void SetParameterClamped(uint64_t index, float value);
  virtual AudioEffectParamTable GetParameterDescriptors() const = 0;

  // The struct of the type (0..6) with values from the initial-values struct (or none), or null
  // for another type.
  static AudioEffectStruct* Create(int32_t type, KVObjectBase* initialValues);

  // A new DSP instance from the current values, kept in the list (null when the type has none).
  AudioEffect* CreateInstance();
  // Removes the instance from the list and deletes it; nothing when absent.
  void RemoveInstance(AudioEffect* instance);
  // SetParameter on every instance, in list order, without clamping or storing.
  void ForwardParameter(uint64_t index, float value);

  int32_t Type() const { return type_; }
  float Parameter(int32_t index) const { return parameters_[index]; }
  int32_t ParameterCount() const { return parameterCount_; }
  int32_t InstanceCount() const { return instances_.Count(); }

 protected:
  explicit AudioEffectStruct(int32_t type);
  // The type's values: each row's member of the initial-values struct (own or inherited),
  // converted to real, else its default. Raises the conversion error of a bad member, before
  // anything is made.
  static void ReadInitialValues(int32_t type, KVObjectBase* initialValues, float* values);
  // Sizes the parameters and sets each (clamped) from the values.
  void InitParameters(const float* values);
  void StoreParameter(uint64_t index, float value) { parameters_[index] = value; }

 private:
  int32_t type_;
  float parameters_[AUDIO_EFFECT_MAX_PARAMS] = {};
  int32_t parameterCount_ = 0;
  PointerList<AudioEffect> instances_;
};

// The effect structs that exist (made and not yet destroyed), for the debug views and tests.
int32_t AudioEffectStruct_LiveCount();
