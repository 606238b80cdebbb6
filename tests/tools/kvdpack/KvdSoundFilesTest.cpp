// The files kvdpack writes beside a data file: one group file per audio group of the sounds
// (FORM, AUDO, the entry count, offsets from the start of the file, then length and bytes), and
// each streamed sound's file under its name, never outside the output's folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/kvdpack/KvdData.h"

namespace {

namespace fs = std::filesystem;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

kvd::Sound MakeSound(const char* name, const char* file, uint32_t kind, int32_t group, std::vector<uint8_t> data) {
  kvd::Sound s;
  s.name = name;
  s.file = file;
  s.kind = kind;
  s.group = group;
  s.data = std::move(data);
  return s;
}

class KvdSoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kv_kvd_sound_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(KvdSoundFilesTest, GroupSoundsGoIntoTheirGroupFileAndStreamsBesideTheOutput) {
  kvd::DataFile d;
  d.sounds = std::vector<std::optional<kvd::Sound>>{
      MakeSound("snd_main", "main.wav", 101, 0, {1, 2, 3, 4}),
      MakeSound("snd_a", "a.ogg", 102, 2, {5, 6, 7}),
      std::nullopt,
      MakeSound("mus_theme", "music/theme.ogg", 100, 0, {9, 9}),
      MakeSound("snd_b", "b.ogg", 103, 2, {8}),
  };
  std::string error;
  ASSERT_TRUE(kvd::WriteBesideFiles(d, (dir / "data.kvd").string(), &error)) << error;
  EXPECT_FALSE(fs::exists(dir / "audiogroup0.dat"));
  EXPECT_FALSE(fs::exists(dir / "audiogroup1.dat"));
  std::vector<uint8_t> g;
  ASSERT_TRUE(kvd::ReadFile((dir / "audiogroup2.dat").string(), &g));
  EXPECT_EQ(std::string(g.begin(), g.begin() + 4), "FORM");
  EXPECT_EQ(U32(g, 4), g.size() - 8);
  EXPECT_EQ(std::string(g.begin() + 8, g.begin() + 12), "AUDO");
  EXPECT_EQ(U32(g, 12), g.size() - 16);
  ASSERT_EQ(U32(g, 16), 2u);  // snd_a and snd_b, in sound order
  const uint32_t first = U32(g, 20), second = U32(g, 24);
  ASSERT_EQ(U32(g, first), 3u);
  EXPECT_EQ(g[first + 4], 5);
  ASSERT_EQ(U32(g, second), 1u);
  EXPECT_EQ(g[second + 4], 8);
  std::vector<uint8_t> stream;
  ASSERT_TRUE(kvd::ReadFile((dir / "music" / "theme.ogg").string(), &stream));
  EXPECT_EQ(stream, (std::vector<uint8_t>{9, 9}));
  // The group's sounds count their own audio indexes; the main file's AUDO keeps group 0 only.
  kvd::Layout layout;
  const std::vector<uint8_t> file = kvd::Build(d, &layout);
  EXPECT_EQ(U32(file, layout.PayloadOffset("AUDO")), 1u);
}

TEST_F(KvdSoundFilesTest, AStreamedFileNameThatLeavesTheFolderIsRefused) {
  for (const char* name : {"../escape.ogg", "/tmp/escape.ogg", "music/../../escape.ogg"}) {
    SCOPED_TRACE(name);
    kvd::DataFile d;
    d.sounds = std::vector<std::optional<kvd::Sound>>{MakeSound("mus", name, 100, 0, {1})};
    std::string error;
    EXPECT_FALSE(kvd::WriteBesideFiles(d, (dir / "data.kvd").string(), &error));
    EXPECT_NE(error.find("leaves the output's folder"), std::string::npos) << error;
  }
}

}  // namespace
