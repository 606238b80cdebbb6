// Creating, copying, resizing and comparing arrays with the built-ins.
#include "MathArraysTestSupport.h"

namespace {

using namespace math_builtins;
using namespace arrays_test;

using MathArraysEditTest = ArraysTest;

// A missing, zero or negative length gives an empty array. A given fill value goes into each slot
// as it is, so two slots can end up holding one and the same array.
TEST_F(MathArraysEditTest, CreateFillsWithZerosOrSharesOneValue) {
  struct Case {
    std::vector<Value> arguments;
    const char* expected;
  };
  const Case cases[] = {
      {{Number(3)}, "[0,0,0]"},
      {{Number(0)}, "[]"},
      {{Number(-2)}, "[]"},
      {{}, "[]"},
      {{Number(2), String("a")}, "[\"a\",\"a\"]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(CallWith(F_ArrayCreate, "array_create", c.arguments)), c.expected);
  }
  Value inner = Array({});
  Value shared = Call(F_ArrayCreate, "array_create", {Number(2), inner});
  // Compares pointers, because a copied inner array would print the same text. A later write
  // through one slot shows in the other.
  EXPECT_EQ(shared.v.arr->ElementAt(0)->arr, inner.v.arr);
  EXPECT_EQ(shared.v.arr->ElementAt(1)->arr, inner.v.arr);
}

TEST_F(MathArraysEditTest, CopyStoresFromTheHighestIndexDown) {
  struct Case {
    const char* label;
    double destinationIndex;
    double sourceIndex;
    double count;
    bool sameArray;
    const char* expected;
  };
  // Overlapping rows must read as if the source had been saved first. Moving [1,2,3,4] up by one
  // has to store index 3 before 2 and 1, or the 1 would smear into [1,1,1,1]. Moving it down by
  // one needs the opposite order, or the result would be [4,4,4,4]. A source index outside the
  // array uses up its place in the count: with source -1 and count 3, destination 0 keeps its 9
  // and slots 1 and 2 receive 1 and 2. A count of 100 from index 3 stores one element and does not
  // grow the destination to 100.
  const Case cases[] = {
      {"upward within one array", 1, 0, 3, true, "[1,1,2,3]"},
      {"downward within one array", 0, 1, 3, true, "[2,3,4,4]"},
      {"into another array, growing it", 3, 2, 2, false, "[9,0,0,3,4]"},
      {"source indices outside are skipped", 0, -1, 3, false, "[9,1,2]"},
      {"count past the source's end", 0, 3, 100, false, "[4]"},
      {"count 0", 0, 0, 0, false, "[9]"},
      {"negative destination indices are skipped", -1, 0, 2, false, "[2]"},
  };
  for (const Case& c : cases) {
    Value source = Array({Number(1), Number(2), Number(3), Number(4)});
    // Copying a Value shares the array behind it, so in the rows for one array both names reach
    // the same elements.
    Value destination = c.sameArray ? source : Array({Number(9)});
    Call(F_ArrayCopy, "array_copy",
         {destination, Number(c.destinationIndex), source, Number(c.sourceIndex), Number(c.count)});
    EXPECT_EQ(Describe(destination), c.expected) << c.label;
  }
  EXPECT_EQ(errors.Count(), 0u);

  Value a = Array({Number(1)});
  // Three arguments instead of five: the call is refused before anything is written.
  Call(F_ArrayCopy, "array_copy", {a, Number(0), a});
  EXPECT_EQ(errors.Last(), "array_copy :: takes 5 arguments");
  EXPECT_EQ(Describe(a), "[1]");
}

TEST_F(MathArraysEditTest, ResizeReleasesWhatItDropsAndGrowsWithZeros) {
  Value text = String("kept");
  // Taken before the array holds the string, so the count must come back to exactly this once the
  // resize drops index 1.
  const int32_t countBefore = text.v.str->refCount;
  Value a = Array({Number(1), text, Number(3)});
  Call(F_ArrayResize, "array_resize", {a, Number(1)});
  EXPECT_EQ(Describe(a), "[1]");
  EXPECT_EQ(text.v.str->refCount, countBefore);
  // Growing again must show zeros in slots 1 and 2, not the string and the 3 that were there
  // before the cut.
  Call(F_ArrayResize, "array_resize", {a, Number(3)});
  EXPECT_EQ(Describe(a), "[1,0,0]");
  // A negative length counts as 0. An empty array has a null element pointer, so code that reads
  // elements has to check the length first.
  Call(F_ArrayResize, "array_resize", {a, Number(-4)});
  EXPECT_EQ(Describe(a), "[]");
  EXPECT_EQ(a.v.arr->elements, nullptr);
}

TEST_F(MathArraysEditTest, PushAppendsInOrderAndPopTakesTheLast) {
  Value a = Array({Number(1)});
  // One call takes several values and keeps their order, so the 4 given last is the first to be
  // popped.
  Call(F_ArrayPush, "array_push", {a, Number(2), String("three"), Number(4)});
  EXPECT_EQ(Describe(a), "[1,2,\"three\",4]");
  EXPECT_EQ(Describe(Call(F_ArrayPop, "array_pop", {a})), "4");
  EXPECT_EQ(Describe(Call(F_ArrayPop, "array_pop", {a})), "\"three\"");
  EXPECT_EQ(Describe(a), "[1,2]");

  // Popping an empty array is no error: it answers undefined and the length stays 0 instead of
  // dropping below it.
  Value empty = Array({});
  EXPECT_EQ(Describe(Call(F_ArrayPop, "array_pop", {empty})), "undefined");
  EXPECT_EQ(Describe(empty), "[]");
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysEditTest, EditorsRefuseImmutableArrays) {
  Value a = Array({Number(1)});
  // Sets the flag directly on the array, after it has been filled, since the editors refuse it
  // from here on.
  a.v.arr->arrayFlags |= ARRAY_FLAG_IMMUTABLE;
  Call(F_ArrayPush, "array_push", {a, Number(2)});
  EXPECT_EQ(errors.Last(), "array_push :: argument 0 cannot be an immutable array");
  Call(F_ArrayResize, "array_resize", {a, Number(0)});
  EXPECT_EQ(errors.Last(), "array_resize :: argument 0 cannot be an immutable array");
  // One check covers both refusals: an applied push would give [1,2], an applied resize [].
  EXPECT_EQ(Describe(a), "[1]");
}

TEST_F(MathArraysEditTest, InsertMovesUpAndFillsGapsWithZeros) {
  struct Case {
    std::vector<Value> arguments;  // after the array [1, 2]
    const char* expected;
  };
  // The index counts in the array before the insertion. Index 5 in a length of 2 fills slots 2 to
  // 4 with zeros and puts the value at 5, while index 2, equal to the length, simply appends. An
  // index with no values after it changes nothing and is not an error.
  const Case cases[] = {
      {{Number(5), String("x")}, "[1,2,0,0,0,\"x\"]"},
      {{Number(0), Number(8), Number(9)}, "[8,9,1,2]"},
      {{Number(1), Number(7)}, "[1,7,2]"},
      {{Number(2), Number(7)}, "[1,2,7]"},
      {{Number(1)}, "[1,2]"},
  };
  for (const Case& c : cases) {
    Value a = Array({Number(1), Number(2)});
    std::vector<Value> arguments = {a};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    CallWith(F_ArrayInsert, "array_insert", arguments);
    EXPECT_EQ(Describe(a), c.expected);
  }
  // Checked before the refused call below, so it speaks for the table rows alone.
  EXPECT_EQ(errors.Count(), 0u);
  Value a = Array({Number(1)});
  Call(F_ArrayInsert, "array_insert", {a, Number(-1), Number(2)});
  EXPECT_EQ(errors.Last(), "array_insert :: base index cannot be negative");
  EXPECT_EQ(Describe(a), "[1]");
}

TEST_F(MathArraysEditTest, DeleteCutsTheCountAndChecksItsArguments) {
  struct Case {
    double index;
    double count;
    const char* expected;
    const char* message;  // "" for none
  };
  // The count is cut to what is left: index 1 with count 100 removes two of the three elements.
  // Index 3, equal to the length, is accepted and removes nothing; 4 is the first index refused. A
  // refused call leaves the array whole.
  const Case cases[] = {
      {1, 100, "[1]", ""},
      {0, 2, "[3]", ""},
      {1, 1, "[1,3]", ""},
      {3, 1, "[1,2,3]", ""},
      {4, 1, "[1,2,3]", "array_delete :: index is not within the array bounds"},
      {-1, 1, "[1,2,3]", "array_delete :: base index cannot be negative"},
      {0, -1, "[1,2,3]", "array_delete :: count delete cannot be negative"},
  };
  for (const Case& c : cases) {
    // Without this a row that expects no message would see the one left by an earlier row.
    errors.Clear();
    Value a = Array({Number(1), Number(2), Number(3)});
    Call(F_ArrayDelete, "array_delete", {a, Number(c.index), Number(c.count)});
    EXPECT_EQ(Describe(a), c.expected) << c.index << "," << c.count;
    EXPECT_EQ(errors.Last(), c.message) << c.index << "," << c.count;
  }
}

TEST_F(MathArraysEditTest, FirstAndLast) {
  Value a = Array({Number(1), String("z")});
  EXPECT_EQ(Describe(Call(F_ArrayFirst, "array_first", {a})), "1");
  EXPECT_EQ(Describe(Call(F_ArrayLast, "array_last", {a})), "\"z\"");
  EXPECT_EQ(Describe(Call(F_ArrayFirst, "array_first", {Array({})})), "undefined");
  EXPECT_EQ(Describe(Call(F_ArrayLast, "array_last", {Array({})})), "undefined");
}

TEST_F(MathArraysEditTest, EqualsComparesNestedArraysByContentWithinEpsilon) {
  struct Case {
    Value left;
    Value right;
    const char* expected;
  };
  // Numbers match within a tolerance: 1 and 1.000001 are equal, 1 and 1.1 are not. Different
  // lengths are unequal even where the shorter array is a prefix of the longer.
  const Case cases[] = {
      {Array({Number(1), Array({Number(2), Number(3)})}), Array({Number(1), Array({Number(2), Number(3)})}), "true"},
      {Array({Number(1)}), Array({Number(1.000001)}), "true"},
      {Array({Number(1)}), Array({Number(1.1)}), "false"},
      {Array({Number(1)}), Array({Number(1), Number(2)}), "false"},
      {Array({String("a")}), Array({String("a")}), "true"},
      {Array({}), Array({}), "true"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(Call(F_ArrayEquals, "array_equals", {c.left, c.right})), c.expected)
        << Describe(c.left) << " " << Describe(c.right);
  }
  // With one argument the result is false and an error is raised, so false alone does not prove
  // that a comparison took place.
  EXPECT_EQ(Describe(Call(F_ArrayEquals, "array_equals", {Array({})})), "false");
  EXPECT_EQ(errors.Last(), "array_equals :: takes 2 arguments");
}

// Arrays that hold themselves, or each other, compare without recursing for ever.
TEST_F(MathArraysEditTest, EqualsEndsOnArraysThatHoldThemselves) {
  Value a = Array({Number(1)});
  Value b = Array({Number(1)});
  // Builds two separate loops of the same shape: a holds b and b holds a, and likewise c and d.
  // Comparing a with c leads to b with d and then back to a with c, so the comparison has to
  // notice a pair it is already working on.
  RValue_Assign(a.v.arr->ElementAt(0), &b.v);
  RValue_Assign(b.v.arr->ElementAt(0), &a.v);
  Value c = Array({Number(1)});
  Value d = Array({Number(1)});
  RValue_Assign(c.v.arr->ElementAt(0), &d.v);
  RValue_Assign(d.v.arr->ElementAt(0), &c.v);
  EXPECT_EQ(Describe(Call(F_ArrayEquals, "array_equals", {a, a})), "true");
  EXPECT_EQ(Describe(Call(F_ArrayEquals, "array_equals", {a, c})), "true");
  // Break the cycles so that the counts can go.
  RValue_AssignReal(a.v.arr->ElementAt(0), 0);
  // One link for each loop is enough. Once c no longer holds d, d can go with its last handle and
  // then gives up its hold on c.
  RValue_AssignReal(c.v.arr->ElementAt(0), 0);
}

TEST_F(MathArraysEditTest, ConcatJoinsInArgumentOrder) {
  Value joined = Call(F_ArrayConcat, "array_concat",
                      {Array({Number(1), Number(2)}), Array({}), Array({String("c")})});
  EXPECT_EQ(Describe(joined), "[1,2,\"c\"]");

  // A bad argument among enough arguments gives an empty array, without the elements of the valid
  // array before it. Too few arguments, below, give undefined.
  Value refused = Call(F_ArrayConcat, "array_concat", {Array({Number(1)}), Number(2)});
  EXPECT_EQ(errors.Last(), "array_concat :: argument 1 is not an array");
  EXPECT_EQ(Describe(refused), "[]");

  errors.Clear();
  Value single = Call(F_ArrayConcat, "array_concat", {Array({Number(1)})});
  EXPECT_EQ(errors.Last(), "array_concat :: needs at least 2 arguments to operate on");
  EXPECT_EQ(Describe(single), "undefined");
}

}  // namespace
