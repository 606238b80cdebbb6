// The command line: the tokenizer, every option the runner reads, and the limits of the token
// buffer and the argument list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"
#include "runtime/Win32/CommandLine.h"

namespace {

// Copies the tokens into strings, so a list taken here stays valid after another parse.
std::vector<std::string> Arguments() {
  std::vector<std::string> list;
  for (int32_t i = 0; i < CommandLineArguments.count; ++i) list.push_back(CommandLineArguments.items[i]);
  return list;
}

// The parser writes its results into process-wide globals, so each test saves or resets them
// around itself. SetUp and TearDown must also work when called repeatedly, because the option
// table runs the pair between its cases.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old consoles are saved before the release console is replaced; the other way round,
    // TearDown would put back a pointer to this fixture's own log.
    savedRelease = g_ReleaseConsole;
    savedStartup = g_StartupConsole;
    g_ReleaseConsole = &log;
    savedOptions = g_Options;
    savedConsole = g_ConsoleSettings;
    savedWindow = g_WindowSettings;
  }
  void TearDown() override {
    CommandLine_Free();
    // Reset to the defaults instead of to a saved copy, so nothing an earlier parse switched on
    // reaches the next test.
    g_LaunchSettings = LaunchSettings{};
    DebugFlags = 0;
    KV_FREE(DataFileName);
    // Null means that no data file is known, which is the state -debug needs in order to act.
    DataFileName = nullptr;
    g_WadLaunchSettings = WadLaunchSettings{};
    g_Options = savedOptions;
    g_ConsoleSettings = savedConsole;
    g_WindowSettings = savedWindow;
    g_SleepMargin = 10;
    // The log is a member of the fixture, so the global must stop pointing to it before the
    // fixture is destroyed.
    g_ReleaseConsole = savedRelease;
    g_StartupConsole = savedStartup;
  }
  std::string Log() const { return log.Text(); }

  TErrStreamConsole log;
  tagIConsole* savedRelease = nullptr;
  tagIConsole* savedStartup = nullptr;
  OptionSettings savedOptions;
  ConsoleSettings savedConsole;
  WindowSettings savedWindow;
};

TEST_F(CommandLineTest, TokensSplitAtControlBytesAndSpacesOutsideQuotes) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  };
  // In the fourth case the quote opens after a, keeps the space and closes before d, so the token
  // runs on to the next bare space: "ab cd", then "e".
  const Case cases[] = {
      {"kvrun -game \"/home/a b/data.kvd\"", {"kvrun", "-game", "/home/a b/data.kvd"}},
      {"  \t\r\n  ", {}},
      {"", {}},
      {"a\"b c\"d e", {"ab cd", "e"}},  // quotes may sit inside a token
      {"\"\" x", {"", "x"}},            // an empty quoted token still counts
      {"one\ttwo\x01three", {"one", "two", "three"}},
      {"caf\xC3\xA9 \xE2\x82\xAC", {"caf\xC3\xA9", "\xE2\x82\xAC"}},  // UTF-8 passes whole
  };
  for (const Case& c : cases) {
    // Each parse replaces the list; otherwise the cases that expect no tokens would still see
    // those of the case before.
    Runner_ParseCommandLine(c.text);
    EXPECT_EQ(Arguments(), c.tokens) << c.text;
  }
}

TEST_F(CommandLineTest, NextTokenReturnsThePositionThatEndedTheToken) {
  // Empties the argument list, so that the last check sees just what Runner_NextToken appended.
  Runner_ParseCommandLine("");
  // Offsets: ab is at 2 and 3, the space that ends it at 4, the quotes at 6 and 10, the end of the
  // text at 11.
  const char* text = "  ab  \"c d\"";
  int32_t at = Runner_NextToken(0, text);
  EXPECT_EQ(at, 4);
  EXPECT_STREQ(Runner_Token(), "ab");
  at = Runner_NextToken(at, text);
  EXPECT_EQ(at, 11);
  EXPECT_STREQ(Runner_Token(), "c d");
  // Starting at the end of the text, the call returns the same position, so a caller can't tell
  // from the position alone that a token was empty or missing.
  at = Runner_NextToken(at, text);
  EXPECT_EQ(at, 11);
  EXPECT_STREQ(Runner_Token(), "") << "nothing left: the buffer is empty";
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"ab", "c d"})) << "and nothing is appended";
}

