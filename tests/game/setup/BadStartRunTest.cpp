// The built kvrun started as a user starts it, with what a newcomer gets wrong: no data file, a
// -game file that is missing, unreadable, a folder or not a data file, a damaged options.ini in
// the save area. Each says on one line which file and what is wrong; the bad data files end the
// program with exit code 1 (no signal, no crash report), the damaged options are set aside and the
// game starts on the defaults.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/SpawnedKvrun.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

using game_test::Ended;
using game_test::Start;

std::string ReadAll(const fs::path& path) {
  return test_files::ReadFile(path);
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class BadStartRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kv_bad_start_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home" / "kvdice");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(BadStartRunTest, EachBadDataFileIsNamedOnOneLineAndEndsWithExitCodeOne) {
  // kvrun alone in a folder: no data.kvd beside it. A hard link keeps the program's own path.
  const fs::path alone = dir / "alone";
  fs::create_directories(alone);
  std::error_code linked;
  fs::create_hard_link(test_paths::KvrunProgram(), alone / "kvrun", linked);
  if (linked) fs::copy_file(test_paths::KvrunProgram(), alone / "kvrun");
  WriteAll(dir / "notes.txt", "these are notes, not a game\n");
  const std::string folder = dir.string();

  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> arguments;
    std::string line;
  };
  const std::string kvrun = test_paths::KvrunProgram();
  const Case cases[] = {
      {"no data file", (alone / "kvrun").string(), {},
       "Failed to load the game: no data file (\"data.kvd\" is neither beside the executable " +
           (alone / "kvrun").string() + " nor in " +
           (alone / ".." / ".." / ".." / "share" / "games" / "kvdice").lexically_normal().string() +
           ", and no -game option names one)\n"},
      {"a missing file", kvrun, {"-game", folder + "/absent.kvd"},
       "Failed to load the game: the data file " + folder + "/absent.kvd does not exist\n"},
      {"an unreadable file", kvrun, {"-game", folder + "/notes.txt/data.kvd"},
       "Failed to load the game: the data file " + folder + "/notes.txt/data.kvd cannot be read (Not a directory)\n"},
      {"not a data file", kvrun, {"-game", folder + "/notes.txt"},
       "Failed to load the game: " + folder + "/notes.txt is not a data file (a data file is made by kvdpack)\n"},
      {"a folder", kvrun, {"-game", folder}, "Failed to load the game: " + folder + " is a folder, not a data file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ended ended = Start(c.program, c.arguments, dir);
    ASSERT_TRUE(ended.exited) << "a signal ended it\n" << ended.output;
    EXPECT_EQ(ended.code, 1) << ended.output;
    EXPECT_EQ(Count(ended.output, c.line), 1u) << ended.output;
    EXPECT_EQ(Count(ended.output, "Failed to load the game"), 1u) << "said once\n" << ended.output;
    EXPECT_EQ(ended.output.find("acktrace"), std::string::npos) << ended.output;
    EXPECT_EQ(ended.output.find("Unable to find game"), std::string::npos) << ended.output;
  }
}

