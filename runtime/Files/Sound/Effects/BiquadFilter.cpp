/*
 * Runs samples through a second-order recursive filter whose coefficients are worked out when a
 * parameter changes, not per sample. The constructor and SetParameter store a clamped cutoff and
 * q, then UpdateCoefficients turns them into five atomic coefficients. Process loads those once
 * per block, and keeps each channel's last two inputs and outputs between calls so that blocks
 * join without a break.
 */
#include "runtime/Files/Sound/Effects/BiquadFilter.h"

#include <cstring>

namespace {

float ClampQ(float value) { return AudioEffect_Clamp(value, 1.0f, 100.0f); }

}  // namespace

BiquadFilterEffect::BiquadFilterEffect(const float* p, bool highPass)
    : highPass_(highPass),
      cutoff_(AudioEffect_FilterCutoff(std::isfinite(p[1]) ? p[1] : (highPass ? 1500.0f : 500.0f))),
      q_(ClampQ(std::isfinite(p[2]) ? p[2] : 1.5f)) {
  SetBypass(p[0]);
  UpdateCoefficients();
}

void BiquadFilterEffect::SetParameter(uint64_t index, float value) {
  if (index == 0) {
    SetBypass(value);
    return;
  }
  if (!std::isfinite(value)) return;
  if (index == 1) {
    cutoff_.store(AudioEffect_FilterCutoff(value), std::memory_order_relaxed);
  } else if (index == 2) {
    q_.store(ClampQ(value), std::memory_order_relaxed);
  } else {
    return;
  }
  UpdateCoefficients();
}

void BiquadFilterEffect::UpdateCoefficients() {
  const float rate = float(Audio_GetOutputSampleRate());
  const float q = q_.load(std::memory_order_relaxed);
  const float w0 = cutoff_.load(std::memory_order_relaxed) * 6.2831855f / rate;
  const float cs = float(std::cos(double(w0)));
  const float sn = float(std::sin(double(w0)));
  // With q at least 1 and the cutoff at most half the rate, the angle stays within half a turn, so
  // alpha is not negative beyond rounding and a0 cannot reach zero.
  const float alpha = sn / (q + q);
  const float a0 = 1.0f + alpha;
  const float b0 = (highPass_ ? 1.0f + cs : 1.0f - cs) * 0.5f / a0;
  // b1 is twice b0 for the low-pass and minus twice b0 for the high-pass. At zero frequency the
  // low-pass gain is therefore 1, while the high-pass terms cancel to 0.
  const float b1 = (highPass_ ? -1.0f - cs : 1.0f - cs) / a0;
  b0_.store(b0, std::memory_order_relaxed);
  b1_.store(b1, std::memory_order_relaxed);
  b2_.store(b0, std::memory_order_relaxed);
  a1_.store(-2.0f * cs / a0, std::memory_order_relaxed);
  a2_.store((1.0f - alpha) / a0, std::memory_order_relaxed);
}

void BiquadFilterEffect::Process(float* samples, uint64_t channels, uint64_t frames) {
  const uint64_t n = channels < kMaxChannels ? channels : kMaxChannels;
  const bool bypassed = IsBypassed();
  const float b0 = b0_.load(std::memory_order_relaxed), b1 = b1_.load(std::memory_order_relaxed),
              b2 = b2_.load(std::memory_order_relaxed), a1 = a1_.load(std::memory_order_relaxed),
              a2 = a2_.load(std::memory_order_relaxed);
  for (uint64_t f = 0; f < frames; ++f, samples += channels) {
    for (uint64_t c = 0; c < n; ++c) {
      const float x = samples[c];
      float y = b0 * x + b1 * x1_[c] + b2 * x2_[c] - a1 * y1_[c] - a2 * y2_[c];
      if (!std::isfinite(y)) {
        // A non-finite input would stick in the history: the channel starts over at rest.
        x1_[c] = x2_[c] = y1_[c] = y2_[c] = 0.0f;
        if (!bypassed) samples[c] = 0.0f;
        continue;
      }
      y = AudioEffect_FlushDenormal(y);
      // The older slot must be filled before the newer one is overwritten, or both would hold the
      // same sample.
      x2_[c] = x1_[c];
      x1_[c] = AudioEffect_FlushDenormal(x);
      y2_[c] = y1_[c];
      y1_[c] = y;
      if (!bypassed) samples[c] = y;
    }
  }
}