TEST_F(CommandLineTest, GameTakesThePathWithoutItsQuotesAndTheLaterOneWins) {
  Runner_ParseCommandLine("kvrun -game \"/x/my game/data.kvd\"");
  ASSERT_NE(DataFileName, nullptr);
  EXPECT_STREQ(DataFileName, "/x/my game/data.kvd");
  EXPECT_EQ(Arguments().size(), 3u);
  // The later path wins within one line, and it also replaces the path left by the parse before.
  Runner_ParseCommandLine("kvrun -game first.kvd -game second.kvd");
  EXPECT_STREQ(DataFileName, "second.kvd");
}

TEST_F(CommandLineTest, OptionNamesAreCaseSensitive) {
  Runner_ParseCommandLine("kvrun -Debug -NOAUDIO -Headless");
  EXPECT_FALSE(g_LaunchSettings.debugMode);
  EXPECT_TRUE(g_LaunchSettings.audioEnabled);
  EXPECT_FALSE(g_LaunchSettings.headless);
  EXPECT_EQ(DebugFlags, 0u);
}

TEST_F(CommandLineTest, AnUnknownOptionIsNamedOnceAndIgnored) {
  // An option's argument is not an option, however it starts; a word without a dash is no option.
  Runner_ParseCommandLine("kvrun -bogus -game -x.kvd plain -sleepmargin -3 -Debug");
  // Neither -x.kvd nor -3 appears in the messages, because -game and -sleepmargin had already
  // consumed them.
  EXPECT_EQ(Log(), "unknown option -bogus, ignored\nunknown option -Debug, ignored\n");
  EXPECT_STREQ(DataFileName, "-x.kvd");
  EXPECT_EQ(g_SleepMargin, -3);
  EXPECT_EQ(Arguments().size(), 8u) << "unknown options stay in the argument list the game reads";
}

TEST_F(CommandLineTest, DebugActsOnlyWhileNoDataFileIsKnown) {
  Runner_ParseCommandLine("kvrun -debug");
  EXPECT_TRUE(g_LaunchSettings.debugMode);
  EXPECT_EQ(DebugFlags, kDebugFlagDebugMode);

  // The order of the three parses matters: the first needs DataFileName null, this one sets it,
  // and the last relies on it still being set.
  Runner_ParseCommandLine("kvrun -game a.kvd -debug");  // an earlier -game counts
  EXPECT_FALSE(g_LaunchSettings.debugMode);
  EXPECT_EQ(DebugFlags, 0u);

  // Found beside the executable before the parse: also no effect.
  Runner_ParseCommandLine("kvrun -debug");
  EXPECT_FALSE(g_LaunchSettings.debugMode) << "DataFileName is still set from the last parse";
}

