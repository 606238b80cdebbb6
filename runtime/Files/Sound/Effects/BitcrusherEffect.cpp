/*
 * Coarsens sound in time and in level: an amplified, clipped frame is captured, rounded to a
 * limited set of levels and repeated until the next capture. Process reads factor and resolution
 * once per block, while gain and mix step once per frame. The frame counter and the held samples
 * outlast a call, so one hold can span two blocks.
 */
#include "runtime/Files/Sound/Effects/BitcrusherEffect.h"

#include <cfloat>

BitcrusherEffect::BitcrusherEffect(const float* p)
    : gain_(kSmootherSlowK, AudioEffect_Clamp(AudioEffect_Finite(p[1], 1.0f), 0.0f, FLT_MAX)),
      mix_(AudioEffect_Clamp(AudioEffect_Finite(p[4], 0.8f), 0.0f, 1.0f)) {
  SetBypass(p[0]);
  SetFactor(p[2]);
  SetResolution(p[3]);
}

void BitcrusherEffect::SetFactor(float value) {
  if (std::isfinite(value)) {
    // The fraction is dropped, so 2.9 gives 2. The lower bound of 1 keeps the modulo in Process
    // from dividing by zero.
    factor_.store(int32_t(AudioEffect_Clamp(value, 1.0f, 100.0f)), std::memory_order_relaxed);
  }
}

void BitcrusherEffect::SetResolution(float value) {
  if (std::isfinite(value)) {
    resolution_.store(int32_t(AudioEffect_Clamp(value, 2.0f, 16.0f)), std::memory_order_relaxed);
  }
}

void BitcrusherEffect::SetParameter(uint64_t index, float value) {
  switch (index) {
    case 0: SetBypass(value); break;
    case 1:
      if (std::isfinite(value)) gain_.SetTarget(AudioEffect_Clamp(value, 0.0f, FLT_MAX));
      break;
    case 2: SetFactor(value); break;
    case 3: SetResolution(value); break;
    case 4:
      if (std::isfinite(value)) mix_.Set(AudioEffect_Clamp(value, 0.0f, 1.0f));
      break;
    default: break;
  }
}

void BitcrusherEffect::Process(float* samples, uint64_t channels, uint64_t frames) {
  const uint64_t n = channels < kMaxChannels ? channels : kMaxChannels;
  const bool bypassed = IsBypassed();
  const uint64_t factor = uint64_t(factor_.load(std::memory_order_relaxed));
  // A resolution of 8 gives 128 levels for negative values and 127 for positive ones.
  const int32_t levels = int32_t(std::pow(2.0, double(resolution_.load(std::memory_order_relaxed) - 1)));
  // Positive values use one level fewer than negative ones.
  const float positiveLevels = float(levels - 1);
  const float negativeLevels = float(levels);
  for (uint64_t f = 0; f < frames; ++f, samples += channels) {
    const float g = gain_.Step();
    const float m = mix_.Step();
    const bool capture = counter_ == 0;
    for (uint64_t c = 0; c < n; ++c) {
      const float x = samples[c];
      if (capture) held_[c] = AudioEffect_Clamp(g * x, -1.0f, 1.0f);
      // Captures go on while bypassed, so the held value is recent when the effect is switched
      // back in.
      if (bypassed) continue;
      const float q = held_[c] > 0.0f ? positiveLevels : negativeLevels;
      // With 127 levels a held 0.5 becomes round(63.5) / 127 = 64 / 127, about 0.504.
      held_[c] = std::round(q * held_[c]) / q;
      samples[c] = (1.0f - m) * x + m * held_[c];
    }
    counter_ = (counter_ + 1) % factor;
  }
}
