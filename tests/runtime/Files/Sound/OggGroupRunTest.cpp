// A whole run of kvrun with Ogg sounds packed by kvdpack: sound 0 lives in "audiogroup1.dat"
// beside the data file, sound 1 is a streamed Ogg copied beside it. The Create event asks for
// group 1; the load thread prepares it, the next tick posts event 72, whose handler checks the
// group, writes a file into the save area and plays the streamed sound; the null device's tap
// hears its tone before the run ends.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "OggTestSupport.h"
#include "SoundRunTestSupport.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Thread.h"

namespace {

constexpr int32_t kOutputRate = 48000;
int16_t g_Left[kOutputRate * 4];
std::atomic<int32_t> g_LeftCount{0};
int32_t g_Events = 0;
bool g_LoadAsked = false;
std::string g_Seen = "no event";

// True once the streamed sound is asked for: the tap keeps only what is mixed from then on, so
// the tone is heard however long the group took to load.
std::atomic<bool> g_Playing{false};

void Tap(const void* block, int32_t frames, const ALCdevice_struct*) {
  if (!g_Playing.load()) return;
  const auto* samples = static_cast<const int16_t*>(block);
  int32_t n = g_LeftCount.load();
  for (int32_t i = 0; i < frames && n < int32_t(std::size(g_Left)); ++i) g_Left[n++] = samples[2 * i];
  g_LeftCount.store(n);
}

// A member of the event's map (a copy of its value; unset when it is missing).
RValue Member(const char* key) {
  RValue name{{0}, 0, KIND_UNDEFINED};
  RValue_SetString(&name, key);
  const CDS_Map* map = DS_FindMap(g_AsyncLoad);
  const CDS_MapEntry* entry = map ? map->Find(&name) : nullptr;
  RValue_FreeIfRef(&name);
  return entry ? entry->value : RValue{{0}, 0, KIND_UNDEFINED};
}

std::string DescribeTone() { return sound_run::DescribeTone(g_Left, g_LeftCount.load(), kOutputRate, 3000); }

}  // namespace

KV_OBJECT_EVENT(obj_group_loader, Create, 0) {
  g_ALNullDeviceBlockTap = Tap;
  g_LoadAsked = g_AudioGroupManager.Load(1);
}

KV_OBJECT_EVENT(obj_group_loader, Step, 0) {
  // About 60 frames a second, so the device mixes as the frames go. The run ends once a second
  // and a half has been mixed since the one-second tone was asked for, however long a loaded
  // machine took to load the group; the frame count is only the upper bound.
  Thread_Sleep(16);
  if (g_LeftCount.load() >= kOutputRate * 3 / 2 && !Run_IsGameEnding()) Command_GameEnd();
}

// Async Audio: group 1 is loaded; the streamed sound plays.
KV_OBJECT_EVENT(obj_group_loader, Other, 72) {
  ++g_Events;
  const RValue typeValue = Member("type");
  const std::string type = RValue_AsStringOrEmpty(&typeValue);
  const double group = Member("group_id").real;
  g_Seen = type + " " + std::to_string(int32_t(group)) + (g_AudioGroupManager.IsLoaded(1) ? " loaded" : " not loaded");
  LoadSave_WriteFile("group_loaded.txt", g_Seen.data(), int64_t(g_Seen.size()));
  g_Playing.store(true);
  Audio_PlaySound(AudioPlayParams::ForSound(1, 0, false));
}

namespace {

TEST(OggGroupRunTest, AGroupLoadsFromItsFileAnnouncesItselfAndAStreamedOggIsHeard) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const sound_run::fs::path dir = sound_run::FreshDir("kv_ogg_group_run");
  ASSERT_TRUE(kvd::WriteFile((dir / "grouped.ogg").string(),
                             ogg_test::EncodeTone(ogg_test::ToneSpec{48000, 1, 24000, 480.0, 0.5f, false})));
  ASSERT_TRUE(kvd::WriteFile((dir / "theme.ogg").string(),
                             ogg_test::EncodeTone(ogg_test::ToneSpec{44100, 2, 44100, 660.0, 0.6f, false})));
  const std::string manifest = (dir / "sounds.json").string();
  const std::string text = R"({"options": {"flags": {"audioGroups": true}},
      "audioGroups": ["audiogroup_default", "audiogroup_level"],
      "sounds": [{"name": "snd_grouped", "file": "grouped.ogg", "kind": "ogg", "group": 1},
                 {"name": "mus_theme", "file": "theme.ogg", "kind": "streamed", "group": 0}]})";
  ASSERT_TRUE(kvd::WriteFile(manifest, std::vector<uint8_t>(text.begin(), text.end())));
  kvd::DataFile packed;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(manifest, &packed, &error)) << error;
  // The game goes into a folder of its own: kvdpack puts the group file and the stream beside it.
  const sound_run::fs::path game = dir / "game";
  sound_run::fs::create_directories(game);
  const std::string path = sound_run::WriteProbeGame(game, "obj_group_loader",
                                                     {{EVENT_CREATE, 0, "ksl_Object_obj_group_loader_Create_0"},
                                                      {EVENT_STEP, 0, "ksl_Object_obj_group_loader_Step_0"},
                                                      {EVENT_OTHER, 72, "ksl_Object_obj_group_loader_Other_72"}},
                                                     [&](kvd::DataFile& d) {
                                                       d.options = packed.options;
                                                       d.sounds = packed.sounds;
                                                       d.audioGroups = packed.audioGroups;
                                                     });
  ASSERT_TRUE(kvd::WriteBesideFiles(packed, path, &error)) << error;
  ASSERT_TRUE(sound_run::fs::exists(game / "audiogroup1.dat"));
  ASSERT_TRUE(sound_run::fs::exists(game / "theme.ogg"));
  const std::string log = (dir / "run.log").string();
  const std::string home = (dir / "home").string();
  auto report = [] {
    return std::string(g_LoadAsked ? "asked" : "refused") + " events " + std::to_string(g_Events) + " " + g_Seen +
           " " + DescribeTone();
  };
  EXPECT_EXIT(
      {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        sound_run::RunKvrun({"-game", path, "-testframes", "3000", "-output", log, "-debugoutput", log}, report);
      },
      ::testing::ExitedWithCode(0), "asked events 1 audiogroup_load 1 loaded tone 6[56][0-9] leaks 0");
  const std::string logText = sound_run::ReadText(log);
  for (const char* line : {"Audio group 1 -> Loading...", "Audio group 1 -> Loaded"}) {
    EXPECT_NE(logText.find(line), std::string::npos) << line << "\n" << logText;
  }
  EXPECT_EQ(sound_run::ReadText(dir / "home" / "soundrun" / "group_loaded.txt"), "audiogroup_load 1 loaded") << logText;
  CompiledGame_Free();
  if (!HasFailure()) sound_run::fs::remove_all(dir);
}

}  // namespace
