// Audio groups: a group's file beside the game (written by kvdpack) loads on the load thread, the
// group turns loaded on a tick and posts event 72 once, its sounds then play; unloading waits for
// the group's voices to fall silent; group 0 is always loaded; files that are cut, mislabelled
// or point outside themselves are refused with the reason and leave the group unloaded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "OggStreamTestSupport.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "runtime/Files/Support/DSTables.h"
#include "tools/kvdpack/KvdData.h"

namespace {

namespace fs = std::filesystem;
using ogg_test::ToneSpec;

// Walks the pending async list with the HTTP mutex held until the return, so no entry can be added
// or freed under the walk. An entry without a payload counts as none.
int32_t PostedEvents(int32_t number) {
  HttpMutexLock held;
  int32_t n = 0;
  for (HTTP_REQ_CONTEXT* e = AsyncList_Head(); e; e = e->next) {
    const auto* payload = static_cast<const AsyncEventPayload*>(e->userData);
    n += payload && payload->eventNumber == number;
  }
  return n;
}

class AudioGroupTest : public ogg_test::OggStreamFixture {
 protected:
  // The folder carries the test's name, so tests run at the same time do not share files, and
  // whatever an aborted run left there is removed first.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kv_audio_group_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    LoadSave_OverrideBundleDirectory((dir.string() + "/").c_str());
    Start(8, false);
    g_AudioGroupManager.Create(2);
    g_AudioGroupManager.GetGroup(0)->SetName("audiogroup_default");
    g_AudioGroupManager.GetGroup(1)->SetName("audiogroup_level");
    // Sound 0 in group 1, with the group's first entry.
    tone = ogg_test::EncodeTone(ToneSpec{48000, 1, 24000, 480.0, 0.5f, false});
    AddSound(tone);
    // The sound is registered with its data and then stripped of it, so anything it plays later
    // must have come from the group file. The group and index have to be set before AssignSounds,
    // which hands the sounds to their groups.
    cAudio_Sound* sound = g_AudioSounds[0];
    sound->oggData = nullptr;
    sound->oggLength = 0;
    sound->audioGroup = 1;
    sound->audioIndex = 0;
    g_AudioGroupManager.AssignSounds();
  }
  // The engine fixture goes down first, while the groups and their data still exist. The directory
  // override is dropped last, so the next test starts from the ordinary one.
  void TearDown() override {
    OggStreamFixture::TearDown();
    g_AudioGroupManager.Shutdown();
    AsyncList_Shutdown();
    DS_DestroyAll();
    LoadSave_OverrideBundleDirectory(nullptr);
    fs::remove_all(dir);
  }
  // The group file kvdpack writes beside a data file in the test's folder.
  void WriteGroupFile() {
    // The only sound of the data file belongs to group 1, which makes it entry 0 of
    // audiogroup1.dat and matches the audioIndex given in SetUp. Its bytes are the fixture's tone,
    // so a test can compare lengths after loading.
    kvd::DataFile d;
    kvd::Sound s;
    s.name = "snd_level";
    s.file = "level.ogg";
    s.kind = 102;
    s.group = 1;
    s.data = tone;
    d.sounds = std::vector<std::optional<kvd::Sound>>{s};
    std::string error;
    ASSERT_TRUE(kvd::WriteBesideFiles(d, (dir / "data.kvd").string(), &error)) << error;
  }
  // Reading happens on the load thread, but the state changes only in a tick, so the helper has to
  // keep ticking. It gives up silently after 200 rounds of 5 ms, about a second; the caller checks
  // the outcome.
  void TickUntilLoaded() {
    for (int i = 0; i < 200 && !g_AudioGroupManager.IsLoaded(1); ++i) {
      g_AudioGroupManager.Tick();
      if (!g_AudioGroupManager.IsLoaded(1)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  fs::path dir;
  std::vector<uint8_t> tone;
};

TEST_F(AudioGroupTest, AGroupLoadsFromItsFileAnnouncesItselfOnceAndItsSoundsPlay) {
  WriteGroupFile();
  EXPECT_FALSE(g_AudioGroupManager.IsLoaded(1));
  EXPECT_EQ(Play(0), -1) << "a sound of a group that is not loaded does not play";
  ASSERT_TRUE(g_AudioGroupManager.Load(1));
  EXPECT_FALSE(g_AudioGroupManager.Load(1)) << "already loading";
  TickUntilLoaded();
  ASSERT_TRUE(g_AudioGroupManager.IsLoaded(1));
  EXPECT_EQ(g_AudioGroupManager.GetLoadProgress(1), 100.0);
  EXPECT_FALSE(g_AudioGroupManager.Load(1)) << "already loaded";
  // Further ticks on a loaded group must add no event: the count of 1 belongs to the change of
  // state, not to each tick that finds the group loaded.
  for (int i = 0; i < 5; ++i) g_AudioGroupManager.Tick();
  EXPECT_EQ(PostedEvents(72), 1);
  ASSERT_EQ(g_AudioSounds[0]->oggLength, tone.size());
  ASSERT_GE(Play(0), AUDIO_FIRST_VOICE_ID);
  Mix(10);
  EXPECT_GE(FirstHeard(), 0);
}

TEST_F(AudioGroupTest, UnloadingWaitsForTheGroupsVoicesThenReleasesItsData) {
  WriteGroupFile();
  ASSERT_TRUE(g_AudioGroupManager.Load(1));
  TickUntilLoaded();
  const int32_t voice = Play(0);
  ASSERT_GE(voice, AUDIO_FIRST_VOICE_ID);
  // Two blocks are mixed first so that the voice is really sounding when the unload is asked for.
  Mix(2);
  ASSERT_TRUE(g_AudioGroupManager.Unload(1));
  EXPECT_FALSE(g_AudioGroupManager.Unload(1));
  // Nothing is mixed between the request and this tick, so the voice cannot have fallen silent yet
  // and the data must stay.
  g_AudioGroupManager.Tick();
  EXPECT_EQ(g_AudioGroupManager.GetGroup(1)->state, AUDIOGROUP_UNLOADING) << "its voice still fades";
  // The manager is not ticked directly here, so the engine's own tick has to carry the unload to
  // its end. Six rounds of tick and block are the most it may take.
  for (int i = 0; i < 6 && g_AudioGroupManager.GetGroup(1)->state != AUDIOGROUP_UNLOADED; ++i) {
    Audio_Tick();
    Mix(1);
  }
  EXPECT_EQ(g_AudioGroupManager.GetGroup(1)->state, AUDIOGROUP_UNLOADED);
  EXPECT_EQ(g_AudioSounds[0]->oggData, nullptr);
  EXPECT_EQ(g_AudioGroupManager.GetLoadProgress(1), 0.0);
}

TEST_F(AudioGroupTest, GroupZeroIsAlwaysLoadedAndUnknownGroupsHaveNoName) {
  EXPECT_TRUE(g_AudioGroupManager.IsLoaded(0));
  EXPECT_FALSE(g_AudioGroupManager.Load(0));
  EXPECT_FALSE(g_AudioGroupManager.Unload(0));
  EXPECT_EQ(g_AudioGroupManager.GetLoadProgress(0), 100.0);
  EXPECT_STREQ(g_AudioGroupManager.GetName(1), "audiogroup_level");
  // Create(2) made groups 0 and 1 only, so 9 is out of range and gives the placeholder, not null.
  EXPECT_STREQ(g_AudioGroupManager.GetName(9), "<undefined>");
  EXPECT_FALSE(g_AudioGroupManager.Load(1)) << "no file beside the game";
  EXPECT_EQ(g_AudioGroupManager.GetGroup(1)->state, AUDIOGROUP_UNLOADED);
}

TEST_F(AudioGroupTest, BadGroupFilesAreRefusedWithTheirReason) {
  WriteGroupFile();
  std::vector<uint8_t> good;
  ASSERT_TRUE(kvd::ReadFile((dir / "audiogroup1.dat").string(), &good));
  // The untouched file has to pass first; only then can a refusal below be put down to the one
  // change each case makes.
  ASSERT_EQ(AudioGroupFile_Check(good.data(), uint32_t(good.size())), nullptr);
  // Returns a copy of the good file with four bytes replaced, lowest byte first: with(16,
  // 0x10000000) writes 00 00 00 10 at offset 16. The good bytes stay as they are for the next
  // case.
  auto with = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    for (int k = 0; k < 4; ++k) bytes[at + k] = uint8_t(value >> (8 * k));
    return bytes;
  };
  // The first entry's offset, counted from the start of the file. The entry begins with its
  // length, which is why writing at this position below changes the length.
  const uint32_t entry = uint32_t(good[20] | good[21] << 8 | good[22] << 16 | good[23] << 24);
  // The offsets used are 0 for the FORM tag, 8 for the AUDO tag, 12 for the chunk size, 16 for the
  // entry count and 20 for the first entry's offset. The flipped bits only change the case of a
  // letter: FORM becomes fORM and AUDO becomes AuDO.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"no FORM", with(0, 0x4d524f46u ^ 0x20), "no FORM container"},
      {"first chunk not AUDO", with(8, 0x4f445541u ^ 0x2000), "the first chunk is not AUDO"},
      {"size 0", with(12, 0), "the AUDO chunk is empty"},
      {"cut", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "the AUDO chunk runs past the end of the file"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "shorter than its header"},
      {"entry count past the chunk", with(16, 0x10000000u), "the entry table runs past the AUDO chunk"},
      {"entry offset past the end", with(20, uint32_t(good.size()) + 64), "an entry runs past the end of the file"},
      {"entry length past the end", with(entry, 0x7fffffffu), "an entry runs past the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* reason = AudioGroupFile_Check(c.bytes.data(), uint32_t(c.bytes.size()));
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason, c.reason);
    // The same bytes then replace the real group file, so the refusal is also seen through Load,
    // which fails at once without a tick and never leaves the group in a loading state.
    ASSERT_TRUE(kvd::WriteFile((dir / "audiogroup1.dat").string(), c.bytes));
    EXPECT_FALSE(g_AudioGroupManager.Load(1));
    EXPECT_EQ(g_AudioGroupManager.GetGroup(1)->state, AUDIOGROUP_UNLOADED);
    EXPECT_EQ(g_AudioSounds[0]->data, nullptr);
  }
}

}  // namespace
