#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "ALTestSupport.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"
#include "runtime/Platform/Thread.h"
#include "runtime/Platform/Timing.h"

namespace {

// Atomic: the device thread reads the clock and counts blocks beside the test.
std::atomic<int64_t> g_Now = 0;
std::atomic<int32_t> g_TappedBlocks = 0;
float g_TappedPeak = 0;

class NullDeviceTest : public al_test::ALFixture {
 protected:
  NullDeviceTest() {
    g_Now = 5000000;
    g_TappedBlocks = 0;
    g_TappedPeak = 0;
    g_ALNullDeviceClock = [] { return g_Now.load(); };
    g_ALNullDeviceBlockTap = [](const void* block, int32_t frames, const ALCdevice_struct*) {
      ++g_TappedBlocks;
      const auto* samples = static_cast<const int16_t*>(block);
      for (int32_t i = 0; i < frames * 2; ++i) {
        const float v = float(samples[i] < 0 ? -samples[i] : samples[i]) / 32768.0f;
        if (v > g_TappedPeak) g_TappedPeak = v;
      }
    };
    manager = new AudioBusManager();
    g_AudioBusManager.store(manager);
    Mixer_InitPanning(&device);
    context->device = &device;
  }
  ~NullDeviceTest() override {
    AudioBus* main = manager->GetMainBus();
    g_AudioBusManager.store(nullptr);
    delete manager;
    KVObjectBase::FreeAndPool(main, false);
    g_ALNullDeviceClock = Timing_Time;
    g_ALNullDeviceBlockTap = nullptr;
    g_MixerLastMixTime.store(0);
  }

  ALCdevice_null device;
  AudioBusManager* manager = nullptr;
};

TEST_F(NullDeviceTest, MixesThirtyBlocksOf1600FramesPerSecondOfItsClock) {
  device.BeginPacing();
  EXPECT_EQ(device.MixDueBlocks(), 0);
  g_Now += 33000;
  EXPECT_EQ(device.MixDueBlocks(), 0) << "not yet a whole block";
  g_Now += 1000;
  EXPECT_EQ(device.MixDueBlocks(), 1);
  g_Now += 966000;  // one second since the start
  EXPECT_EQ(device.MixDueBlocks(), 29);
  EXPECT_EQ(g_TappedBlocks.load(), 30);
}

// The device's thread sleeps for this long between mixes, so it wakes once a block.
TEST_F(NullDeviceTest, WaitsUntilTheNextBlockIsDue) {
  device.BeginPacing();
  EXPECT_EQ(device.MicrosToNextBlock(), 33333);
  g_Now += 33000;
  EXPECT_EQ(device.MicrosToNextBlock(), 333);
  g_Now += 1000;
  EXPECT_EQ(device.MicrosToNextBlock(), 0) << "a block is due";
  EXPECT_EQ(device.MixDueBlocks(), 1);
  EXPECT_EQ(device.MicrosToNextBlock(), 2 * 33333 - 34000);
  g_Now -= 1000000;  // a clock that went back waits no longer than a block
  EXPECT_EQ(device.MicrosToNextBlock(), 33333);
}

TEST_F(NullDeviceTest, ASecondLongSoundEndsAboutASecondAfterItStarts) {
  std::vector<int16_t> tone(48000);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 24) % 2 ? 16000 : -16000;  // 1 kHz
  uint32_t buffer = alCreateBufferFromPCM(tone.data(), int32_t(tone.size() * 2), 1, 16, 48000);
  uint32_t source = Source();
  alSourcei(source, AL_BUFFER, int32_t(buffer));
  alSourcef(source, AL_GAIN, 1.0f);
  device.BeginPacing();
  alSourcePlay(source);
  int32_t state = 0;
  int32_t seconds100 = 0;
  for (; seconds100 < 200; ++seconds100) {
    g_Now += 10000;
    device.MixDueBlocks();
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) break;
  }
  EXPECT_EQ(state, AL_STOPPED);
  EXPECT_NEAR(seconds100, 100, 4) << "hundredths of a second until it stopped";
  EXPECT_GT(g_TappedPeak, 0.3f) << "the tone reached the tap";
}

