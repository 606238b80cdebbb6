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
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

struct Ended {
  bool exited = false;  // false: a signal ended it
  int code = -1;
  std::string output;  // standard output and error, as the terminal shows them
};

// The program with these arguments, off-screen and silent, its saves under `home`; standard output
// and error go to one file of the test's folder.
Ended Start(const std::string& program, const std::vector<std::string>& arguments, const fs::path& dir) {
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = {"XDG_DATA_HOME=" + (dir / "home").string(), "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool dropped = false;
    for (const char* name : {"XDG_DATA_HOME=", "SDL_AUDIODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY=", "KV_TEST_DISPLAY="}) {
      dropped = dropped || entry.rfind(name, 0) == 0;
    }
    if (!dropped) environment.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string outputFile = (dir / "output.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  Ended ended;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return ended;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return ended;
  ended.exited = WIFEXITED(status);
  ended.code = ended.exited ? WEXITSTATUS(status) : -1;
  ended.output = ReadAll(outputFile);
  return ended;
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
       "Failed to load the game: no data file (\"data.kvd\" is not beside the executable " + (alone / "kvrun").string() +
           " and no -game option names one)\n"},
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
  // A sound file, and none at all, are read as they are.
  for (const std::string& bytes : {std::string("[options]\nwindow_scale=3\n"), std::string()}) {
    fs::remove_all(saves);
    fs::create_directories(saves);
    if (!bytes.empty()) WriteAll(saves / "options.ini", bytes);
    const Ended ended =
        Start(test_paths::KvrunProgram(), {"-game", test_paths::DefaultDataFile(), "-testframes", "2"}, dir);
    EXPECT_EQ(ended.code, 0) << ended.output;
    EXPECT_EQ(ended.output.find("is damaged"), std::string::npos) << ended.output;
    EXPECT_EQ(fs::exists(saves / "options.ini"), !bytes.empty());
  }
}

}  // namespace
