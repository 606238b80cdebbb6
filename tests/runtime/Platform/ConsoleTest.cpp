/*
 * Sends text through the release, debug and startup consoles and compares what arrives on standard
 * output, on standard error and in the log files. The global settings decide which of these a
 * message reaches, so the fixture saves them before a test and puts them back afterwards. A test
 * sets the globals, starts the capture, writes, and then reads the captured text and the logs.
 * TErrStreamConsole, which collects text in memory, and DummyConsole are tested on local objects
 * without the fixture.
 */
#include "runtime/Platform/Console.h"

#include "runtime/Platform/LaunchSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps \r\n as written, which the line-ending checks depend on. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Restores the console settings and gives each test its own log files.
struct ConsoleFixture : ::testing::Test {
  // The test's name and a random number go into the file names, so runs at the same time do not
  // append to each other's logs.
  ConsoleFixture() {
    std::random_device random;
    std::string stem = std::string("kv_console_") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(random());
    releaseLog = std::filesystem::temp_directory_path() / (stem + "_release.log");
    debugLog = std::filesystem::temp_directory_path() / (stem + "_debug.log");
    releaseLogText = releaseLog.string();
    debugLogText = debugLog.string();
  }
  ~ConsoleFixture() override {
    // The settings may point into this fixture's strings, so they are restored before those
    // strings are destroyed.
    g_ConsoleSettings = savedSettings;
    g_LaunchSettings.debugMode = savedDebugMode;
    g_StartupConsole = savedStartup;
    // Removing a log that was never written is not an error.
    std::filesystem::remove(releaseLog);
    std::filesystem::remove(debugLog);
  }
  // Opt-in, because setting the debug log file also makes the debug console print to standard
  // output.
  void UseLogFiles() {
    g_ConsoleSettings.releaseLogFile = releaseLogText.c_str();
    g_ConsoleSettings.debugLogFile = debugLogText.c_str();
  }

  // These initialisers run before the constructor's body and the test, so they hold the settings
  // as they were before the test changed them.
  ConsoleSettings savedSettings = g_ConsoleSettings;
  bool savedDebugMode = g_LaunchSettings.debugMode;
  tagIConsole* savedStartup = g_StartupConsole;
  std::filesystem::path releaseLog, debugLog;
  // The settings take plain char pointers, so the path texts are kept as members that live as long
  // as the test.
  std::string releaseLogText, debugLogText;
};

}  // namespace

TEST_F(ConsoleFixture, StandardOutputCollapsesLineEndingsOnlyInLineEndingMode) {
  struct Case { bool mode; std::string printed; };
  // In line-ending mode both \r\n and \n\r become a single \n; otherwise the same text passes
  // through unchanged.
  const Case cases[] = {{true, "a\nb\nc"}, {false, "a\r\nb\n\rc"}};
  for (const Case& c : cases) {
    g_ConsoleSettings.lineEndingMode = c.mode;
    testing::internal::CaptureStdout();
    g_ReleaseConsole->Output("a\r\nb\n\rc");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.mode;
  }
}

TEST_F(ConsoleFixture, EachConsoleAppendsToItsOwnLogFileInOrder) {
  UseLogFiles();
  testing::internal::CaptureStdout();
  g_ReleaseConsole->Output("one %d\n", 1);
  g_DebugConsole->Output("debug %s\n", "only");
  g_ReleaseConsole->Output("two\r\n");
  g_StartupConsole->Output("banner\n");  // discarded
  std::string printed = testing::internal::GetCapturedStdout();
  // Standard output holds both consoles' text in call order, while each log has only its own. The
  // debug line is printed because its log file is set.
  EXPECT_EQ(printed, "one 1\ndebug only\ntwo\r\n");
  EXPECT_EQ(ReadFile(releaseLog), "one 1\ntwo\r\n");
  EXPECT_EQ(ReadFile(debugLog), "debug only\n");
}

// The terminal shows the release console; the debug console only when its text was asked for,
// while its log file and the debugger output take it either way.
TEST_F(ConsoleFixture, DebugConsoleReachesStandardOutputOnlyWhenAsked) {
  // The text in ask only labels a failure; the three flags are what is applied. Each row sets at
  // most one, to show that any one of them is enough.
  struct Case { const char* ask; bool logFile, debugger, debugMode; };
  const Case cases[] = {{"nothing", false, false, false},
                        {"-debugoutput", true, false, false},
                        {"-outputdebugstring", false, true, false},
                        {"debug mode", false, false, true}};
  for (bool mode : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.ask) + (mode ? ", line-ending mode" : ""));
      // The console appends, so a log left by the previous case would add its text to this one.
      std::filesystem::remove(debugLog);
      g_ConsoleSettings.lineEndingMode = mode;
      g_ConsoleSettings.debugLogFile = c.logFile ? debugLogText.c_str() : nullptr;
      g_ConsoleSettings.outputDebugString = c.debugger;
      g_LaunchSettings.debugMode = c.debugMode;
      testing::internal::CaptureStdout();
      // The debugger output is observed on standard error.
      testing::internal::CaptureStderr();
      g_DebugConsole->Output("debug %d\n", 1);
      // The release line is written in each case as a control: it must appear whether or not the
      // debug text was asked for.
      g_ReleaseConsole->Output("release\n");
      const std::string err = testing::internal::GetCapturedStderr();
      const bool asked = c.logFile || c.debugger || c.debugMode;
      EXPECT_EQ(testing::internal::GetCapturedStdout(), asked ? "debug 1\nrelease\n" : "release\n");
      EXPECT_EQ(err, c.debugger ? "debug 1\nrelease\n" : "");
      EXPECT_EQ(std::filesystem::exists(debugLog) ? ReadFile(debugLog) : "", c.logFile ? "debug 1\n" : "");
    }
  }
}

