// The sound chunks from the builder to the sound table: SOND records with their names, kinds,
// volumes and groups, AGRP, and AUDO data bound to the sounds of the main file's group and made
// into AL buffers; bad offsets and lengths fail the load naming the chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "AudioEngineTestSupport.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Sound/Audio_Group.h"
#include "tests/runtime/Files/Runner/DataFileFixture.h"
#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The file name is derived from the sound's name, so "snd_a" is recorded as "snd_a.wav"; no such
// file has to exist, as the bytes come from `data`.
kvd::Sound MakeSound(const char* name, uint32_t kind, std::vector<uint8_t> data, int32_t group = 0) {
  kvd::Sound s;
  s.name = name;
  s.file = std::string(name) + ".wav";
  s.kind = kind;
  s.data = std::move(data);
  s.group = group;
  return s;
}

// Tests build a game, hand it to Use() and load it with LoadBoth(). Prepare() is a separate step
// for tests that need AL buffers, so the others run without a context.
struct AudioChunks : datafile_test::DataFileFixture {
  AudioChunks() { Audio_Install(); }
  ~AudioChunks() override {
    // Audio is switched off first so that Audio_Quit only empties the tables. The context goes
    // last, and is null unless Prepare() ran.
    g_AudioEnabled = false;
    Audio_Quit();  // with audio off: empties the tables
    if (context) alcDestroyContext(context);
  }

  // The game with the audio bit set (or not) and these sounds.
  kvd::DataFile Game(std::vector<std::optional<kvd::Sound>> sounds, bool audio = true) {
    kvd::DataFile d = datafile_test::SmallGame();
    // This assigns the whole flags word, so any other option bit of the small game is dropped. The
    // 1 is widened first so that the shift is done in 64 bits.
    if (audio) d.options->flags = uint64_t(1) << WadOptionBit::AudioGroups;
    d.sounds = std::move(sounds);
    return d;
  }

  // Call it after a successful load, as it works on the sounds in the table. The context has to be
  // current before Audio_PrepareSounds makes the AL buffers.
  void Prepare() {
    context = alcCreateContext(nullptr, nullptr);
    alcMakeContextCurrent(context);
    g_AudioEnabled = true;
    Audio_PrepareSounds();
  }

  ALCcontext* context = nullptr;
};

TEST_F(AudioChunks, ManifestSoundsLoadIntoTheirSlotsWithTheirDataAndPlayFromABuffer) {
  const fs::path dir = fs::path(kvd_test::UniqueTempPath(".sounds"));
  fs::create_directories(dir);
  // 2205 frames at 22050 Hz are a tenth of a second.
  const std::vector<uint8_t> wave = audio_test::ToneWave(22050, 2205, 440.0, 1000);
  ASSERT_TRUE(kvd::WriteFile((dir / "tone.wav").string(), wave));
  kvd::DataFile manifest;
  std::string error;
  // theme.ogg is never created, so the manifest must accept a streamed sound without reading its
  // file, while tone.wav has to be readable.
  ASSERT_TRUE(kvd_test::LoadManifestText(R"({"sounds": [
      {"name": "snd_tone", "file": ")" + (dir / "tone.wav").string() + R"(", "volume": 0.5},
      null,
      {"name": "mus_theme", "file": "theme.ogg", "kind": "streamed", "group": 0}]})",
                                         &manifest, &error))
      << error;
  kvd::DataFile d = Game(*manifest.sounds);
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  // The wave is already packed into the data file, so the directory can go before the checks,
  // which also shows that nothing below reads from it.
  fs::remove_all(dir);

  ASSERT_EQ(g_AudioSounds.Length(), 3);
  EXPECT_STREQ(g_AudioSoundNames[0], "snd_tone");
  EXPECT_EQ(g_AudioSounds[1], nullptr) << "an empty slot";
  EXPECT_EQ(g_AudioSoundNames[1], nullptr);
  EXPECT_EQ(Audio_GetSound(1), nullptr);
  EXPECT_EQ(Audio_GetSound(3), nullptr) << "the id equal to the count finds nothing";
  const cAudio_Sound* tone = g_AudioSounds[0];
  EXPECT_NE(std::string(tone->fileName).find("tone.wav"), std::string::npos);
  EXPECT_FLOAT_EQ(tone->gain.Get(), 0.5f);
  EXPECT_EQ(tone->length, -1.0f);
  ASSERT_NE(tone->data, nullptr);
  // The data pointer addresses a 32-bit length with the file's bytes right behind it, so the wave
  // itself starts at data + 4.
  ASSERT_EQ(Wad_LoadU32(tone->data), wave.size());
  EXPECT_EQ(std::memcmp(tone->data + 4, wave.data(), wave.size()), 0);
  const cAudio_Sound* theme = g_AudioSounds[2];
  EXPECT_TRUE(theme->streamed);
  EXPECT_EQ(theme->data, nullptr) << "a streamed sound's data stays in its file";

  Prepare();
  // The id is compared as a signed number so that a negative value fails as well as 0.
  ASSERT_GT(int32_t(tone->alBuffer), 0);
  int32_t rate = 0, bits = 0;
  alGetBufferi(tone->alBuffer, AL_FREQUENCY, &rate);
  alGetBufferi(tone->alBuffer, AL_BITS, &bits);
  EXPECT_EQ(rate, 22050);
  EXPECT_EQ(bits, 16);
}