// A source started 10 ms after a block by the stepped clock is silent for that block's first
// 10 ms, however far the machine's clock is from the stepped one: the last mix's time is on the
// stepped clock too (on the machine's, the start's place followed the machine's pace).
TEST_F(NullDeviceTest, AStartFallsInItsBlockByTheSteppedClock) {
  for (const int64_t apart : {int64_t(0), int64_t(5000000), -Timing_Time() / 2}) {
    SCOPED_TRACE(apart);
    g_Now = Timing_Time() + apart;
    std::vector<int16_t> tone(48000, 16000);
    uint32_t buffer = alCreateBufferFromPCM(tone.data(), int32_t(tone.size() * 2), 1, 16, 48000);
    uint32_t source = Source();
    alSourcei(source, AL_BUFFER, int32_t(buffer));
    device.BeginPacing();
    g_Now += 34000;  // a block of 1600 frames is due
    ASSERT_EQ(device.MixDueBlocks(), 1);
    EXPECT_EQ(g_MixerLastMixTime.load(), g_Now.load());
    g_AudioFrameTime = g_Now + 10000;
    alSourcePlay(source);
    g_Now += 34000;  // a block of 1600 frames is due
    ASSERT_EQ(device.MixDueBlocks(), 1);
    int32_t offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 1600 - 480) << "the block's first 480 frames silent";
    alSourceStop(source);
    g_AudioFrameTime = 0;
    g_MixerLastMixTime.store(0);
  }
}

TEST(AlcOpenDeviceTest, WithoutAHostDeviceTheNullDeviceStandsIn) {
  ALCdevice_struct* device = alcOpenDevice(nullptr);
  ASSERT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
  EXPECT_EQ(device->format, AL_FORMAT_STEREO16);
  EXPECT_EQ(device->sampleRate, 48000);
  EXPECT_EQ(device->pannedSlotCount, 2);
  EXPECT_TRUE(alcCloseDevice(device));  // joins its thread
}

TEST(AlcOpenDeviceTest, TheDefaultContextOpensOnce) {
  int32_t argc = 0;
  char** argv = nullptr;
  EXPECT_FALSE(alOpenDefaultContext(&argc, nullptr));
  ASSERT_TRUE(alOpenDefaultContext(nullptr, nullptr));
  EXPECT_FALSE(alOpenDefaultContext(&argc, &argv));
  ALCcontext* context = alcGetCurrentContext();
  ASSERT_NE(context, nullptr);
  ALCdevice_struct* device = context->device;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

// The clock starts with the device: a thread that first runs a second later by the clock mixes
// that second's thirty blocks rather than starting its count from there.
TEST_F(NullDeviceTest, ItsClockStartsWithTheDeviceNotWithItsThread) {
  device.StartThread();
  g_Now += 1000000;
  for (int32_t i = 0; i < 5000 && g_TappedBlocks < 30; ++i) Thread_Sleep(1);
  device.StopThread();
  EXPECT_EQ(g_TappedBlocks.load(), 30);
}

// With a stepped clock the main thread mixes: each step's due blocks are mixed by the step's
// own audio tick, however far the steps run ahead of the wall clock, and no thread starts. A
// thread sleeping by the wall clock let the clock run hundreds of cheap frames ahead of the mix.
TEST_F(NullDeviceTest, OnTheMainThreadEachStepMixesWhatItMadeDue) {
  std::vector<int16_t> tone(48000, 16000);  // one second
  uint32_t buffer = alCreateBufferFromPCM(tone.data(), int32_t(tone.size() * 2), 1, 16, 48000);
  uint32_t source = Source();
  alSourcei(source, AL_BUFFER, int32_t(buffer));
  g_ALNullDeviceOnMainThread = true;
  device.StartThread();
  g_ALNullDeviceOnMainThread = false;
  EXPECT_EQ(device.thread.hostHandle, 0u) << "no thread of its own";
  alSourcePlay(source);
  const int64_t start = g_Now;
  int32_t state = AL_PLAYING, steps = 0, behind = -1;
  for (; steps < 120 && state != AL_STOPPED && behind < 0; ++steps) {
    g_Now = start + (steps + 1) * 1000000 / 60;
    ALC_MixDueOnMainThread();
    // Within a block of the clock after every step.
    if (std::abs(g_TappedBlocks.load() - double(g_Now - start) * 30 / 1000000) > 1) behind = steps;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
  }
  device.StopThread();
  EXPECT_EQ(behind, -1) << "the mix trailed the clock at step " << behind;
  EXPECT_EQ(state, AL_STOPPED);
  EXPECT_NEAR(steps, 60, 3) << "steps of a sixtieth of a second until the second-long sound ended";
}

}  // namespace
