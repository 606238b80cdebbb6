// The output device over the host's endpoint, driven through SDL's disk driver: what the mixer
// pulls lands in the driver's output file. Every file stays in the test's own folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "ALTestSupport.h"
#include "SoundRunTestSupport.h"
#include "host/audio/HostAudio.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/ALDeviceHost.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/Thread.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

// The samples of a raw float file.
std::vector<float> ReadFloats(const fs::path& path) {
  const std::string bytes = test_files::ReadFile(path);
  // The division drops trailing bytes that do not make a whole float, and the copy avoids reading
  // floats through a char pointer.
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// Sets the disk driver's variables for one test and puts the dummy driver back afterwards.
class DiskDriver {
 public:
  // SDL reads these variables when it starts its audio driver, so the object has to exist before
  // the device is opened.
  explicit DiskDriver(const fs::path& dir) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIOFILEIN", (dir / "in.raw").c_str(), 1);
  }
  ~DiskDriver() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIOFILEIN");
    // The constructor does not set this one. Removing an absent variable does nothing, and a pace
    // left by another test in the process is cleared.
    unsetenv("SDL_DISKAUDIODELAY");
  }
};

// Counts what reaches the debug console.
struct CountingConsole : tagIConsole {
  void Output(const char* format, ...) override {
    ++lines;
    // Keeps the format string without filling in its arguments, so a test can look only for the
    // fixed words of a message.
    last = format;
  }
  int32_t lines = 0;
  std::string last;
};

class HostOutputDeviceTest : public al_test::ALFixture {
 protected:
  // The manager is put into the global before any test opens a device, so the mixer finds its
  // buses from the first block on.
  HostOutputDeviceTest() {
    manager = new AudioBusManager();
    g_AudioBusManager.store(manager);
  }
  ~HostOutputDeviceTest() override {
    // The main bus is fetched while the manager still exists, since the manager is the way to it.
    // The global is cleared before the delete so nobody can pick up a dying manager, and the bus
    // is then freed as the collector would free it.
    AudioBus* main = manager->GetMainBus();
    g_AudioBusManager.store(nullptr);
    delete manager;
    KVObjectBase::FreeAndPool(main, false);
    // Clears the time of the last mix so the next test does not start from this one's.
    g_MixerLastMixTime.store(0);
  }
  // A 1 kHz tone at 48 kHz, playing on a new source.
  uint32_t PlayTone(double seconds) {
    // For 0.2 seconds this gives 9600 samples, 48 to a cycle. The buffer size is passed in bytes,
    // two for each sample, so 19200.
    tone.resize(size_t(48000 * seconds));
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(16000 * std::sin(2 * M_PI * 1000.0 * double(i) / 48000.0));
    uint32_t buffer = alCreateBufferFromPCM(tone.data(), int32_t(tone.size() * 2), 1, 16, 48000);
    uint32_t source = Source();
    alSourcei(source, AL_BUFFER, int32_t(buffer));
    alSourcePlay(source);
    return source;
  }
  // Polls every 5 ms, so 3000 allows 600 looks. Something else has to be mixing meanwhile, here
  // the device's thread, or the source never ends and the result is false.
  bool WaitStopped(uint32_t source, int32_t milliseconds) {
    for (int32_t t = 0; t < milliseconds; t += 5) {
      int32_t state = 0;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) return true;
      Thread_Sleep(5);
    }
    return false;
  }

  AudioBusManager* manager = nullptr;
  std::vector<int16_t> tone;
};

TEST(HostOutputFormatTest, TheMixFormatGivesTheDeviceFormat) {
  // The odd rows show the fallbacks. A channel count without a format of its own, such as 5 or 9,
  // becomes mono at the given sample width, and 24-bit integers become 32-bit float with their
  // channels kept.
  struct Case {
    bool isFloat;
    int32_t bits, channels, format;
  } cases[] = {
      {true, 32, 2, AL_FORMAT_STEREO_FLOAT32}, {true, 32, 1, AL_FORMAT_MONO_FLOAT32},
      {true, 32, 6, AL_FORMAT_51CHN32},        {true, 32, 5, AL_FORMAT_MONO_FLOAT32},
      {false, 16, 8, AL_FORMAT_71CHN16},       {false, 8, 4, AL_FORMAT_QUAD8},
      {false, 24, 2, AL_FORMAT_STEREO_FLOAT32}, {false, 16, 9, AL_FORMAT_MONO16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ALC_FormatFromMix(c.isFloat, c.bits, c.channels), c.format) << c.bits << " " << c.channels;
  }
}

