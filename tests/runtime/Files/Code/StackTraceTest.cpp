/*
 * Covers the linked list of stack frames behind g_StackTraceHead: how frames are pushed, turned
 * into text or an error's trace, and unlinked again when a C++ exception passes through. Inner,
 * Middle and the two lambdas play compiled script functions that own a frame while they run.
 * Errors raised in them arrive as KVKSLException, and TraceOf pulls the lines out of the
 * exception. Frames must come off in the reverse order of their linking, and the fixture checks
 * after each test that none is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValueTestSupport.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/WithIterator.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

using value_test::Value;

// Runtime errors raise exceptions, with the frames as their stack trace.
class StackTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedServices_ = g_ErrorServices;
    g_ErrorServices = ErrorServices{};
    g_ErrorServices.stackTrace = StackTrace_Collect;
    g_ErrorContext = ErrorContext{};
    InstanceSeam_Reset();
    ScriptError_Install();
  }
  void TearDown() override {
    Error_SetHandler(nullptr);
    g_ErrorServices = savedServices_;
    EXPECT_EQ(g_StackTraceHead, nullptr) << "a frame was left linked";
  }
  ErrorServices savedServices_;
};

// A missing or non-array trace gives an empty list, so the comparison fails without reading a bad
// pointer. The thrown value itself must be an object.
std::vector<std::string> TraceOf(const KVKSLException& exception) {
  std::vector<std::string> lines;
  const RValue* trace = exception.Value()->obj->FindOwnMemberByName("stacktrace");
  if (trace == nullptr || RValue_Kind(trace) != KIND_ARRAY) return lines;
  for (int32_t i = 0; i < trace->arr->Length(); ++i) lines.emplace_back(RValue_AsStringOrEmpty(trace->arr->ElementAt(i)));
  return lines;
}

// Compiled-style functions: each links its frame and moves its line as statements run.
void Inner() {
  StackTraceScope frame("ksl_Script_inner");
  frame.SetLine(7);
  Error_Report("boom");
}
int g_FinallyRuns = 0;
void Middle() {
  StackTraceScope frame("ksl_Object_obj_a_Step_0", 3);
  struct Finally {
    ~Finally() { ++g_FinallyRuns; }
  } finally;
  Inner();
  frame.SetLine(4);  // not reached
}

TEST_F(StackTraceTest, FramesBecomeTheRuntimeErrorsTraceAndUnwindingUnlinksThem) {
  StackTraceScope outer("ksl_Script_outer");
  g_FinallyRuns = 0;
  std::vector<std::string> trace;
  try {
    Middle();
  } catch (const KVKSLException& exception) {
    trace = TraceOf(exception);
  }
  // Innermost frame first. The outer frame has no line number and shows only its name.
  const std::vector<std::string> expected = {"ksl_Script_inner (line 7)", "ksl_Object_obj_a_Step_0 (line 3)",
                                             "ksl_Script_outer"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(g_FinallyRuns, 1) << "the finally of the frame between ran";
  // The catching function's frame is the head again.
  ASSERT_NE(g_StackTraceHead, nullptr);
  EXPECT_STREQ(g_StackTraceHead->name, "ksl_Script_outer");
  EXPECT_EQ(g_StackTraceHead->previous, nullptr);
}

TEST_F(StackTraceTest, PushPopAndText) {
  // Even without frames the result is an allocated string that the caller has to free.
  char* empty = StackTrace_BuildText();
  EXPECT_STREQ(empty, "") << "no frames";
  KV_FREE(empty);
  StackTraceFrame a, b;
  // A line of -1 means none is known, so the text for this frame has no "(line n)" part. The list
  // links the caller's own frame objects, which must stay alive until they are popped.
  StackTrace_Push(&a, "ksl_Script_a", -1);
  StackTrace_Push(&b, "ksl_Script_b", 12);
  char* text = StackTrace_BuildText();
  EXPECT_STREQ(text, "ksl_Script_b (line 12)\nksl_Script_a\n");
  KV_FREE(text);
  // Error objects made meanwhile carry the same text as their call stack.
  Value error;
  JS_NewError("Error", nullptr, &error.v, 0, nullptr);
  const RValue* callstack = error.v.obj->FindOwnMemberByName("callstack");
  ASSERT_NE(callstack, nullptr);
  EXPECT_STREQ(RValue_AsStringOrEmpty(callstack), "ksl_Script_b (line 12)\nksl_Script_a\n");
  StackTrace_Pop(&b);
  EXPECT_EQ(g_StackTraceHead, &a);
  StackTrace_Pop(&a);
  EXPECT_EQ(g_StackTraceHead, nullptr);
}

// `throw` of every kind of value reaches the native catch around compiled code unchanged, through
// frames and a `with` block that it unwinds.
TEST_F(StackTraceTest, ThrowOfEveryValueKindCrossesNativeFrames) {
  Value strukt;
  RValue_FromObject(&strukt.v, Struct_Create());
  Value null;
  // Clears the payload, since the check below compares all 64 bits of it and not just the kind.
  null.v.i64 = 0;
  null.v.kind = KIND_NULL;
  const Value values[] = {value_test::Number(2.5), value_test::String("thrown text"), value_test::NewArray(),
                          value_test::Undefined(), strukt, value_test::Int32(-3), value_test::Int64(1LL << 40),
                          value_test::Bool(1), value_test::Pointer(&g_FinallyRuns), null};
  KVObjectBase* self = Struct_Create();
  KVObjectBase* other = Struct_Create();
  for (const Value& value : values) {
    const uint32_t kind = RValue_Kind(&value.v);
    // The with block receives the addresses of these two variables so that it can rebind them.
    // Unwinding has to put back the old values, which the checks after the catch confirm.
    KVObjectBase* selfVariable = self;
    KVObjectBase* otherVariable = other;
    bool caught = false;
    try {
      StackTraceScope frame("ksl_Script_thrower", 1);
      Value target;
      RValue_FromObject(&target.v, other);
      WithScope with(&selfVariable, &otherVariable, &target.v);
      with.Run([&] {
        // The loop's value is const while the built-in takes a writable argument, so a copy is
        // thrown. That copy is destroyed during unwinding, before the catch looks at the
        // exception.
        Value argument(value);
        F_Throw(nullptr, selfVariable, otherVariable, 1, &argument.v);
      });
    } catch (const KVKSLException& exception) {
      caught = true;
      const RValue* thrown = exception.Value();
      EXPECT_EQ(RValue_Kind(thrown), kind);
      // For strings, arrays and structs the payload is a pointer, so equality means the same
      // object arrives and not a duplicate.
      EXPECT_EQ(thrown->i64, value.v.i64) << "kind " << kind;
    }
    EXPECT_TRUE(caught) << "kind " << kind;
    EXPECT_EQ(selfVariable, self);
    EXPECT_EQ(otherVariable, other);
    // No frame surrounds the try block, so the list must be empty again after each round.
    EXPECT_EQ(g_StackTraceHead, nullptr);
  }
}

// The return only satisfies the signature; with the fixture's handler installed, Error_Report
// throws before it.
KV_LAMBDA(ksl_failing_lambda) {
  Error_Report("failed");
  return ::ksl::Value();
}
KV_LAMBDA(ksl_calling_lambda) { return ksl.Call(ksl_failing_lambda); }

TEST_F(StackTraceTest, CompiledFunctionsLinkTheirFramesByName) {
  std::vector<std::string> trace;
  RValue result{};
  result.flags = 0;
  // Gives the result slot a valid value before the call, since the exception prevents the lambda
  // from delivering one.
  RValue_InitUndefined(&result);
  try {
    ksl_calling_lambda(nullptr, nullptr, &result, 0, nullptr);
  } catch (const KVKSLException& exception) {
    trace = TraceOf(exception);
  }
  // The frames take the lambdas' own names, and as neither sets a line, no numbers appear.
  const std::vector<std::string> expected = {"ksl_failing_lambda", "ksl_calling_lambda"};
  EXPECT_EQ(trace, expected);
}

}  // namespace
