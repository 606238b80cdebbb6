// The DSP factory: one class per effect type.
#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Files/Sound/Effects/BiquadFilter.h"
#include "runtime/Files/Sound/Effects/BitcrusherEffect.h"
#include "runtime/Files/Sound/Effects/DelayEffect.h"
#include "runtime/Files/Sound/Effects/GainEffect.h"
#include "runtime/Files/Sound/Effects/Reverb1.h"
#include "runtime/Files/Sound/Effects/TremoloEffect.h"

// AudioEffectStruct::CreateInstance passes its stored parameters here, already clamped and in the
// row order of the type's table, with bypass at index 0. The caller owns the result, which comes
// from plain new; the struct keeps it in its instances list and deletes it from there.
AudioEffect* AudioEffect::Create(int32_t type, const float* parameters) {
  switch (type) {
    case AUDIO_EFFECT_BITCRUSHER: return new BitcrusherEffect(parameters);
    case AUDIO_EFFECT_DELAY: return new DelayEffect(parameters);
    case AUDIO_EFFECT_GAIN: return new GainEffect(parameters);
    case AUDIO_EFFECT_HPF2: return new HPF2Effect(parameters);
    case AUDIO_EFFECT_LPF2: return new LPF2Effect(parameters);
    case AUDIO_EFFECT_REVERB1: return new Reverb1Effect(parameters);
    case AUDIO_EFFECT_TREMOLO: return new TremoloEffect(parameters);
    default: return nullptr;
  }
}
