// debug_get_callstack: the stack-trace frames as texts, newest first, with a limit, ended by the
// number 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Debug/DebugCallStack.h"

namespace {

// The texts of the result, and whether it ends with the number 0.
std::vector<std::string> Call(int32_t argc, double limit, bool* endsWithZero) {
  RValue argument{};
  RValue_StoreWholeReal(&argument, limit, KIND_NUMBER);
  RValue result{};
  RValue_StoreWhole(&result, 0, 0, KIND_UNDEFINED);
  // The limit always travels in the argument, but argc decides whether it counts: Call(0, 0) gives
  // every frame, while Call(1, 0) gives none.
  F_DebugGetCallstack(&result, nullptr, nullptr, argc, &argument);
  std::vector<std::string> texts;
  EXPECT_EQ(RValue_Kind(&result), uint32_t(KIND_ARRAY));
  RefDynamicArrayOfRValue* array = result.arr;
  // Stops one short of the end, since the last element is the ending number, not a frame. A result
  // of length 1 gives no texts.
  for (int32_t i = 0; i + 1 < array->Length(); ++i) {
    const RValue* element = array->ElementAt(i);
    texts.push_back(RValue_Kind(element) == KIND_STRING ? element->str->text : "<not a text>");
  }
  const RValue* last = array->ElementAt(array->Length() - 1);
  *endsWithZero = RValue_Kind(last) == KIND_NUMBER && last->real == 0.0;
  // Safe to release here because each text was already copied into its own std::string.
  RValue_FreeIfRef(&result);
  return texts;
}

TEST(DebugCallStack, FramesNewestFirstWithTheirLinesAndALimit) {
  // The frame list is global, so it is emptied for the test and put back at the end; frames
  // already on it would otherwise show up in the results.
  StackTraceFrame* saved = g_StackTraceHead;
  g_StackTraceHead = nullptr;
  bool zero = false;
  EXPECT_TRUE(Call(0, 0, &zero).empty());
  EXPECT_TRUE(zero);
  {
    // The second argument is a line counted from 0 and is shown plus one: 4 becomes ":5" and 0
    // becomes ":1". Without it the name stands alone.
    StackTraceScope outer("ksl_Script_outer", 4);
    StackTraceScope middle("ksl_Script_middle", 0);
    StackTraceScope inner("ksl_Script_inner");
    const std::vector<std::string> all = {"ksl_Script_inner", "ksl_Script_middle:1", "ksl_Script_outer:5"};
    EXPECT_EQ(Call(0, 0, &zero), all);
    EXPECT_TRUE(zero);
    EXPECT_EQ(Call(1, 2, &zero), std::vector<std::string>(all.begin(), all.begin() + 2));
    EXPECT_TRUE(Call(1, 0, &zero).empty());
    EXPECT_TRUE(zero);
    EXPECT_TRUE(Call(1, -3, &zero).empty());
    EXPECT_TRUE(zero);
  }
  g_StackTraceHead = saved;
}

}  // namespace
