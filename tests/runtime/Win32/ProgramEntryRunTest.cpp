// Whole runs of the program in a child process: a builder-made data file loads, runs a given
// number of frames and exits 0; a missing or broken data file fails with its message and exit
// code 1; a crash under "-minidump" writes a report with a backtrace.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Win32/CommandLine.h"
#include "runtime/Win32/CrashHandler.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"
#include "tests/support/KvrunChild.h"

namespace fs = std::filesystem;

namespace {

// Counted in the child process only. The parent's copy stays at 0, so the count has to travel back
// as text on standard error.
int g_Frames = 0;

// The child's whole life: kvrun with these arguments, then the frame count on standard error.
[[noreturn]] void RunKvrun(const std::vector<std::string>& args) {
  // Set before the run starts, so that the first frame is counted too.
  g_FrameTickHooks.frame = [] { ++g_Frames; };
  const int code = kvrun_child::RunInProcess(args);
  // EXPECT_EXIT matches its pattern against the child's standard error, so this line is what
  // "frames 3" and "frames 0" in the tests below are compared with.
  std::fprintf(stderr, "frames %d\n", g_Frames);
  std::fflush(stderr);
  // _Exit skips static destructors and exit handlers and need not flush streams, which is why the
  // flush comes first.
  std::_Exit(code);
}

class ProgramEntryRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In this style the child starts the test binary afresh and runs the test again up to its
    // EXPECT_EXIT, so SetUp and the lines that write the data file run in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir = test_folder::Fresh("kv_run");
    logFile = (dir / "run.log").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Both options get the same path, so one file holds what either output writes. The arguments are
  // taken by value, so a caller can pass a braced list and have it extended here.
  std::vector<std::string> Logged(std::vector<std::string> args) const {
    for (const char* option : {"-output", "-debugoutput"}) {
      args.push_back(option);
      args.push_back(logFile);
    }
    return args;
  }
  std::string Log() const {
    return test_files::ReadFile(logFile);
  }
  std::string WriteDataFile(const std::vector<uint8_t>& bytes) const {
    std::string path = (dir / "data.kvd").string();
    // EXPECT rather than ASSERT: ASSERT_TRUE returns without a value on failure, which does not
    // compile in a function that returns a string.
    EXPECT_TRUE(kvd::WriteFile(path, bytes));
    return path;
  }

  fs::path dir;
  std::string logFile;
};

TEST_F(ProgramEntryRunTest, ABuiltDataFileRunsItsFramesAndExitsZero) {
  kvd::DataFile data;
  data.header.gameName = "runtest";
  std::string path = WriteDataFile(kvd::Build(data));
  EXPECT_EXIT(RunKvrun(Logged({"-game", path, "-testframes", "3"})), ::testing::ExitedWithCode(0),
              "frames 3");
  std::string log = Log();
  std::vector<std::string> inOrder = {"Get Resolution", "Create Window", "Init Graphics",
                                      "LoadGameData()", "PrepareGame()", "Run_Start",
                                      "Entering main loop."};
  // Each search starts where the last match was found, so a message that is present but too early
  // fails as well. A missing message leaves the position alone, and the later ones are still
  // checked.
  size_t at = 0;
  for (const std::string& line : inOrder) {
    size_t found = log.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << log;
    if (found != std::string::npos) at = found;
  }
}

TEST_F(ProgramEntryRunTest, AMissingDataFileFailsWithItsNameAndExitCodeOne) {
  std::string path = (dir / "absent.kvd").string();
  EXPECT_EXIT(RunKvrun(Logged({"-game", path})), ::testing::ExitedWithCode(1), "");
  std::string log = Log();
  EXPECT_NE(log.find("Failed to load the game: the data file " + path + " does not exist\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Unable to find game!!"), std::string::npos) << "said once, before the loader\n" << log;
}

TEST_F(ProgramEntryRunTest, ABrokenDataFileFailsToLoadWithTheReason) {
  std::vector<uint8_t> bytes = kvd::Build(kvd::DataFile{});
  bytes.push_back(0);  // the FORM size no longer matches the file
  std::string path = WriteDataFile(bytes);
  // Three frames are asked for, so "frames 0" shows that the load failed before the first one.
  EXPECT_EXIT(RunKvrun(Logged({"-game", path, "-testframes", "3"})), ::testing::ExitedWithCode(1),
              "frames 0");
  std::string log = Log();
  EXPECT_NE(log.find("unexpected size"), std::string::npos) << log;
  EXPECT_NE(log.find("Failed to load the game"), std::string::npos) << log;
  EXPECT_EQ(log.find("Entering main loop."), std::string::npos) << log;
}

