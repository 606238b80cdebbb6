// Finding and reading the data file from disk, with options.ini and the debug-information file
// beside it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "runtime/Files/Runner/DataFileFixture.h"
#include "tools/kvdpack/KvdDebugFile.h"

using datafile_test::DataFileFixture;
using datafile_test::SmallGame;

namespace {

struct GameFolder {
  std::string dir;
  explicit GameFolder(const char* name) : dir(::testing::TempDir() + name + "/") {
    std::filesystem::create_directories(dir);
  }
  ~GameFolder() { std::filesystem::remove_all(dir); }
  std::string Path(const char* f) const { return dir + f; }
  void Write(const char* f, const std::string& text) const {
    ASSERT_TRUE(kvd::WriteFile(Path(f), std::vector<uint8_t>(text.begin(), text.end())));
  }
};

void NameDataFile(const std::string& path) {
  KV_FREE(DataFileName);
  DataFileName = Wad_CopyText(path.c_str());
}

// A debug-information container: DBGI maps code 0 to record 0 and code 1 to no record.
std::vector<uint8_t> DebugFile() {
  std::vector<uint32_t> words = {0,  0, Wad_Tag("DBGI"), 28, 2, 0, uint32_t(-1), 2,
                                 40, 0, 0xC0DE0001};
  words[0] = Wad_Tag("FORM");
  words[1] = uint32_t(words.size() * 4 - 8);
  std::vector<uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

}  // namespace

TEST_F(DataFileFixture, RunnerLoadGameReadsTheFileAndWhatLiesBesideIt) {
  GameFolder folder("kv_runner_load");
  ASSERT_TRUE(kvd::WriteFile(folder.Path("data.kvd"), kvd::Build(SmallGame())));
  folder.Write("options.ini", "[Windows]\nSleepMargin = 3\n[DEFAULT]\nOrientPortrait=True\n");
  ASSERT_TRUE(kvd::WriteFile(folder.Path("data.kvdebug"), DebugFile()));
  NameDataFile(folder.Path("data.kvd"));

  RunnerLoadGame();
  ASSERT_NE(DataFileImage, nullptr);
  EXPECT_EQ(DataFileSize, kvd::Build(SmallGame()).size());
  EXPECT_STREQ(DataFileName, folder.Path("data.kvd").c_str());
  EXPECT_EQ(g_SleepMargin, 3);
  EXPECT_TRUE(g_Options.orientPortrait);
  EXPECT_STREQ(g_OptionsIniPath, folder.Path("options.ini").c_str());
  const uint8_t* record = Code_DebugRecord(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Wad_LoadU32(record), 0xC0DE0001u);
  EXPECT_EQ(Code_DebugRecord(1), nullptr);  // no debug record
  EXPECT_EQ(Code_DebugRecord(2), nullptr);  // no such code index
  EXPECT_EQ(Code_DebugRecord(-1), nullptr);
  EXPECT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(Script_Count(), 3);
}

// The test runs of one process keep the image's block for the next load: whatever a run left in
// it, the next load of a file of that size reads into it what a new block would hold; a file of
// another size takes a block of its own.
TEST_F(DataFileFixture, AKeptImageBlockIsReadAgainAsANewBlockWouldBe) {
  GameFolder folder("kv_runner_kept_image");
  std::vector<uint8_t> bytes = kvd::Build(SmallGame());
  ASSERT_TRUE(kvd::WriteFile(folder.Path("data.kvd"), bytes));
  auto loadsAsTheFile = [&](const std::vector<uint8_t>& file) {
    ASSERT_NE(DataFileImage, nullptr);
    ASSERT_EQ(DataFileSize, file.size());
    EXPECT_EQ(std::vector<uint8_t>(DataFileImage, DataFileImage + DataFileSize), file);
    EXPECT_EQ(std::vector<uint8_t>(DataFileImage + DataFileSize, DataFileImage + DataFileSize + 128),
              std::vector<uint8_t>(128, 0))
        << "the tail past the file is cleared";
  };
  Wad_KeepImageBlock(true);
  NameDataFile(folder.Path("data.kvd"));
  RunnerLoadGame();
  ASSERT_TRUE(LoadBoth()) << Errors();
  uint8_t* block = DataFileImage;
  Script_Free();
  Wad_Free();
  std::memset(block, 0xAB, bytes.size() + 128);  // what a run may leave: fix-ups, and more

  RunnerLoadGame();
  EXPECT_EQ(DataFileImage, block) << "the second load reads into the kept block";
  loadsAsTheFile(bytes);
  EXPECT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(Script_Count(), 3);
  Script_Free();
  Wad_Free();

  bytes.resize(bytes.size() + 100, 0x5C);
  ASSERT_TRUE(kvd::WriteFile(folder.Path("longer.kvd"), bytes));
  NameDataFile(folder.Path("longer.kvd"));
  RunnerLoadGame();
  loadsAsTheFile(bytes);
  Wad_KeepImageBlock(false);
}

TEST_F(DataFileFixture, DebugFileOfTheWrongSizeIsSetAside) {
  GameFolder folder("kv_runner_debug");
  ASSERT_TRUE(kvd::WriteFile(folder.Path("data.kvd"), kvd::Build(SmallGame())));
  std::vector<uint8_t> debug = DebugFile();
  debug[4] += 1;  // FORM size one too many
  ASSERT_TRUE(kvd::WriteFile(folder.Path("data.kvdebug"), debug));
  NameDataFile(folder.Path("data.kvd"));
  RunnerLoadGame();
  ASSERT_NE(DataFileImage, nullptr);
  EXPECT_EQ(Code_DebugRecord(0), nullptr);
  uint32_t size = 0;
  EXPECT_NE(DebugSideFile_Bytes(&size), nullptr) << "the debugger is still sent the file";
  EXPECT_EQ(size, debug.size());
}

// kvdpack's side file as the loader reads it: each code's lines and source text, and the names of
// the placed instances' creation codes in listing order.
TEST_F(DataFileFixture, TheSideFileKvdpackWritesGivesLinesSourcesAndInstanceCodeNames) {
  GameFolder folder("kv_runner_side_file");
  kvd::DataFile d = SmallGame();
  d.code = std::vector<kvd::Code>(3);
  (*d.code)[0].name = "ksl_Script_roll";
  (*d.code)[0].source = "a = 1;\nb = 2;\n";
  (*d.code)[0].lines = {{0, 0}, {8, 7}};
  (*d.code)[1].name = "ksl_Script_hit";
  (*d.code)[2].name = "ksl_RoomCC_rm_a_0";
  kvd::Room room;
  room.instances.resize(3);
  room.instances[0].creationCode = 2;
  room.instances[1].object = -1;  // not placed: not listed
  room.instances[1].creationCode = 2;
  d.rooms = std::vector<std::optional<kvd::Room>>{room};
  std::string error;
  ASSERT_TRUE(kvd::WriteDebugFile(d, folder.Path("data.kvd"), &error)) << error;
  ASSERT_TRUE(kvd::WriteFile(folder.Path("data.kvd"), kvd::Build(SmallGame())));
  NameDataFile(folder.Path("data.kvd"));
  RunnerLoadGame();

  DebugInfoEntryTable lines;
  ASSERT_TRUE(Code_DebugInfoOf(0, &lines));
  ASSERT_EQ(lines.size, 16);
  int32_t entries[4];
  std::memcpy(entries, lines.entries, sizeof entries);
  EXPECT_EQ(std::vector<int32_t>(entries, entries + 4), (std::vector<int32_t>{0, 0, 8, 7}));
  EXPECT_FALSE(Code_DebugInfoOf(1, &lines)) << "no lines";
  EXPECT_STREQ(Code_SourceText(0), "a = 1;\nb = 2;\n");
  EXPECT_EQ(Code_SourceText(1), nullptr);
  EXPECT_EQ(Code_SourceText(3), nullptr);
  EXPECT_STREQ(DebugSideFile_InstanceCodeName(0), "ksl_RoomCC_rm_a_0");
  EXPECT_EQ(DebugSideFile_InstanceCodeName(1), nullptr);
  uint32_t size = 0;
  const uint8_t* bytes = DebugSideFile_Bytes(&size);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), kvd::BuildDebugFile(d));
}