TEST_F(CommandLineTest, EachOptionSetsItsSetting) {
  struct Case {
    const char* text;
    bool (*holds)();
  };
  // The lambdas capture nothing, so they convert to plain function pointers; they read the globals
  // after the parse.
  const Case cases[] = {
      {"-trace", [] { return g_LaunchSettings.scriptCallTrace; }},
      {"-vmtrace", [] { return g_LaunchSettings.instructionTrace; }},
      {"-ext", [] { return g_LaunchSettings.extensionTrace; }},
      {"-noerrors", [] { return !g_LaunchSettings.showErrorsInDialog; }},
      {"-oldexec", [] { return !g_LaunchSettings.newExecutionPath; }},
      {"-noaudio", [] { return !g_LaunchSettings.audioEnabled; }},
      {"-inawindow", [] { return g_LaunchSettings.inAWindow && g_WadLaunchSettings.inAWindow; }},
      {"-minidump",
       [] { return g_LaunchSettings.crashHandlerWanted && !g_LaunchSettings.fullDump; }},
      {"-fullminidump",
       [] { return g_LaunchSettings.crashHandlerWanted && g_LaunchSettings.fullDump; }},
      {"-outputdebugstring", [] { return g_ConsoleSettings.outputDebugString; }},
      {"-minidumpdir /tmp/d",
       [] { return std::string(g_LaunchSettings.dumpDirectory) == "/tmp/d"; }},
      {"-exit b.kvd", [] { return std::string(g_LaunchSettings.exitDataFile) == "b.kvd"; }},
      {"-record in.rec", [] { return std::string(g_LaunchSettings.recordFile) == "in.rec"; }},
      {"-playback in.rec",
       [] { return std::string(g_LaunchSettings.playbackFile) == "in.rec"; }},
      {"-steam", [] { return g_LaunchSettings.storeBuild; }},
      {"-audiodebug", [] { return DebugFlags == kDebugFlagAudio; }},
      {"-networkdebug", [] { return g_LaunchSettings.networkDebug; }},
      {"-output out.log", [] { return std::string(g_ConsoleSettings.releaseLogFile) == "out.log"; }},
      {"-debugoutput dbg.log",
       [] {
         // The cast gives null when the startup console is not a DummyConsole, so this holds once
         // -debugoutput has put another kind of console there.
         return std::string(g_ConsoleSettings.debugLogFile) == "dbg.log" &&
                dynamic_cast<DummyConsole*>(g_StartupConsole) == nullptr;
       }},
      {"-headless",
       [] {
         // One option sets three values: both headless settings and the request for the crash
         // handler.
         return g_LaunchSettings.headless && g_LaunchSettings.crashHandlerWanted &&
                g_WadLaunchSettings.headless;
       }},
      {"-profiledump prof.txt 120",
       [] {
         // This option takes two arguments, the file and then the number of frames.
         return std::string(g_LaunchSettings.profileFile) == "prof.txt" &&
                g_LaunchSettings.profileFrames == 120;
       }},
      {"-sleepmargin 7", [] { return g_SleepMargin == 7 && g_Options.sleepMarginFixed; }},
      {"-sleepmargin fast", [] { return g_SleepMargin == 0; }},  // not a number: 0
      {"-multivb",
       [] { return !g_Options.vertexBufferFirst && g_Options.vertexBufferFixed; }},
      {"-novb", [] { return g_Options.vertexBufferSecond && g_Options.vertexBufferFixed; }},
      {"-manualvsync", [] { return g_Options.alternateSync && g_Options.alternateSyncFixed; }},
      {"-nodirectinput", [] { return g_WindowSettings.noDirectInput; }},
      {"-wallpaper", [] { return g_WindowSettings.wallpaper; }},
      {"-testframes 3", [] { return g_LaunchSettings.testFrames == 3; }},
  };
  for (const Case& c : cases) {
    // TearDown comes first because the framework has already run SetUp, and the last SetUp here is
    // matched by the framework's own TearDown. Without the reset a case could pass on leftovers:
    // -minidump already sets the crashHandlerWanted that -headless checks.
    TearDown();
    SetUp();
    // The text is a temporary that is gone before holds() runs, so the file names checked there
    // must be copies, not pointers into it.
    Runner_ParseCommandLine((std::string("kvrun ") + c.text).c_str());
    EXPECT_TRUE(c.holds()) << c.text;
  }
}

TEST_F(CommandLineTest, AcceptedOptionsChangeNothingAndTheirArgumentsAreNotOptions) {
  Runner_ParseCommandLine(
      "kvrun -software -intel -vanillaGFX -compresstextures -runTest -dir -noaudio "
      "-kvdebugpath -trace");
  EXPECT_TRUE(g_LaunchSettings.audioEnabled) << "-dir took -noaudio as its directory";
  EXPECT_FALSE(g_LaunchSettings.scriptCallTrace) << "-kvdebugpath took -trace as its path";
  // Ten tokens: the program name, seven options and the two words taken as arguments.
  EXPECT_EQ(Arguments().size(), 10u) << "option arguments are listed too";
}

