// Searching, reversing, shuffling and the set built-ins.
#include <algorithm>

#include "MathArraysTestSupport.h"
#include "runtime/Files/Base/Random.h"

namespace {

using namespace math_builtins;
using namespace arrays_test;

using MathArraysSearchTest = ArraysTest;

// Takes the list by value, so the argument lists in the case tables stay as written and can be
// used for a second call.
std::vector<Value> With(Value first, std::vector<Value> rest) {
  rest.insert(rest.begin(), first);
  return rest;
}

TEST_F(MathArraysSearchTest, ContainsAndGetIndexWalkTheRange) {
  struct Case {
    std::vector<Value> arguments;  // after the array [10, "b", 30, "b"]
    const char* contains;
    const char* index;
  };
  // The index reported is a position in the array whatever the direction: searching backward from
  // the end finds the "b" at 3, not at step 0. An offset of 1 starts past the 10 and misses it,
  // and a length of 0 finds nothing. The number 30.000001 matches 30 within the tolerance.
  const Case cases[] = {
      {{String("b")}, "true", "1"},
      {{Number(30.000001)}, "true", "2"},
      {{Number(31)}, "false", "-1"},
      {{String("b"), Number(-1), Number(-4)}, "true", "3"},
      {{String("b"), Number(2)}, "true", "3"},
      {{Number(10), Number(1)}, "false", "-1"},
      {{Number(10), Number(0), Number(0)}, "false", "-1"},
  };
  for (const Case& c : cases) {
    Value array = Array({Number(10), String("b"), Number(30), String("b")});
    EXPECT_EQ(Describe(CallWith(F_ArrayContains, "array_contains", With(array, c.arguments))), c.contains);
    EXPECT_EQ(Describe(CallWith(F_ArrayGetIndex, "array_get_index", With(array, c.arguments))), c.index);
  }
  // A first argument that is not an array gives the same answers as a search that finds nothing.
  EXPECT_EQ(Describe(Call(F_ArrayContains, "array_contains", {Number(1), Number(1)})), "false");
  EXPECT_EQ(Describe(Call(F_ArrayGetIndex, "array_get_index", {Number(1), Number(1)})), "-1");
}

TEST_F(MathArraysSearchTest, ContainsExtMatchesAnyOrCountsMatchingElements) {
  struct Case {
    Value array;
    Value values;
    std::vector<Value> rest;  // require_all, offset, length
    const char* expected;
  };
  // With require_all the built-in counts the array elements that match some value and compares
  // that count with the number of values. So [1,1] against [1,2] gives two matches and is true
  // although 2 does not occur, while [1,3] gives one match and is false. An empty list of values
  // is true; an empty array against one value is false. Offset 1 skips the 1 at index 0 and turns
  // that row false.
  const Case cases[] = {
      {Array({Number(1), Number(2), Number(3)}), Array({Number(4), Number(5)}), {}, "false"},
      {Array({Number(1), Number(2), Number(3)}), Array({Number(4), Number(3)}), {}, "true"},
      {Array({Number(1), Number(2)}), Array({Number(1), Number(2)}), {Bool(1)}, "true"},
      {Array({Number(1), Number(1)}), Array({Number(1), Number(2)}), {Bool(1)}, "true"},
      {Array({Number(1), Number(3)}), Array({Number(1), Number(2)}), {Bool(1)}, "false"},
      {Array({Number(1)}), Array({}), {}, "true"},
      {Array({}), Array({Number(1)}), {}, "false"},
      {Array({Number(1), Number(2), Number(3)}), Array({Number(1)}), {Bool(0), Number(1)}, "false"},
      {Array({Number(1), Number(2), Number(3)}), Array({Number(2), Number(3)}), {Bool(1), Number(1), Number(2)}, "true"},
  };
  for (const Case& c : cases) {
    std::vector<Value> arguments = {c.array, c.values};
    arguments.insert(arguments.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(Describe(CallWith(F_ArrayContainsExt, "array_contains_ext", arguments)), c.expected)
        << Describe(c.array) << " " << Describe(c.values);
  }
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysSearchTest, ReverseCopiesTheRangeAndReverseExtSwapsInPlace) {
  struct Case {
    std::vector<Value> range;
    const char* reversed;  // array_reverse's new array
    const char* inPlace;   // the array after array_reverse_ext
    const char* count;
  };
  // The new array holds the walk read backward: offset 3 with length -3 visits 4, 3, 2 and gives
  // [2,3,4]. In place the direction makes no difference, since the same slots 1 to 3 are swapped
  // end for end, so that row and the one for offset 1 with length 3 both leave [1,4,3,2,5].
  const Case cases[] = {
      {{}, "[5,4,3,2,1]", "[5,4,3,2,1]", "5"},
      {{Number(1), Number(3)}, "[4,3,2]", "[1,4,3,2,5]", "3"},
      {{Number(3), Number(-3)}, "[2,3,4]", "[1,4,3,2,5]", "3"},
      {{Number(0), Number(2)}, "[2,1]", "[2,1,3,4,5]", "2"},
      {{Number(4), Number(1)}, "[5]", "[1,2,3,4,5]", "1"},
      {{Number(0), Number(0)}, "[]", "[1,2,3,4,5]", "0"},
  };
  for (const Case& c : cases) {
    Value array = Array({Number(1), Number(2), Number(3), Number(4), Number(5)});
    EXPECT_EQ(Describe(CallWith(F_ArrayReverse, "array_reverse", With(array, c.range))), c.reversed);
    // The copying form must leave its source alone, and the in-place call below relies on starting
    // from the same five values.
    EXPECT_EQ(Describe(array), "[1,2,3,4,5]");
    EXPECT_EQ(Describe(CallWith(F_ArrayReverseExt, "array_reverse_ext", With(array, c.range))), c.count);
    EXPECT_EQ(Describe(array), c.inPlace);
  }
}

TEST_F(MathArraysSearchTest, SetsKeepFirstOccurrencesInOrder) {
  struct Case {
    arrays_test::Handler handler;
    const char* name;
    std::vector<Value> arguments;
    const char* expected;
  };
  // The first member met stands for its equals, so 1 and 1.000001 give 1. Order follows the walk:
  // [3,1,3,2] read from the end is 2, 3, 1, 3 and gives [2,3,1]. An intersection takes its order
  // from the first array and lists a value once, however often it occurs. One empty array among
  // the arguments empties the intersection but adds nothing to a union.
  const Case cases[] = {
      {F_ArrayUnique, "array_unique", {Array({Number(1), Number(1.000001), String("a"), String("a")})}, "[1,\"a\"]"},
      {F_ArrayUnique, "array_unique", {Array({Number(3), Number(1), Number(3), Number(2)}), Number(-1), Number(-4)}, "[2,3,1]"},
      {F_ArrayUnique, "array_unique", {Array({Number(0.5), Number(1)})}, "[0.5,1]"},
      // Close values with different hashes (0 and 1) are two members.
      {F_ArrayUnique, "array_unique", {Array({Number(0.999999), Number(1.000001)})}, "[0.999999,1.000001]"},
      {F_ArrayUnion, "array_union", {Array({Number(0.999999)}), Array({Number(1.000001)})}, "[0.999999,1.000001]"},
      {F_ArrayIntersection, "array_intersection", {Array({Number(0.999999)}), Array({Number(1.000001)})}, "[]"},
      {F_ArrayUnion, "array_union", {Array({Number(1), Number(2)}), Array({Number(2), Number(3)})}, "[1,2,3]"},
      {F_ArrayUnion, "array_union", {Array({String("x"), String("x")}), Array({}), Array({String("y"), String("x")})}, "[\"x\",\"y\"]"},
      {F_ArrayIntersection, "array_intersection",
       {Array({Number(3), Number(1), Number(3), Number(2)}), Array({Number(1), Number(3)}), Array({Number(3), Number(1), Number(4)})},
       "[3,1]"},
      {F_ArrayIntersection, "array_intersection", {Array({Number(1), Number(2)}), Array({Number(2), Number(2)})}, "[2]"},
      {F_ArrayIntersection, "array_intersection", {Array({Number(1)}), Array({Number(1)}), Array({})}, "[]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(CallWith(c.handler, c.name, c.arguments)), c.expected) << c.name;
  }
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysSearchTest, UniqueExtPacksTheDistinctValuesAtTheRangeStart) {
  struct Case {
    std::vector<Value> range;
    const char* array;
    const char* count;
  };
  // Values are packed from where the walk starts, in its direction, and the length stays 6.
  // Forward, 1, 2, 3 go to slots 0 to 2 and the old 2, 3, 3 remain behind them. Backward, 3, 2, 1
  // go to slots 5, 4, 3. The count returned tells the caller how many slots are meaningful.
  const Case cases[] = {
      {{}, "[1,2,3,2,3,3]", "3"},
      {{Number(-1), Number(-6)}, "[1,1,2,1,2,3]", "3"},
      {{Number(2)}, "[1,1,2,3,3,3]", "2"},
  };
  for (const Case& c : cases) {
    Value array = Array({Number(1), Number(1), Number(2), Number(2), Number(3), Number(3)});
    EXPECT_EQ(Describe(CallWith(F_ArrayUniqueExt, "array_unique_ext", With(array, c.range))), c.count);
    EXPECT_EQ(Describe(array), c.array);
  }
}

TEST_F(MathArraysSearchTest, SetErrors) {
  struct Case {
    arrays_test::Handler handler;
    const char* name;
    std::vector<Value> arguments;
    const char* result;
    const char* message;
  };
  // Too few arguments give undefined, while a wrong kind of argument gives an empty array,
  // whichever position it is in.
  const Case cases[] = {
      {F_ArrayUnion, "array_union", {Array({})}, "undefined", "array_union :: needs at least 2 arguments to operate on"},
      {F_ArrayIntersection, "array_intersection", {Array({})}, "undefined",
       "array_intersection :: needs at least 2 arguments to operate on"},
      {F_ArrayUnion, "array_union", {Array({Number(1)}), Number(2)}, "[]", "array_union :: argument 1 is not an array"},
      {F_ArrayIntersection, "array_intersection", {Number(1), Array({})}, "[]", "array_intersection :: argument 0 is not an array"},
      {F_ArrayUnique, "array_unique", {String("s")}, "[]", "array_unique :: argument 0 is not an array"},
  };
  for (const Case& c : cases) {
    errors.Clear();
    EXPECT_EQ(Describe(CallWith(c.handler, c.name, c.arguments)), c.result) << c.name;
    EXPECT_EQ(errors.Last(), c.message);
  }
}

// The exchanges that the shuffle of a window of `count` elements makes, replayed from the seed.
std::vector<int> ExpectedShuffle(uint32_t seed, int count) {
  std::vector<int> order(count);
  // Starts from the identity, so order[i] ends as the window position whose element lands at i.
  for (int i = 0; i < count; ++i) order[i] = i;
  Random_SetSeed(seed);
  for (int n = 0; n < 8 * count; ++n) {
    // Two separate statements fix which draw becomes i and which j. Written as two arguments of
    // one call, their order would be left to the compiler.
    uint32_t i = Random_Int(count);
    uint32_t j = Random_Int(count);
    std::swap(order[i], order[j]);
  }
  return order;
}

TEST_F(MathArraysSearchTest, ShuffleReplaysFromTheSeedAndDrawsSixteenPerElement) {
  const uint32_t seed = 12345;
  std::vector<int> expected = ExpectedShuffle(seed, 5);
  // The generator now stands just after the replayed draws, so this value serves as a mark for how
  // many numbers the real shuffle uses. It must be read before the seed is set again.
  uint32_t nextAfter = Random_Next();

  // Each value equals its own index, so a shuffled value tells where it came from. The window
  // starts at 1, hence the + 1 in the checks below.
  Value array = Array({Number(0), Number(1), Number(2), Number(3), Number(4), Number(5), Number(6)});
  Random_SetSeed(seed);
  Value shuffled = Call(F_ArrayShuffle, "array_shuffle", {array, Number(1), Number(5)});
  // Five elements make 8 * 5 = 40 exchanges with two draws each. One draw more or less would give
  // a different next number.
  EXPECT_EQ(Random_Next(), nextAfter);  // 80 draws, no more
  ASSERT_EQ(shuffled.v.arr->Length(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RValue_ToReal(shuffled.v.arr->ElementAt(i)), expected[i] + 1);
  EXPECT_EQ(Describe(array), "[0,1,2,3,4,5,6]");

  // In place, over the same window given backward; the elements outside it stay.
  Random_SetSeed(seed);
  // Offset 5 with length -5 covers slots 5 down to 1. The exchanges count from the lowest slot, so
  // the result matches the forward window.
  EXPECT_EQ(Describe(Call(F_ArrayShuffleExt, "array_shuffle_ext", {array, Number(5), Number(-5)})), "undefined");
  EXPECT_EQ(Random_Next(), nextAfter);
  EXPECT_EQ(RValue_ToReal(array.v.arr->ElementAt(0)), 0);
  EXPECT_EQ(RValue_ToReal(array.v.arr->ElementAt(6)), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RValue_ToReal(array.v.arr->ElementAt(1 + i)), expected[i] + 1);

  // A window with no elements has nothing to draw an index from and must end before asking for
  // one.
  EXPECT_EQ(Describe(Call(F_ArrayShuffle, "array_shuffle", {Array({})})), "[]");
  EXPECT_EQ(errors.Count(), 0u);
}

}  // namespace