TEST_F(AudioChunks, StorageKindsSetTheStreamedCompressedAndDecodeFlags) {
  struct Case {
    uint32_t kind;
    bool streamed, compressed, decodeOnLoad;
  };
  const Case cases[] = {{0, false, false, false},  {5, true, true, false},     {100, true, true, false},
                        {101, false, false, false}, {102, false, true, false}, {103, false, false, true},
                        {104, false, false, false}};
  std::vector<std::optional<kvd::Sound>> sounds;
  // Four filler bytes are enough because Prepare() is not called here, so they are never made into
  // a buffer.
  for (const Case& c : cases) sounds.push_back(MakeSound("snd", c.kind, {1, 2, 3, 4}));
  Use(Game(sounds));
  ASSERT_TRUE(LoadBoth()) << Errors();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const cAudio_Sound* s = g_AudioSounds[int64_t(i)];
    // All the sounds share one name, so a failure prints the kind to tell them apart.
    EXPECT_EQ(s->streamed, cases[i].streamed) << cases[i].kind;
    EXPECT_EQ(s->compressed, cases[i].compressed) << cases[i].kind;
    EXPECT_EQ(s->decodeOnLoad, cases[i].decodeOnLoad) << cases[i].kind;
  }
}

TEST_F(AudioChunks, WithoutAudioGroupsEverySoundIsInGroupZero) {
  const std::vector<uint8_t> wave = audio_test::ToneWave(8000, 80, 440.0, 100);
  for (bool groups : {false, true}) {
    kvd::DataFile d = Game({MakeSound("snd_main", 101, wave, 0), MakeSound("snd_level", 101, wave, 1)});
    // The second sound is stored with group 1 in both rounds. Without a group list it is treated
    // as group 0 and gets its data; with the list it keeps group 1 and its data stays null.
    if (groups) d.audioGroups = std::vector<std::string>{"audiogroup_default", "audiogroup_level"};
    Use(d);
    ASSERT_TRUE(LoadBoth()) << Errors();
    EXPECT_EQ(g_AudioGroupManager.Count(), groups ? 2 : 0);
    EXPECT_EQ(g_AudioSounds[1]->audioGroup, groups ? 1 : 0);
    EXPECT_EQ(g_AudioSounds[1]->data != nullptr, !groups) << "the main file binds group 0 only";
    EXPECT_NE(g_AudioSounds[0]->data, nullptr);
    if (groups) {
      EXPECT_STREQ(g_AudioGroupManager.GetName(1), "audiogroup_level");
    }
    // Does between the rounds what the destructor does at the end, so the second load starts from
    // empty tables.
    g_AudioEnabled = false;
    Audio_Quit();
  }
}

