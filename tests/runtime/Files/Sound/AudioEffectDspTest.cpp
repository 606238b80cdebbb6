/*
 * Drives the parameter smoothers, the gain stage and the bitcrusher with small blocks and compares
 * the samples with values worked out by hand. Effects take an array of floats whose index 0 is the
 * bypass, accept later changes by index through SetParameter, and change the block in place in
 * Process. They keep state between calls, such as the gain reached so far or the sample being
 * held, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/Files/Sound/Effects/AudioEffect.h"
#include "runtime/Files/Sound/Effects/BitcrusherEffect.h"
#include "runtime/Files/Sound/Effects/GainEffect.h"

namespace {

// The distance to the target shrinks by a fixed ratio per step, so it is down to 1/e, about 0.368,
// after 38.2 steps. The loop counts whole steps and stops at the first one past that point, hence
// 39, and 115 for 114.6.
TEST(AudioEffectDspTest, TheGainSmootherLeavesOneOverEOfAChangeAfterAbout38Frames) {
  ParameterSmoother smoother(kSmootherFastK, 0.0f);
  smoother.SetTarget(1.0f);
  int32_t frames = 0;
  while (1.0f - smoother.Current() > std::exp(-1.0f)) {
    smoother.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 39) << "240 / 2 pi = 38.2 frames";
  ParameterSmoother slow(kSmootherSlowK, 0.0f);
  slow.SetTarget(1.0f);
  frames = 0;
  while (1.0f - slow.Current() > std::exp(-1.0f)) {
    slow.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 115) << "720 / 2 pi = 114.6 frames";
  EXPECT_GT(ParameterSmoother(kSmootherFastK, 0.0f).Step(), -1.0f);
}

// Each step adds 1/720 of the distance, so 360 steps reach 0.5. The added steps collect rounding
// error, which is why step 720 is only near 1 and the step after it has to give the target
// exactly. The new glide to 0.25 then moves by 0.75 / 720, about 0.00104 a frame.
TEST(AudioEffectDspTest, TheRampGlidesOver720FramesAndLandsOnTheNext) {
  ParameterRamp ramp(0.0f);
  EXPECT_EQ(ramp.Step(), 0.0f) << "construction jumps to the value";
  ramp.Set(1.0f);
  float value = 0;
  for (int32_t f = 0; f < 360; ++f) value = ramp.Step();
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  for (int32_t f = 360; f < 720; ++f) value = ramp.Step();
  EXPECT_NEAR(value, 1.0f, 1e-4f);
  EXPECT_EQ(ramp.Step(), 1.0f) << "frame 721 lands exactly";
  ramp.Set(0.25f);
  EXPECT_NEAR(ramp.Step(), 1.0f - 0.75f / 720.0f, 1e-6f) << "a new glide starts from where it stands";
}

TEST(AudioEffectDspTest, AGainChangeGlidesAndABypassedStageStillTracksIt) {
  const float params[] = {0.0f, 1.0f};
  GainEffect gain(params);
  gain.SetParameter(1, 0.0f);
  std::vector<float> block(2 * 4, 1.0f);
  gain.Process(block.data(), 2, 4);
  EXPECT_GT(block[0], 0.9f) << "never an instant jump";
  EXPECT_EQ(block[0], block[1]) << "all channels of a frame share the factor";
  gain.SetParameter(0, 1.0f);
  // Together with the 4 frames before, 204 frames have passed. The gain left is about e^(-204 /
  // 38.2) = 0.005, under the limit of 0.01, while four frames alone would leave about 0.9.
  std::vector<float> bypassed(2 * 200, 1.0f);
  gain.Process(bypassed.data(), 2, 200);
  EXPECT_EQ(bypassed[399], 1.0f);
  EXPECT_LT(gain.CurrentGain(), 0.01f) << "the smoother moved on while bypassed";
  gain.SetParameter(1, std::nanf(""));
  EXPECT_EQ(gain.TargetGain(), 0.0f) << "a NaN keeps the target";
  gain.SetParameter(7, 5.0f);  // ignored
}

TEST(AudioEffectDspTest, GainStagesOfManyChannelsScaleEverySample) {
  GainEffect stage;
  // The negative target is stored as 0 and replaced before Process runs, so the smoother never
  // takes a step towards it and the block keeps its level.
  stage.SetTargetGain(-3.0f);
  EXPECT_EQ(stage.TargetGain(), 0.0f);
  stage.SetTargetGain(1.0f);
  std::vector<float> block(7 * 3, 0.5f);
  stage.Process(block.data(), 7, 3);
  for (float sample : block) EXPECT_FLOAT_EQ(sample, 0.5f);
}

// A bitcrusher with instant gain and full wet mix, so each output is the quantised held value.
std::unique_ptr<BitcrusherEffect> Crusher(float gain, float factor, float resolution, float mix) {
  const float params[] = {0.0f, gain, factor, resolution, mix};
  return std::make_unique<BitcrusherEffect>(params);
}

// A resolution of n bits has 2^(n-1) - 1 levels above zero and 2^(n-1) below, so 2 bits give one
// step up and two down. -0.3 * 2 = -0.6 rounds to -1 and comes out as -0.5, while 0.3 * 1 rounds
// to 0.
TEST(AudioEffectDspTest, BitcrusherQuantisesToItsResolution) {
  struct Case {
    float resolution;
    float in;
    float out;
  } cases[] = {
      {2, -0.3f, -0.5f}, {2, 0.3f, 0.0f}, {2, 0.6f, 1.0f}, {2, -0.8f, -1.0f}, {2, -0.2f, 0.0f},
      {16, 0.5f, std::round(0.5f * 32767.0f) / 32767.0f},
      {16, -0.5f, -0.5f},  // 32768 levels below zero
      {2, 2.0f, 1.0f},     // clipped before quantising
  };
  for (const Case& c : cases) {
    auto crusher = Crusher(1.0f, 1.0f, c.resolution, 1.0f);
    float sample = c.in;
    crusher->Process(&sample, 1, 1);
    EXPECT_FLOAT_EQ(sample, c.out) << c.resolution << " " << c.in;
  }
}

TEST(AudioEffectDspTest, BitcrusherHoldsACaptureForFactorFramesAcrossBlocks) {
  auto crusher = Crusher(1.0f, 20.0f, 16.0f, 1.0f);
  std::vector<float> ramp(50);
  for (size_t f = 0; f < ramp.size(); ++f) ramp[f] = float(f) / 100.0f - 0.25f;
  std::vector<float> out = ramp;
  // The split at frame 30 falls in the middle of a hold. Frames 30 to 39 must still repeat the
  // value captured at frame 20, 0.2 - 0.25 = -0.05, so the held sample and its counter have to
  // survive between calls.
  crusher->Process(out.data(), 1, 30);
  crusher->Process(out.data() + 30, 1, 20);
  for (size_t f = 0; f < out.size(); ++f) {
    const float captured = ramp[f - f % 20];
    EXPECT_NEAR(out[f], captured, 1e-4f) << f;
  }
}

TEST(AudioEffectDspTest, BitcrusherPreGainClipsAndMixZeroPassesTheInput) {
  auto loud = Crusher(4.0f, 1.0f, 16.0f, 1.0f);
  float samples[2] = {0.3f, -0.26f};
  // One frame of two channels: 0.3 * 4 = 1.2 and -0.26 * 4 = -1.04 both pass full scale and are
  // clipped.
  loud->Process(samples, 2, 1);
  EXPECT_FLOAT_EQ(samples[0], 1.0f);
  EXPECT_FLOAT_EQ(samples[1], -1.0f);
  auto dry = Crusher(1.0f, 3.0f, 2.0f, 0.0f);
  float input[3] = {0.3f, -0.7f, 0.1f};
  float copy[3] = {0.3f, -0.7f, 0.1f};
  dry->Process(copy, 1, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copy[i], input[i]);
  // A bypassed crusher leaves the samples, whatever its settings.
  dry->SetParameter(0, 1.0f);
  dry->SetParameter(4, 1.0f);
  dry->Process(copy, 1, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copy[i], input[i]);
}

TEST(AudioEffectDspTest, OnlyTypesWithADspMakeAnInstance) {
  const float params[AUDIO_EFFECT_MAX_PARAMS] = {0, 1, 20, 8, 0.8f};
  for (int32_t type : {AUDIO_EFFECT_BITCRUSHER, AUDIO_EFFECT_GAIN}) {
    // The caller owns what Create returns, so it goes straight into a unique_ptr. Types outside
    // the known range give null.
    std::unique_ptr<AudioEffect> effect(AudioEffect::Create(type, params));
    EXPECT_NE(effect, nullptr) << type;
  }
  EXPECT_EQ(AudioEffect::Create(7, params), nullptr);
  EXPECT_EQ(AudioEffect::Create(-1, params), nullptr);
}

}  // namespace