// The data file kvrun plays with no -game: the one beside the program (a build folder), else the
// one in the install's data folder, found from the program's own place in the install's layout
// (<prefix>/lib/games/kvdice/kvrun, started by its link <prefix>/games/kvrun, finds
// <prefix>/share/games/kvdice/data.kvd); -game wins over both. Each candidate here is text, not a
// data file, so the one message names the file that was chosen.
TEST_F(BadStartRunTest, WithoutGameTheDataBesideTheProgramThenTheInstalledOneIsPlayed) {
  const fs::path prefix = dir / "prefix";
  const fs::path program = prefix / "lib" / "games" / "kvdice";
  const fs::path installed = prefix / "share" / "games" / "kvdice";
  fs::create_directories(program);
  fs::create_directories(installed);
  fs::create_directories(prefix / "games");
  std::error_code linked;
  fs::create_hard_link(test_paths::KvrunProgram(), program / "kvrun", linked);
  if (linked) fs::copy_file(test_paths::KvrunProgram(), program / "kvrun");
  fs::create_symlink("../lib/games/kvdice/kvrun", prefix / "games" / "kvrun");
  const fs::path other = dir / "other.kvd";
  WriteAll(other, "not a game either\n");

  struct Case {
    const char* what;
    bool beside, inShare;
    std::vector<std::string> arguments;
    fs::path chosen;
  };
  const Case cases[] = {
      {"only the installed data", false, true, {}, installed / "data.kvd"},
      {"data beside the program too", true, true, {}, program / "data.kvd"},
      {"only data beside the program", true, false, {}, program / "data.kvd"},
      {"-game over both", true, true, {"-game", other.string()}, other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(program / "data.kvd");
    fs::remove(installed / "data.kvd");
    if (c.beside) WriteAll(program / "data.kvd", "notes beside the program\n");
    if (c.inShare) WriteAll(installed / "data.kvd", "notes in the data folder\n");
    for (const fs::path& start : {prefix / "games" / "kvrun", program / "kvrun"}) {
      SCOPED_TRACE(start.string());
      const Ended ended = Start(start.string(), c.arguments, dir);
      ASSERT_TRUE(ended.exited) << ended.output;
      EXPECT_EQ(ended.code, 1) << ended.output;
      const std::string line =
          "Failed to load the game: " + c.chosen.string() + " is not a data file (a data file is made by kvdpack)\n";
      EXPECT_EQ(Count(ended.output, line), 1u) << ended.output;
    }
  }
}

// A copy of the default data in a folder of its own lacks the fonts' description files the boot
// reads: the boot's script error is reported and the program ends with exit code 1, the sound
// device's thread still mixing while the program ends, and no signal.
TEST_F(BadStartRunTest, AScriptErrorAtTheBootEndsWithItsReportAndExitCodeOne) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << "no default data file";
  fs::create_directories(dir / "copy");
  fs::copy_file(test_paths::DefaultDataFile(), dir / "copy" / "data.kvd");
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const Ended ended =
        Start(test_paths::KvrunProgram(), {"-game", (dir / "copy" / "data.kvd").string(), "-testframes", "3"}, dir);
    ASSERT_TRUE(ended.exited) << "a signal ended it\n" << ended.output;
    EXPECT_EQ(ended.code, 1) << ended.output;
    EXPECT_NE(ended.output.find("Could not find \"fnt_main.kv\""), std::string::npos) << ended.output;
  }
}

TEST_F(BadStartRunTest, ADamagedOptionsFileIsSetAsideAndTheGameStartsOnTheDefaults) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << "no default data file";
  const fs::path saves = dir / "home" / "kvdice";
  struct Case {
    const char* what;
    std::string bytes;
    std::string problem;
  };
  const Case cases[] = {
      {"zeros after a crash", std::string("[options]\nwindow_scale=3\n\0\0\0\0", 30), "it holds bytes that are not text"},
      {"text of something else", "window_scale=3\nfullscreen=0\n", "it has no [options] section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(saves);
    fs::create_directories(saves);
    WriteAll(saves / "options.ini", c.bytes);
    WriteAll(saves / "options.ini.damaged", "an earlier one");  // kept: the next free name is taken
    const Ended ended =
        Start(test_paths::KvrunProgram(), {"-game", test_paths::DefaultDataFile(), "-testframes", "2"}, dir);
    ASSERT_TRUE(ended.exited) << ended.output;
    EXPECT_EQ(ended.code, 0) << ended.output;
    const std::string line = saves.string() + "/options.ini is damaged (" + c.problem +
                             "): set aside as options.ini.damaged2; the game starts on the default options\n";
    EXPECT_EQ(Count(ended.output, line), 1u) << ended.output;
    EXPECT_FALSE(fs::exists(saves / "options.ini"));
    EXPECT_EQ(ReadAll(saves / "options.ini.damaged2"), c.bytes) << "nothing of it is lost";
    EXPECT_EQ(ReadAll(saves / "options.ini.damaged"), "an earlier one");
  }
  // A sound file, an empty one (the defaults) and none at all are read as they are. The terminal
  // shows the release console alone (what its -output log holds, a few lines), none of the debug
  // console's loader lines.
  const fs::path releaseLog = dir / "release.log";
  const struct {
    const char* what;
    std::string bytes;
    bool written;
  } kSound[] = {{"a sound file", "[options]\nwindow_scale=3\n", true}, {"an empty file", "", true}, {"no file", "", false}};
  for (const auto& c : kSound) {
    SCOPED_TRACE(c.what);
    fs::remove_all(saves);
    fs::create_directories(saves);
    fs::remove(releaseLog);
    if (c.written) WriteAll(saves / "options.ini", c.bytes);
    const Ended ended = Start(test_paths::KvrunProgram(),
                              {"-game", test_paths::DefaultDataFile(), "-testframes", "2", "-output", releaseLog.string()}, dir);
    EXPECT_EQ(ended.code, 0) << ended.output;
    EXPECT_EQ(ended.output.find("is damaged"), std::string::npos) << ended.output;
    EXPECT_EQ(fs::exists(saves / "options.ini"), c.written);
    EXPECT_EQ(ended.output, ReadAll(releaseLog));
    EXPECT_LE(Count(ended.output, "\n"), 30u) << ended.output;
    EXPECT_EQ(ended.output.find("Process Chunk"), std::string::npos) << ended.output;
  }
}

}  // namespace