TEST_F(AudioChunks, OffsetsAndLengthsOutsideTheFileFailTheLoadNamingTheChunk) {
  const std::vector<uint8_t> wave = audio_test::ToneWave(8000, 80, 440.0, 100);
  struct Case {
    const char* name;
    const char* tag;
    uint32_t field;  // payload position in the chunk
    uint32_t value;
    const char* error;  // empty: the load succeeds
  };
  const Case cases[] = {
      {"sound entry past the end", "SOND", 4, 0x7FFFFFF0, "SOND:"},
      {"sound name past the end", "SOND", 12, 0x7FFFFFF0, "SOND:"},
      {"data entry past the end", "AUDO", 4, 0x7FFFFFF0, "AUDO:"},
      {"data count too big", "AUDO", 0, 1000, "AUDO:"},
  };
  for (const Case& c : cases) {
    // The file is built afresh for each case, so one damaged field does not carry over into the
    // next.
    Use(Game({MakeSound("snd_a", 101, wave)}));
    const uint32_t at = layout.PayloadOffset(c.tag[0] == 'S' ? "SOND" : "AUDO");
    uint32_t field = at + c.field;
    // Position 4 is the first entry of the offset list and is patched in place. Other SOND
    // positions are counted from 12, the start of the first record, which is found through that
    // entry: 12 becomes byte 0 of the record, its name offset.
    if (c.tag[0] == 'S' && c.field != 4) field = U32(at + 4) + c.field - 12;  // inside the record
    SetU32(field, c.value);
    EXPECT_FALSE(LoadBoth()) << c.name;
    EXPECT_NE(Errors().find(c.error), std::string::npos) << c.name << ": " << Errors();
    datafile_test::CapturedErrors().clear();
  }
  // A length that runs past the end of the file.
  Use(Game({MakeSound("snd_a", 101, wave)}));
  // The first AUDO entry leads to the sound's data block, whose first word is the length. The
  // value written over it is still positive as a signed 32-bit number, so a check for negative
  // lengths alone would not catch it.
  const uint32_t entry = U32(layout.PayloadOffset("AUDO") + 4);
  SetU32(entry, 0x7FFFFFF0);
  EXPECT_FALSE(LoadBoth());
  EXPECT_NE(Errors().find("AUDO:"), std::string::npos) << Errors();
  datafile_test::CapturedErrors().clear();
  // An audio index beyond the entries leaves the sound without data.
  Use(Game({MakeSound("snd_a", 101, wave)}));
  // Byte 32 of the record holds the index into the audio data. Only entry 0 exists, so 5 matches
  // nothing, yet the load succeeds.
  SetU32(U32(layout.PayloadOffset("SOND") + 4) + 32, 5);
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(g_AudioSounds[0]->data, nullptr);
}

TEST_F(AudioChunks, BadManifestSoundsAreNamed) {
  const std::string notWave = kvd_test::UniqueTempPath(".wav");
  // The bytes are readable but do not start with RIFF. The first manifest names no kind and is
  // refused for its file, so a wave is expected by default.
  ASSERT_TRUE(kvd::WriteFile(notWave, {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}));
  const std::string file = "\"file\": \"" + notWave + "\"";
  const std::string wav = R"({"sounds": [{"name": "a", )" + file + "}]}";
  const std::string kind = R"({"sounds": [{"name": "a", )" + file + R"(, "kind": "mp3"}]})";
  // The kind is "ogg" here so that the same file passes and the volume is the only mistake left to
  // report.
  const std::string volume = R"({"sounds": [{"name": "a", )" + file + R"(, "kind": "ogg", "volume": "loud"}]})";
  kvd_test::ExpectManifestErrors({
      {wav.c_str(), "sounds[0].file"},
      {kind.c_str(), "sounds[0].kind"},
      {volume.c_str(), "sounds[0].volume"},
      {R"({"sounds": [{"name": "a", "file": "/nowhere/a.wav"}]})", "cannot read /nowhere/a.wav"},
      {R"({"sounds": [{"name": "a", "file": "a.wav", "pitch": 1}]})", "unknown key \"pitch\""},
      {R"({"audioGroups": [1]})", "audioGroups"},
  });
  // Removed only after the checks, since the manifests above refer to the file.
  std::remove(notWave.c_str());
}

}  // namespace
