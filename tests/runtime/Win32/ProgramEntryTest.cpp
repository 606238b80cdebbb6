// Program entry: the cycles of the restart loop with recorded steps, the restart with -exit, the
// main loop's end, the timer period, absolute paths and the working-directory tidy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Platform/Timing.h"
#include "runtime/Win32/CommandLine.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tests/support/FileBytes.h"

namespace fs = std::filesystem;

namespace {

// The steps are lambdas without captures, so what they record and what steers them lives in
// globals. SetUp resets these before each test, except g_Ticks, which the startUp step resets.
std::vector<std::string> g_Steps;
int g_TicksBeforeClose = 2;
int g_Ticks = 0;
bool g_InitSucceeds = true;
int32_t g_ExitCodeToSet = 0;

void Step(const char* name) { g_Steps.push_back(name); }

// Builds a step table whose entries mostly just note their names, so a test can compare the whole
// order of a run. A few also change the run flag, the exit code or the init result to steer
// WinMain.
ProgramEntrySteps RecordingSteps() {
  ProgramEntrySteps s{};
  s.installCrashHandler = [] { Step("installCrashHandler"); };
  s.collectorHeadless = [] { Step("collectorHeadless"); };
  // The real check reports on the console, but the cycle goes on: these runs name made-up files.
  s.checkDataFile = [] {
    Runner_CheckDataFile();
    return true;
  };
  s.init = [] {
    Step("init");
    return g_InitSucceeds;
  };
  s.startUp = [] {
    // Records the data file as it stands at start-up, which is how tests see the absolute path and
    // the second game's file. A null name becomes "-", since a std::string must not be built from
    // null.
    Step(("startUp " + std::string(DataFileName ? DataFileName : "-")).c_str());
    g_Running = 1;
    // Counting begins again with each start, so a second game after a restart gets its full number
    // of ticks.
    g_Ticks = 0;
    if (g_ExitCodeToSet) g_ExitCode = g_ExitCodeToSet;
  };
  s.focusWindow = [] { Step("focusWindow"); };
  s.copyTouchPointers = [] { Step("copyTouchPointers"); };
  s.tick = [] {
    Step(g_TimingEnabled ? "tick" : "tick untimed");
    // With g_TicksBeforeClose at 2, the first tick raises the count to 1 and the loop goes on; the
    // second reaches 2 and clears the run flag.
    if (++g_Ticks >= g_TicksBeforeClose) g_Running = 0;  // the window closes
    return int32_t(60);
  };
  s.processMessages = [] { Step("processMessages"); };
  s.endGame = [] { Step("endGame"); };
  s.endRun = [] { Step("endRun"); };
  s.postQuit = [] { Step("postQuit"); };
  s.shutdown = [] { Step("shutdown"); };
  s.resetRunGlobals = [] {
    Step("resetRunGlobals");
    // A headless run has no tick to clear the flag that startUp set, so it is cleared here.
    g_Running = 0;
  };
  s.clearErrorDialogOpen = [] { Step("clearErrorDialogOpen"); };
  s.clearProgramDirectory = [] { Step("clearProgramDirectory"); };
  return s;
}

class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Steps.clear();
    g_TicksBeforeClose = 2;
    g_InitSucceeds = true;
    g_ExitCodeToSet = 0;
    g_ProgramEntrySteps = RecordingSteps();
    // Both consoles are pointed at one log, so Log() finds a message whichever of them it went to.
    // The log is a member of the fixture, so TearDown must put the old pointers back before it is
    // destroyed.
    savedRelease = g_ReleaseConsole;
    savedDebug = g_DebugConsole;
    g_ReleaseConsole = &log;
    g_DebugConsole = &log;
  }
  void TearDown() override {
    g_ProgramEntrySteps = ProgramEntrySteps_Defaults();
    CommandLine_Free();
    g_LaunchSettings = LaunchSettings{};
    KV_FREE(DataFileName);
    // Cleared after the free, because startUp reads the pointer whenever it is not null.
    DataFileName = nullptr;
    g_WadLaunchSettings = WadLaunchSettings{};
    g_Running = 0;
    g_ExitCode = 0;
    // Ending the timer period can itself change g_SleepMargin, so the margin is set after it.
    Timer_SetResolution(0);
    g_SleepMargin = 10;
    g_ReleaseConsole = savedRelease;
    g_DebugConsole = savedDebug;
  }
  // Puts the program name in front, as argv[0], and calls WinMain directly in the test process.
  // Globals keep their values between two calls in one test; g_Steps too must be cleared by hand.
  int Run(std::vector<const char*> argv) {
    argv.insert(argv.begin(), "kvrun");
    return WinMain(int(argv.size()), argv.data());
  }
  std::string Log() const { return log.Text(); }

  TErrStreamConsole log;
  tagIConsole* savedRelease = nullptr;
  tagIConsole* savedDebug = nullptr;
};

