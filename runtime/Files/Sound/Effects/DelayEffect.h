// A feedback echo of up to five seconds (effect type 1): a fractional read position with linear
// interpolation, a feedback share and a dry/wet mix, all three gliding.
#pragma once

#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Files/Sound/Effects/DelayLine.h"

class DelayEffect : public AudioEffect {
 public:
  static constexpr float kMaxSeconds = 5.0f;

  // From the struct's values: bypass, time, feedback, mix. The line holds the output device's
  // channels for five seconds at its current rate, plus one frame.
  explicit DelayEffect(const float* parameters);

  void Process(float* samples, uint64_t channels, uint64_t frames) override;
  void SetParameter(uint64_t index, float value) override;

  uint64_t LineFrames() const { return line_.Frames(); }

 private:
  ParameterRamp time_;
  ParameterRamp feedback_;
  ParameterRamp mix_;
  DelayLine line_;
  uint64_t sampleRate_;
};
