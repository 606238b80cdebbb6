// Start-up and shutdown follow their fixed order: every step is recorded into one log together
// with the progress lines of the three consoles, and the failure paths stop where they must.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Platform/Console.h"
#include "runtime/Startup.h"
#include "runtime/StartupSteps.h"
#include "runtime/Win32/CommandLine.h"
#include "runtime/Win32/ProgramEntry.h"
#include "support/ShutdownSteps.h"

namespace {

// Lives at namespace scope because the recording steps are lambdas without captures and have no
// other way to reach it. Steps, console lines, message boxes and errors all append here, so their
// order relative to each other can be compared.
std::vector<std::string> g_Log;

// The consoles write into the same log as the steps; a line per call, its newlines taken off.
struct LogConsole : tagIConsole {
  void Output(const char* format, ...) override {
    // vsnprintf cuts a longer line to 511 characters and still terminates it.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Only newlines and spaces at the very end are taken off. A leading newline or a closing tab
    // stays in the entry, as the banner shows.
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    g_Log.push_back("> " + line);
  }
};
LogConsole g_Console;

// The defaults describe a start-up in which every step succeeds and no splash exists. A test
// changes only the answer it is about.
struct Results {
  bool prePass = true;
  bool initGraphics = true;
  bool splashWanted = false;
  bool loadGameData = true;
  bool scriptPrepare = true;
  bool objectPrepare = true;
  bool sequencePrepare = true;
  int32_t skeletonErrors = 0;
  bool shutdownThrows = false;
};
Results g_Results;

// The log entry is the field's own name turned into text, so renaming a step changes its entry
// too, and the expected lists below must follow.
#define RECORD(field) s.field = [] { g_Log.push_back(#field); }
// The result is read when the step is called, not when the table is built. A test can therefore
// change g_Results after SetUp has installed the steps.
#define ANSWER(field, result)    \
  s.field = [] {                 \
    g_Log.push_back(#field);     \
    return g_Results.result;     \
  }

// Builds the table that replaces the real steps. handleUncaughtException gets no recorder here;
// the shutdown error test installs its own.
RunnerSteps RecordingSteps() {
  RunnerSteps s{};
  RECORD(installErrorReport);
  RECORD(registerSoundData);
  RECORD(startClock);
  RECORD(buildCrcTable);
  RECORD(clearTouchPointers);
  RECORD(createMemoryManagerLock);
  RECORD(takeTemporaryDirectory);
  RECORD(buildCircleTable);
  RECORD(displayHook);
  RECORD(resetWindowViews);
  RECORD(setUpParticles);
  RECORD(initRunGlobals);
  RECORD(createBuiltinVariables);
  RECORD(resetPathTable);
  RECORD(clearHighScores);
  RECORD(clearRunPendingLists);
  RECORD(createCameras);
  RECORD(processMessages);
  RECORD(markMainThread);
  RECORD(createErrorForm);
  RECORD(startJobSystem);
  RECORD(startTextureLoader);
  RECORD(createStringLock);
  RECORD(loadGame);
  ANSWER(prePass, prePass);
  RECORD(createWindow);
  ANSWER(initGraphics, initGraphics);
  RECORD(initInput);
  ANSWER(splashWanted, splashWanted);
  // Answers that filtering was off before the splash, which is why the restore is expected as
  // "point". This step and the next replace the macros because they need a fixed answer or log
  // their argument.
  s.linearFiltering = [] {
    g_Log.push_back("linearFiltering");
    return false;
  };
  s.setInterpolationAll = [](bool linear) {
    g_Log.push_back(linear ? "setInterpolationAll linear" : "setInterpolationAll point");
  };
  RECORD(startFrame);
  RECORD(clearToBlack);
  s.showSplashFrame = [](int frame) { g_Log.push_back("showSplashFrame " + std::to_string(frame)); };
  RECORD(present);
  RECORD(flushBatch);
  RECORD(createParticleTextures);
  RECORD(startRemoteDebugger);
  RECORD(resetInterpreter);
  RECORD(seedRandom);
  ANSWER(loadGameData, loadGameData);
  RECORD(initGlobalVariables);
  RECORD(runStart);
  RECORD(postAudioStatus);
  // Writes no log entry, so the full start-up list cannot show when the errors are asked for. The
  // text is set even when the count is 0.
  s.skeletonErrors = [](const char** last) {
    *last = "bad bone";
    return g_Results.skeletonErrors;
  };
  RECORD(audioInit);
  RECORD(gamePrepare);
  ANSWER(scriptPrepare, scriptPrepare);
  // Shares the scripts' answer, so in the failed scripts case the timelines would fail as well. A
  // start-up that went on to report both would show up as a second message box.
  ANSWER(timelinePrepare, scriptPrepare);
  ANSWER(objectPrepare, objectPrepare);
  RECORD(roomPrepare);
  ANSWER(sequencePrepare, sequencePrepare);
  RECORD(finishAudioStart);
  RECORD(pushRenderState);
  s.messageBox = [](const char* text) { g_Log.push_back(std::string("messageBox ") + text); };
  RECORD(endInput);
  RECORD(writeProfile);
  RECORD(freeGestures);
  RECORD(closeSockets);
  RECORD(closeVideo);
  RECORD(closeDebugServer);
  RECORD(freeAnimationCurves);
  RECORD(saveHighScores);
  RECORD(freeBuiltinFunctions);
  RECORD(freeMotionGrids);
  RECORD(freeRoomList);
  RECORD(freeInstanceIdMap);
  RECORD(freeRunInstances);
  // The entry is logged before the throw, so the log still shows that the step was reached.
  s.freeObjects = [] {
    g_Log.push_back("freeObjects");
    if (g_Results.shutdownThrows) throw std::runtime_error("script error in a clean-up");
  };
  RECORD(freeParticleSystems);
  RECORD(freeSprites);
  RECORD(freeVertexFormats);
  RECORD(freeBackgroundsAndTextures);
  RECORD(freeScripts);
  RECORD(freeBuiltinVariables);
  RECORD(freeFonts);
  RECORD(freeTextDrawing);
  RECORD(freeFileState);
  RECORD(freeSequences);
  RECORD(freeDataFile);
  RECORD(endProfiler);
  RECORD(stopAudio);
  RECORD(releaseGraphics);
  RECORD(destroyWindow);
  RECORD(freeBuffers);
  RECORD(shutdownCollector);
  RECORD(freeDataStructures);
  RECORD(collectAll);
  RECORD(resetCollectorContexts);
  s.bindGridAccessors = [](bool checked) { g_Log.push_back(checked ? "grid checked" : "grid fast"); };
  s.bindVertexWriters = [](bool checked) {
    g_Log.push_back(checked ? "vertex checked" : "vertex fast");
  };
  return s;
}

void CaptureError(const char* text) { g_Log.push_back(std::string("error ") + text); }

class StartupOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Log.clear();
    g_Results = Results{};
    g_RunnerSteps = RecordingSteps();
    saved[0] = g_DebugConsole;
    saved[1] = g_ReleaseConsole;
    saved[2] = g_StartupConsole;
    g_DebugConsole = g_ReleaseConsole = g_StartupConsole = &g_Console;
    Error_SetHandler(CaptureError);
  }
  // The step table, launch settings and exit code are globals that outlive a test. A headless flag
  // left set, for example, would make the next start-up skip its splash.
  void TearDown() override {
    g_RunnerSteps = RunnerSteps_Defaults();
    g_DebugConsole = saved[0];
    g_ReleaseConsole = saved[1];
    g_StartupConsole = saved[2];
    Error_SetHandler(nullptr);
    g_LaunchSettings = LaunchSettings{};
    g_ExitCode = 0;
  }
  // The log from the first entry equal to `from` (all of it when empty).
  std::vector<std::string> LogFrom(const std::string& from) const {
    // An entry that was never logged gives an empty result, so a comparison with a non-empty list
    // fails instead of matching by accident.
    auto at = from.empty() ? g_Log.begin() : std::find(g_Log.begin(), g_Log.end(), from);
    return std::vector<std::string>(at, g_Log.end());
  }
  bool Logged(const std::string& entry) const {
    return std::find(g_Log.begin(), g_Log.end(), entry) != g_Log.end();
  }