TEST_F(HostOutputDeviceTest, WithTheDummyDriverTheNullDeviceStandsIn) {
  // No driver is chosen here: the test relies on the dummy driver being set in the environment,
  // which is also what DiskDriver puts back when it ends.
  ALCdevice_struct* device = alcOpenDevice(nullptr);
  EXPECT_EQ(dynamic_cast<ALCdevice_wasapi*>(device), nullptr);
  EXPECT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
  alcCloseDevice(device);
}

TEST_F(HostOutputDeviceTest, ADiskDriverToneAppearsInTheOutputFile) {
  const fs::path dir = sound_run::FreshDir("kv_host_output_tone");
  {
    DiskDriver disk(dir);
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    ASSERT_NE(dynamic_cast<ALCdevice_wasapi*>(device), nullptr) << "the endpoint opened";
    EXPECT_EQ(device->format, AL_FORMAT_STEREO_FLOAT32);
    EXPECT_EQ(device->sampleRate, 48000);
    context->device = device;
    const uint32_t source = PlayTone(0.2);
    EXPECT_TRUE(WaitStopped(source, 3000)) << "the source ended at the endpoint's pace";
    // The context lets go of the device before it is closed, so it never holds a pointer to a
    // closed one.
    context->device = nullptr;
    alcCloseDevice(device);  // joins the playback thread
  }
  // Read only after the close has joined the playback thread, when nothing writes to the file any
  // more.
  const std::vector<float> samples = ReadFloats(dir / "out.raw");
  // Left channel: the loud stretch changes sign twice per millisecond.
  size_t first = samples.size(), crossings = 0;
  float peak = 0;
  // The samples are interleaved stereo, so steps of two stay on the left channel. The bound keeps
  // the look ahead to i + 2 inside the vector and lets an empty file pass through without a step.
  for (size_t i = 0; i + 2 < samples.size(); i += 2) {
    peak = std::max(peak, std::fabs(samples[i]));
    if (std::fabs(samples[i]) > 0.05f && first == samples.size()) first = i;
    // Counting starts at the first loud sample, skipping any leading silence, and covers 2 * 4800
    // values, which is 4800 frames or 0.1 s. A 1 kHz tone changes sign 2000 times a second, hence
    // 200. The tone lasts 0.2 s, so its end lies outside the window.
    if (first != samples.size() && i < first + 2 * 4800 && (samples[i] < 0) != (samples[i + 2] < 0)) ++crossings;
  }
  EXPECT_GT(peak, 0.2f) << "the tone reached the file";
  ASSERT_LT(first, samples.size());
  EXPECT_NEAR(double(crossings), 200.0, 12.0) << "1 kHz over 0.1 s";
  fs::remove_all(dir);
}

TEST_F(HostOutputDeviceTest, ALostEndpointIsReportedOnceAndSourcesStillEnd) {
  const fs::path dir = sound_run::FreshDir("kv_host_output_lost");
  CountingConsole console;
  tagIConsole* saved = g_DebugConsole;
  g_DebugConsole = &console;
  {
    DiskDriver disk(dir);
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    auto* host = dynamic_cast<ALCdevice_wasapi*>(device);
    ASSERT_NE(host, nullptr);
    context->device = device;
    // The endpoint is marked lost before the tone starts, so the whole 0.3 s must be mixed without
    // it.
    host::AudioOutputMarkLost(host->Endpoint());
    const uint32_t source = PlayTone(0.3);
    EXPECT_TRUE(WaitStopped(source, 3000)) << "mixing went on at the null device's pace";
    context->device = nullptr;
    alcCloseDevice(device);
  }
  // Put back only after the close has joined the playback thread, which may write to the console;
  // the counting console is a local and must not be reachable after this test.
  g_DebugConsole = saved;
  // The tone spans many blocks after the loss, so a single line shows that the failure is not
  // reported again for each block.
  EXPECT_EQ(console.lines, 1);
  EXPECT_NE(console.last.find("failed"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
