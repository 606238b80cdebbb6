// Whole runs of kvrun with a packed sound: a data file with the audio bit set and one WAV (a
// 440 Hz tone of a quarter second at volume 0.5), whose object plays it from its Create event.
// The start-up reads the sound chunks and opens the output (the null device stands in with the
// SDL dummy driver); the tap on the null device hears the tone at its volume and pitch; at frame
// 30 the voice has finished. With "-noaudio" nothing plays and no block is mixed.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "AudioEngineTestSupport.h"
#include "SoundRunTestSupport.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Platform/Thread.h"

namespace {

constexpr int32_t kRate = 48000;
constexpr int16_t kAmplitude = 20000;
constexpr float kVolume = 0.5f;

// The left channel of every mixed block (the device thread writes, the report reads after the
// device is closed).
int16_t g_Left[kRate * 4];
std::atomic<int32_t> g_LeftCount{0};
std::atomic<int32_t> g_Blocks{0};
int32_t g_Voice = -2;
int32_t g_Steps = 0;
std::string g_AtFrame30 = "not reached";

void Tap(const void* block, int32_t frames, const ALCdevice_struct*) {
  const auto* samples = static_cast<const int16_t*>(block);
  ++g_Blocks;
  int32_t n = g_LeftCount.load();
  for (int32_t i = 0; i < frames && n < int32_t(std::size(g_Left)); ++i) g_Left[n++] = samples[2 * i];
  g_LeftCount.store(n);
}

// "tone <hz> Hz peak <ratio> for <seconds> s": the loud stretch of the left channel, its
// frequency by rising zero crossings and its peak over the sound's own amplitude.
std::string DescribeTone() {
  const int32_t n = g_LeftCount.load();
  int32_t peak = 0;
  for (int32_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int32_t(g_Left[i])));
  if (peak == 0) return "silence";
  int32_t first = -1, last = -1, rising = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (std::abs(int32_t(g_Left[i])) > peak / 2) {
      if (first < 0) first = i;
      last = i;
    }
  }
  for (int32_t i = first + 1; i <= last; ++i) rising += g_Left[i - 1] < 0 && g_Left[i] >= 0;
  const double seconds = double(last - first) / kRate;
  char text[128];
  std::snprintf(text, sizeof text, "tone %.0f Hz peak %.2f for %.2f s", rising / seconds,
                double(peak) / (kAmplitude * kVolume), seconds);
  return text;
}

}  // namespace

KV_OBJECT_EVENT(obj_sound_player, Create, 0) {
  g_ALNullDeviceBlockTap = Tap;
  g_Voice = Audio_PlaySound(AudioPlayParams::ForSound(0, 0, false));
}

KV_OBJECT_EVENT(obj_sound_player, Step, 0) {
  ++g_Steps;
  Thread_Sleep(16);  // about 60 frames a second, so the device mixes as the frames go
  if (g_Steps != 30) return;
  const CNoise* voice = Audio_GetVoice(g_Voice);
  int32_t state = 0;
  if (voice) alGetSourcei(voice->Source(), AL_SOURCE_STATE, &state);
  g_AtFrame30 = state == AL_PLAYING ? "playing" : "not playing";
}

namespace {

class AudioRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A folder per test: ctest runs the two at once.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = sound_run::FreshDir(("kv_audio_run_" + name).c_str());
    ASSERT_TRUE(kvd::WriteFile((dir / "tone.wav").string(),
                               audio_test::ToneWave(kRate, kRate / 4, 440.0, kAmplitude)));
    const std::string manifest = (dir / "sounds.json").string();
    const std::string text = R"({"options": {"flags": {"audioGroups": true}},
        "sounds": [{"name": "snd_tone", "file": "tone.wav", "kind": "wav", "volume": 0.5}]})";
    ASSERT_TRUE(kvd::WriteFile(manifest, std::vector<uint8_t>(text.begin(), text.end())));
    kvd::DataFile packed;
    std::string error;
    ASSERT_TRUE(kvd::LoadManifest(manifest, &packed, &error)) << error;
    path = sound_run::WriteProbeGame(dir, "obj_sound_player",
                                     {{EVENT_CREATE, 0, "ksl_Object_obj_sound_player_Create_0"},
                                      {EVENT_STEP, 0, "ksl_Object_obj_sound_player_Step_0"}},
                                     [&](kvd::DataFile& d) {
                                       d.options = packed.options;
                                       d.sounds = packed.sounds;
                                     });
    log = (dir / "run.log").string();
  }
  void TearDown() override {
    CompiledGame_Free();
    sound_run::fs::remove_all(dir);
  }

  static std::string Report() {
    return "voice " + std::to_string(g_Voice) + " " + DescribeTone() + " frame 30 " + g_AtFrame30 +
           " blocks " + std::to_string(g_Blocks.load());
  }

  sound_run::fs::path dir;
  std::string path, log;
};

TEST_F(AudioRunTest, APackedSoundPlaysFromTheCreateEventAndIsHeardAtItsVolume) {
  EXPECT_EXIT(sound_run::RunKvrun({"-game", path, "-testframes", "60", "-output", log, "-debugoutput", log},
                                  Report),
              ::testing::ExitedWithCode(0),
              "voice 400000 tone (43[5-9]|44[0-5]) Hz peak 0.7[01] for 0.2[45] s frame 30 not playing blocks [1-9]"
              "[0-9]* leaks 0");
  const std::string text = sound_run::ReadText(log);
  for (const char* line : {"Audio_Load()", "Audio_WAVs()",
                           "Could not initialize audio output device.  Falling back to use dummy output."}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

TEST_F(AudioRunTest, WithNoAudioNothingPlaysAndNoBlockIsMixed) {
  EXPECT_EXIT(sound_run::RunKvrun({"-game", path, "-testframes", "40", "-noaudio", "-output", log}, Report),
              ::testing::ExitedWithCode(0), "voice -1 silence frame 30 not playing blocks 0 leaks 0");
}

}  // namespace
