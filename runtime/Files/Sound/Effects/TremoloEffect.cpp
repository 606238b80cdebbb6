/*
 * Modulates loudness with one oscillator per channel, up to eight; further channels pass
 * unchanged. Parameter setters pass rate, offset and shape on to the oscillators, while the
 * intensity is smoothed here and shared by all channels of a frame.
 */
#include "runtime/Files/Sound/Effects/TremoloEffect.h"

TremoloEffect::TremoloEffect(const float* p)
    : intensity_(kSmootherSlowK, AudioEffect_Clamp(AudioEffect_Finite(p[2], 1.0f), 0.0f, 1.0f)) {
  SetBypass(p[0]);
  SetRate(AudioEffect_Finite(p[1], 5.0f));
  SetOffset(AudioEffect_Finite(p[3], 0.0f));
  SetShape(AudioEffect_Finite(p[4], 0.0f));
  const uint64_t rate = uint64_t(Audio_GetOutputSampleRate());
  // The order relative to SetRate does not matter, because the oscillator recomputes its increment
  // in both calls.
  for (WavetableLFO& lfo : oscillators_) lfo.SetSampleRate(rate);
}

void TremoloEffect::SetRate(float value) {
  const float rate = AudioEffect_Clamp(value, 0.0f, 20.0f);
  for (WavetableLFO& lfo : oscillators_) lfo.SetRate(rate);
}

void TremoloEffect::SetOffset(float value) {
  const float offset = AudioEffect_Clamp(value, 0.0f, 1.0f);
  // Even channels keep offset 0. An offset of 0.25 puts the odd ones a quarter cycle ahead.
  for (int32_t c = 1; c < kMaxChannels; c += 2) oscillators_[c].SetOffset(offset);
}

void TremoloEffect::SetShape(float value) {
  // The fraction is dropped, so 3.9 selects shape 3 and only a full 4 or more selects the last.
  const int32_t shape = int32_t(AudioEffect_Clamp(value, 0.0f, 4.0f));
  for (WavetableLFO& lfo : oscillators_) lfo.SetShape(shape);
}

void TremoloEffect::SetParameter(uint64_t index, float value) {
  if (index == 0) {
    SetBypass(value);
    return;
  }
  if (!std::isfinite(value)) return;
  switch (index) {
    case 1: SetRate(value); break;
    case 2: intensity_.SetTarget(AudioEffect_Clamp(value, 0.0f, 1.0f)); break;
    case 3: SetOffset(value); break;
    case 4: SetShape(value); break;
    default: break;
  }
}

void TremoloEffect::Process(float* samples, uint64_t channels, uint64_t frames) {
  const uint64_t n = channels < kMaxChannels ? channels : kMaxChannels;
  const bool bypassed = IsBypassed();
  for (uint64_t f = 0; f < frames; ++f, samples += channels) {
    const float d = intensity_.Step();
    for (uint64_t c = 0; c < n; ++c) {
      const float v = oscillators_[c].Next();
      // The gain is 1 - d + v * d: with d at 0.5 it runs from 0.5 at v = 0 to 1 at v = 1.
      if (!bypassed) samples[c] = (1.0f - d) * samples[c] + samples[c] * v * d;
    }
  }
}