TEST_F(CommandLineTest, EveryParseStartsFromThePerParseDefaults) {
  Runner_ParseCommandLine("kvrun -noaudio -inawindow -oldexec -ext -record r -playback p -noerrors");
  // A bare second parse must undo the options of the first, except -noerrors, which lasts until
  // TearDown resets the launch settings.
  Runner_ParseCommandLine("kvrun");
  EXPECT_TRUE(g_LaunchSettings.audioEnabled);
  EXPECT_FALSE(g_LaunchSettings.inAWindow);
  EXPECT_FALSE(g_WadLaunchSettings.inAWindow);
  EXPECT_TRUE(g_LaunchSettings.newExecutionPath);
  EXPECT_FALSE(g_LaunchSettings.extensionTrace);
  EXPECT_EQ(g_LaunchSettings.recordFile, nullptr);
  EXPECT_EQ(g_LaunchSettings.playbackFile, nullptr);
  EXPECT_FALSE(g_LaunchSettings.showErrorsInDialog) << "kept for the process";
}

TEST_F(CommandLineTest, NullTextKeepsTheArgumentList) {
  Runner_ParseCommandLine("kvrun -noaudio");
  // Null differs from an empty text: the settings return to their defaults, so audio is on again,
  // but the two tokens stay listed, where an empty text would clear them.
  Runner_ParseCommandLine(nullptr);
  EXPECT_TRUE(g_LaunchSettings.audioEnabled);
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"kvrun", "-noaudio"}));
}

TEST_F(CommandLineTest, AnOptionWithoutItsArgumentIsIgnoredWithAMessage) {
  Runner_ParseCommandLine("kvrun -game a.kvd");
  Runner_ParseCommandLine("kvrun -game");
  // The incomplete -game leaves the path of the earlier parse in place.
  EXPECT_STREQ(DataFileName, "a.kvd");
  EXPECT_NE(Log().find("-game needs an argument"), std::string::npos) << Log();
}

TEST_F(CommandLineTest, ALongTokenIsCutWithoutSplittingACharacter) {
  // With 4094 letters, the two-byte character would end at byte 4096, one past the limit of 4095.
  // Cutting at 4095 would keep half of it, so the token ends at 4094.
  std::string longPath(4094, 'a');
  longPath += "\xC3\xA9";  // bytes 4095 and 4096: the character does not fit whole
  longPath += std::string(100, 'b');
  Runner_ParseCommandLine(("kvrun -game " + longPath + " -noaudio").c_str());
  ASSERT_NE(DataFileName, nullptr);
  EXPECT_EQ(std::string(DataFileName), std::string(4094, 'a'));
  EXPECT_FALSE(g_LaunchSettings.audioEnabled) << "the rest of the line is still read";
  EXPECT_NE(Log().find("longer than 4095 bytes"), std::string::npos);

  Runner_ParseCommandLine(("kvrun " + std::string(6000, 'c')).c_str());
  // Single-byte characters can fill the buffer to its limit, so here exactly 4095 of the 6000
  // remain.
  EXPECT_EQ(Arguments().at(1).size(), 4095u);
}

TEST_F(CommandLineTest, TheArgumentListHoldsAHundredTokensAndLaterOptionsStillApply) {
  std::string text = "kvrun";
  // With the program name and -noaudio this makes 122 tokens. The list keeps the first 100, kvrun
  // and x0 to x98, yet -noaudio, the last token, still takes effect.
  for (int i = 0; i < 120; ++i) text += " x" + std::to_string(i);
  text += " -noaudio";
  Runner_ParseCommandLine(text.c_str());
  EXPECT_EQ(CommandLineArguments.count, kCommandLineArgumentLimit);
  EXPECT_EQ(Arguments().back(), "x98");
  EXPECT_FALSE(g_LaunchSettings.audioEnabled);
  EXPECT_NE(Log().find("More than 100 command-line arguments"), std::string::npos);
}

TEST_F(CommandLineTest, ArgumentsBecomeATextWithTheSameTokens) {
  const char* argv[] = {"/opt/kv/kvrun", "-game", "/my games/data.kvd", "", "say \"hi\""};
  char* text = CommandLine_FromArguments(5, argv);
  Runner_ParseCommandLine(text);
  // The caller owns the text. Freeing it before the list is compared also shows that the tokens
  // don't point into it.
  KV_FREE(text);
  // The empty argument survives as a token of its own, and the spaces keep their words together.
  // The double quotes around hi are lost, which the log reports.
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"/opt/kv/kvrun", "-game", "/my games/data.kvd",
                                                   "", "say hi"}));
  EXPECT_NE(Log().find("double quote"), std::string::npos);
}

}  // namespace
