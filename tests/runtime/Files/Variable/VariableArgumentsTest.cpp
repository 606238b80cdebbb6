// Script arguments by position and as an array, the argument count, and the value constants.
#include <cmath>
#include <cstring>

#include "VariableTestSupport.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Object/Event.h"

namespace {

using namespace variable_test;

// A script running with the given arguments; the previous vector comes back afterwards.
class VariableArgumentsTest : public VariableWorld {
 protected:
  // Copies the values into the fixture and points the global vector at them. Call it at most once
  // in a test, with up to four values: a second call would save the fixture's own vector as the
  // previous one.
  void Run(std::initializer_list<Value> values) {
    int32_t n = 0;
    for (const Value& value : values) RValue_CopyConstruct(&arguments_[n++], &value.v);
    count_ = n;
    saved_ = g_ScriptArguments;
    g_ScriptArguments.values = arguments_;
    g_ScriptArguments.count = n;
  }
  // The global vector is put back before the values are freed, so it does not point at released
  // values. The base world goes last.
  void TearDown() override {
    g_ScriptArguments = saved_;
    for (int32_t i = 0; i < count_; ++i) RValue_FreeIfRef(&arguments_[i]);
    VariableWorld::TearDown();
  }

  // The global vector points straight into this storage, so the values must stay here until
  // TearDown.
  RValue arguments_[4] = {};
  int32_t count_ = 0;
  ScriptArgumentVector saved_;
};

Value ArrayOf(std::initializer_list<double> numbers) {
  Value array;
  // The default value is released before its union is overwritten by the array pointer. The kind
  // is set before the first store, because Variable_StoreSlot receives the value as an array.
  RValue_FreeIfRef(&array.v);
  array.v.arr = Array_CreateEmpty();
  array.v.kind = KIND_ARRAY;
  int32_t i = 0;
  for (double n : numbers) {
    Value element = value_test::Number(n);
    Variable_StoreSlot(&array.v, &element.v, nullptr, i++);
  }
  return array;
}

TEST_F(VariableArgumentsTest, ArgumentsByPositionAndByIndex) {
  ErrorCapture errors;
  Run({value_test::Number(7), value_test::String("two")});
  EXPECT_EQ(Number("argument0"), 7);
  EXPECT_EQ(Text("argument1"), "two");
  // A numbered argument past the count reads as undefined without an error. The indexed form in
  // the loop below reports the same gap as an illegal access.
  EXPECT_EQ(Kind("argument2"), KIND_UNDEFINED);
  EXPECT_EQ(Kind("argument15"), KIND_UNDEFINED);
  EXPECT_EQ(Number("argument_count"), 2);
  EXPECT_EQ(Number("argument", 0), 7);
  EXPECT_TRUE(errors.All().empty());

  // With two arguments given, 2 is the first index past the end. Leaving the index out is refused
  // as well and does not fall back to argument 0.
  for (int32_t index : {2, -1, kNoIndex}) {
    errors.Clear();
    EXPECT_EQ(Kind("argument", index), KIND_UNSET) << index;
    EXPECT_FALSE(got_);
    EXPECT_EQ(errors.Last(), "illegal access of argument, argument is not provided to script");
  }
}

TEST_F(VariableArgumentsTest, AnArrayArgumentIsReadByElementAndSharedWhole) {
  Value array = ArrayOf({10, 20, 30});
  Run({array});
  // On a numbered argument the index picks an element, here 20. On "argument" it picks which
  // argument, so index 0 below gives the whole array.
  EXPECT_EQ(Number("argument0", 1), 20);
  Value whole = Get("argument", 0);
  EXPECT_EQ(RValue_Kind(&whole.v), KIND_ARRAY);
  // Equal pointers show that passing and reading the array share one object, with no copy made.
  EXPECT_EQ(whole.v.arr, array.v.arr);
}

TEST_F(VariableArgumentsTest, WritesReplaceAnArgumentOrAnElementOfIt) {
  Run({value_test::Number(1), ArrayOf({1, 2})});
  ASSERT_TRUE(Set("argument0", 5));
  EXPECT_EQ(Number("argument0"), 5);
  ASSERT_TRUE(Set("argument1", 9, 1));
  EXPECT_EQ(Number("argument1", 1), 9);
  // Here 1 is the position of the argument, so the number 6 replaces the whole array, where the
  // write above changed one element.
  ASSERT_TRUE(Set("argument", 6, 1));
  EXPECT_EQ(Number("argument1"), 6);
  // An index outside 0 .. 15 selects argument 0.
  for (int32_t index : {16, -3, kNoIndex}) {
    // The index doubles as the value written, so each round leaves a different number in argument
    // 0 and a skipped write would show.
    ASSERT_TRUE(Set("argument", index, index));
    EXPECT_EQ(Number("argument0"), index) << index;
  }
}

// The argument vector has no room beyond the count: such writes are refused, nothing is written.
TEST_F(VariableArgumentsTest, WritesBeyondTheArgumentsAreRefused) {
  ErrorCapture errors;
  Run({value_test::Number(1)});
  EXPECT_FALSE(Set("argument3", 4));
  EXPECT_FALSE(Set("argument", 4, 2));
  EXPECT_EQ(errors.Count(), 2u);
  EXPECT_EQ(Number("argument_count"), 1);
  // A script called without arguments has no vector, so even argument0 must be refused. TearDown
  // still frees the fixture's value, as it counts with count_ and not with the global.
  g_ScriptArguments.values = nullptr;
  g_ScriptArguments.count = 0;
  EXPECT_FALSE(Set("argument0", 4));
  EXPECT_EQ(Number("argument_count"), 0);
}

TEST_F(VariableArgumentsTest, TheRelativeFlag) {
  EXPECT_EQ(Number("argument_relative"), 0);
  g_ArgumentRelative = 1;
  EXPECT_EQ(Number("argument_relative"), 1);
  g_ArgumentRelative = 0;
}

TEST_F(VariableArgumentsTest, ValueConstants) {
  Value nan = Get("NaN"), infinity = Get("infinity");
  uint64_t bits;
  // NaN is unequal to itself, so the bits are copied out and compared as an integer.
  std::memcpy(&bits, &nan.v.real, sizeof bits);
  EXPECT_EQ(bits, 0x7FF8000000000000ull);
  EXPECT_FALSE(nan.v.real == nan.v.real);
  EXPECT_TRUE(std::isinf(infinity.v.real) && infinity.v.real > 1e308);
  EXPECT_EQ(Kind("undefined"), KIND_UNDEFINED);
  Value null = Get("pointer_null"), invalid = Get("pointer_invalid");
  EXPECT_EQ(RValue_Kind(&null.v), KIND_PTR);
  EXPECT_EQ(RValue_Kind(&invalid.v), KIND_PTR);
  EXPECT_EQ(null.v.ptr, nullptr);
  // The invalid pointer has all bits set. It differs from the null pointer above, although both
  // are of the pointer kind.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(invalid.v.ptr), ~uintptr_t(0));
}

// A getter here may be handed a value that holds a reference: it releases it first.
TEST_F(VariableArgumentsTest, GettersReleaseWhatTheOutputHeld) {
  Run({value_test::Number(3)});
  const int32_t id = Variable_FindBuiltIn("argument0");
  Value out = value_test::String("held");
  CountedString* held = out.v.str;
  // The extra reference keeps the string alive through the getter. The count goes from 1 to 2 here
  // and back to 1 when the getter releases the output's share.
  ++held->refCount;
  // The getter is called straight from the table so that the output can start with a string in it.
  ASSERT_TRUE(g_BuiltinVariables[id].getter(self_, kNoIndex, &out.v));
  EXPECT_EQ(out.v.real, 3);
  EXPECT_EQ(held->refCount, 1);
  CountedString_Release(held);
}

}  // namespace
