/*
 * Multiplies every channel of a frame by one smoothed gain, so the balance between channels is
 * kept while the gain moves. Setters change only the target; Process advances the smoother once
 * per frame, whatever the channel count.
 */
#include "runtime/Files/Sound/Effects/GainEffect.h"

#include <cfloat>

namespace {

float ClampGain(float value) { return AudioEffect_Clamp(value, 0.0f, FLT_MAX); }

}  // namespace

GainEffect::GainEffect() : gain_(kSmootherFastK, 1.0f) {}

GainEffect::GainEffect(const float* parameters)
    : gain_(kSmootherFastK, std::isfinite(parameters[1]) ? ClampGain(parameters[1]) : 1.0f) {
  SetBypass(parameters[0]);
}

void GainEffect::SetTargetGain(float value) {
  if (std::isfinite(value)) gain_.SetTarget(ClampGain(value));
}

void GainEffect::SetParameter(uint64_t index, float value) {
  if (index == 0) {
    SetBypass(value);
  } else if (index == 1) {
    SetTargetGain(value);
  }
}

void GainEffect::Process(float* samples, uint64_t channels, uint64_t frames) {
  if (IsBypassed()) {
    // Stepping without touching samples lets the gain reach its target during bypass, so no stale
    // glide is heard afterwards.
    for (uint64_t f = 0; f < frames; ++f) gain_.Step();
    return;
  }
  if (channels == 2) {
    for (uint64_t f = 0; f < frames; ++f, samples += 2) {
      const float g = gain_.Step();
      samples[0] *= g;
      samples[1] *= g;
    }
    return;
  }
  for (uint64_t f = 0; f < frames; ++f, samples += channels) {
    const float g = gain_.Step();
    uint64_t c = 0;
    // Six channels take one pass here and leave two for the loop below.
    for (; c + 4 <= channels; c += 4) {
      samples[c] *= g;
      samples[c + 1] *= g;
      samples[c + 2] *= g;
      samples[c + 3] *= g;
    }
    for (; c < channels; ++c) samples[c] *= g;
  }
}