// Values the data file hands to conversions are checked where they are read: the load fails
// with a load error that names the field, shown as what it is (no event's header above it).
TEST_F(ProgramEntryRunTest, OutOfRangeValuesFailTheLoadWithALoadErrorNamingTheField) {
  // The damage functions capture nothing and so convert to plain function pointers. The expected
  // text spans the heading and the line below it, so nothing may stand between the two.
  struct Case {
    const char* name;
    void (*damage)(kvd::DataFile* data);
    const char* expected;
  };
  const Case cases[] = {
      {"window width", [](kvd::DataFile* d) { d->header.windowWidth = INT32_MIN; },
       "Error on load\nGEN8: window width -2147483648 is outside 1 to 16384"},
      {"room gravity", [](kvd::DataFile* d) {
         // The room needs a name because the expected message quotes it.
         kvd::Room room;
         room.name = "rm_start";
         room.physics = true;
         room.gravityY = 1e30f;
         d->rooms = std::vector<std::optional<kvd::Room>>{room};
       },
       "Error on load\nROOM: room rm_start: gravity y 1e+30 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kvd::DataFile data;
    data.header.gameName = "runtest";
    c.damage(&data);
    std::string path = WriteDataFile(kvd::Build(data));
    EXPECT_EXIT(RunKvrun(Logged({"-game", path, "-testframes", "3"})), ::testing::ExitedWithCode(1),
                "frames 0");
    std::string log = Log();
    EXPECT_NE(log.find(c.expected), std::string::npos) << log;
    EXPECT_NE(log.find("Failed to load the game"), std::string::npos) << log;
    EXPECT_EQ(log.find("action number"), std::string::npos) << "no event's header\n" << log;
    // Without this, a case whose child wrote no log could pass on the text the case before left
    // behind.
    fs::remove(logFile);
  }
}

// Returns the text of each .dmp file directly in the folder, in no fixed order. A folder that does
// not exist makes the iterator throw, which fails the test.
std::vector<std::string> Reports(const fs::path& dir) {
  std::vector<std::string> texts;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".dmp") continue;
    texts.push_back(test_files::ReadFile(e.path()));
  }
  return texts;
}

// Runs in the child. The settings are filled in before the handler is installed, and the signal is
// raised last.
[[noreturn]] void CrashWithHandler(const std::string& dumpDir, bool full) {
  g_LaunchSettings.crashHandlerWanted = true;
  g_LaunchSettings.fullDump = full;
  g_LaunchSettings.dumpDirectory = static_cast<char*>(KV_ALLOC(dumpDir.size() + 1));
  std::memcpy(g_LaunchSettings.dumpDirectory, dumpDir.c_str(), dumpDir.size() + 1);
  Runner_InstallCrashHandler();
  std::raise(SIGSEGV);
  // 99 differs from the exit code 1 the tests expect, so a handler that returned would show up as
  // a failure.
  std::_Exit(99);  // not reached: the handler ends the process
}

TEST_F(ProgramEntryRunTest, ACrashWritesAReportWithABacktraceAndExitsOne) {
  fs::path dumps = dir / "dumps";  // made by the handler
  EXPECT_EXIT(CrashWithHandler(dumps.string(), false), ::testing::ExitedWithCode(1), "");
  std::vector<std::string> reports = Reports(dumps);
  ASSERT_EQ(reports.size(), 1u);
  const std::string& r = reports[0];
  EXPECT_NE(r.find("signal: 11 (SIGSEGV)"), std::string::npos) << r;
  size_t trace = r.find("backtrace:\n");
  ASSERT_NE(trace, std::string::npos) << r;
  // The heading "backtrace:\n" is 11 characters long, so passing trace + 20 takes at least 10 more
  // characters after it.
  EXPECT_GT(r.size(), trace + 20) << "the backtrace has frames";
  EXPECT_EQ(r.find("memory map:"), std::string::npos);
}

TEST_F(ProgramEntryRunTest, AFullDumpAddsTheMemoryMap) {
  // The folder is given with a trailing slash here and without one in the test above; both must
  // lead to a report.
  EXPECT_EXIT(CrashWithHandler(dir.string() + "/", true), ::testing::ExitedWithCode(1), "");
  std::vector<std::string> reports = Reports(dir);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("memory map:"), std::string::npos);
}

TEST_F(ProgramEntryRunTest, ReportsGoToTheDumpFolderWithOneSeparator) {
  char path[512];
  for (const char* folder : {"/tmp/dumps", "/tmp/dumps/"}) {
    // Runs in the test process itself, so the settings parsed for one folder are dropped before
    // the next is parsed, and once more after the loop for the tests that follow.
    CommandLine_Free();
    Runner_ParseCommandLine((std::string("kvrun -minidumpdir ") + folder).c_str());
    CrashReport_Path("abc", path, sizeof path);
    EXPECT_STREQ(path, "/tmp/dumps/abc.dmp") << folder;
  }
  CommandLine_Free();
  g_LaunchSettings = LaunchSettings{};
}

}  // namespace
