// A smoothed volume stage: effect type 2, and the gain stage built into every bus.
#pragma once

#include "runtime/Files/Sound/Effects/AudioEffect.h"

class GainEffect : public AudioEffect {
 public:
  // The bus gain stage: target and current gain 1, not bypassed.
  GainEffect();
  // From the struct's values: p[0] bypass, p[1] gain.
  explicit GainEffect(const float* parameters);

  // Per frame the smoother steps (also while bypassed); unless bypassed every sample of the
  // frame is multiplied by the smoothed gain.
  void Process(float* samples, uint64_t channels, uint64_t frames) override;
  void SetParameter(uint64_t index, float value) override;

  // The gain the stage glides to (the bus "gain" property).
  float TargetGain() const { return gain_.Target(); }
  float CurrentGain() const { return gain_.Current(); }
  // Clamped to [0, largest float]; a non-finite value keeps the old target.
  void SetTargetGain(float value);

 private:
  ParameterSmoother gain_;
};