  tagIConsole* saved[3] = {};
};

// Keeps the newline at its start, those inside it and the tab at its end, since the console strips
// none of them.
const char kBanner[] =
    "> \n***************************************\n*     Vexo Games Runner v0.1(0)[r0]    "
    "*\n***************************************\t";

TEST_F(StartupOrderTest, InitBringsUpTheServicesInOrder) {
  EXPECT_TRUE(Runner_Init());
  const std::vector<std::string> expected = {
      "installErrorReport", "registerSoundData",      "startClock",
      "buildCrcTable",      "clearTouchPointers",     "createMemoryManagerLock",
      "takeTemporaryDirectory", "buildCircleTable",   "displayHook",
      "resetWindowViews",   "setUpParticles",         "initRunGlobals",
      "createBuiltinVariables", "resetPathTable",     "clearHighScores",
      "clearRunPendingLists", "createCameras",        "processMessages"};
  // Compares the whole log, so an extra, missing or moved step fails, and so does any console line
  // printed during initialisation.
  EXPECT_EQ(g_Log, expected);
}

// With no splash wanted, "splashWanted" is followed directly by "> Start Frame". buildCrcTable and
// processMessages also belong to Runner_Init, so a program that runs both calls them more than
// once.
TEST_F(StartupOrderTest, StartUpRunsEveryStepWithItsProgressLine) {
  Runner_StartUp();
  const std::vector<std::string> expected = {
      "markMainThread",
      "> Create Error Form",
      "createErrorForm",
      "startJobSystem",
      "startTextureLoader",
      kBanner,
      "createStringLock",
      "loadGame",
      "> Get Resolution",
      "prePass",
      "> Create Window",
      "createWindow",
      "> Init Graphics",
      "initGraphics",
      "> IO Init",
      "initInput",
      "> Process Messages",
      "processMessages",
      "> Splash!",
      "splashWanted",
      "> Start Frame",
      "startFrame",
      "> Part Create Textures",
      "createParticleTextures",
      "> Debug Init Remote Interface",
      "startRemoteDebugger",
      "> VM Init",
      "resetInterpreter",
      "> Create Load Form",
      "> Do The Work",
      "seedRandom",
      "buildCrcTable",
      "loadGameData",
      "> Variable_Global_Init()",
      "initGlobalVariables",
      "> PrepareGame()",
      "> Audio_Init()",
      "audioInit",
      "> Game_Prepare()",
      "gamePrepare",
      "> Script_Prepare()",
      "scriptPrepare",
      "> TimeLine_Prepare()",
      "timelinePrepare",
      "> Object_Prepare()",
      "objectPrepare",
      "> Room_Prepare()",
      "roomPrepare",
      "sequencePrepare",
      "finishAudioStart",
      "pushRenderState",
      "> Finished PrepareGame()",
      "> Run_Start",
      "runStart",
      "postAudioStatus"};
  EXPECT_EQ(g_Log, expected);
  EXPECT_EQ(g_ExitCode, 0);
}

