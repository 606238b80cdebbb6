/*
 * Follows an exception that no script catches, from the raise through its report to the exit code
 * of the process. Runtime errors and plainly thrown values are wrapped in a KVKSLException and
 * handed to KSLException_ReportUncaught, which either shows a text or calls the handler the game
 * has set. RecordDialog and Handler stand at those two ends and record what arrives. The services,
 * global object and error state are process-wide, so the fixture sets them up for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValueTestSupport.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/Intrinsics.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Win32/ProgramEntry.h"

namespace {

using value_test::Value;

std::vector<std::string> g_Shown;
bool RecordDialog(const char* text, bool) {
  g_Shown.emplace_back(text);
  return false;
}

// What the game's handler saw, and what it answers.
int32_t g_HandlerAnswer = 0;
int g_HandlerCalls = 0;
KVObjectBase* g_HandlerSelf = nullptr;
std::string g_HandlerArgument;
void Handler(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t argc, RValue* args) {
  ++g_HandlerCalls;
  g_HandlerSelf = self;
  g_HandlerArgument = argc > 0 ? RValue_AsStringOrEmpty(&args[0]) : "<none>";
  RValue_FromReal(result, g_HandlerAnswer);
}

class ScriptExceptionTest : public ::testing::Test {
 protected:
  // The old services and global object are saved before being replaced. The services are cleared
  // first, so that only the trace collector and the recording dialog are set explicitly.
  void SetUp() override {
    savedServices_ = g_ErrorServices;
    savedGlobal_ = g_GlobalObject;
    g_GlobalObject = Struct_Create();
    g_ErrorServices = ErrorServices{};
    g_ErrorServices.stackTrace = StackTrace_Collect;
    g_ErrorServices.showDialog = RecordDialog;
    g_ErrorContext = ErrorContext{};
    g_ErrorState.aborting = false;
    g_ErrorState.headless = false;
    g_ErrorState.displayErrors = true;
    g_ErrorSilenced = false;
    g_Shown.clear();
    g_HandlerCalls = 0;
    InstanceSeam_Reset();
    ScriptError_Install();
  }
  void TearDown() override {
    Intrinsics_ResetUnhandledHandler();
    Error_SetHandler(nullptr);
    g_ErrorServices = savedServices_;
    g_GlobalObject = savedGlobal_;
    g_ErrorState.aborting = false;
    g_ErrorSilenced = false;
  }

  // Registers through the built-in that scripts call. The answer is a global read when the handler
  // runs, so it can differ between rounds with the same native function.
  void SetHandler(int32_t answer) {
    g_HandlerAnswer = answer;
    Value method;
    RValue_FromObject(&method.v, Function_CreateNative(Handler, 1, false));
    Value previous;
    F_ExceptionUnhandledHandler(&previous.v, nullptr, nullptr, 1, &method.v);
  }

  // The exception a runtime error raises inside two compiled functions.
  static KVKSLException RuntimeError() {
    StackTraceScope outer("ksl_Script_outer");
    StackTraceScope inner("ksl_Script_inner", 4);
    try {
      Error_Report("division by zero");
    } catch (const KVKSLException& exception) {
      // Returning a copy unwinds both scopes, so the frames are already unlinked when the report
      // is made and its stack lines must come from the exception itself.
      return exception;
    }
    ADD_FAILURE() << "nothing raised";
    Value undefined = value_test::Undefined();
    return KVKSLException(&undefined.v);
  }

  ErrorServices savedServices_;
  KVObjectBase* savedGlobal_ = nullptr;
};

TEST_F(ScriptExceptionTest, RuntimeErrorReportIsRuledLongMessageAndStackLines) {
  KVKSLException exception = RuntimeError();
  const std::string longMessage = RValue_AsStringOrEmpty(exception.Value()->obj->FindOwnMemberByName("longMessage"));
  ASSERT_NE(longMessage.find("division by zero"), std::string::npos);

  EXPECT_EQ(KSLException_ReportUncaught(exception), 1);
  const std::string rule = std::string(92, '#') + "\n";
  ASSERT_EQ(g_Shown.size(), 1u);
  // The long message stands between two rules with no line break added, so it has to end with its
  // own. The frame without a line number prints its name alone.
  EXPECT_EQ(g_Shown[0], rule + longMessage + rule + "ksl_Script_inner (line 4)\nksl_Script_outer\n");
  EXPECT_TRUE(g_ErrorState.aborting) << "shown with abort";
}

TEST_F(ScriptExceptionTest, OtherThrownValuesAreReportedByTheirText) {
  Value strukt;
  RValue_FromObject(&strukt.v, Struct_Create());
  const Value values[] = {value_test::String("custom failure"), value_test::Number(42), strukt};
  for (const Value& value : values) {
    g_Shown.clear();
    // Showing a report sets this flag, so it is cleared for each value. No rules or stack lines
    // are expected here: "custom failure" is shown as "custom failure\n".
    g_ErrorState.aborting = false;
    Value text;
    JS_ToString(&text.v, &value.v);
    EXPECT_EQ(KSLException_ReportUncaught(KVKSLException(&value.v)), 1);
    ASSERT_EQ(g_Shown.size(), 1u);
    EXPECT_EQ(g_Shown[0], std::string(RValue_AsStringOrEmpty(&text.v)) + "\n");
  }
}

TEST_F(ScriptExceptionTest, HandlerDecidesTheExitCodeAndSilencesLaterErrors) {
  // 0 shows that the handler's answer is used as it is and not replaced by the 1 that a report
  // without a handler gives.
  const int32_t answers[] = {0, 7};
  for (int32_t answer : answers) {
    SetHandler(answer);
    g_HandlerCalls = 0;
    g_ErrorSilenced = false;
    Value thrown = value_test::String("thrown text");
    EXPECT_EQ(KSLException_ReportUncaught(KVKSLException(&thrown.v)), answer);
    EXPECT_EQ(g_HandlerCalls, 1);
    EXPECT_EQ(g_HandlerSelf, g_GlobalObject);
    EXPECT_EQ(g_HandlerArgument, "thrown text");
    EXPECT_TRUE(g_Shown.empty()) << "nothing printed or shown";
    EXPECT_TRUE(g_ErrorSilenced);
  }
}

using ScriptExceptionDeathTest = ScriptExceptionTest;

TEST_F(ScriptExceptionDeathTest, UncaughtExceptionEndsTheProcessWithItsExitCode) {
  // In this style the child process runs the test again from its start, so the second child
  // reaches SetHandler(5) itself. The exit code is the only thing compared, as the recorders
  // filled in a child are not visible here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  g_ErrorState.headless = true;
  Value thrown = value_test::String("thrown text");
  EXPECT_EXIT(KSLException_HandleUncaught(KVKSLException(&thrown.v)), ::testing::ExitedWithCode(1), "");
  SetHandler(5);
  EXPECT_EXIT(KSLException_HandleUncaught(KVKSLException(&thrown.v)), ::testing::ExitedWithCode(5), "");
}

}  // namespace
