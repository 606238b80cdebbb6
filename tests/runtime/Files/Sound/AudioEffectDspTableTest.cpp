// The delay, the two filters, the reverb and the tremolo: each against the numbers its design
// fixes (echo positions, settled levels, cutoff bounds, the first reverb echo, waveform levels),
// and each recovering when a non-finite sample reaches its state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Files/Sound/Effects/BiquadFilter.h"
#include "runtime/Files/Sound/Effects/DelayEffect.h"
#include "runtime/Files/Sound/Effects/Reverb1.h"
#include "runtime/Files/Sound/Effects/TremoloEffect.h"

namespace {

// The effects read the output rate through a global function pointer. TearDown sets it back to
// null so that a rate chosen by one test can't reach the next. Tests that never call SetRate count
// on 48 kHz, as their echo positions and cycle lengths show.
class AudioEffectDspTableTest : public ::testing::Test {
 protected:
  void TearDown() override { g_AudioOutputSampleRate = nullptr; }
  static void SetRate(int32_t rate) {
    s_rate = rate;
    // A lambda converts to a plain function pointer only if it captures nothing, so the rate has
    // to sit in a static member.
    g_AudioOutputSampleRate = [] { return s_rate; };
  }
  static inline int32_t s_rate = 48000;
};

// Only the first channel of frame 0 gets the 1. At least one frame and one channel are needed,
// since block[0] is written unconditionally.
std::vector<float> Impulse(size_t frames, size_t channels = 1) {
  std::vector<float> block(frames * channels, 0.0f);
  block[0] = 1.0f;
  return block;
}

// Zero passes, because its class is FP_ZERO and not FP_SUBNORMAL, so a tail that has died away to
// exactly 0 is accepted.
bool AllFiniteAndNormal(const std::vector<float>& block) {
  for (float v : block) {
    if (!std::isfinite(v) || std::fpclassify(v) == FP_SUBNORMAL) return false;
  }
  return true;
}

// Ten frames of delay plus one put the first echo at frame 11. With feedback 1 each further trip
// through the line takes another 11 frames, giving 22, 33 and 44; the next would fall on 55,
// outside the 50 frames processed.
TEST_F(AudioEffectDspTableTest, DelayEchoesFollowTheirSourceByTheTimePlusOneFrame) {
  struct Case {
    float time;
    float feedback;
    std::vector<size_t> echoes;  // frames holding 1 in the wet signal
  } cases[] = {
      {0.0f, 0.0f, {1}},                        // time 0 is one frame
      {10.0f / 48000.0f, 0.0f, {11}},
      {10.0f / 48000.0f, 1.0f, {11, 22, 33, 44}},  // feedback 1 repeats without decay
  };
  for (const Case& c : cases) {
    // Mix 1 leaves only the wet signal, so the impulse itself doesn't show at frame 0.
    const float params[] = {0.0f, c.time, c.feedback, 1.0f};
    DelayEffect delay(params);
    EXPECT_EQ(delay.LineFrames(), 240001u) << "five seconds at 48 kHz, plus one frame";
    std::vector<float> block = Impulse(50);
    delay.Process(block.data(), 1, 50);
    for (size_t f = 0; f < block.size(); ++f) {
      const bool echo = std::find(c.echoes.begin(), c.echoes.end(), f) != c.echoes.end();
      EXPECT_NEAR(block[f], echo ? 1.0f : 0.0f, 1e-5f) << "time " << c.time << " frame " << f;
    }
  }
}

// Time 0 delays by one frame, so two calls of one frame are enough: the first stores the 1 while
// the bypass lets it through, the second feeds 0 with the bypass off and gets the stored 1 back.
// Both must use the same instance, which holds the line.
TEST_F(AudioEffectDspTableTest, ABypassedDelayKeepsRecordingAndMixZeroPassesTheInput) {
  const float params[] = {1.0f, 0.0f, 0.0f, 1.0f};
  DelayEffect delay(params);
  std::vector<float> block = Impulse(1);
  delay.Process(block.data(), 1, 1);
  EXPECT_EQ(block[0], 1.0f);
  delay.SetParameter(0, 0.0f);
  float next = 0.0f;
  delay.Process(&next, 1, 1);
  EXPECT_NEAR(next, 1.0f, 1e-6f) << "the echo of what passed while bypassed";
}

TEST_F(AudioEffectDspTableTest, TheFiltersSettleOnConstantInput) {
  const float hpParams[] = {0.0f, 1500.0f, 1.5f};
  const float lpParams[] = {0.0f, 500.0f, 1.5f};
  HPF2Effect highPass(hpParams);
  LPF2Effect lowPass(lpParams);
  std::vector<float> hp(48000 * 2, 1.0f), lp(48000 * 2, 1.0f);
  highPass.Process(hp.data(), 2, 48000);
  lowPass.Process(lp.data(), 2, 48000);
  // The blocks are interleaved stereo, so size - 2 and size - 1 are the two channels of the last
  // frame, after one second of settling.
  EXPECT_NEAR(hp[hp.size() - 2], 0.0f, 1e-5f) << "high-pass takes DC to 0";
  EXPECT_NEAR(hp[hp.size() - 1], 0.0f, 1e-5f);
  EXPECT_NEAR(lp[lp.size() - 1], 1.0f, 1e-4f) << "low-pass passes DC";
  EXPECT_TRUE(AllFiniteAndNormal(hp));
}

// The upper bound is the lower of 20000 and half the output rate: 44100 / 2 = 22050 leaves 20000,
// while 32000 / 2 gives 16000. At the other end 5 is raised to 10. A later write and a value given
// to the constructor must end at the same cutoff.
TEST_F(AudioEffectDspTableTest, TheCutoffIsBoundByTheOutputRate) {
  struct Case {
    int32_t rate;
    float written;
    float stored;
  } cases[] = {{48000, 30000, 20000}, {44100, 30000, 20000}, {32000, 30000, 16000}, {48000, 5, 10}};
  for (const Case& c : cases) {
    SetRate(c.rate);
    const float params[] = {0.0f, 1000.0f, 1.5f};
    LPF2Effect filter(params);
    filter.SetParameter(1, c.written);
    EXPECT_EQ(filter.Cutoff(), c.stored) << c.rate << " " << c.written;
    const float constructed[] = {0.0f, c.written, 1.5f};
    EXPECT_EQ(HPF2Effect(constructed).Cutoff(), c.stored);
  }
}

TEST_F(AudioEffectDspTableTest, TheFilterHistoryStaysNormalAndRecoversFromNaN) {
  const float params[] = {0.0f, 500.0f, 1.5f};
  LPF2Effect filter(params);
  // At 48 kHz, 200000 frames are a little over four seconds, long enough for the response to fall
  // below the smallest normal float. From there it must be exactly 0.
  std::vector<float> tail = Impulse(200000);
  filter.Process(tail.data(), 1, 200000);
  EXPECT_TRUE(AllFiniteAndNormal(tail)) << "a decaying tail never sinks into denormals";
  EXPECT_EQ(tail.back(), 0.0f);
  // The history has run down to 0 by now. The three ones after the NaN must lift the output above
  // 0, which shows that the filter goes on working instead of falling silent.
  float poisoned[4] = {NAN, 1.0f, 1.0f, 1.0f};
  filter.Process(poisoned, 1, 4);
  EXPECT_EQ(poisoned[0], 0.0f);
  EXPECT_TRUE(std::isfinite(poisoned[3])) << "the NaN did not stick in the history";
  EXPECT_GT(poisoned[3], 0.0f);
}

// Sample f * 6 + c is channel c of frame f. The shortest comb holds 1116 frames, so with mix 1 the
// first channel is exactly 0 up to frame 1115, and frame 1116 has the impulse scaled by 0.015.
TEST_F(AudioEffectDspTableTest, TheReverbsFirstEchoIsTheShortestCombAtInputGain) {
  const float params[] = {0.0f, 0.7f, 0.1f, 1.0f};
  Reverb1Effect reverb(params);
  std::vector<float> block = Impulse(1200, 6);
  for (size_t f = 0; f < 1200; ++f) block[f * 6 + 4] = 0.25f;  // a channel past the two reverberated
  reverb.Process(block.data(), 6, 1200);
  for (size_t f = 0; f < 1116; ++f) ASSERT_EQ(block[f * 6], 0.0f) << f;
  EXPECT_NEAR(block[1116 * 6], 0.015f, 1e-7f);
  for (size_t f = 0; f < 1200; ++f) {
    ASSERT_EQ(block[f * 6 + 1], 0.0f) << "channel 1 has no input and no cross-feed";
    ASSERT_EQ(block[f * 6 + 4], 0.25f) << "channels from 2 on pass unchanged";
  }
}

TEST_F(AudioEffectDspTableTest, ReverbSettingsAndRecovery) {
  const float params[] = {0.0f, 1.0f, 1.0f, 0.0f};
  Reverb1Effect reverb(params);
  // Size 1 gives feedback 0.98 and size 0 gives 0.7, below 1 at both ends, so the echoes decay.
  // Damp 1 gives damp1 0.4, and damp2 is what remains to 1.
  EXPECT_FLOAT_EQ(reverb.Comb(0).feedback, 0.98f);
  EXPECT_FLOAT_EQ(reverb.Comb(15).damp1, 0.4f);
  EXPECT_FLOAT_EQ(reverb.Comb(15).damp2, 0.6f);
  reverb.SetParameter(1, 0.0f);
  EXPECT_FLOAT_EQ(reverb.Comb(3).feedback, 0.7f);
  std::vector<float> dry = {0.5f, -0.5f, 0.25f, 0.125f};
  std::vector<float> copy = dry;
  reverb.Process(copy.data(), 2, 2);
  EXPECT_EQ(copy, dry) << "mix 0 is the input exactly";
  reverb.SetParameter(3, 1.0f);
  // Both bad samples are in the first channel, at frames 0 and 1. The 3000 frames cover more than
  // two trips through the 1116-frame comb, which gives the echoes of 3e38 time to add up past the
  // float limit of about 3.4e38.
  std::vector<float> poisoned(2 * 3000, 0.0f);
  poisoned[0] = INFINITY;
  poisoned[2] = 3e38f;  // finite, but its echoes overflow
  reverb.Process(poisoned.data(), 2, 3000);
  EXPECT_TRUE(AllFiniteAndNormal(poisoned)) << "the filters start over instead of ringing non-finite";
}

TEST_F(AudioEffectDspTableTest, TremoloSquareIsSilentForHalfACycleThenFull) {
  // Rate 5 at 48 kHz: a cycle every 9600 frames; intensity 1, shape 3 (square).
  const float params[] = {0.0f, 5.0f, 1.0f, 0.0f, 3.0f};
  TremoloEffect tremolo(params);
  std::vector<float> block(12000, 1.0f);
  tremolo.Process(block.data(), 1, 12000);
  // Frames 9700 and 11000 are 100 and 1400 frames into the second cycle, so they are silent again.
  // The edge itself is at 4800, half of 9600.
  for (size_t f : {0u, 100u, 4000u, 4750u, 9700u, 11000u}) EXPECT_EQ(block[f], 0.0f) << f;
  for (size_t f : {4820u, 6000u, 9500u}) EXPECT_EQ(block[f], 1.0f) << f;
  EXPECT_GT(block[4790], 0.0f) << "a linear ramp over one table step at the edge";
  EXPECT_LT(block[4790], 1.0f);
}

TEST_F(AudioEffectDspTableTest, TremoloOffsetIntensityAndRate) {
  // Offset 0.5 with the raised sine: when the left channel is at full gain the right is lowest.
  const float sine[] = {0.0f, 5.0f, 1.0f, 0.5f, 2.0f};
  TremoloEffect stereo(sine);
  // With 4801 frames the last one is frame 4800, exactly half a cycle in, where the raised sine
  // peaks on the left.
  std::vector<float> block(2 * 4801, 1.0f);
  stereo.Process(block.data(), 2, 4801);
  EXPECT_NEAR(block[4800 * 2], 1.0f, 1e-3f);
  EXPECT_NEAR(block[4800 * 2 + 1], 0.0f, 1e-3f);
  // At full intensity the square would silence these 300 frames, which lie in the first half of
  // the cycle, so 0.75 coming back shows that the modulation is gone.
  const float none[] = {0.0f, 5.0f, 0.0f, 0.0f, 3.0f};
  TremoloEffect flat(none);
  std::vector<float> input(300, 0.75f);
  flat.Process(input.data(), 1, 300);
  for (float v : input) ASSERT_EQ(v, 0.75f) << "intensity 0 is the input";
  const float still[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
  TremoloEffect stopped(still);
  std::vector<float> rising(100, 1.0f);
  stopped.Process(rising.data(), 1, 100);
  EXPECT_EQ(rising[99], 0.0f) << "rate 0 stays at the rising ramp's start";
}

TEST_F(AudioEffectDspTableTest, EveryTypeMakesItsDsp) {
  // One array serves every type, and each reads it in its own order: index 3 is the mix of the
  // reverb but the offset of the tremolo. Index 0 is the bypass and stays 0, so that Process does
  // its real work.
  const float params[AUDIO_EFFECT_MAX_PARAMS] = {0, 0.5f, 0.5f, 0.5f, 0};
  for (int32_t type = 0; type < AUDIO_EFFECT_TYPE_COUNT; ++type) {
    std::unique_ptr<AudioEffect> effect(AudioEffect::Create(type, params));
    ASSERT_NE(effect, nullptr) << type;
    std::vector<float> block(2 * 64, 0.1f);
    effect->Process(block.data(), 2, 64);
    EXPECT_TRUE(AllFiniteAndNormal(block)) << type;
  }
}

}  // namespace
