// The DSP factory: one class per effect type.
#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Files/Sound/Effects/BitcrusherEffect.h"
#include "runtime/Files/Sound/Effects/GainEffect.h"

AudioEffect* AudioEffect::Create(int32_t type, const float* parameters) {
  switch (type) {
    case AUDIO_EFFECT_BITCRUSHER: return new BitcrusherEffect(parameters);
    case AUDIO_EFFECT_GAIN: return new GainEffect(parameters);
    default: return nullptr;  // delay, filters, reverb and tremolo have no DSP yet
  }
}
