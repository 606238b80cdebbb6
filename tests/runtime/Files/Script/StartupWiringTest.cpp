// What start-up wires in: the script error handler from the first step on, the intrinsics at the
// end of the OS services' registration, script preparation, the uncaught-error handler around
// the guarded phases, and the collector's generations and thread around the chunk pass.
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileFixture.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/StartupSteps.h"
#include "runtime/Win32/ProgramEntry.h"

namespace {

using datafile_test::DataFileFixture;

// The found flag is dropped; a missing name is meant to show as the -1 set here, which the checks
// for ids of at least 0 reject.
int32_t IdOf(const char* name) {
  int32_t id = -1;
  Function_FindByName(name, &id);
  return id;
}

TEST(StartupWiringTest, TheFirstStepInstallsTheScriptErrorHandler) {
  // Runs this single step alone, which shows that the handler does not depend on any later step of
  // start-up.
  RunnerSteps_Defaults().installErrorReport();
  EXPECT_THROW(Error_Report("%s", "a runtime error"), KVKSLException);
  // The handler is global to the process, and later tests should not start with one that throws.
  Error_SetHandler(nullptr);
}

TEST(StartupWiringTest, TheIntrinsicsEndTheOperatingSystemServicesRegistration) {
  // Starts from an empty function table, so the ids compared below come from this one
  // registration.
  Function_FreeAll();
  InitKSLFunctions();
  // Ids grow in the order of registration, so comparing them checks that order: an OS service must
  // have a smaller id than this intrinsic, a platform stub a larger one.
  const int32_t newObject = IdOf("@@NewKSLObject@@");
  EXPECT_GE(newObject, 0);
  EXPECT_GE(IdOf("@@typeof@@"), 0);
  EXPECT_GE(IdOf("exception_unhandled_handler"), 0);
  EXPECT_LT(IdOf("md5_string_utf8"), newObject) << "after the OS services";
  EXPECT_GT(IdOf("win8_livetile_tile_notification"), newObject) << "before the platform stubs";
  Function_FreeAll();
}

TEST(StartupWiringTest, PreparationAndTheUncaughtHandlerAreWired) {
  const RunnerSteps steps = RunnerSteps_Defaults();
  // Comparing the pointers checks the wiring without running the steps. The two phases get
  // different handlers: the one for start-up ends the process itself, the one for frames only
  // stops the main loop.
  EXPECT_EQ(steps.scriptPrepare, &Script_Prepare);
  EXPECT_EQ(steps.handleUncaughtException, &ScriptError_HandleEscaped);
  EXPECT_EQ(FrameTickHooks_Defaults().handleUncaughtException, &ScriptError_EndGameAfterEscaped);
}

TEST(StartupWiringTest, TheUncaughtHandlerRethrowsWhatIsNoScriptError) {
  try {
    throw std::runtime_error("not a script error");
  } catch (...) {
    // The handler takes no parameter and works on the exception being handled, so it has to be
    // called from inside a catch block.
    EXPECT_THROW(ScriptError_HandleEscaped(), std::runtime_error);
  }
}

TEST(StartupWiringTest, AnEscapedScriptErrorEndsTheProcessWithExitCodeOne) {
  // In this style the child process runs the test program anew up to the death test instead of
  // continuing from a fork, which matters once other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto escape = [] {
    // With no dialog function nothing can wait for a user in the child process.
    g_ErrorServices.showDialog = nullptr;
    ScriptError_Install();
    try {
      Error_Report("escaped");
    } catch (...) {
      ScriptError_HandleEscaped();
    }
    // A code other than the expected 1, so a handler that returned could not pass for one that
    // ended the process.
    std::exit(99);  // not reached
  };
  EXPECT_EXIT(escape(), ::testing::ExitedWithCode(1), "");
}

// In the frame loop the same error stops the main loop and leaves the exit code for the program's
// own shutdown; the process goes on to it.
TEST(StartupWiringTest, AScriptErrorEscapingAFrameStopsTheMainLoopWithExitCodeOne) {
  bool (*savedDialog)(const char*, bool) = g_ErrorServices.showDialog;
  g_ErrorServices.showDialog = nullptr;
  ScriptError_Install();
  const int32_t savedCode = g_ExitCode;
  // Set to running first, so that the 0 checked below must come from the handler.
  g_Running = 1;
  try {
    Error_Report("escaped");
  } catch (...) {
    ScriptError_EndGameAfterEscaped();
  }
  EXPECT_EQ(g_Running, 0);
  EXPECT_EQ(g_ExitCode, 1);
  try {
    throw std::runtime_error("not a script error");
  } catch (...) {
    EXPECT_THROW(ScriptError_EndGameAfterEscaped(), std::runtime_error);
  }
  // Unlike the death test, this one runs in the shared process, so the exit code, dialog, abort
  // flag and handler are all put back for the tests after it.
  g_ExitCode = savedCode;
  g_ErrorServices.showDialog = savedDialog;
  g_ErrorState.aborting = false;
  Error_SetHandler(nullptr);
}

