// The seven struct classes, one per effect type, each with its script class name, its shared
// prototype and its property list ("type", "bypass", then one per further parameter row).
#pragma once

#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"

template <int32_t kType>
class AudioEffectStructOf : public AudioEffectStruct {
 public:
  // From the values of ReadInitialValues.
  explicit AudioEffectStructOf(const float* values);
  AudioEffectParamTable GetParameterDescriptors() const override { return AudioEffect_ParamTable(kType); }
  // The filters bound "cutoff" by half the output rate as well; everything else is the base's.
  void SetParameterClamped(uint64_t index, float value) override;
};

using BitcrusherEffectStruct = AudioEffectStructOf<AUDIO_EFFECT_BITCRUSHER>;
using DelayEffectStruct = AudioEffectStructOf<AUDIO_EFFECT_DELAY>;
using GainEffectStruct = AudioEffectStructOf<AUDIO_EFFECT_GAIN>;
using HPF2EffectStruct = AudioEffectStructOf<AUDIO_EFFECT_HPF2>;
using LPF2EffectStruct = AudioEffectStructOf<AUDIO_EFFECT_LPF2>;
using Reverb1EffectStruct = AudioEffectStructOf<AUDIO_EFFECT_REVERB1>;
using TremoloEffectStruct = AudioEffectStructOf<AUDIO_EFFECT_TREMOLO>;
