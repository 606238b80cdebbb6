// array_sort: the three orders, and orders that are not total (mixed kinds, comparators that lie,
// fail or change the array) which must still give a permutation and never read outside it.
#include <algorithm>
#include <stdexcept>

#include "MathArraysTestSupport.h"

namespace {

using namespace math_builtins;
using namespace arrays_test;

uint32_t g_Lies = 1;  // the lying comparator's generator state
int g_CallsLeft = 0;  // calls until FailsLater raises its error
Value g_Target;       // the array that ShrinksTarget cuts
Value g_Inner;        // the array that SortsInside sorts from within a comparator

RValue* Descending(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  RValue_AssignReal(result, RValue_ToReal(args[1]) - RValue_ToReal(args[0]));
  return result;
}
// Answers -1, 0 or 1 at random, whatever it is asked.
RValue* Lies(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  g_Lies = g_Lies * 1103515245u + 12345u;
  RValue_AssignReal(result, static_cast<double>((g_Lies >> 16) % 3) - 1.0);
  return result;
}
RValue* FailsLater(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (--g_CallsLeft == 0) throw std::runtime_error("script error");
  RValue_AssignReal(result, RValue_ToReal(args[0]) - RValue_ToReal(args[1]));
  return result;
}
RValue* ShrinksTarget(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  g_Target.v.arr->Resize(2);
  RValue_AssignReal(result, RValue_ToReal(args[0]) - RValue_ToReal(args[1]));
  return result;
}
RValue* SortsInside(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  Call(F_ArraySort, "array_sort", {g_Inner, Bool(0)});
  RValue_AssignReal(result, RValue_ToReal(args[0]) - RValue_ToReal(args[1]));
  return result;
}
void AscendingBuiltin(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  RValue_AssignReal(result, RValue_ToReal(&args[0]) - RValue_ToReal(&args[1]));
}

class MathArraysSortTest : public ArraysTest {
 protected:
  void TearDown() override {
    g_Target = Value();
    g_Inner = Value();
    ArraysTest::TearDown();
  }
};

// The descriptions of the elements, sorted: equal for two permutations of one array.
std::vector<std::string> Multiset(const Value& array) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < array.v.arr->Length(); ++i) items.push_back(Describe(array.v.arr->ElementAt(i)));
  std::sort(items.begin(), items.end());
  return items;
}

TEST_F(MathArraysSortTest, AscendingDescendingAndByComparator) {
  Function_Register("test_ascending", AscendingBuiltin, 2);
  int32_t id = -1;
  ASSERT_TRUE(Function_FindByName("test_ascending", &id));
  struct Case {
    Value array;
    std::vector<Value> order;
    const char* expected;
  };
  const Case cases[] = {
      {Array({Number(3), Number(1), Number(2)}), {Bool(1)}, "[1,2,3]"},
      {Array({Number(3), Number(1), Number(2)}), {Bool(0)}, "[3,2,1]"},
      {Array({Number(3), Number(1), Number(2)}), {}, "[1,2,3]"},
      {Array({String("b"), String("c"), String("a")}), {Bool(1)}, "[\"a\",\"b\",\"c\"]"},
      {Array({Number(1), Number(5), Number(2), Number(4)}), {Method(Descending)}, "[5,4,2,1]"},
      {Array({Number(1), Number(5), Number(2), Number(4)}), {Number(id)}, "[1,2,4,5]"},
      {Array({Number(7)}), {Method(Descending)}, "[7]"},
      {Array({}), {Bool(1)}, "[]"},
  };
  for (const Case& c : cases) {
    std::vector<Value> arguments = {c.array};
    arguments.insert(arguments.end(), c.order.begin(), c.order.end());
    EXPECT_EQ(Describe(CallWith(F_ArraySort, "array_sort", arguments)), "undefined");
    EXPECT_EQ(Describe(c.array), c.expected);
  }
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysSortTest, ManyNumbersSortAsTheStandardSortDoes) {
  std::vector<double> numbers;
  uint32_t state = 7;
  Value array = Array({});
  for (int i = 0; i < 1000; ++i) {
    state = state * 1664525u + 1013904223u;
    numbers.push_back(static_cast<double>(state % 5000));
    Value number = Number(numbers.back());
    Call(F_ArrayPush, "array_push", {array, number});
  }
  Call(F_ArraySort, "array_sort", {array, Bool(0)});
  std::sort(numbers.begin(), numbers.end(), std::greater<double>());
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(RValue_ToReal(array.v.arr->ElementAt(i)), numbers[i]) << i;
}

