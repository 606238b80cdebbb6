// A whole run of kvrun in a child process playing a room's sequence: its instance track spawns
// an object and its "position" sub-track moves it from x 0 to 100 over the sequence's 60 frames,
// a moment at frame 30 calls its function, and an audio key at frame 20 plays a packed tone on
// the null device (SDL's dummy driver). The sequence plays one frame per game frame, and the
// first update already advances the head, so game frame f shows sequence frame f + 1.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Platform/Thread.h"
#include "tests/runtime/Files/Sound/AudioEngineTestSupport.h"
#include "tests/runtime/Files/Sound/SoundRunTestSupport.h"
#include "tools/kvdpack/KvdData.h"

namespace {

constexpr int32_t kRate = 48000;

std::atomic<int32_t> g_Frame{-1};  // the driven instance's Step count, the game frame
std::atomic<int32_t> g_HeardAt{-1};
int32_t g_VoiceAt = -1;
int32_t g_Moments = 0;
int32_t g_MomentAt = -1;
float g_X[61] = {};

void Tap(const void* block, int32_t frames, const ALCdevice_struct*) {
  const auto* samples = static_cast<const int16_t*>(block);
  for (int32_t i = 0; i < frames && g_HeardAt.load() < 0; ++i) {
    if (std::abs(int32_t(samples[2 * i])) > 1000) g_HeardAt.store(g_Frame.load());
  }
}

bool AnyVoice() {
  CSequenceInstance* instance = CSequenceManager::GetInstance(0);
  bool playing = false;
  if (instance != nullptr) instance->audioMap.ForEach([&](SequenceAudioEntry& e) { playing |= e.voiceId >= 0; });
  return playing;
}

RValue* OnMoment(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  ++g_Moments;
  g_MomentAt = g_Frame.load() + 1;  // moments run in the update, before this frame's Step
  return result;
}

std::string Report() {
  char text[256];
  // The device mixes on its own thread at its own pace: the tone is heard from the voice's frame on.
  std::snprintf(text, sizeof text, "x0 %.2f x30 %.2f x59 %.2f x60 %.2f moments %d at %d voice at %d heard %s",
                double(g_X[0]), double(g_X[30]), double(g_X[59]), double(g_X[60]), g_Moments, g_MomentAt, g_VoiceAt,
                g_HeardAt.load() >= g_VoiceAt ? "after it" : "not");
  return text;
}

}  // namespace

KV_REGISTER_COMPILED("ksl_Script_seq_play_moment", OnMoment, nullptr);

KV_OBJECT_EVENT(obj_seq_driven, Step, 0) {
  const int32_t frame = ++g_Frame;
  if (frame == 0) g_ALNullDeviceBlockTap = Tap;
  if (g_VoiceAt < 0 && AnyVoice()) g_VoiceAt = frame;
  if (frame <= 60) g_X[frame] = static_cast<CInstance*>(ksl.self.Object())->x;
  Thread_Sleep(16);  // about 60 frames a second, so the device mixes as the frames go
}

namespace {

TEST(SequencePlaybackRunTest, TheRoomsSequenceMovesItsInstanceCallsItsMomentAndPlaysItsSound) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const sound_run::fs::path dir = sound_run::FreshDir("kv_sequence_playback_run");
  ASSERT_TRUE(kvd::WriteFile((dir / "tone.wav").string(), audio_test::ToneWave(kRate, kRate / 4, 440.0, 20000)));
  const std::string manifest = (dir / "game.json").string();
  const std::string text = R"({"options": {"flags": {"audioGroups": true}},
      "sounds": [{"name": "snd_tone", "file": "tone.wav", "kind": "wav", "volume": 1}],
      "sequences": [{"name": "seq_drive", "loopmode": 0, "speed": 1, "speedType": 1, "length": 60,
        "tracks": [
          {"type": "InstanceTrack", "name": "driven",
           "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"object": 0}}}],
           "tracks": [{"type": "RealTrack", "name": "position", "subType": 14, "interpolation": 1,
                       "keyframes": [{"frame": 0, "length": 1, "channels": {"0": {"value": 0}, "1": {"value": 50}}},
                                     {"frame": 60, "length": 1, "channels": {"0": {"value": 100}, "1": {"value": 50}}}]}]},
          {"type": "AudioTrack", "name": "tone",
           "keyframes": [{"frame": 20, "length": 30, "channels": {"0": {"sound": 0, "mode": 1}}}]}],
        "moments": [{"frame": 30, "channels": {"0": "ksl_Script_seq_play_moment"}}]}],
      "rooms": [{"name": "rm_sequence_play", "sequences": [0]}]})";
  ASSERT_TRUE(kvd::WriteFile(manifest, std::vector<uint8_t>(text.begin(), text.end())));
  kvd::DataFile packed;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(manifest, &packed, &error)) << error;
  const std::string data = sound_run::WriteProbeGame(
      dir, "obj_seq_driven", {{EVENT_STEP, 0, "ksl_Object_obj_seq_driven_Step_0"}}, [&](kvd::DataFile& d) {
        d.header.layoutGeneration = 2;  // rooms with layers
        d.options = packed.options;
        d.sounds = packed.sounds;
        d.sequences = packed.sequences;
        d.rooms = packed.rooms;
        d.scripts = std::vector<kvd::Script>{
            {"ksl_Script_seq_play_moment", CompiledGame_FindCodeIndex("ksl_Script_seq_play_moment")}};
      });
  const std::string log = (dir / "run.log").string();
  // x follows the head (100 / 60 per frame) and stays at 100 once the play-once sequence ends.
  EXPECT_EXIT(sound_run::RunKvrun({"-game", data, "-testframes", "61", "-output", log, "-debugoutput", log}, Report),
              ::testing::ExitedWithCode(0),
              "x0 1.67 x30 51.67 x59 100.00 x60 100.00 moments 1 at 30 voice at 19 heard after it leaks 0");
  if (!HasFailure()) sound_run::fs::remove_all(dir);
}

}  // namespace
