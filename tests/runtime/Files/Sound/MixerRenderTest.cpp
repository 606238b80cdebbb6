/*
 * Plays small synthetic buffers through the mixer and compares the rendered samples, source
 * offsets and states with values worked out by hand. The fixture wires a device, the AL context
 * and a bus manager together; Play starts a source, and Render mixes one block and then moves the
 * sources on. Consecutive Render calls therefore continue the same sound. Bus manager, last mix
 * time and frame time are globals, so what a test changes there has to be put back before the next
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ALTestSupport.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"

namespace {

// A stereo device at 48 kHz with a bus manager, and the blocks the mixer writes.
class MixerRenderTest : public al_test::ALFixture {
 protected:
  MixerRenderTest() {
    device = std::make_unique<ALCdevice_struct>();
    device->format = AL_FORMAT_STEREO_FLOAT32;
    Mixer_InitPanning(device.get());
    context->device = device.get();
    manager = new AudioBusManager();
    g_AudioBusManager.store(manager);
    g_MixerLastMixTime.store(0);
  }
  // The main bus is fetched while the manager still exists, and the global pointer is cleared
  // before the manager goes, so that nothing can reach it through the global. The bus is released
  // separately, after its manager.
  ~MixerRenderTest() override {
    AudioBus* main = manager->GetMainBus();
    g_AudioBusManager.store(nullptr);
    delete manager;
    KVObjectBase::FreeAndPool(main, false);
    g_MixerLastMixTime.store(0);
  }
  // A playing source over `samples` (mono float at `rate`).
  uint32_t Play(const std::vector<float>& samples, int32_t rate, int32_t format = AL_FORMAT_MONO_FLOAT32) {
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, samples.data(), int32_t(samples.size() * sizeof(float)), rate);
    uint32_t source = Source();
    alSourcei(source, AL_BUFFER, int32_t(buffer));
    alSourcePlay(source);
    return source;
  }
  // The block starts at -9, a value no mix here produces, so a sample the mixer failed to write
  // stands out. Mixing alone does not move the sources; the separate advance does, and it must
  // cover the same number of frames. The float block fits only while the device has its float
  // format.
  std::vector<float> Render(int32_t frames) {
    std::vector<float> block(size_t(frames) * 2, -9.0f);
    Mixer_Render(device.get(), block.data(), frames, 1);
    Mixer_AdvanceSources(device.get(), frames);
    return block;
  }
  ALSourceRecord* Record(uint32_t id) { return AL_FindSource(context, id); }

  std::unique_ptr<ALCdevice_struct> device;
  AudioBusManager* manager = nullptr;
};

TEST_F(MixerRenderTest, ACentredMonoSourceGivesEachStereoSideOneOverRootTwo) {
  std::vector<float> ones(4000, 1.0f);
  Play(ones, 48000);
  std::vector<float> block = Render(100);
  EXPECT_FLOAT_EQ(block[0], 0.70710677f);
  EXPECT_FLOAT_EQ(block[1], 0.70710677f);
  EXPECT_FLOAT_EQ(block[199], 0.70710677f);
}

// The source sits exactly at its reference distance, where distance takes nothing off the gain, so
// the right side gets the full 1.0. Position and distance are set before the first block, so no
// glide from older gains blurs the result.
TEST_F(MixerRenderTest, ASourceOnTheRightIsHeardOnTheRightOnly) {
  std::vector<float> ones(4000, 1.0f);
  uint32_t source = Play(ones, 48000);
  alSource3f(source, AL_POSITION, 5.0f, 0.0f, 0.0f);
  alSourcef(source, AL_REFERENCE_DISTANCE, 5.0f);
  std::vector<float> block = Render(10);
  EXPECT_NEAR(block[0], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(block[1], 1.0f);
}

TEST_F(MixerRenderTest, AShortSourceEndsWithinTheBlockAndStops) {
  std::vector<float> ones(100, 1.0f);
  uint32_t source = Play(ones, 48000);
  std::vector<float> block = Render(1600);
  // Samples are interleaved, so frame 99, the last with data, has its left sample at 198, and
  // frame 100 starts at 200.
  EXPECT_GT(block[2 * 99], 0.5f);
  EXPECT_EQ(block[2 * 100], 0.0f) << "silence after the data";
  EXPECT_EQ(Record(source)->state, AL_STOPPED);
  EXPECT_EQ(Record(source)->sampleOffset, 0u);
}

TEST_F(MixerRenderTest, PitchAndRatesSetTheStep) {
  std::vector<float> ones(100, 1.0f);
  uint32_t source = Play(ones, 24000);
  alSourcef(source, AL_PITCH, 2.0f);
  Record(source)->dopplerRatio = 1.0f;
  // Steps are fixed point with 14 fraction bits: 24000 / 48000 * pitch 2 * Doppler 1 is one frame
  // per output frame, or 16384. The Doppler ratio is set by hand because no block has been mixed
  // yet.
  EXPECT_EQ(Mixer_SourceStep(Record(source), device.get()), 16384);
}

TEST_F(MixerRenderTest, ALateStartLeavesTheFirstFramesSilent) {
  g_MixerLastMixTime.store(1000000);
  // Times are in microseconds. 10 ms at 48 kHz are 480 frames, so frame 479 is still silent, frame
  // 480 sounds, and the offset ends at 1600 - 480 = 1120. The frame time has to be set before the
  // source is played.
  g_AudioFrameTime = 1010000;  // started 10 ms after the last mix
  std::vector<float> ones(48000, 1.0f);
  uint32_t source = Play(ones, 48000);
  std::vector<float> block = Render(1600);
  EXPECT_EQ(block[2 * 479], 0.0f);
  EXPECT_GT(block[2 * 480], 0.5f);
  EXPECT_EQ(Record(source)->sampleOffset, 1120u);
  // The fixture does not reset this global, so a value left here would shift starts in later
  // tests.
  g_AudioFrameTime = 0;
}

TEST_F(MixerRenderTest, SixteenBitOutputIsLimited) {
  // The table built for stereo float still holds, as both formats have the same two speakers. The
  // block is now 16-bit, so Mixer_Render is called directly instead of through Render.
  device->format = AL_FORMAT_STEREO16;
  std::vector<float> loud(100, 1.5f);
  uint32_t source = Play(loud, 48000);
  alSourcei(source, AL_FLAT_OUTPUT, 1);
  std::vector<int16_t> block(20, 0);
  Mixer_Render(device.get(), block.data(), 10, 1);
  EXPECT_EQ(block[0], 32767);
  // Left playing, the 1.5 source would cancel the -1.5 one in the next mix and no lower limit
  // would be reached.
  alSourceStop(source);
  std::vector<float> quiet(100, -1.5f);
  alSourcei(Play(quiet, 48000), AL_FLAT_OUTPUT, 1);
  Mixer_Render(device.get(), block.data(), 10, 1);
  EXPECT_EQ(block[0], -32768);
}

// The offset still moves by the block's 100 frames, so a source unmasked later is heard where it
// would have been, not where it fell silent.
TEST_F(MixerRenderTest, AMaskedSourceIsSilentButAdvances) {
  std::vector<float> ones(4000, 1.0f);
  uint32_t source = Play(ones, 48000);
  alSourceListenerMask(source, 2);
  std::vector<float> block = Render(100);
  EXPECT_EQ(block[0], 0.0f);
  EXPECT_EQ(Record(source)->sampleOffset, 100u);
}

// The source is 10 units in front and moves towards the listener, so the ratio is 343.3 / (343.3 -
// 171.65) = 2.
TEST_F(MixerRenderTest, ASourceAtHalfTheSpeedOfSoundTowardsTheListenerDoublesItsPitch) {
  std::vector<float> ones(4000, 1.0f);
  uint32_t source = Play(ones, 48000);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, -10.0f);
  alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 343.3f / 2.0f);
  MixParams params{};
  Mixer_ComputeSourceParams(Record(source), context, device.get(), 1.0f, &params, 1);
  EXPECT_FLOAT_EQ(params.dopplerRatio, 2.0f);
}

TEST_F(MixerRenderTest, WithoutAMainBusTheBlockIsSilence) {
  g_AudioBusManager.store(nullptr);
  std::vector<float> block = Render(10);
  for (float sample : block) EXPECT_EQ(sample, 0.0f);
  g_AudioBusManager.store(manager);
}

// A looping source interpolated linearly between each frame and the next over several blocks,
// across its loop point (more than once a frame when the step passes the whole buffer), against
// the same walk done here frame by frame. A stereo source's right channel is its left's negative;
// 16-bit data is the same curve in whole steps.
TEST_F(MixerRenderTest, ALoopingSourceIsInterpolatedAcrossItsLoopPoint) {
  struct Case {
    int32_t frames;
    float pitch;
    int32_t channels;
    bool sixteenBit = false;
  };
  // In the two-frame case a step of 3.3 passes the whole buffer at least once per output frame; in
  // the one-frame case the frame after the only one is itself.
  const Case cases[] = {{37, 1.0f, 1},       {37, 0.73f, 1}, {37, 1.37f, 1}, {5, 2.5f, 1},
                        {2, 3.3f, 1},        {1, 0.5f, 1},   {37, 1.37f, 2}, {4, 2.2f, 2},
                        {37, 0.61f, 1, true}, {37, 1.9f, 1, true}, {37, 1.37f, 2, true},
                        {3, 2.7f, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames at pitch " << c.pitch << ", " << c.channels
                                    << " channels" << (c.sixteenBit ? ", 16-bit" : ""));
    std::vector<float> data;
    std::vector<int16_t> whole;
    for (int32_t i = 0; i < c.frames; ++i) {
      float v = 0.25f + 0.5f * std::sin(float(i) * 0.9f);
      if (c.sixteenBit) {
        // The curve stays between -0.25 and 0.75, so both the scaled value and its negative fit in
        // 16 bits.
        const auto step = int16_t(std::lround(v * 32768.0f));
        // The reference uses the rounded value, scaled by 1 / 32768, so that rounding to 16 bits
        // does not count as a mixing error.
        v = float(step) * 3.0517578e-05f;
        whole.push_back(step);
        if (c.channels == 2) whole.push_back(int16_t(-step));
      }
      data.push_back(v);
      if (c.channels == 2) data.push_back(-v);
    }
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    if (c.sixteenBit) {
      alBufferData(buffer, c.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, whole.data(),
                   int32_t(whole.size() * sizeof(int16_t)), 48000);
    } else {
      alBufferData(buffer, c.channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, data.data(),
                   int32_t(data.size() * sizeof(float)), 48000);
    }
    const uint32_t source = Source();
    alSourcei(source, AL_BUFFER, int32_t(buffer));
    alSourcei(source, AL_LOOPING, 1);
    alSourcef(source, AL_PITCH, c.pitch);
    alSourcePlay(source);
    // The step comes from the mixer, so its rounding to 14 bits is shared and cannot build up into
    // a drift over 600 frames.
    const uint32_t step = uint32_t(Mixer_SourceStep(Record(source), device.get()));
    const float gain = 0.70710677f;  // a centred source's on each side
    uint64_t index = 0;
    uint32_t fraction = 0;
    // Index and fraction carry on from block to block, so a mixer that dropped the fraction at a
    // block's end would fail in the second block.
    for (int32_t blockNumber = 0; blockNumber < 3; ++blockNumber) {
      std::vector<float> block = Render(200);
      for (int32_t i = 0; i < 200; ++i) {
        const uint64_t next = (index + 1) % uint64_t(c.frames);
        const float w = float(fraction) / 16384.0f;
        const float left = (1.0f - w) * data[index * c.channels] + w * data[next * c.channels];
        ASSERT_NEAR(block[2 * i], gain * left, 1e-5f) << "block " << blockNumber << " frame " << i;
        ASSERT_NEAR(block[2 * i + 1], c.channels == 2 ? -gain * left : gain * left, 1e-5f)
            << "block " << blockNumber << " frame " << i;
        // With 5 frames at pitch 2.5 the step is 40960: the first move gives index 2 and fraction
        // 8192 (halfway), the second adds up to 49152, which is 3 whole frames, so the index wraps
        // from 5 to 0.
        fraction += step;
        index = (index + (fraction >> 14)) % uint64_t(c.frames);
        fraction &= 16383u;
      }
    }
    // The looping source would otherwise sound on into the next case. It goes before its buffer,
    // because OpenAL refuses to delete a buffer that a source still uses.
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
  }
}

// A gain change glides over the next block, frame by frame, from the old gains to the new: each
// frame's gain is the one before it plus one step (16-bit data, mixed four frames at a time).
TEST_F(MixerRenderTest, AGainChangeGlidesOverTheNextBlock) {
  const std::vector<int16_t> half(4000, int16_t(16384));  // 0.5
  uint32_t buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, half.data(), int32_t(half.size() * sizeof(int16_t)), 48000);
  const uint32_t source = Source();
  alSourcei(source, AL_BUFFER, int32_t(buffer));
  alSourcef(source, AL_PITCH, 0.73f);
  alSourcePlay(source);
  // Dividing by the constant sample value 0.5 leaves the gain itself. As the data is constant,
  // interpolation at pitch 0.73 does not change the level.
  const float from = Render(200)[0] / 0.5f;
  alSourcef(source, AL_GAIN, 0.5f);
  const std::vector<float> glide = Render(200);
  // The third block is steady again and shows the gain that the glide was heading for.
  const float to = Render(200)[0] / 0.5f;
  ASSERT_NEAR(to, from * 0.5f, 1e-6f);
  const float step = (to - from) * (1.0f / 200.0f);
  // The first frame still has the old gain and the last is one step short of the new one: from
  // about 0.7071 to 0.3536 in 200 steps of about -0.0018.
  float gain = from;
  for (int32_t i = 0; i < 200; ++i) {
    ASSERT_NEAR(glide[2 * i], gain * 0.5f, 1e-6f) << "frame " << i;
    ASSERT_NEAR(glide[2 * i + 1], gain * 0.5f, 1e-6f) << "frame " << i;
    gain += step;
  }
  alDeleteSources(1, &source);
  alDeleteBuffers(1, &buffer);
}

// The arguments are source channels, output channels, source channel and output channel. Going to
// mono, the left side counts half; with six outputs, the right goes half into the centre (2), and
// the left goes whole into back left (4) but not into back right (5).
TEST(MixerChannelMapTest, StereoSourcesSpreadOverEachLayout) {
  EXPECT_EQ(Mixer_ChannelMapGain(2, 1, 0, 0), 0.5f);
  EXPECT_EQ(Mixer_ChannelMapGain(2, 6, 1, 2), 0.5f);
  EXPECT_EQ(Mixer_ChannelMapGain(2, 6, 0, 4), 1.0f);
  EXPECT_EQ(Mixer_ChannelMapGain(2, 6, 0, 5), 0.0f);
  EXPECT_EQ(Mixer_ChannelMapGain(2, 8, 1, 7), 1.0f);
  EXPECT_EQ(Mixer_ChannelMapGain(2, 7, 0, 0), 0.0f);
  EXPECT_EQ(Mixer_ChannelMapGain(1, 7, 0, 5), 1.0f);
}

}  // namespace