TEST_F(ProgramEntryTest, OneCycleRunsItsStepsInOrderUntilTheWindowCloses) {
  EXPECT_EQ(Run({"-game", "/nowhere/a.kvd"}), 0);
  // Touch pointers are copied before each tick and messages processed after it. The second tick
  // clears the run flag, yet its processMessages still runs before endGame. No installCrashHandler
  // appears, as no option asked for it.
  const std::vector<std::string> expected = {
      "init",          "startUp /nowhere/a.kvd",
      "focusWindow",   "copyTouchPointers",
      "tick",          "processMessages",
      "copyTouchPointers", "tick",
      "processMessages", "endGame",
      "endRun",        "postQuit",
      "shutdown",      "resetRunGlobals"};
  EXPECT_EQ(g_Steps, expected);
  EXPECT_NE(Log().find("Setting scheduler resolution to 1"), std::string::npos);
  EXPECT_NE(Log().find("Unsetting previous scheduler resolution of 1"), std::string::npos)
      << "the period ends once, at exit";
  EXPECT_NE(Log().find("Failed to load the game: the data file /nowhere/a.kvd does not exist"),
            std::string::npos)
      << Log();
}

TEST_F(ProgramEntryTest, ExitRestartsOnceWithTheSecondDataFile) {
  EXPECT_EQ(Run({"-game", "/games/first.kvd", "-exit", "/games/second.kvd"}), 0);
  std::vector<std::string> starts;
  int shutdowns = 0;
  // The startUp entries carry the file name after the step's name, so they are found by their
  // prefix.
  for (const std::string& s : g_Steps) {
    if (s.rfind("startUp", 0) == 0) starts.push_back(s);
    if (s == "shutdown") ++shutdowns;
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"startUp /games/first.kvd",
                                              "startUp /games/second.kvd"}));
  EXPECT_EQ(shutdowns, 2) << "the second game's end ends the process";
  EXPECT_EQ(g_LaunchSettings.exitDataFile, nullptr);
  // The new command line holds only -game with the quoted file. With no -exit left in it, the
  // second game's end cannot start a third.
  EXPECT_EQ(std::string(CommandLineText), "-game \"/games/second.kvd\"");
  EXPECT_EQ(std::count(g_Steps.begin(), g_Steps.end(), "clearProgramDirectory"), 1);
}

TEST_F(ProgramEntryTest, RelaunchNeedsAnExitFile) {
  Runner_ParseCommandLine("kvrun -game a.kvd");
  EXPECT_FALSE(Runner_PrepareRelaunch());
  Runner_ParseCommandLine("kvrun -exit \"/x/b c.kvd\"");
  // A name is set first, so that the empty one checked below can only come from the relaunch.
  g_WindowSettings.saveFolderName = "game";
  EXPECT_TRUE(Runner_PrepareRelaunch());
  EXPECT_STREQ(CommandLineText, "-game \"/x/b c.kvd\"");
  EXPECT_STREQ(g_WindowSettings.saveFolderName, "");
  // The relaunch text begins at -game, without a program name, and the quotes must keep the path
  // with its space in one piece.
  Runner_ParseCommandLine(CommandLineText);
  EXPECT_STREQ(DataFileName, "/x/b c.kvd");
  g_RestartRequested = false;
  EXPECT_FALSE(Runner_PrepareRelaunch()) << "the exit file was used up";
}

