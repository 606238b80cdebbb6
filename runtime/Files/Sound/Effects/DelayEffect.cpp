/*
 * Mixes each sample with an earlier one read from a circular line, and writes the input plus a
 * share of that echo back into the line. The constructor fixes the sample rate and sizes the line
 * from it, so the longest allowed time still lands inside the buffer. Each channel moves through
 * the line by its own write position, which persists between blocks.
 */
#include "runtime/Files/Sound/Effects/DelayEffect.h"

DelayEffect::DelayEffect(const float* p)
    : time_(AudioEffect_Clamp(AudioEffect_Finite(p[1], 0.2f), 0.0f, kMaxSeconds)),
      feedback_(AudioEffect_Clamp(AudioEffect_Finite(p[2], 0.5f), 0.0f, 1.0f)),
      mix_(AudioEffect_Clamp(AudioEffect_Finite(p[3], 0.35f), 0.0f, 1.0f)),
      sampleRate_(uint64_t(Audio_GetOutputSampleRate())) {
  SetBypass(p[0]);
  const int32_t channels = Audio_GetOutputChannels();
  // At 48000 Hz this makes 240001 frames: the largest whole delay is 240000, and the extra frame
  // keeps it below the length.
  line_.Resize(uint64_t(channels > 0 ? channels : 1), uint64_t(float(sampleRate_) * kMaxSeconds + 1.0f));
}

void DelayEffect::SetParameter(uint64_t index, float value) {
  if (index == 0) {
    SetBypass(value);
    return;
  }
  if (!std::isfinite(value)) return;
  switch (index) {
    case 1: time_.Set(AudioEffect_Clamp(value, 0.0f, kMaxSeconds)); break;
    case 2: feedback_.Set(AudioEffect_Clamp(value, 0.0f, 1.0f)); break;
    case 3: mix_.Set(AudioEffect_Clamp(value, 0.0f, 1.0f)); break;
    default: break;
  }
}

void DelayEffect::Process(float* samples, uint64_t channels, uint64_t frames) {
  const bool bypassed = IsBypassed();
  const uint64_t length = line_.Frames();
  const uint64_t lineChannels = line_.Channels();
  // Channels beyond those the line was made for pass unchanged.
  const uint64_t n = channels < lineChannels ? channels : lineChannels;
  // These pointers stay valid through the loop, because Clear zeroes the storage without replacing
  // it.
  float* data = line_.Data();
  uint64_t* positions = line_.Positions();
  for (uint64_t f = 0; f < frames; ++f, samples += channels) {
    const float t = time_.Step();
    const float fb = feedback_.Step();
    float m = mix_.Step();
    // Only the output turns dry: the line is still fed, so echoes are current when bypass ends.
    if (bypassed) m = 0.0f;
    const float d = float(sampleRate_) * t;
    const uint64_t whole = uint64_t(d);
    const float frac = d - float(whole);
    for (uint64_t c = 0; c < n; ++c) {
      const float x = samples[c];
      // w is the slot written last, and the new sample goes into the next one after the read. A
      // time of 0 therefore yields the previous frame's stored value.
      const uint64_t w = positions[c];
      // whole <= length - 1, so one wrap suffices.
      const uint64_t r0 = w >= whole ? w - whole : w + length - whole;
      const uint64_t r1 = r0 >= 1 ? r0 - 1 : r0 + length - 1;
      const float y0 = data[r0 * lineChannels + c];
      const float y1 = data[r1 * lineChannels + c];
      // r1 is one frame older than r0, so a delay of 9600.25 frames takes three quarters of y0 and
      // one quarter of y1.
      const float y = y0 + (y1 - y0) * frac;
      const uint64_t next = w + 1 == length ? 0 : w + 1;
      positions[c] = next;
      const float stored = AudioEffect_FlushDenormal(fb * y + x);
      if (!std::isfinite(stored)) {
        // A non-finite input would echo for ever: the line starts over silent.
        line_.Clear();
        samples[c] = std::isfinite(x) ? x : 0.0f;
        continue;
      }
      data[next * lineChannels + c] = stored;
      samples[c] = (1.0f - m) * x + m * y;
    }
  }
}
