// A whole run of kvrun in which compiled event code reaches the sound system only through the
// audio built-ins, called by the ids their registration gave them: the Create event plays a
// packed half-second tone with audio_play_sound, the first Step event reads its track position
// until it moves, the fiftieth whether it still plays, and the Async System event writes the
// audio-system status map to a file. The null device's tap hears the tone.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "AudioEngineTestSupport.h"
#include "SoundRunTestSupport.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Thread.h"

namespace {

constexpr int32_t kRate = 48000;
int16_t g_Left[kRate * 4];
std::atomic<int32_t> g_LeftCount{0};
double g_Voice = -2;
double g_FirstTrack = -1, g_LaterTrack = -1, g_PlayingAt50 = -1;
int32_t g_Steps = 0;

void Tap(const void* block, int32_t frames, const ALCdevice_struct*) {
  const auto* samples = static_cast<const int16_t*>(block);
  int32_t n = g_LeftCount.load();
  for (int32_t i = 0; i < frames && n < int32_t(std::size(g_Left)); ++i) g_Left[n++] = samples[2 * i];
  g_LeftCount.store(n);
}

// Calls the built-in of that name through its id, as compiled code does; the result as a real.
double CallBuiltin(KVObjectBase* self, const char* name, std::initializer_list<double> numbers) {
  int32_t id = -1;
  if (!Function_FindByName(name, &id)) return -100;
  RValue args[8]{};
  int32_t argc = 0;
  for (double n : numbers) RValue_FromReal(&args[argc++], n);
  RValue result{{0}, 0, KIND_UNDEFINED};
  KVC_CallBuiltinArray(self, self, &result, argc, id, args);
  const double real = RValue_Kind(&result) == KIND_UNDEFINED ? -99 : RValue_ToReal(&result);
  RValue_FreeIfRef(&result);
  return real;
}

std::string Member(const char* key) {
  RValue name{{0}, 0, KIND_UNDEFINED};
  RValue_SetString(&name, key);
  const CDS_Map* map = DS_FindMap(g_AsyncLoad);
  const CDS_MapEntry* entry = map ? map->Find(&name) : nullptr;
  RValue_FreeIfRef(&name);
  return entry ? RValue_AsStringOrEmpty(&entry->value) : "<missing>";
}

std::string DescribeTone() { return sound_run::DescribeTone(g_Left, g_LeftCount.load(), kRate, 4000); }

}  // namespace

KV_OBJECT_EVENT(obj_builtin_player, Create, 0) {
  g_ALNullDeviceBlockTap = Tap;
  g_Voice = CallBuiltin(ksl.self.Object(), "audio_play_sound", {0, 0, 0});
}

// Reads the voice's track position until `done` holds of it or two seconds pass; the last reading.
template <class Done>
double PollTrackPosition(KVObjectBase* self, Done done) {
  double position = -1;
  for (int32_t waited = 0; waited < 2000; ++waited) {
    position = CallBuiltin(self, "audio_sound_get_track_position", {g_Voice});
    if (done(position)) break;
    Thread_Sleep(1);
  }
  return position;
}

KV_OBJECT_EVENT(obj_builtin_player, Step, 0) {
  ++g_Steps;
  Thread_Sleep(16);  // about 60 frames a second, so the device mixes as the frames go
  KVObjectBase* self = ksl.self.Object();
  // The device mixes on its own thread, so the position is read until it moves rather than at fixed
  // frames: on a busy machine one frame may take longer than the whole half-second tone.
  if (g_Steps == 1) {
    g_FirstTrack = PollTrackPosition(self, [](double p) { return p > 0; });
    g_LaterTrack = PollTrackPosition(self, [](double p) { return p != g_FirstTrack; });
  }
  if (g_Steps == 50) g_PlayingAt50 = CallBuiltin(self, "audio_is_playing", {g_Voice});
}

// Async System: the status event of the audio system.
KV_OBJECT_EVENT(obj_builtin_player, Other, 75) {
  const std::string text = Member("event_type") + " " + Member("status");
  LoadSave_WriteFile("audio_status.txt", text.data(), int64_t(text.size()));
}

namespace {

TEST(AudioBuiltinsRunTest, CompiledCodePlaysAndQueriesASoundThroughTheBuiltinsAndHearsTheStatusEvent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const sound_run::fs::path dir = sound_run::FreshDir("kv_audio_builtins_run");
  ASSERT_TRUE(kvd::WriteFile((dir / "tone.wav").string(), audio_test::ToneWave(kRate, kRate / 2, 440.0, 20000)));
  const std::string manifest = (dir / "sounds.json").string();
  const std::string text = R"({"options": {"flags": {"audioGroups": true}},
      "sounds": [{"name": "snd_tone", "file": "tone.wav", "kind": "wav"}]})";
  ASSERT_TRUE(kvd::WriteFile(manifest, std::vector<uint8_t>(text.begin(), text.end())));
  kvd::DataFile packed;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(manifest, &packed, &error)) << error;
  const std::string path = sound_run::WriteProbeGame(dir, "obj_builtin_player",
                                                     {{EVENT_CREATE, 0, "ksl_Object_obj_builtin_player_Create_0"},
                                                      {EVENT_STEP, 0, "ksl_Object_obj_builtin_player_Step_0"},
                                                      {EVENT_OTHER, 75, "ksl_Object_obj_builtin_player_Other_75"}},
                                                     [&](kvd::DataFile& d) {
                                                       d.options = packed.options;
                                                       d.sounds = packed.sounds;
                                                     });
  const std::string log = (dir / "run.log").string();
  const std::string home = (dir / "home").string();
  auto report = [] {
    const bool grows = g_FirstTrack > 0 && g_LaterTrack > g_FirstTrack;
    return "voice " + std::to_string(int32_t(g_Voice)) + (grows ? " grows" : " stays") + " playing at 50 " +
           std::to_string(int32_t(g_PlayingAt50)) + " " + DescribeTone();
  };
  EXPECT_EXIT(
      {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        sound_run::RunKvrun({"-game", path, "-testframes", "60", "-output", log, "-debugoutput", log}, report);
      },
      ::testing::ExitedWithCode(0), "voice 400000 grows playing at 50 0 tone 4[34][0-9] leaks 0");
  EXPECT_EQ(sound_run::ReadText(dir / "home" / "soundrun" / "audio_status.txt"), "audio_system_status available")
      << sound_run::ReadText(log);
  CompiledGame_Free();
  if (!HasFailure()) sound_run::fs::remove_all(dir);
}

}  // namespace
