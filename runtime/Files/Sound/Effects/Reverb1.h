// An artificial reverberation (effect type 5) for the first two channels of a block: per channel
// eight parallel damped comb filters and then four all-pass filters in series, with a room
// size, a damping and a dry/wet mix. The two channels run independently, without cross-feed.
#pragma once

#include "runtime/Files/Sound/Effects/AudioEffect.h"

// A feedback comb with a one-pole low-pass in its loop.
struct ReverbComb {
  std::atomic<float> damp1{0};
  std::atomic<float> damp2{0};
  std::atomic<float> feedback{0};
  float store = 0;
  float* buffer = nullptr;
  uint64_t index = 0;
  uint64_t length = 0;
};

struct ReverbAllpass {
  float feedback = 0.5f;
  float* buffer = nullptr;
  uint64_t index = 0;
  uint64_t length = 0;
};

class Reverb1Effect : public AudioEffect {
 public:
  static constexpr int32_t kCombsPerChannel = 8;
  static constexpr int32_t kAllpassesPerChannel = 4;
  // The input's share fed to the combs.
  static constexpr float kInputGain = 0.015f;

  // From the struct's values: bypass, size, damp, mix.
  explicit Reverb1Effect(const float* parameters);
  ~Reverb1Effect() override;

  void Process(float* samples, uint64_t channels, uint64_t frames) override;
  void SetParameter(uint64_t index, float value) override;

  const ReverbComb& Comb(int32_t i) const { return combs_[i]; }

 private:
  void SetSize(float value);
  void SetDamp(float value);
  // Silence in every filter: a state that turned non-finite starts over.
  void Clear();

  ParameterRamp mix_;
  ReverbComb combs_[2 * kCombsPerChannel];
  ReverbAllpass allpasses_[2 * kAllpassesPerChannel];
};
