// The array range (offset and length) and the built-ins that call a function back per element:
// which elements are visited in which order, what each builds, refused arguments, and callbacks
// that change the array or raise a script error.
#include <stdexcept>

#include "MathArraysTestSupport.h"

namespace {

using namespace math_builtins;
using namespace arrays_test;

// Every callback call, as "element@index" ("accumulator+element@index" for reduce).
std::vector<std::string> g_Calls;
Value g_Target;  // the array a callback changes

// Joins the log with single spaces; an empty log gives an empty string, which the tests use to
// show that no callback ran.
std::string Calls() {
  std::string text;
  for (const std::string& call : g_Calls) text += (text.empty() ? "" : " ") + call;
  return text;
}
// Answers -1 for an argument that was not passed, so a callback given too few arguments yields a
// wrong number instead of reading past the list.
double RealArg(RValue** args, int32_t argc, int32_t i) { return i < argc ? RValue_ToReal(args[i]) : -1; }
void LogElement(int32_t argc, RValue** args) {
  // A "?" in the log means that the built-in passed no index. Strings are logged with their
  // quotes, as Describe writes them.
  g_Calls.push_back(Describe(args[0]) + "@" + (argc > 1 ? Describe(args[1]) : "?"));
}

// The answer is the same for each element, so the range alone decides which elements appear in the
// log.
RValue* Truthy(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  LogElement(argc, args);
  RValue_AssignBool(result, 1);
  return result;
}
RValue* IsEven(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  LogElement(argc, args);
  // The cast drops the fraction before the parity test. A missing argument arrives as -1 and
  // counts as odd.
  RValue_AssignBool(result, static_cast<int64_t>(RealArg(args, argc, 0)) % 2 == 0);
  return result;
}
RValue* Doubled(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  RValue_AssignReal(result, 2 * RealArg(args, argc, 0));
  return result;
}
RValue* BelowThree(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  RValue_AssignBool(result, RealArg(args, argc, 0) < 3);
  return result;
}
RValue* Sum(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // Needs all three arguments, accumulator, element and index, and reads them without looking at
  // argc.
  g_Calls.push_back(Describe(args[0]) + "+" + Describe(args[1]) + "@" + Describe(args[2]));
  RValue_AssignReal(result, RealArg(args, argc, 0) + RealArg(args, argc, 1));
  return result;
}
// For array_create_ext, where the first argument is the index of the slot being filled.
RValue* Square(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  g_Calls.push_back(Describe(args[0]));
  RValue_AssignReal(result, RealArg(args, argc, 0) * RealArg(args, argc, 0));
  return result;
}
// Cuts the target array to one element on its first call.
RValue* Shrinks(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  LogElement(argc, args);
  // The log already contains the current call, so a size of 1 means the first one. The test must
  // clear g_Calls before each walk, or the cut would not happen.
  if (g_Calls.size() == 1) g_Target.v.arr->Resize(1);
  RValue_AssignBool(result, 1);
  return result;
}
// Raises a script error at index 1.
RValue* FailsAtOne(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // Throws before the result is written, so nothing from index 1 can reach the built-in's output.
  if (RealArg(args, argc, 1) == 1) throw std::runtime_error("script error");
  RValue_AssignReal(result, 10 * RealArg(args, argc, 0));
  return result;
}
// Built-ins take their arguments as one block of RValue and return nothing, unlike the script
// callbacks above, which take an array of pointers and return the result.
void IsEvenBuiltin(RValue* result, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  RValue_AssignBool(result, argc > 0 && static_cast<int64_t>(RValue_ToReal(&args[0])) % 2 == 0);
}

class MathArraysRangeTest : public ArraysTest {
 protected:
  void SetUp() override {
    ArraysTest::SetUp();
    g_Calls.clear();
  }
  void TearDown() override {
    // The global outlives the test, so its hold on the array is dropped here, before the base
    // class tears down.
    g_Target = Value();
    ArraysTest::TearDown();
  }
};

TEST_F(MathArraysRangeTest, TheRangeRuleSelectsAndOrdersTheWalk) {
  struct Case {
    std::vector<Value> range;  // offset, length
    const char* walked;
  };
  // A negative offset counts from the end: -1 is index 2 of 3. Offsets beyond either end are
  // pulled to the nearest index, so 5 becomes 2 and -5 becomes 0. A negative length walks backward
  // and stops at index 0: offset 1 with length -5 visits 1 and 0. Fractions are dropped, so length
  // 2.9 visits two elements. A NaN offset acts as 0 and a NaN length as if none were given. The
  // length -1e300 fits no integer type and must still end as a walk of three elements.
  const Case cases[] = {
      {{}, "10@0 20@1 30@2"},
      {{Number(5)}, "30@2"},
      {{Number(-1)}, "30@2"},
      {{Number(-5)}, "10@0 20@1 30@2"},
      {{Number(1), Number(-5)}, "20@1 10@0"},
      {{Number(0), Number(2.9)}, "10@0 20@1"},
      {{Number(0), Number(0)}, ""},
      {{Number(1.7), Number(1)}, "20@1"},
      {{Number(-1), Number(-2)}, "30@2 20@1"},
      {{Number(std::nan("")), Number(1)}, "10@0"},
      {{Number(1), Number(std::nan(""))}, "20@1 30@2"},
      {{Number(2), Number(-1e300)}, "30@2 20@1 10@0"},
  };
  Value callback = Method(Truthy);
  for (const Case& c : cases) {
    g_Calls.clear();
    std::vector<Value> arguments = {Array({Number(10), Number(20), Number(30)}), callback};
    arguments.insert(arguments.end(), c.range.begin(), c.range.end());
    CallWith(F_ArrayForeach, "array_foreach", arguments);
    EXPECT_EQ(Calls(), c.walked) << arguments.size();
  }
  g_Calls.clear();
  // Offset 0 is not a valid index here, so an empty array has to end the walk before any offset is
  // pulled into range.
  Call(F_ArrayForeach, "array_foreach", {Array({}), callback, Number(0), Number(10)});
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysRangeTest, WalkersBuildTheirResults) {
  struct Case {
    arrays_test::Handler handler;
    const char* name;
    CompiledScriptFunction callback;
    std::vector<Value> range;
    const char* result;
    const char* array;  // the array afterwards
  };
  // New arrays are filled in walk order: mapping from index 2 with length -2 gives [6,4]. The
  // forms that write in place return a count and pack from the start of the walk in its direction.
  // Filtering backward from index 3 keeps 4 and then 2, stores them at 3 and 2, and gives
  // [1,2,2,4]. Slots not written keep their old values. The index found is a position in the
  // array, not in the walk. array_all over no elements is true. array_copy_while stops at the
  // first refusal, so going backward it meets 4 and copies nothing.
  const Case cases[] = {
      {F_ArrayMap, "array_map", Doubled, {}, "[2,4,6,8]", "[1,2,3,4]"},
      {F_ArrayMap, "array_map", Doubled, {Number(2), Number(-2)}, "[6,4]", "[1,2,3,4]"},
      {F_ArrayMapExt, "array_map_ext", Doubled, {Number(1), Number(2)}, "2", "[1,4,6,4]"},
      {F_ArrayFilter, "array_filter", IsEven, {}, "[2,4]", "[1,2,3,4]"},
      {F_ArrayFilter, "array_filter", IsEven, {Number(-1), Number(-4)}, "[4,2]", "[1,2,3,4]"},
      {F_ArrayFilterExt, "array_filter_ext", IsEven, {}, "2", "[2,4,3,4]"},
      {F_ArrayFilterExt, "array_filter_ext", IsEven, {Number(3), Number(-4)}, "2", "[1,2,2,4]"},
      {F_ArrayFindIndex, "array_find_index", IsEven, {}, "1", "[1,2,3,4]"},
      {F_ArrayFindIndex, "array_find_index", IsEven, {Number(-1), Number(-4)}, "3", "[1,2,3,4]"},
      {F_ArrayFindIndex, "array_find_index", IsEven, {Number(0), Number(1)}, "-1", "[1,2,3,4]"},
      {F_ArrayAny, "array_any", IsEven, {}, "true", "[1,2,3,4]"},
      {F_ArrayAny, "array_any", IsEven, {Number(0), Number(1)}, "false", "[1,2,3,4]"},
      {F_ArrayAll, "array_all", IsEven, {}, "false", "[1,2,3,4]"},
      {F_ArrayAll, "array_all", IsEven, {Number(1), Number(1)}, "true", "[1,2,3,4]"},
      {F_ArrayAll, "array_all", IsEven, {Number(0), Number(0)}, "true", "[1,2,3,4]"},
      {F_ArrayCopyWhile, "array_copy_while", BelowThree, {}, "[1,2]", "[1,2,3,4]"},
      {F_ArrayCopyWhile, "array_copy_while", BelowThree, {Number(-1), Number(-4)}, "[]", "[1,2,3,4]"},
  };
  for (const Case& c : cases) {
    // Built anew for each row, because some of the built-ins write into it.
    Value array = Array({Number(1), Number(2), Number(3), Number(4)});
    std::vector<Value> arguments = {array, Method(c.callback)};
    arguments.insert(arguments.end(), c.range.begin(), c.range.end());
    Value result = CallWith(c.handler, c.name, arguments);
    EXPECT_EQ(Describe(result), c.result) << c.name << " " << c.range.size();
    EXPECT_EQ(Describe(array), c.array) << c.name << " " << c.range.size();
  }
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysRangeTest, ReduceStartsFromInitOrTheFirstElement) {
  struct Case {
    Value array;
    std::vector<Value> rest;  // init, offset, length
    const char* result;
    const char* calls;
  };
  // With init 10 the walk goes 10+1, 11+2, 13+3 and ends at 16. Without init the first element
  // becomes the accumulator and the calls begin at index 1, so one element is returned with no
  // call at all. An empty array gives undefined even when an init is passed. Offset -1 with length
  // -2 adds 3 and then 2 to the init 0.
  const Case cases[] = {
      {Array({Number(5)}), {}, "5", ""},
      {Array({}), {}, "undefined", ""},
      {Array({}), {Number(10)}, "undefined", ""},
      {Array({Number(1), Number(2), Number(3)}), {Number(10)}, "16", "10+1@0 11+2@1 13+3@2"},
      {Array({Number(1), Number(2), Number(3)}), {}, "6", "1+2@1 3+3@2"},
      {Array({Number(1), Number(2), Number(3)}), {Number(0), Number(-1), Number(-2)}, "5", "0+3@2 3+2@1"},
  };
  for (const Case& c : cases) {
    g_Calls.clear();
    std::vector<Value> arguments = {c.array, Method(Sum)};
    arguments.insert(arguments.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(Describe(CallWith(F_ArrayReduce, "array_reduce", arguments)), c.result) << c.calls;
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(MathArraysRangeTest, CreateExtCallsFromTheHighestIndexDown) {
  Value created = Call(F_ArrayCreateExt, "array_create_ext", {Number(3), Method(Square)});
  // The calls run 2, 1, 0, yet each result lands in the slot of its own index. A callback with
  // side effects sees the reversed order.
  EXPECT_EQ(Describe(created), "[0,1,4]");
  EXPECT_EQ(Calls(), "2 1 0");
  EXPECT_EQ(Describe(Call(F_ArrayCreateExt, "array_create_ext", {Number(0), Method(Square)})), "[]");
}

TEST_F(MathArraysRangeTest, AFunctionIdIsAsGoodAsAMethod) {
  Function_Register("test_is_even", IsEvenBuiltin, 2);
  int32_t id = -1;
  // The id is looked up by name because it is assigned at registration; the array built-ins then
  // receive it as a plain number.
  ASSERT_TRUE(Function_FindByName("test_is_even", &id));
  Value array = Array({Number(1), Number(2), Number(3), Number(4)});
  EXPECT_EQ(Describe(Call(F_ArrayFilter, "array_filter", {array, Number(id)})), "[2,4]");
  EXPECT_EQ(Describe(Call(F_ArrayFindIndex, "array_find_index", {array, Number(id)})), "1");
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysRangeTest, RefusedArgumentsLeaveTheDefaultResults) {
  struct Case {
    arrays_test::Handler handler;
    const char* name;
    const char* result;
  };
  // Each default is what a walk over no elements would give: true for array_all, false for
  // array_any, -1 for a search, 0 for a count.
  const Case cases[] = {
      {F_ArrayForeach, "array_foreach", "undefined"}, {F_ArrayMap, "array_map", "[]"},
      {F_ArrayMapExt, "array_map_ext", "0"},          {F_ArrayFilter, "array_filter", "[]"},
      {F_ArrayFilterExt, "array_filter_ext", "0"},    {F_ArrayFindIndex, "array_find_index", "-1"},
      {F_ArrayAny, "array_any", "false"},             {F_ArrayAll, "array_all", "true"},
      {F_ArrayCopyWhile, "array_copy_while", "[]"},   {F_ArrayReduce, "array_reduce", "undefined"},
  };
  for (const Case& c : cases) {
    errors.Clear();
    EXPECT_EQ(Describe(Call(c.handler, c.name, {String("no array"), Method(Truthy)})), c.result) << c.name;
    EXPECT_EQ(errors.Last(), std::string(c.name) + " :: argument 0 is not an array");
    errors.Clear();
    // The array is valid and has an element, so a default result here shows that the callback is
    // checked before any element is handled.
    EXPECT_EQ(Describe(Call(c.handler, c.name, {Array({Number(1)}), String("f")})), c.result) << c.name;
    EXPECT_EQ(errors.Last(), std::string(c.name) + " :: argument 1 is neither a method or a function");
  }
  // Truthy logs each call, so an empty log proves that no refused call got as far as its callback.
  EXPECT_EQ(Calls(), "");
}

// A callback that cuts the array short: the walk stops at the end of what is left and never
// reads past it (the sanitizer build checks the reads).
TEST_F(MathArraysRangeTest, ACallbackThatShrinksTheArrayEndsTheWalk) {
  struct Case {
    arrays_test::Handler handler;
    const char* name;
    const char* result;
  };
  // The first call leaves one element, so index 1 no longer exists when the walk gets there. The
  // counts are 1 because they cover the elements handled, not the four the walk started with.
  const Case cases[] = {
      {F_ArrayForeach, "array_foreach", "undefined"},
      {F_ArrayMapExt, "array_map_ext", "1"},
      {F_ArrayFilterExt, "array_filter_ext", "1"},
      {F_ArrayFilter, "array_filter", "[\"a\"]"},
      {F_ArrayAll, "array_all", "true"},
  };
  for (const Case& c : cases) {
    g_Calls.clear();
    g_Target = Array({String("a"), String("b"), String("c"), String("d")});
    Value result = Call(c.handler, c.name, {g_Target, Method(Shrinks)});
    EXPECT_EQ(Calls(), "\"a\"@0") << c.name;
    EXPECT_EQ(Describe(result), c.result) << c.name;
    // The in-place forms must not grow the array back by storing at an index that has been cut
    // away.
    EXPECT_EQ(g_Target.v.arr->Length(), 1) << c.name;
  }
  // Backward from the end: the first call leaves only index 0, so the next index is past the end.
  g_Calls.clear();
  g_Target = Array({String("a"), String("b"), String("c")});
  Call(F_ArrayForeach, "array_foreach", {g_Target, Method(Shrinks), Number(-1), Number(-3)});
  EXPECT_EQ(Calls(), "\"c\"@2");
}

TEST_F(MathArraysRangeTest, AScriptErrorInACallbackKeepsThePartialResult) {
  Value array = Array({Number(1), Number(2), Number(3)});
  Value method = Method(FailsAtOne);
  // Calls the handler directly so that the result can still be read after the throw. These are
  // plain copies of the RValues, so array and method have to outlive them.
  std::vector<RValue> args = {array.v, method.v};
  Value result;
  RValue_InitUndefined(&result.v);
  BuiltinCallScope call("array_map", 2);
  EXPECT_THROW(F_ArrayMap(&result.v, nullptr, nullptr, 2, args.data()), std::runtime_error);
  // The new array has its full length from the start: index 0 holds 10, and the slots not reached
  // are still 0.
  EXPECT_EQ(Describe(result), "[10,0,0]");

  RValue_AssignUndefined(&result.v);
  EXPECT_THROW(F_ArrayMapExt(&result.v, nullptr, nullptr, 2, args.data()), std::runtime_error);
  // In place, the change made at index 0 before the error stays, and the later elements keep their
  // old values.
  EXPECT_EQ(Describe(array), "[10,2,3]");
}

}  // namespace