using DataFileDeathTest = DataFileFixture;

TEST_F(DataFileDeathTest, MissingDataFileEndsTheProgramWithCode1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  NameDataFile(::testing::TempDir() + "kv_no_such_folder/data.kvd");
  EXPECT_EXIT(RunnerLoadGame(), ::testing::ExitedWithCode(1), "");
}

TEST_F(DataFileFixture, DataFileBuiltFromAManifestLoads) {
  GameFolder folder("kv_runner_manifest");
  folder.Write("game.json", R"({
    "header": {"gameName": "dice", "windowWidth": 960, "windowHeight": 540, "roomOrder": [0]},
    "options": {"flags": {"freezeWhenInactive": true},
                "constants": [["@@SleepMargin", "2"], ["VersionMajor", "3"]]},
    "scripts": [{"name": "ksl_Script_roll", "code": 0}],
    "code": ["ksl_Script_roll"],
    "functions": ["ksl_Script_roll"],
    "features": ["layers"]
  })");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(folder.Path("game.json"), &d, &error)) << error;
  ASSERT_TRUE(kvd::WriteFile(folder.Path("data.kvd"), kvd::Build(d)));
  NameDataFile(folder.Path("data.kvd"));
  RunnerLoadGame();
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(WindowWidth, 960);
  EXPECT_TRUE(g_Options.FreezeWhenInactive);
  EXPECT_EQ(g_SleepMargin, 2);
  EXPECT_EQ(g_Options.VersionMajor, 3);
  EXPECT_EQ(Script_FindExact("ksl_Script_roll"), 0);
}