TEST_F(StartupOrderTest, TheSplashShowsFiveFramesWithLinearFilteringThenRestoresIt) {
  g_Results.splashWanted = true;
  Runner_StartUp();
  std::vector<std::string> expected = {"splashWanted", "linearFiltering",
                                       "setInterpolationAll linear"};
  for (int i = 0; i < 5; ++i) {
    for (const char* step : {"startFrame", "clearToBlack"}) expected.push_back(step);
    expected.push_back("showSplashFrame " + std::to_string(i));
    for (const char* step : {"present", "processMessages", "flushBatch"}) expected.push_back(step);
  }
  for (const char* step : {"setInterpolationAll point", "showSplashFrame -1", "> Start Frame"}) {
    expected.push_back(step);
  }
  std::vector<std::string> got = LogFrom("splashWanted");
  // Cuts the log to the 36 entries of interest: 3 before the frames, 5 times 6 for the frames and
  // 3 after. A log that is too short is padded with empty strings and still fails.
  got.resize(expected.size());
  EXPECT_EQ(got, expected);
}

TEST_F(StartupOrderTest, HeadlessDrawsNoSplashEvenWhenThereIsOne) {
  g_Results.splashWanted = true;
  g_LaunchSettings.headless = true;
  Runner_StartUp();
  EXPECT_FALSE(Logged("showSplashFrame 0"));
  EXPECT_FALSE(Logged("splashWanted")) << "the file is not even looked for";
}

TEST_F(StartupOrderTest, AnUnreadableDataFileStopsAfterThePrePass) {
  g_Results.prePass = false;
  Runner_StartUp();
  // The list runs to the end of the log, so it also proves that no window was created after the
  // failure.
  EXPECT_EQ(LogFrom("prePass"), (std::vector<std::string>{"prePass", "> Failed to load the game"}));
  EXPECT_EQ(g_ExitCode, 1);
}

TEST_F(StartupOrderTest, AGraphicsFailureEndsStartUpWithoutAMessage) {
  g_Results.initGraphics = false;
  Runner_StartUp();
  // Unlike the data file failures, nothing is printed here; the exit code alone tells the caller.
  EXPECT_EQ(LogFrom("initGraphics"), (std::vector<std::string>{"initGraphics"}));
  EXPECT_EQ(g_ExitCode, 1);
}

TEST_F(StartupOrderTest, AFailedChunkPassStartsNoRun) {
  g_Results.loadGameData = false;
  Runner_StartUp();
  EXPECT_EQ(LogFrom("loadGameData"),
            (std::vector<std::string>{"loadGameData", "> Failed to load the game"}));
  EXPECT_EQ(g_ExitCode, 1);
}

