// Two-pole, two-zero high-pass and low-pass filters (effect types 3 and 4), run per channel in
// direct form I. The two differ only in their numerator coefficients.
#pragma once

#include "runtime/Files/Sound/Effects/AudioEffect.h"

class BiquadFilterEffect : public AudioEffect {
 public:
  static constexpr int32_t kMaxChannels = 8;

  // The history advances while bypassed; coefficient changes leave it untouched.
  void Process(float* samples, uint64_t channels, uint64_t frames) override;
  // 1 cutoff (10 to the smaller of 20000 and half the output rate), 2 q (1 to 100).
  void SetParameter(uint64_t index, float value) override;

  float Cutoff() const { return cutoff_.load(std::memory_order_relaxed); }

 protected:
  // From the struct's values: bypass, cutoff, q.
  BiquadFilterEffect(const float* parameters, bool highPass);

 private:
  void UpdateCoefficients();

  const bool highPass_;
  std::atomic<float> cutoff_;
  std::atomic<float> q_;
  std::atomic<float> b0_{0}, b1_{0}, b2_{0}, a1_{0}, a2_{0};
  float x1_[kMaxChannels] = {}, x2_[kMaxChannels] = {};
  float y1_[kMaxChannels] = {}, y2_[kMaxChannels] = {};
};

class HPF2Effect : public BiquadFilterEffect {
 public:
  explicit HPF2Effect(const float* parameters) : BiquadFilterEffect(parameters, true) {}
};

class LPF2Effect : public BiquadFilterEffect {
 public:
  explicit LPF2Effect(const float* parameters) : BiquadFilterEffect(parameters, false) {}
};