TEST_F(ProgramEntryTest, HeadlessRunsStartUpAndShutdownWithoutTheLoop) {
  EXPECT_EQ(Run({"-headless", "-game", "/nowhere/a.kvd"}), 0);
  // startUp sets the run flag and no tick clears it, so endGame is missing while endRun and the
  // steps after it still run.
  const std::vector<std::string> expected = {
      "installCrashHandler", "collectorHeadless", "init", "startUp /nowhere/a.kvd", "focusWindow",
      "endRun", "postQuit", "shutdown", "resetRunGlobals"};
  EXPECT_EQ(g_Steps, expected) << "no tick, and no game end while the run flag is still set";
}

TEST_F(ProgramEntryTest, TheCrashHandlerIsOnlyInstalledWhenAsked) {
  Run({"-game", "/nowhere/a.kvd"});
  EXPECT_EQ(std::count(g_Steps.begin(), g_Steps.end(), "installCrashHandler"), 0);
  g_Steps.clear();
  Run({"-minidump", "-game", "/nowhere/a.kvd"});
  EXPECT_EQ(std::count(g_Steps.begin(), g_Steps.end(), "installCrashHandler"), 1);
}

TEST_F(ProgramEntryTest, TestFramesRunThatManyTicksWithoutPacing) {
  // Set far above 3 so that the closing window cannot be what ends the loop; the frame limit must
  // do it.
  g_TicksBeforeClose = 1000;
  EXPECT_EQ(Run({"-testframes", "3", "-game", "/nowhere/a.kvd"}), 0);
  EXPECT_EQ(std::count(g_Steps.begin(), g_Steps.end(), "tick untimed"), 3);
  EXPECT_EQ(std::count(g_Steps.begin(), g_Steps.end(), "endGame"), 1);
  EXPECT_EQ(g_TimingEnabled, 1) << "pacing is back after the loop";
}

TEST_F(ProgramEntryTest, TheExitCodeIsTheGamesAndAFailedInitIsNotASuccess) {
  g_ExitCodeToSet = 7;
  EXPECT_EQ(Run({"-game", "/nowhere/a.kvd"}), 7);
  g_Steps.clear();
  g_ExitCodeToSet = 0;
  g_InitSucceeds = false;
  EXPECT_EQ(Run({"-game", "/nowhere/a.kvd"}), 1);
  // A failed init ends the run at once: neither startUp nor shutdown follows, and the result is 1
  // although no exit code was set.
  EXPECT_EQ(g_Steps, (std::vector<std::string>{"init"}));
}

TEST_F(ProgramEntryTest, WithoutAnyDataFileTheMessageNamesDataKvd) {
  Run({});
  // Holds only while no data.kvd lies where the program looks for one. The text is matched just up
  // to "beside", so the places named after it do not matter.
  EXPECT_NE(Log().find("Failed to load the game: no data file (\"data.kvd\" is neither beside"),
            std::string::npos)
      << Log();
}

TEST_F(ProgramEntryTest, DataFileNameBecomesAbsolute) {
  Run({"-game", "rel/../data.kvd"});
  std::string expected = (fs::current_path() / "data.kvd").string();
  // Entry 0 is "init" and entry 1 the start-up. The at() call throws if the run stopped early,
  // where [] would read past the end.
  EXPECT_EQ(g_Steps.at(1), "startUp " + expected);
}

TEST_F(ProgramEntryTest, AbsolutePathsAreCleanedLexically) {
  struct Case {
    const char* in;
    std::string out;
  };
  // In the first case "." is dropped, "//" counts as one separator and ".." takes "y" away,
  // leaving /x/z.kvd. At the root ".." has nothing to remove. None of these paths needs to exist.
  const Case cases[] = {
      {"/x/./y//../z.kvd", "/x/z.kvd"},
      {"/..", "/"},
      {"/a/b/..", "/a"},
      {"sub/f.kvd", (fs::current_path() / "sub/f.kvd").string()},
  };
  for (const Case& c : cases) {
    char* path = Runner_MakeAbsolutePath(c.in);
    EXPECT_EQ(std::string(path), c.out) << c.in;
    // The returned string belongs to the caller and is released with KV_FREE.
    KV_FREE(path);
  }
}