// Each case turns one answer to false through a pointer to member and looks for the message that
// belongs to it.
TEST_F(StartupOrderTest, AFailedPreparationShowsExactlyOneMessageBox) {
  struct Case {
    bool Results::*field;
    const char* message;
  };
  const Case cases[] = {
      {&Results::scriptPrepare, "messageBox Failed to compile the scripts."},
      {&Results::objectPrepare, "messageBox Failed to compile the actions in the objects."},
      {&Results::sequencePrepare, "messageBox Failed to prepare Sequences"},
  };
  for (const Case& c : cases) {
    // Clears the log and sets the answers back to success, so neither a box nor a failure from the
    // case before is counted again.
    SetUp();
    g_Results.*c.field = false;
    Runner_StartUp();
    int boxes = 0;
    // rfind with position 0 matches only at the start of the entry, and the comparison adds 1 or 0
    // to the count.
    for (const std::string& entry : g_Log) boxes += entry.rfind("messageBox", 0) == 0;
    EXPECT_EQ(boxes, 1) << c.message;
    EXPECT_TRUE(Logged(c.message)) << c.message;
    EXPECT_FALSE(Logged("runStart")) << c.message;
    EXPECT_EQ(g_ExitCode, 1);
    // SetUp leaves the exit code alone. Without this line the 1 from one case would satisfy the
    // check of the next.
    g_ExitCode = 0;
  }
}

TEST_F(StartupOrderTest, SkeletonLoadErrorsAreReportedAtTheEnd) {
  g_Results.skeletonErrors = 2;
  Runner_StartUp();
  // The "error " prefix comes from CaptureError, so the text went through the error handler and
  // not to a message box. The newlines inside stay, as only the console strips any.
  EXPECT_EQ(g_Log.back(),
            "error Spine Errors Detected: 2 errors found - last error:\nbad bone\n see console "
            "output for further errors");
}

TEST_F(StartupOrderTest, EndRunAndShutdownFreeEverythingInOrder) {
  Runner_EndRun();
  Runner_Shutdown();
  // Each step is named on the debug console just before it runs.
  std::vector<std::string> expected;
  // The names in the shared list must equal the field names that RECORD logs. Both calls write
  // into one log, so the list covers the end of the run followed by the shutdown.
  for (const startup_test::NamedStep& step : startup_test::ShutdownStepsInOrder(g_RunnerSteps)) {
    expected.push_back(std::string("> Shutdown: ") + step.name);
    expected.push_back(step.name);
  }
  EXPECT_EQ(g_Log, expected);
}

TEST_F(StartupOrderTest, HeadlessShutdownSkipsTheFullCollection) {
  g_LaunchSettings.headless = true;
  Runner_Shutdown();
  EXPECT_FALSE(Logged("collectAll"));
  // Only the full collection is left out; the collector's contexts are still reset.
  EXPECT_TRUE(Logged("resetCollectorContexts"));
}

TEST_F(StartupOrderTest, AScriptErrorDuringShutdownGoesToTheUncaughtHandler) {
  g_Results.shutdownThrows = true;
  g_RunnerSteps.handleUncaughtException = [] {
    try {
      // A bare throw raises the exception being handled again, which works only if the shutdown
      // calls this handler from inside its catch block. Called elsewhere it would end the program.
      throw;
    } catch (const std::runtime_error& e) {
      g_Log.push_back(std::string("uncaught ") + e.what());
    }
  };
  Runner_Shutdown();
  // Being the last entry, it also shows that no further step is logged once the handler has run.
  EXPECT_EQ(g_Log.back(), "uncaught script error in a clean-up");
  g_RunnerSteps.handleUncaughtException = nullptr;
  // With no handler installed the exception leaves Runner_Shutdown and reaches its caller.
  EXPECT_THROW(Runner_Shutdown(), std::runtime_error);
}

TEST_F(StartupOrderTest, ReleaseModeRebindsTheCheckedHandlers) {
  Runner_SetReleaseMode(true);
  EXPECT_EQ(g_RunnerReleaseMode, 1);
  // True binds the checked accessors and false the fast ones, grid before vertex each time.
  // TearDown does not touch the mode, so ending on false leaves it at 0 for the tests that follow.
  Runner_SetReleaseMode(false);
  EXPECT_EQ(g_RunnerReleaseMode, 0);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"grid checked", "vertex checked", "grid fast",
                                             "vertex fast"}));
}

}  // namespace