TEST_F(ConsoleFixture, StartupConsoleWritesLikeTheDebugConsoleOnceEnabled) {
  UseLogFiles();
  // Until this call the startup console discards its text. The fixture's destructor puts the saved
  // console pointer back, so later tests start with the earlier one.
  Console_EnableStartupOutput();
  testing::internal::CaptureStdout();
  g_StartupConsole->Output("banner %d\n", 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "banner 2\n");
  EXPECT_EQ(ReadFile(debugLog), "banner 2\n");
  // Startup text belongs to the debug log, so the release log is not even created.
  EXPECT_FALSE(std::filesystem::exists(releaseLog));
}

TEST_F(ConsoleFixture, LongMessagesAreCutToTheBufferButPrintedWholeOutsideLineEndingMode) {
  UseLogFiles();
  std::string longText(5000, 'x');
  for (bool mode : {false, true}) {
    SCOPED_TRACE(mode);
    // Without this the second pass would append to the first and read 8190 characters instead of
    // 4095.
    std::filesystem::remove(releaseLog);
    g_ConsoleSettings.lineEndingMode = mode;
    testing::internal::CaptureStdout();
    g_ReleaseConsole->Output("%s", longText.c_str());
    std::string printed = testing::internal::GetCapturedStdout();
    // A 4096-byte buffer leaves 4095 characters beside the terminating null. Line-ending mode
    // prints from the cut text, the other mode prints all 5000, and the log gets the cut text in
    // both.
    EXPECT_EQ(printed.size(), mode ? 4095u : 5000u);
    EXPECT_EQ(ReadFile(releaseLog), std::string(4095, 'x'));
  }
}

TEST_F(ConsoleFixture, DebuggerOutputOnlyWithTheOptionAndUnreadableLogIsSkipped) {
  // The folder does not exist, so the log cannot be opened; the message must still reach standard
  // output and, with the option on, standard error.
  g_ConsoleSettings.releaseLogFile = "/nonexistent-folder/kv/log.txt";
  for (bool option : {false, true}) {
    g_ConsoleSettings.outputDebugString = option;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    g_ReleaseConsole->Output("to the debugger\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to the debugger\n");
    EXPECT_EQ(err, option ? "to the debugger\n" : "") << option;
  }
}

TEST_F(ConsoleFixture, NullFormatDoesNothing) {
  UseLogFiles();
  const char* none = nullptr;
  // Called through a member pointer, which the compiler's format check does not follow: the null
  // format is the case under test.
  void (TConsole::*output)(const char*, ...) = &TConsole::Output;
  testing::internal::CaptureStdout();
  (static_cast<TConsole*>(g_ReleaseConsole)->*output)(none);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The call must return before the log is opened, since opening it for appending would leave an
  // empty file behind.
  EXPECT_FALSE(std::filesystem::exists(releaseLog));
}

TEST(ErrStreamConsole, CollectsMessagesAndGrowsByMessageLengthPlusSlack) {
  TErrStreamConsole console;
  EXPECT_EQ(console.capacity, 102400u);
  EXPECT_STREQ(console.Text(), "");
  console.Output("%s=%d;", "a", 1);
  console.Output("b");
  EXPECT_STREQ(console.Text(), "a=1;b");
  EXPECT_EQ(console.length, 5u);

  // Fill up to just below the growth point: length + message + 2 must reach the capacity.
  std::string chunk(1000, 'c');
  std::string expected = "a=1;b";
  // Starting at 5, the loop adds 102 chunks and stops at length 102005, because 102005 + 1000 + 2
  // is no longer below 102400. The capacity must not have changed up to here.
  while (console.length + chunk.size() + 2 < 102400u) {
    console.Output("%s", chunk.c_str());
    expected += chunk;
  }
  EXPECT_EQ(console.capacity, 102400u);
  console.Output("%s", chunk.c_str());
  expected += chunk;
  // Growth adds the message length plus 1024 to the old capacity, giving 104424, enough for the
  // new length of 103005. The text collected earlier must survive the move to the larger buffer.
  EXPECT_EQ(console.capacity, 102400u + 1000u + 1024u);
  EXPECT_EQ(console.length, expected.size());
  EXPECT_EQ(std::string(console.Text()), expected);
}

TEST(ErrStreamConsole, MessageIsCutToTheScratchBuffer) {
  TErrStreamConsole console;
  std::string huge(20000, 'h');
  console.Output("%s", huge.c_str());
  // One message is limited to 16383 characters plus the terminating null, even though the
  // collecting buffer has room for all 20000.
  EXPECT_EQ(console.length, 16383u);
  EXPECT_EQ(std::string(console.Text()), std::string(16383, 'h'));
}

TEST(DummyConsole, DiscardsText) {
  DummyConsole console;
  testing::internal::CaptureStdout();
  console.Output("gone %d", 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // It still answers true as a console, although it drops the text.
  EXPECT_TRUE(console.IsConsole());
}
