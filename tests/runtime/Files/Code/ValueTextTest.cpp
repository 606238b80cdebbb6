/*
 * Checks the text that values turn into, from plain numbers to arrays and structs that contain
 * themselves. Text sends one value through a new TextBuilder, while the set of objects being
 * printed lives outside the builders, so nested prints share it. Struct tests attach a C++
 * function as the toString member and compare what it gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ValueProtocolSeam.h"
#include "runtime/Files/Code/ValueText.h"
#include "ValueTestSupport.h"

using namespace value_test;

namespace {

std::string Text(const RValue* value) {
  TextBuilder builder;
  builder.AppendValue(value);
  return builder.Text();
}

// The index is the current length, so the element lands at the end; a value without an array
// starts at 0.
void Push(RValue* array, const RValue* element) {
  int32_t index = RValue_Kind(array) == KIND_ARRAY && array->arr ? array->arr->Length() : 0;
  RValue_Assign(Array_WriteElement(array, index), element);
}

TEST(ValueText, ScalarForms) {
  struct Case {
    Value value;
    const char* text;
  };
  std::vector<Case> cases;
  cases.push_back({Number(3.0), "3"});
  // A real with a fraction prints with two rounded decimals, so -0.126 below becomes -0.13, while
  // the whole number 3.0 prints without any.
  cases.push_back({Number(2.5), "2.50"});
  cases.push_back({Number(-0.126), "-0.13"});
  cases.push_back({Number(-std::numeric_limits<double>::infinity()), "-inf"});
  cases.push_back({Number(std::numeric_limits<double>::infinity()), "inf"});
  cases.push_back({Number(NAN), "NaN"});
  // This number is whole but beyond the range of a 64-bit integer, and it prints with two
  // decimals.
  cases.push_back({Number(1e20), "100000000000000000000.00"});
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; the literal is already rounded to
  // the value ending in 992 before it is printed.
  cases.push_back({Number(-9007199254740993.0), "-9007199254740992"});
  cases.push_back({String("plain"), "plain"});
  cases.push_back({String(nullptr), ""});
  cases.push_back({Pointer(nullptr), "null"});
  cases.push_back({Undefined(), "undefined"});
  cases.push_back({Int32(-7), "-7"});
  cases.push_back({Int64(1LL << 40), "1099511627776"});
  cases.push_back({Bool(1), "1"});
  cases.push_back({Bool(0), "0"});
  cases.push_back({Ref(100003), "ref 100003"});
  // The loop variable cannot be const, because Value's operator& is a non-const member.
  for (Case& test : cases) EXPECT_EQ(Text(&test.value), test.text) << test.text;
}

TEST(ValueText, UnsetReportsAndAppendsNothing) {
  ErrorCapture errors;
  EXPECT_EQ(Text(&Unset()), "");
  EXPECT_EQ(errors.Last(), "STRING argument is unset");
}

TEST(ValueText, ArraysQuoteTheirStringsAndNest) {
  Value inner = NewArray();
  Push(&inner, &Number(2));
  Value outer = NewArray();
  Push(&outer, &Number(1));
  Push(&outer, &String("a"));
  Push(&outer, &inner);
  // Strings get quotes inside an array, though the same string printed alone has none. An empty
  // array keeps the space of both brackets, hence the two spaces below.
  EXPECT_EQ(Text(&outer), "[ 1,\"a\",[ 2 ] ]");
  EXPECT_EQ(Text(&NewArray()), "[  ]");
}

TEST(ValueText, ArrayHoldingItselfPrintsTheWarning) {
  Value array = NewArray();
  Push(&array, &Number(1));
  Push(&array, &array);
  EXPECT_EQ(Text(&array), "[ 1,\"Warning: recursive array found\" ]");
  // The set is empty again for the next print.
  Value plain = NewArray();
  Push(&plain, &array);
  // An entry left over from the first print would turn the whole inner array into the warning, and
  // the 1 would be missing.
  EXPECT_EQ(Text(&plain), "[ [ 1,\"Warning: recursive array found\" ] ]");
}

RValue* ReturnsGreeting(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_SetString(result, "hello struct");
  return result;
}

RValue* ReturnsNumber(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_AssignReal(result, 4);
  return result;
}

// The script reference carries the body as its compiled function, so printing the struct runs it
// through the toString member.
KVObjectBase* StructWithToString(CompiledScriptFunction body) {
  KVObjectBase* object = Struct_Create();
  CScriptRef* method = ScriptRef_Create();
  method->compiledFunction = body;
  object->SetMemberObject("toString", method, 0);
  return object;
}

TEST(ValueText, StructsPrintWhatTheirToStringGives) {
  Value greeting;
  RValue_FromObject(&greeting, StructWithToString(ReturnsGreeting));
  EXPECT_EQ(Text(&greeting), "hello struct");

  Value number;
  RValue_FromObject(&number, StructWithToString(ReturnsNumber));
  EXPECT_EQ(Text(&number), "");  // not a string: nothing
  EXPECT_EQ(Text(&NewStruct()), "");
  Value null;
  RValue_FromObject(&null, nullptr);
  EXPECT_EQ(Text(&null), "null");
}

// PrintsItself finds its object here, so this must be set before the struct is printed.
KVObjectBase* g_SelfPrinting = nullptr;
// The nested print uses its own builder, so it can notice the recursion only through the shared
// set.
RValue* PrintsItself(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  Value self;
  RValue_FromObject(&self, g_SelfPrinting);
  TextBuilder builder;
  builder.Append("<", 1);
  builder.AppendValue(&self);
  builder.Append(">", 1);
  RValue_SetString(result, builder.Text());
  return result;
}

TEST(ValueText, StructPrintingItselfPrintsTheWarning) {
  g_SelfPrinting = StructWithToString(PrintsItself);
  Value value;
  RValue_FromObject(&value, g_SelfPrinting);
  // The outer print enters the struct and calls its toString; the inner AppendValue finds the
  // struct already entered and writes the warning between the two brackets.
  EXPECT_EQ(Text(&value), "<\"Warning: recursive struct found\">");
}

// Entries are sorted by address and each Enter returns the position taken. The middle object
// enters at 0 and the high one at 1; the low one then takes 0 and moves both up. Leaving in
// reverse order moves them back, so the older positions are valid again when used.
TEST(ValueText, RecursionSetStaysSortedAndLeavesByPosition) {
  int objects[3] = {};
  int32_t middle = ValueText_EnterObject(&objects[1]);
  ValueText_EnterObject(&objects[2]);
  int32_t low = ValueText_EnterObject(&objects[0]);
  EXPECT_EQ(low, 0);
  EXPECT_TRUE(ValueText_IsEntered(&objects[2]));
  ValueText_LeaveObject(&objects[0], low);
  ValueText_LeaveObject(&objects[2], middle + 1);
  ValueText_LeaveObject(&objects[1], middle);
  EXPECT_FALSE(ValueText_IsEntered(&objects[1]));
  EXPECT_FALSE(ValueText_IsEntered(&objects[2]));
}

TEST(ValueText, CursorGrowsFromASmallBuffer) {
  ValueTextCursor cursor;
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    Value number = Number(i);
    RValue_AppendText(&cursor, &number);
    expected += std::to_string(i);
  }
  EXPECT_EQ(std::string(cursor.start), expected);
  // The numbers 0 to 199 give 10 + 180 + 300 = 490 digits, and the terminator needs one more byte.
  EXPECT_GE(cursor.capacity, static_cast<int32_t>(expected.size()) + 1);
  // The grown buffer belongs to whoever holds the cursor and has to be freed by hand.
  KVC_Free(cursor.start);
}

const char* NamedMethod(KVObjectBase*) { return "attack"; }

TEST(ValueText, MethodTextForm) {
  Value text;
  Method_ToString(&text, nullptr);
  EXPECT_EQ(TextOf(&text), "function");
  // Without this hook a method prints as plain "function"; with it, the name follows. It is set
  // back to null so that other tests do not see it.
  g_ValueProtocol.methodName = NamedMethod;
  Method_ToString(&text, nullptr);
  g_ValueProtocol.methodName = nullptr;
  EXPECT_EQ(TextOf(&text), "function attack");
}

}  // namespace
