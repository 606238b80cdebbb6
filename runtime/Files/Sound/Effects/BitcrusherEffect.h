// A sample-rate and bit-depth reducer (effect type 0): a pre-gain, a hard clip to [-1, 1], a
// sample held for `factor` frames and quantised to `resolution` bits, mixed with the input.
#pragma once

#include "runtime/Files/Sound/Effects/AudioEffect.h"

class BitcrusherEffect : public AudioEffect {
 public:
  static constexpr int32_t kMaxChannels = 8;

  // From the struct's values: bypass, gain, factor, resolution, mix.
  explicit BitcrusherEffect(const float* parameters);

  void Process(float* samples, uint64_t channels, uint64_t frames) override;
  void SetParameter(uint64_t index, float value) override;

 private:
  void SetFactor(float value);
  void SetResolution(float value);

  ParameterSmoother gain_;
  std::atomic<int32_t> factor_{20};
  std::atomic<int32_t> resolution_{8};
  ParameterRamp mix_;
  float held_[kMaxChannels] = {};
  uint64_t counter_ = 0;
};