class StartupLoadTest : public DataFileFixture {
 protected:
  // Runs before the base fixture's destructor, so the collector thread has stopped by the time the
  // loaded game is torn down.
  ~StartupLoadTest() override {
    GC_StopThread();
    g_ErrorServices.showDialog = savedDialog;
    g_ErrorState.aborting = false;
  }
  // Initialized after the base fixture's constructor has run, so it keeps the dialog function that
  // fixture left in place.
  bool (*savedDialog)(const char*, bool) = g_ErrorServices.showDialog;
};

TEST_F(StartupLoadTest, TheChunkPassLoadsIntoTheLoadGenerationAndOnlyTheRunStartsTheThread) {
  Use(datafile_test::SmallGame());
  ASSERT_TRUE(PrePass()) << Errors();
  ASSERT_TRUE(ChunkPass()) << Errors();
  ASSERT_NE(g_GlobalObject, nullptr);
  // Objects made during the chunk pass go straight into the load generation; the global object
  // serves as the sample.
  EXPECT_TRUE(GC_IsRemembered(GC_LOAD_GENERATION, g_GlobalObject));
  EXPECT_EQ(GC_CurrentGeneration(), 0) << "new objects are young again after loading";
  EXPECT_FALSE(GC_IsThreadRunning()) << "a pass on its own starts no thread";

  // The full load step repeats the chunk pass and then starts the thread, which the bare pass
  // above must not do.
  ASSERT_TRUE(RunnerSteps_Defaults().loadGameData()) << Errors();
  EXPECT_TRUE(GC_IsThreadRunning());
  EXPECT_EQ(GC_CurrentGeneration(), 0);
}

TEST_F(StartupLoadTest, TheWindowFollowsTheCursorAndAltEnterOptionsOfTheLoadedFile) {
  for (bool on : {false, true}) {
    kvd::DataFile d = datafile_test::SmallGame();
    d.options->flags = on ? (uint64_t(1) << WadOptionBit::ShowCursor) |
                                (uint64_t(1) << WadOptionBit::AltEnterFullscreen)
                          : 0;
    Use(d);
    // Both settings start as the opposite of what the file asks for, so a load that ignored the
    // options would fail in either round.
    g_WindowSettings.showCursor = g_WindowSettings.altEnterFullscreen = !on;
    ASSERT_TRUE(PrePass()) << Errors();
    ASSERT_TRUE(RunnerSteps_Defaults().loadGameData()) << Errors();
    EXPECT_EQ(g_WindowSettings.showCursor, on);
    EXPECT_EQ(g_WindowSettings.altEnterFullscreen, on);
  }
  // Returns the global settings to their defaults, since the last round leaves both switched on.
  g_WindowSettings = WindowSettings{};
}

TEST_F(StartupLoadTest, ALoadErrorRaisedDuringTheChunkPassIsShownAndFailsTheLoad) {
  kvd::DataFile d = datafile_test::SmallGame();
  (*d.scripts)[2].codeIndex = 1 << 20;  // outside any compiled code
  Use(d);
  ASSERT_TRUE(PrePass()) << Errors();
  g_ErrorServices.showDialog = nullptr;
  // The handler turns the load error into an exception inside the load step, which has to catch it
  // and report failure by its return value.
  ScriptError_Install();
  // Starts as true, so the false checked below can only come from the call.
  bool loaded = true;
  EXPECT_NO_THROW(loaded = RunnerSteps_Defaults().loadGameData());
  EXPECT_FALSE(loaded);
  // Asserted because the next check reads the text through this pointer.
  ASSERT_NE(g_ErrorState.lastError, nullptr);
  EXPECT_NE(std::string(g_ErrorState.lastError->text).find("Error on load"), std::string::npos)
      << g_ErrorState.lastError->text;
}

}  // namespace