// Orders that are no orders: every element is still there exactly once, the counts of shared
// values are as before, and the sanitizer build sees no read outside the blocks.
TEST_F(MathArraysSortTest, OrdersThatAreNotTotalGiveAPermutation) {
  Value text = String("shared");
  Value inner = Array({Number(1)});
  Value array = Array({});
  for (int i = 0; i < 300; ++i) {
    switch (i % 5) {
      case 0: Call(F_ArrayPush, "array_push", {array, Number(i)}); break;
      case 1: Call(F_ArrayPush, "array_push", {array, text}); break;
      case 2: Call(F_ArrayPush, "array_push", {array, inner}); break;
      case 3: Call(F_ArrayPush, "array_push", {array, value_test::Undefined()}); break;
      default: Call(F_ArrayPush, "array_push", {array, String(std::to_string(i).c_str())}); break;
    }
  }
  const std::vector<std::string> before = Multiset(array);
  const int32_t textCount = text.v.str->refCount;
  const int32_t innerCount = inner.v.arr->refCount;

  struct Case {
    const char* label;
    Value order;
  };
  const Case cases[] = {
      {"ascending over mixed kinds", Bool(1)},
      {"descending over mixed kinds", Bool(0)},
      {"a comparator that lies", Method(Lies)},
  };
  for (const Case& c : cases) {
    Call(F_ArraySort, "array_sort", {array, c.order});
    EXPECT_EQ(Multiset(array), before) << c.label;
    EXPECT_EQ(text.v.str->refCount, textCount) << c.label;
    EXPECT_EQ(inner.v.arr->refCount, innerCount) << c.label;
  }
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysSortTest, AComparatorErrorLeavesTheArrayAsItWas) {
  Value text = String("t");
  Value array = Array({Number(5), text, Number(1), Number(4), Number(2), Number(3)});
  const int32_t textCount = text.v.str->refCount;
  Value method = Method(FailsLater);
  std::vector<RValue> args = {array.v, method.v};
  Value result;
  RValue_InitUndefined(&result.v);
  g_CallsLeft = 4;
  BuiltinCallScope call("array_sort", 2);
  EXPECT_THROW(F_ArraySort(&result.v, nullptr, nullptr, 2, args.data()), std::runtime_error);
  EXPECT_EQ(Describe(array), "[5,\"t\",1,4,2,3]");
  EXPECT_EQ(text.v.str->refCount, textCount);
}

TEST_F(MathArraysSortTest, AComparatorMayChangeTheArrayItSorts) {
  g_Target = Array({Number(5), Number(4), Number(3), Number(2), Number(1)});
  Call(F_ArraySort, "array_sort", {g_Target, Method(ShrinksTarget)});
  EXPECT_EQ(Describe(g_Target), "[1,2]");  // as many sorted values as it still holds

  // A sort started from inside a comparator does not disturb the one that called it.
  g_Inner = Array({Number(1), Number(3), Number(2)});
  Value outer = Array({Number(9), Number(7), Number(8)});
  Call(F_ArraySort, "array_sort", {outer, Method(SortsInside)});
  EXPECT_EQ(Describe(outer), "[7,8,9]");
  EXPECT_EQ(Describe(g_Inner), "[3,2,1]");
}

}  // namespace
