// Length queries and element access built-ins: results, bounds errors and their messages, the
// reference that compiled code passes for nested writes, and copy-on-write.
#include "MathArraysTestSupport.h"
#include "runtime/Files/Code/ArrayAccess.h"

namespace {

using namespace math_builtins;
using namespace arrays_test;

using MathArraysAccessTest = ArraysTest;

// Calls the array handlers directly with built values and compares the outcome as text: Describe
// writes arrays in brackets and strings in quotes, and the errors recorder holds the messages
// raised. A write is checked through the array that was passed in, since copies of a Value refer
// to the same array. The recorder keeps messages until it is cleared, so tests clear it before a
// case whose last message or count matters. The last two tests also set the globals for
// copy-on-write and the current owner, which decide how arrays are shared and marked.
TEST_F(MathArraysAccessTest, LengthQueries) {
  // Row 0 is an array of two and row 1 a plain number, so one value serves both the real row and
  // the row that is no array.
  Value nested = Array({Array({Number(1), Number(2)}), Number(5)});
  struct Case {
    const char* label;
    Value result;
    const char* expected;
  };
  // The calls happen while this table is built, so the error count after the loop covers the whole
  // set.
  const Case cases[] = {
      {"length", Call(F_ArrayLength, "array_length", {Array({Number(1), Number(2), Number(3)})}), "3"},
      {"length of text", Call(F_ArrayLength, "array_length", {String("text")}), "undefined"},
      {"length of nothing", Call(F_ArrayLength, "array_length"), "undefined"},
      {"2d row", Call(F_ArrayLength2d, "array_length_2d", {nested, Number(0)}), "2"},
      {"2d non-array row", Call(F_ArrayLength2d, "array_length_2d", {nested, Number(1)}), "0"},
      {"2d negative", Call(F_ArrayLength2d, "array_length_2d", {nested, Number(-1)}), "0"},
      {"2d past end", Call(F_ArrayLength2d, "array_length_2d", {nested, Number(5)}), "0"},
      {"2d of text", Call(F_ArrayLength2d, "array_length_2d", {String("x"), Number(0)}), "0"},
      {"height", Call(F_ArrayHeight2d, "array_height_2d", {nested}), "2"},
      {"height of text", Call(F_ArrayHeight2d, "array_height_2d", {String("x")}), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(c.result), c.expected) << c.label;
  // A wrong kind or a bad row is a normal answer for the length queries, undefined or 0, and
  // raises no error.
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysAccessTest, GetReadsACopyAndReportsBadIndicesAndKinds) {
  // Three elements make 0 to 2 the valid indices; the number in the error text is this length, not
  // the last index.
  Value a = Array({Number(10), String("s"), Number(30)});
  EXPECT_EQ(Describe(Call(F_ArrayGet, "array_get", {a, Number(1)})), "\"s\"");
  EXPECT_EQ(errors.Count(), 0u);

  struct Case {
    Value index;
    const char* message;
  };
  const Case bad[] = {
      {Number(5), "array_get :: Index [5] out of range [3]"},
      {Number(-1), "array_get :: Index [-1] out of range [3]"},
  };
  for (const Case& c : bad) {
    // Without this, a case that raised nothing could pass on the message of the case before it.
    errors.Clear();
    Value result = Call(F_ArrayGet, "array_get", {a, c.index});
    EXPECT_EQ(errors.Last(), c.message);
    // After the report the read still answers a value, 0, and not undefined.
    EXPECT_EQ(Describe(result), "0");
  }
  errors.Clear();
  Call(F_ArrayGet, "array_get", {String("x"), Number(0)});
  EXPECT_EQ(errors.Last(), "array_get :: argument 0 is not an array 1(00000001)");
}

TEST_F(MathArraysAccessTest, GetFollowsAReferenceAndWriteModeAnswersTheSlot) {
  Value a = Array({Number(1), Number(2)});
  // Points at the variable a itself, so a has to outlive the reference.
  Value reference = Pointer(&a.v);
  EXPECT_EQ(Describe(Call(F_ArrayGet, "array_get", {reference, Number(1)})), "2");

  // Write mode turns the element into an array and answers a pointer to its slot.
  Value slot = Call(F_ArrayGet, "array_get", {a, Number(0), value_test::Bool(1)});
  // Ends the test on another kind, because the next line reads the pointer field.
  ASSERT_EQ(RValue_Kind(&slot.v), KIND_PTR);
  // The answer has to be the array's own slot and not a copy, or a nested write through it would
  // be lost.
  EXPECT_EQ(slot.v.ptr, a.v.arr->ElementAt(0));
  // The number 1 in element 0 has been replaced by an empty array, ready to take the inner write;
  // element 1 is untouched.
  EXPECT_EQ(Describe(a), "[[],2]");
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysAccessTest, SetGrowsWithZerosAndRefusesNegativeIndices) {
  Value a = Array({});
  // Writing index 5 of an empty array makes the length 6, with zeros in places 0 to 4.
  Call(F_ArraySet, "array_set", {a, Number(5), String("x")});
  EXPECT_EQ(Describe(a), "[0,0,0,0,0,\"x\"]");
  EXPECT_EQ(errors.Count(), 0u);

  Value b = Array({Number(1)});
  Call(F_ArraySet, "array_set", {b, Number(-1), Number(9)});
  // Growth works just upwards: a negative index is refused, and the text gives the current length,
  // 1.
  EXPECT_EQ(errors.Last(), "array_set :: variable Index [-1] out of range [1]");
  EXPECT_EQ(Describe(b), "[1]");

  struct Case {
    arrays_test::Handler handler;
    const char* name;
    // A vector, because the rows differ in how many arguments they pass; a missing argument is one
    // of the cases.
    std::vector<Value> arguments;
    const char* message;
  };
  const Case refused[] = {
      {F_ArraySet, "array_set", {b, Number(0)}, "array_set :: takes 3 arguments"},
      {F_ArraySet, "array_set", {Number(3), Number(0), Number(1)}, "array_set :: argument 0 is not an array"},
      {F_ArraySetPre, "array_set_pre", {b, Number(0)}, "array_set_pre :: takes 3 arguments"},
      {F_ArraySetPre, "array_set_pre", {String("s"), Number(0), Number(1)},
       "array_set_pre :: argument 0 is not an array"},
      {F_ArraySetPre, "array_set_pre", {b, Number(-2), Number(1)},
       "array_set_pre :: variable Index [-2] out of range [1]"},
  };
  for (const Case& c : refused) {
    errors.Clear();
    Value result = arrays_test::CallWith(c.handler, c.name, c.arguments);
    EXPECT_EQ(errors.Last(), c.message);
    // Holds for array_set_pre as well, which answers the stored value when it succeeds.
    EXPECT_EQ(Describe(result), "undefined") << c.message;
  }
  // The rows refer to the same array as b, so one look after the loop shows that no refused write
  // left a trace.
  EXPECT_EQ(Describe(b), "[1]");
}

TEST_F(MathArraysAccessTest, SetPreGrowsButSetPostCannot) {
  Value a = Array({Number(1), Number(2), Number(3)});
  // The post form answers the old value, and place 10 of a 3-element array has none. It therefore
  // reports an error and stores nothing.
  Value post = Call(F_ArraySetPost, "array_set_post", {a, Number(10), Number(7)});
  EXPECT_EQ(errors.Last(), "array_set_post :: variable Index [10] out of range [3]");
  EXPECT_EQ(Describe(a), "[1,2,3]");

  errors.Clear();
  // The pre form answers the new value, so it can grow: index 4 on length 3 puts a 0 in place 3
  // and the 7 behind it.
  Value pre = Call(F_ArraySetPre, "array_set_pre", {a, Number(4), Number(7)});
  EXPECT_EQ(Describe(pre), "7");
  EXPECT_EQ(Describe(a), "[1,2,3,0,7]");

  // Answers the 2 that was there before, although the array already holds the new text.
  Value old = Call(F_ArraySetPost, "array_set_post", {a, Number(1), String("b")});
  EXPECT_EQ(Describe(old), "2");
  EXPECT_EQ(Describe(a), "[1,\"b\",3,0,7]");
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysAccessTest, TwoDimensionalReadsAndWrites) {
  Value grid = Array({Array({Number(1), Number(2)}), Array({Number(3), Number(4)}), Number(9)});
  EXPECT_EQ(Describe(Call(F_ArrayGet2D, "array_get_2D", {grid, Number(1), Number(0)})), "3");

  Value empty = Array({});
  // Grows in both directions: the outer array gets three places, place 2 becomes a row, and that
  // row gets a 0 ahead of the 7.
  Call(F_ArraySet2D, "array_set_2D", {empty, Number(2), Number(1), Number(7)});
  EXPECT_EQ(Describe(empty), "[0,0,[0,7]]");
  // Place 0 held the filler 0, a number. The write turns it into a row, where a read of such an
  // entry would be an error.
  EXPECT_EQ(Describe(Call(F_ArraySet2DPre, "array_set_2D_pre", {empty, Number(0), Number(0), Number(5)})), "5");
  EXPECT_EQ(Describe(empty), "[[5],0,[0,7]]");
  // The old 7 comes back while the row already holds 8.
  EXPECT_EQ(Describe(Call(F_ArraySet2DPost, "array_set_2D_post", {empty, Number(2), Number(1), Number(8)})), "7");
  EXPECT_EQ(Describe(empty), "[[5],0,[0,8]]");
  EXPECT_EQ(errors.Count(), 0u);

  // A read past the row's end is reported after the store has grown the row.
  Call(F_ArraySet2DPost, "array_set_2D_post", {empty, Number(0), Number(2), Number(6)});
  EXPECT_EQ(errors.Last(), "array_set_2d_post :: variable Index [2] out of range [1]");
  // Unlike array_set_post, which leaves its array as it was, the store stays: row 0 goes from [5]
  // to [5,0,6].
  EXPECT_EQ(Describe(empty), "[[5,0,6],0,[0,8]]");
}

TEST_F(MathArraysAccessTest, TwoDimensionalErrors) {
  // Has a real row of one element and a plain number, so the first index is measured against 2 and
  // the second against 1.
  Value grid = Array({Array({Number(1)}), Number(9)});
  struct Case {
    arrays_test::Handler handler;
    const char* name;
    std::vector<Value> arguments;
    const char* message;
  };
  // The texts are compared exactly, including 2D in some messages and 2d in others. A script that
  // matches on them would notice a change of case.
  const Case cases[] = {
      {F_ArrayGet2D, "array_get_2D", {grid, Number(0)}, "array_get_2D :: takes 3 arguments"},
      {F_ArrayGet2D, "array_get_2D", {Number(1), Number(0), Number(0)}, "array_get_2D :: argument 0 is not an array"},
      {F_ArrayGet2D, "array_get_2D", {grid, Number(5), Number(0)}, "array_get_2d :: variable Index [5] out of range [2]"},
      {F_ArrayGet2D, "array_get_2D", {grid, Number(0), Number(3)}, "array_get_2d :: variable Index [3] out of range [1]"},
      {F_ArrayGet2D, "array_get_2D", {grid, Number(1), Number(0)}, "array_get_2D :: first referenced entry is not an array"},
      {F_ArraySet2D, "array_set_2D", {grid, Number(0), Number(0)}, "array_set_2d :: takes 4 arguments"},
      {F_ArraySet2D, "array_set_2D", {String("g"), Number(0), Number(0), Number(1)}, "array_set_2d :: argument 0 is not an array"},
      {F_ArraySet2D, "array_set_2D", {grid, Number(-1), Number(0), Number(1)}, "array_set_2d :: variable Index [-1] out of range [2]"},
      {F_ArraySet2D, "array_set_2D", {grid, Number(0), Number(-3), Number(1)}, "array_set_2d :: variable Index [-3] out of range [1]"},
      {F_ArraySet2DPre, "array_set_2D_pre", {grid, Number(0)}, "array_set_2d_pre :: takes 4 arguments"},
      {F_ArraySet2DPre, "array_set_2D_pre", {Number(2), Number(0), Number(0), Number(1)}, "array_set_2d_pre :: argument 0 is not an array"},
      {F_ArraySet2DPre, "array_set_2D_pre", {grid, Number(0), Number(-1), Number(1)}, "array_set_2d_pre :: variable Index [-1] out of range [1]"},
      {F_ArraySet2DPost, "array_set_2D_post", {grid, Number(0)}, "array_set_2d_post :: takes 4 arguments"},
      {F_ArraySet2DPost, "array_set_2D_post", {Number(2), Number(0), Number(0), Number(1)}, "array_set_2d_post :: argument 0 is not an array"},
  };
  for (const Case& c : cases) {
    errors.Clear();
    arrays_test::CallWith(c.handler, c.name, c.arguments);
    EXPECT_EQ(errors.Last(), c.message);
  }
  // The setter rows above refer to this same array, so the refused writes must have left both the
  // outer array and row 0 alone.
  EXPECT_EQ(Describe(grid), "[[1],9]");
}

// An array owned by another function and referenced twice: the accessors write into it all the
// same (no copy-on-write), and the caller's owner is current again afterwards.
TEST_F(MathArraysAccessTest, WritesGoIntoTheGivenArrayEvenWhenSharedWithAnotherOwner) {
  g_ArrayCopyOnWrite = true;
  Value a = Array({Number(1), Array({Number(2)})});
  // Differs from the current owner set below. Together with the second reference, this is the
  // situation in which copy-on-write would split the array.
  a.v.arr->owner = 0xA;
  Value alias = a;  // a second reference: shared
  g_CurrentArrayOwner = 0xB;
  // Kept to compare addresses later, because equal contents alone would not show whether a copy
  // was made.
  RefDynamicArrayOfRValue* original = a.v.arr;

  // Starting from [1,[2]], the four calls give [5,[2]], then [5,[2,6]], then [5,[2,6],7] and last
  // [4,5,[2,6],7].
  Call(F_ArraySet, "array_set", {a, Number(0), Number(5)});
  Call(F_ArraySet2D, "array_set_2D", {a, Number(1), Number(1), Number(6)});
  Call(F_ArrayPush, "array_push", {a, Number(7)});
  Call(F_ArrayInsert, "array_insert", {a, Number(0), Number(4)});

  EXPECT_EQ(a.v.arr, original);
  // The second reference must see the writes too; a copy would have left it on the old contents.
  EXPECT_EQ(alias.v.arr, original);
  EXPECT_EQ(Describe(alias), "[4,5,[2,6],7]");
  // An accessor may switch the current owner while it writes, but it has to put the caller's back,
  // or later arrays would be marked with the wrong one.
  EXPECT_EQ(g_CurrentArrayOwner, 0xBu);
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathArraysAccessTest, SetOwnerAndNewArraysTakeTheCurrentOwner) {
  // The owner is passed as a 64-bit integer and becomes the mark for arrays made from here on.
  Call(F_ArraySetOwner, "@@array_set_owner@@", {value_test::Int64(0x1234)});
  EXPECT_EQ(g_CurrentArrayOwner, 0x1234u);
  Value created = Call(F_ArrayCreate, "array_create", {Number(2)});
  EXPECT_EQ(created.v.arr->owner, 0x1234u);
  // Even two empty inputs give a new array, and it has to carry the current owner like one made by
  // array_create.
  Value joined = Call(F_ArrayConcat, "array_concat", {Array({}), Array({})});
  EXPECT_EQ(joined.v.arr->owner, 0x1234u);
}

}  // namespace
