/*
 * Builds a reverberant tail by feeding a scaled-down input to parallel combs, summing them and
 * passing the sum through all-passes in series. The constructor allocates every filter's buffer,
 * which the object owns until its destructor. Size and damping are copied into all combs, while
 * the mix ramps per frame in Process. Filter state persists between blocks, and a non-finite
 * result resets all of it.
 */
#include "runtime/Files/Sound/Effects/Reverb1.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"

namespace {

// In samples whatever the rate; channel 1's are channel 0's plus 23.
constexpr uint64_t kCombLengths[Reverb1Effect::kCombsPerChannel] = {1116, 1188, 1277, 1356,
                                                                    1422, 1491, 1557, 1617};
constexpr uint64_t kAllpassLengths[Reverb1Effect::kAllpassesPerChannel] = {556, 441, 341, 225};
// The first comb is 1116 samples long in channel 0 and 1139 in channel 1, so equal inputs still
// give the two channels different tails.
constexpr uint64_t kStereoSpread = 23;

float* NewBuffer(uint64_t length) { return static_cast<float*>(KV_ALLOC_CLEAR(length * sizeof(float))); }

inline float CombStep(ReverbComb& comb, float input, float damp1, float damp2, float feedback) {
  // The slot is read before it is rewritten, so the output is what was stored one full buffer
  // length ago.
  const float out = comb.buffer[comb.index];
  // The two weights add up to 1, so the low-pass dulls the tail without changing its level at zero
  // frequency. A larger damp1 leans more on the previous value and removes more treble.
  comb.store = AudioEffect_FlushDenormal(out * damp2 + comb.store * damp1);
  comb.buffer[comb.index] = AudioEffect_FlushDenormal(comb.store * feedback + input);
  if (++comb.index == comb.length) comb.index = 0;
  return out;
}

inline float AllpassStep(ReverbAllpass& allpass, float input) {
  const float b = allpass.buffer[allpass.index];
  // The slot keeps the input plus half of the old content, feedback being 0.5 by default; the old
  // content minus the input goes on to the next stage.
  allpass.buffer[allpass.index] = AudioEffect_FlushDenormal(b * allpass.feedback + input);
  if (++allpass.index == allpass.length) allpass.index = 0;
  return b - input;
}

}  // namespace

Reverb1Effect::Reverb1Effect(const float* p) : mix_(AudioEffect_Clamp(AudioEffect_Finite(p[3], 0.35f), 0.0f, 1.0f)) {
  for (int32_t channel = 0; channel < 2; ++channel) {
    for (int32_t i = 0; i < kCombsPerChannel; ++i) {
      // Channel 0 owns entries 0 to 7 and channel 1 entries 8 to 15; Process relies on the same
      // layout.
      ReverbComb& comb = combs_[channel * kCombsPerChannel + i];
      comb.length = kCombLengths[i] + uint64_t(channel) * kStereoSpread;
      comb.buffer = NewBuffer(comb.length);
    }
    for (int32_t i = 0; i < kAllpassesPerChannel; ++i) {
      ReverbAllpass& allpass = allpasses_[channel * kAllpassesPerChannel + i];
      allpass.length = kAllpassLengths[i] + uint64_t(channel) * kStereoSpread;
      allpass.buffer = NewBuffer(allpass.length);
    }
  }
  SetBypass(p[0]);
  SetSize(AudioEffect_Finite(p[1], 0.7f));
  SetDamp(AudioEffect_Finite(p[2], 0.1f));
}

Reverb1Effect::~Reverb1Effect() {
  for (ReverbComb& comb : combs_) KV_FREE(comb.buffer);
  for (ReverbAllpass& allpass : allpasses_) KV_FREE(allpass.buffer);
}

void Reverb1Effect::SetSize(float value) {
  // A size of 0.7 gives 0.7 * 0.28 + 0.7 = 0.896. The largest result is 0.98, and staying below 1
  // is what makes the tail die away.
  const float roomSize = AudioEffect_Clamp(value, 0.0f, 1.0f) * 0.28f + 0.7f;
  const float feedback = AudioEffect_Clamp(roomSize, 0.0f, 1.0f);
  for (ReverbComb& comb : combs_) comb.feedback.store(feedback, std::memory_order_relaxed);
}

void Reverb1Effect::SetDamp(float value) {
  // A damping of 0.1 gives damp1 0.04 and damp2 0.96; at full damping they are 0.4 and 0.6.
  const float damp1 = AudioEffect_Clamp(AudioEffect_Clamp(value, 0.0f, 1.0f) * 0.4f, 0.0f, 1.0f);
  for (ReverbComb& comb : combs_) {
    comb.damp1.store(damp1, std::memory_order_relaxed);
    comb.damp2.store(1.0f - damp1, std::memory_order_relaxed);
  }
}

void Reverb1Effect::SetParameter(uint64_t index, float value) {
  if (index == 0) {
    SetBypass(value);
    return;
  }
  if (!std::isfinite(value)) return;
  switch (index) {
    case 1: SetSize(value); break;
    case 2: SetDamp(value); break;
    case 3: mix_.Set(AudioEffect_Clamp(value, 0.0f, 1.0f)); break;
    default: break;
  }
}

void Reverb1Effect::Clear() {
  for (ReverbComb& comb : combs_) {
    // The index may stay where it is, since every slot now holds the same silence.
    std::memset(comb.buffer, 0, comb.length * sizeof(float));
    comb.store = 0.0f;
  }
  for (ReverbAllpass& allpass : allpasses_) std::memset(allpass.buffer, 0, allpass.length * sizeof(float));
}

void Reverb1Effect::Process(float* samples, uint64_t channels, uint64_t frames) {
  const uint64_t n = channels < 2 ? channels : 2;
  const bool bypassed = IsBypassed();
  // Every comb shares the same settings; read them once per block.
  const float damp1 = combs_[0].damp1.load(std::memory_order_relaxed);
  const float damp2 = combs_[0].damp2.load(std::memory_order_relaxed);
  const float feedback = combs_[0].feedback.load(std::memory_order_relaxed);
  for (uint64_t f = 0; f < frames; ++f, samples += channels) {
    float m = mix_.Step();
    // The filters still run while bypassed, and the output is the dry sample, with a non-finite
    // one replaced by 0.
    if (bypassed) m = 0.0f;
    for (uint64_t c = 0; c < n; ++c) {
      // A non-finite sample is heard and fed as silence.
      const float x = std::isfinite(samples[c]) ? samples[c] : 0.0f;
      const float in = x * kInputGain;
      ReverbComb* combs = &combs_[c * kCombsPerChannel];
      float s = 0.0f;
      for (int32_t i = 0; i < kCombsPerChannel; ++i) s += CombStep(combs[i], in, damp1, damp2, feedback);
      ReverbAllpass* allpasses = &allpasses_[c * kAllpassesPerChannel];
      // Each all-pass takes the output of the one before, unlike the combs, which all receive the
      // same input.
      for (int32_t i = 0; i < kAllpassesPerChannel; ++i) s = AllpassStep(allpasses[i], s);
      if (!std::isfinite(s)) {
        // A non-finite input would ring for ever: the filters start over silent.
        Clear();
        // Clear empties both channels' filters, so the other channel loses its tail as well; this
        // sample goes out dry.
        samples[c] = x;
        continue;
      }
      samples[c] = (1.0f - m) * x + m * s;
    }
  }
}
