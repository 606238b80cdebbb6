// An amplitude modulation (effect type 6): the gain swings between 1 - intensity and 1 at up to
// 20 Hz in one of five waveforms, odd channels leading even ones by the offset.
#pragma once

#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Files/Sound/Effects/WavetableLFO.h"

class TremoloEffect : public AudioEffect {
 public:
  static constexpr int32_t kMaxChannels = 8;

  // From the struct's values: bypass, rate, intensity, offset, shape.
  explicit TremoloEffect(const float* parameters);

  // The oscillators advance also while bypassed.
  void Process(float* samples, uint64_t channels, uint64_t frames) override;
  void SetParameter(uint64_t index, float value) override;

 private:
  void SetRate(float value);
  void SetOffset(float value);
  void SetShape(float value);

  ParameterSmoother intensity_;
  WavetableLFO oscillators_[kMaxChannels];
};