TEST_F(ProgramEntryTest, TheTimerPeriodCapsTheSleepMarginUntilItEnds) {
  // The margin of 10 is cut to 1 by a period of 1. Asking for 5000000 first ends that period,
  // which restores 10, and the clamped period leaves it there. Zero ends the period without a new
  // one, shown as a resolution of -1.
  g_SleepMargin = 10;
  Timer_SetResolution(1);
  EXPECT_EQ(g_TimerResolution, 1);
  EXPECT_EQ(g_SleepMargin, 1);
  Timer_SetResolution(5000000);  // ends the old period first, then clamps
  EXPECT_EQ(g_TimerResolution, kTimerPeriodMax);
  EXPECT_EQ(g_SleepMargin, 10);
  Timer_SetResolution(0);
  EXPECT_EQ(g_TimerResolution, -1);
  EXPECT_EQ(g_SleepMargin, 10);
  EXPECT_NE(Log().find("Unsetting previous scheduler resolution of 1\n"), std::string::npos);
}

// --- The working-directory tidy -------------------------------------------------------------

class TidyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test's name keep the tests' folders apart, and anything left under the same
    // name is removed first. The work folder sits one level down, so a file that escaped upwards
    // would land in root, where it can be seen and is cleaned up.
    root = fs::temp_directory_path() /
           ("kv_tidy_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "work");
    work = root / "work";
  }
  void TearDown() override {
    std::error_code ignored;
    // Gives the owner back full access to the file one test made read-only. The error code keeps
    // this from throwing in the test that has no such file.
    fs::permissions(work / "ro@x", fs::perms::owner_all, ignored);
    fs::remove_all(root, ignored);
  }
  // The stream is a temporary, so the file is closed by the end of the statement. The parent
  // folder must already exist, as a stream does not create it.
  void Make(const fs::path& p, const char* text = "x") { std::ofstream(p) << text; }
  std::string Read(const fs::path& p) {
    return test_files::ReadFile(p);
  }

  fs::path root, work;
};

TEST_F(TidyTest, FilesMoveIntoTheFoldersTheirNamesSpell) {
  Make(work / "A@B@C.txt", "moved");
  Make(work / "plain.txt");
  Runner_TidyWorkingDirectory(work.c_str());
  EXPECT_EQ(Read(work / "A" / "B" / "C.txt"), "moved");
  EXPECT_FALSE(fs::exists(work / "A@B@C.txt"));
  EXPECT_TRUE(fs::exists(work / "plain.txt"));
}

TEST_F(TidyTest, NothingIsMadeOrMovedOutsideTheDirectoryOrReplaced) {
  // "@lead", "a@@b" and "trail@" contain an empty part, three names have "." or ".." as a part,
  // and ".hidden@x" starts with a dot. The last three look ordinary and must stay because of what
  // is set up below: a read-only file, an occupied target and a link leading outside.
  const char* stays[] = {"@lead", "a@@b", "a@..@b", "..@b", "a@.@b", "trail@", ".hidden@x",
                         "ro@x", "taken@f", "out@f"};
  for (const char* name : stays) Make(work / name);
  fs::permissions(work / "ro@x", fs::perms::owner_read);
  // A privileged user may write to any file: then the file does not count as read-only.
  const bool readOnlyHolds = !std::ofstream(work / "ro@x", std::ios::app).is_open();
  fs::create_directories(work / "taken");
  Make(work / "taken" / "f", "old");
  fs::create_directories(root / "elsewhere");
  // Moving out@f would follow this link and put the file in elsewhere, outside the work folder.
  fs::create_directory_symlink(root / "elsewhere", work / "out");

  Runner_TidyWorkingDirectory(work.c_str());

  for (const char* name : stays) {
    if (!readOnlyHolds && std::string(name) == "ro@x") continue;
    EXPECT_TRUE(fs::exists(work / name)) << name;
  }
  EXPECT_EQ(Read(work / "taken" / "f"), "old");
  EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
  // This is where "..@b" would have landed. The next check shows that the refused names starting
  // with "a" did not leave a folder behind either.
  EXPECT_FALSE(fs::exists(root / "b"));
  EXPECT_FALSE(fs::exists(work / "a"));
}

}  // namespace
