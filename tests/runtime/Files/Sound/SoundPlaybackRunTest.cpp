// A whole run with sound: the Create event opens the default context (no host output device:
// the null device stands in) and plays half a second of a 1 kHz tone; the Step event paces the
// frames at about 60 per second; the null device's tap sees the tone and then silence; the
// Game End event closes the device, which joins its thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "SoundRunTestSupport.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Sound/Audio_Bus.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Platform/Thread.h"

namespace {

std::vector<int16_t> g_Tone;
uint32_t g_Source = 0;
// The counters are atomic because the tap raises them on the device's thread, while the report
// reads them on another.
std::atomic<int32_t> g_ToneBlocks{0};
std::atomic<int32_t> g_SilentBlocksAfterTone{0};
int32_t g_StoppedAtStep = -1;
int32_t g_Steps = 0;
bool g_Closed = false;

// Sorts each block by its loudest sample. The tone's amplitude is 12000, so a peak above 8000
// counts as tone, exact zero counts as silence, and anything between counts as neither.
void Tap(const void* block, int32_t frames, const ALCdevice_struct*) {
  const auto* samples = static_cast<const int16_t*>(block);
  int32_t peak = 0;
  // A frame holds two samples, hence frames * 2. Widening to 32 bits first lets -32768 have a
  // positive magnitude.
  for (int32_t i = 0; i < frames * 2; ++i) peak = std::max(peak, std::abs(int32_t(samples[i])));
  if (peak > 8000) {
    ++g_ToneBlocks;
  } else if (peak == 0 && g_ToneBlocks > 0) {
    // Silence before the first tone block is not counted, so this number shows that the tone
    // ended.
    ++g_SilentBlocksAfterTone;
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_audio_player, Create, 0) {
  // The tap is in place before the device opens, so the first blocks pass through it too.
  g_ALNullDeviceBlockTap = Tap;
  g_AudioBusManager.store(new AudioBusManager());
  if (!alOpenDefaultContext(nullptr, nullptr)) return;
  g_Tone.resize(24000);  // 0.5 s at 48 kHz
  // The sign flips every 24 samples: 0 to 23 are -12000 and 24 to 47 are 12000. One period is 48
  // samples, and 48000 / 48 gives 1000 Hz.
  for (size_t i = 0; i < g_Tone.size(); ++i) g_Tone[i] = (i / 24) % 2 ? 12000 : -12000;
  // The length is in bytes: 24000 samples of 2 bytes are 48000.
  uint32_t buffer = alCreateBufferFromPCM(g_Tone.data(), int32_t(g_Tone.size() * 2), 1, 16, 48000);
  alGenSources(1, &g_Source);
  alSourcei(g_Source, AL_BUFFER, int32_t(buffer));
  alSourcePlay(g_Source);
}

KV_OBJECT_EVENT(obj_audio_player, Step, 0) {
  ++g_Steps;
  // Sixty steps of at least 16 ms last 960 ms or more, so the half-second tone can end within the
  // run, near step 31.
  Thread_Sleep(16);
  int32_t state = 0;
  alGetSourcei(g_Source, AL_SOURCE_STATE, &state);
  // Keeps the first step that sees the source stopped; later steps leave it alone.
  if (state == AL_STOPPED && g_StoppedAtStep < 0) g_StoppedAtStep = g_Steps;
}

KV_OBJECT_EVENT(obj_audio_player, GameEnd, 3) {
  ALCcontext* context = alcGetCurrentContext();
  if (!context) return;
  // The device is read from the context before the context is destroyed. Closing it first ends its
  // thread, so nothing is mixing when the context and then the bus manager go away.
  ALCdevice_struct* device = context->device;
  alcCloseDevice(device);  // joins the device thread
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  AudioBusManager* manager = g_AudioBusManager.exchange(nullptr);
  delete manager;
  g_Closed = true;
}

namespace {

TEST(SoundPlaybackRunTest, APlayedToneReachesTheNullDeviceAndTheSourceStops) {
  // In this style the child starts the test binary again and runs this test from its top up to
  // EXPECT_EXIT, so it writes the folder and data file as well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const sound_run::fs::path dir = sound_run::FreshDir("kv_sound_playback_run");
  const std::string path = sound_run::WriteProbeGame(
      dir, "obj_audio_player",
      {{EVENT_CREATE, 0, "ksl_Object_obj_audio_player_Create_0"},
       {EVENT_STEP, 0, "ksl_Object_obj_audio_player_Step_0"},
       {EVENT_OTHER, EVENT_OTHER_GAME_END, "ksl_Object_obj_audio_player_GameEnd_3"}});
  const std::string log = (dir / "run.log").string();
  // Runs in the child, after the game has ended. The parent's copies of these globals keep their
  // initial values, so the verdict has to travel as text.
  auto report = [] {
    const bool heard = g_ToneBlocks >= 10 && g_SilentBlocksAfterTone >= 1;
    const bool stopped = g_StoppedAtStep > 0 && g_StoppedAtStep < 60;
    return std::string(heard ? "heard" : "not heard") + (stopped ? " stopped" : " playing") +
           (g_Closed ? " closed" : " open") + " tone blocks " + std::to_string(g_ToneBlocks) +
           " silent " + std::to_string(g_SilentBlocksAfterTone) + " stopped at " + std::to_string(g_StoppedAtStep);
  };
  EXPECT_EXIT(sound_run::RunKvrun({"-game", path, "-testframes", "60", "-output", log, "-debugoutput", log}, report),
              ::testing::ExitedWithCode(0), "heard stopped closed .* leaks 0");
  const std::string text = sound_run::ReadText(log);
  EXPECT_NE(text.find("Could not initialize audio output device.  Falling back to use dummy output."),
            std::string::npos) << text;
  CompiledGame_Free();
  sound_run::fs::remove_all(dir);
}

}  // namespace
