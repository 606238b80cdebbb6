// What the error path reads from the rest of the program as the program installs it: the names
// of timelines, the input it clears and the run's abort when an error is shown, "-noerrors" on
// the first start-up step, and the script names that method values print.
#include <gtest/gtest.h>

#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueProtocolSeam.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Option/OptionsHooks.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "runtime/StartupSteps.h"
#include "runtime/Win32/CommandLine.h"

namespace {

int g_DialogCount = 0;
bool CountDialog(const char*, bool) {
  ++g_DialogCount;
  return false;
}

class ScriptErrorServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ErrorContext = ErrorContext{};
    g_ErrorState = ErrorState{};
    g_DialogCount = 0;
    g_PendingRoom = kRoomChangeNone;
  }
  void TearDown() override {
    g_ErrorServices.showDialog = savedDialog_;
    if (g_ErrorState.lastError != nullptr) CountedString_Release(g_ErrorState.lastError);
    g_ErrorState = ErrorState{};
    g_ErrorContext = ErrorContext{};
    g_PendingRoom = kRoomChangeNone;
    g_LaunchSettings.showErrorsInDialog = true;
    Error_SetHandler(nullptr);
  }
  bool (*savedDialog_)(const char*, bool) = g_ErrorServices.showDialog;
};

TEST_F(ScriptErrorServicesTest, ATimelineMomentsErrorNamesTheTimeline) {
  TimeLine_Init();
  while (TimeLine_Count() <= 5) TimeLine_Add();
  TimeLine_Get(5)->AppendEventMoment(40, nullptr);
  ErrorContextScope moment(ERROR_EVENT_TIMELINE, 40, 5);
  char header[512];
  ScriptError_FormatHeader(header, sizeof header, "oops");
  EXPECT_EQ(std::string(header), "ERROR in\naction number 1\nat time step40\nof time line __newtimeline5:\n\n\noops");
  TimeLine_Free();
}

TEST_F(ScriptErrorServicesTest, AShownFatalErrorClearsTheInputAndAbortsTheRun) {
  g_ErrorServices.showDialog = nullptr;
  g_InputFrame.keyHeld[65] = 1;
  host::WindowMessage drained;
  while (host::PeekWindowMessage(&drained)) {
  }
  Error_Show("fatal", true);
  EXPECT_EQ(IO_KeyDown(65), 0) << "a key held when the error came is not held afterwards";
  EXPECT_EQ(g_PendingRoom, kRoomChangeAbort);
  EXPECT_TRUE(g_ErrorState.aborting);
  host::WindowMessage message;
  ASSERT_TRUE(host::PeekWindowMessage(&message));
  EXPECT_EQ(message.message, host::WM_QUIT) << "the main loop stops after the frame";
}

// "-noerrors" reaches the error path with the first start-up step; the options reset of the
// chunk pass shows errors in the dialog again.
TEST_F(ScriptErrorServicesTest, NoErrorsKeepsTheDialogClosedUntilTheOptionsReset) {
  g_ErrorServices.showDialog = CountDialog;
  Runner_ParseCommandLine("-noerrors");
  RunnerSteps_Defaults().installErrorReport();
  Error_Show("first", false);
  EXPECT_EQ(g_DialogCount, 0);
  EXPECT_TRUE(g_ErrorState.occurred) << "still stored and logged";
  OptionsHooks_Defaults().showErrorsInDialog();  // as the chunk pass's options reset calls it
  Error_Show("second", false);
  EXPECT_EQ(g_DialogCount, 1);
}

// Once the script table is read, a method value of a built-in prints the built-in's name.
TEST_F(ScriptErrorServicesTest, AMethodOfABuiltinPrintsItsName) {
  Function_FreeAll();
  Function_Register("roll_dice", [](RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {}, 1);
  Script_Init();
  EXPECT_EQ(g_ValueProtocol.methodName, &Script_MethodName);
  CScriptRef* method = ScriptRef_Create();
  Method_SetBuiltin(method, 0);
  RValue text{};
  text.flags = 0;
  RValue_InitUndefined(&text);
  Method_ToString(&text, method);
  EXPECT_STREQ(RValue_AsString(&text), "function roll_dice");
  RValue_FreeIfRef(&text);
  Function_FreeAll();
}

}  // namespace
