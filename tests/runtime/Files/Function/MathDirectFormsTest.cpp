/*
 * Checks that the direct math functions, called with plain values or value pointers, give what the
 * built-in handlers give for the same input. The number, angle and random tests run both routes
 * and compare the results bit for bit, so the built-in serves as the reference and few expected
 * numbers are written down. Random draws come from one shared generator, which is why the seed is
 * set again before each route. The array tests have no handler beside them and check contents,
 * lengths and error texts directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathDirect.h"
#include "runtime/Files/Function/MathTestSupport.h"

using namespace math_builtins;
using math_test::Call;
using math_test::NumberOf;
using math_test::SameBits;
using value_test::ErrorCapture;
using value_test::Value;
namespace vt = value_test;

namespace {

// The edge cases include both zeros, both infinities, a NaN and magnitudes near the limits of
// double. 1e-6 lies inside the default epsilon of 0.00001 but outside 1e-11, and -1e-5 has exactly
// the default's magnitude, so a change of epsilon can change how these inputs compare with zero.
const double kInputs[] = {0.0,     -0.0,     1.0,     -1.0,       0.5,      -2.5,        3.141592653589793,
                          1e-6,    -1e-300,  1e300,   -1e300,     1.5707963267948966, 1e16, 123.456,
                          INFINITY, -INFINITY, std::nan(""), 7.999999, -1e-5,   4.71238898038469};

class MathDirectFormsTest : public ::testing::Test {
 protected:
  // The epsilon is a global that one test overwrites, so it is set both before and after each
  // test; otherwise 0.5, the last value tried there, would leak into whatever runs next.
  void SetUp() override { g_CompareEpsilon = 0.00001; }
  void TearDown() override { g_CompareEpsilon = 0.00001; }
  ErrorCapture errors;
};

TEST_F(MathDirectFormsTest, NumberFormsMatchTheirBuiltinsBitForBit) {
  struct Form {
    const char* name;
    BuiltinFunctionHandler handler;
    double (*direct)(double);
  };
  const Form forms[] = {{"abs", F_Abs, KVC_Abs},
                        {"sign", F_Sign, KVC_Sign},
                        {"cos", F_Cos, KVC_Cos},
                        {"degtorad", F_Degtorad, Math_DegToRad}};
  // Both routes must follow the current epsilon, not a fixed one. At 0.5 the input 0.5 lies right
  // on the limit, while 1e-6 is inside the limit for two of the three values.
  for (double epsilon : {0.00001, 1e-11, 0.5}) {
    g_CompareEpsilon = epsilon;
    for (const Form& form : forms) {
      for (double x : kInputs) {
        double builtin = NumberOf(Call(form.handler, form.name, {vt::Number(x)}));
        // A plain equality check would fail for NaN against NaN and would pass for 0.0 against
        // -0.0, so the bits are compared.
        EXPECT_TRUE(SameBits(form.direct(x), builtin)) << form.name << "(" << x << ") eps " << epsilon;
      }
    }
  }
}

TEST_F(MathDirectFormsTest, PointDirectionMatchesItsBuiltin) {
  for (double x1 : kInputs) {
    for (double y2 : kInputs) {
      // Narrowing happens once, before either route. The direct form takes these floats, and
      // widening them to double for the built-in is exact, so both start from the same
      // coordinates.
      const float a = static_cast<float>(x1), b = static_cast<float>(y2);
      // The tuples put the inputs into different offsets: (-a, b), (b, -a), (-a, -b), and (a - 1,
      // b - 2) from a start away from the origin. Together they reach the axes, the quadrants and
      // the sign of zero.
      const float tuples[][4] = {{a, 0, 0, b}, {0, a, b, 0}, {a, b, 0, 0}, {1, 2, a, b}};
      for (const auto& t : tuples) {
        double builtin = NumberOf(Call(F_PointDirection, "point_direction",
                                       {vt::Number(t[0]), vt::Number(t[1]), vt::Number(t[2]), vt::Number(t[3])}));
        EXPECT_TRUE(SameBits(static_cast<double>(KVC_PointDirection(t[0], t[1], t[2], t[3])), builtin))
            << t[0] << "," << t[1] << " -> " << t[2] << "," << t[3];
      }
    }
  }
}

TEST_F(MathDirectFormsTest, RandomFormsDrawTheSameNumbersAsTheirBuiltinsFromTheSameSeed) {
  const double reals[] = {10, -4, 0, 1e9, 0.25};
  // Covers reversed bounds, a single possible value, and a span of 1.8e19, which does not fit in a
  // signed 64-bit integer.
  const int64_t integers[][2] = {{1, 6}, {6, 1}, {0, 0}, {-5, 5}, {3, 3}, {-9000000000000000000, 9000000000000000000}};
  for (uint32_t seed : {0u, 42u, 4294967295u}) {
    Random_SetSeed(seed);
    std::vector<double> builtins;
    // The order of calls here must stay the same as in the direct loop below: each result depends
    // on how many outputs were drawn before it. The second bound makes some ranges run backwards,
    // as 10 to -5 does for x = 10.
    for (double x : reals) {
      builtins.push_back(NumberOf(Call(F_Random, "random", {vt::Number(x)})));
      builtins.push_back(NumberOf(Call(F_RandomRange, "random_range", {vt::Number(x), vt::Number(-x / 2)})));
      builtins.push_back(NumberOf(Call(F_Irandom, "irandom", {vt::Number(x)})));
    }
    for (const auto& range : integers) {
      builtins.push_back(
          NumberOf(Call(F_IrandomRange, "irandom_range", {vt::Int64(range[0]), vt::Int64(range[1])})));
    }
    Random_SetSeed(seed);
    std::vector<double> directs;
    for (double x : reals) {
      directs.push_back(KVC_Random(x));
      directs.push_back(KVC_RandomRange(x, -x / 2));
      // The direct form takes an integer, so the cast drops the fraction here: 0.25 becomes 0, and
      // the built-in given 0.25 has to agree with that.
      directs.push_back(KVC_IRandom(static_cast<int64_t>(x)));
    }
    for (const auto& range : integers) directs.push_back(KVC_IRandomRange(range[0], range[1]));
    // Each list holds 5 * 3 + 6 = 21 draws. The loop below indexes both by one counter, so unequal
    // sizes must end the test first.
    ASSERT_EQ(builtins.size(), directs.size());
    for (size_t i = 0; i < builtins.size(); ++i) {
      EXPECT_TRUE(SameBits(builtins[i], directs[i])) << "draw " << i << " seed " << seed;
    }
  }
}

// Runs the built-in on the values and the direct form on pointers to copies of them.
struct PickForm {
  const char* name;
  BuiltinFunctionHandler handler;
  RValue* (*direct)(RValue*, int32_t, RValue**);
};

TEST_F(MathDirectFormsTest, ChooseMaxAndMinMatchTheirBuiltins) {
  const PickForm forms[] = {{"max", F_Max, KVC_Max}, {"min", F_Min, KVC_Min}, {"choose", F_Choose, KVC_Choose}};
  // The lists cover no arguments at all, a string beside numbers, equal values of different kinds,
  // where the kind of the result shows which one was picked, and a NaN both first and in the
  // middle.
  const std::vector<std::vector<Value>> lists = {
      {},
      {vt::Number(3)},
      {vt::String("5"), vt::Number(3)},
      {vt::Number(2), vt::String("2"), vt::Int64(2)},
      {vt::Number(1), math_test::Nan(), vt::Number(-4), vt::Bool(1), vt::Int32(9)},
      {math_test::Nan(), vt::Number(1)},
  };
  for (const PickForm& form : forms) {
    for (const auto& list : lists) {
      Random_SetSeed(11);
      std::vector<RValue> args;
      for (const Value& v : list) args.push_back(v.v);
      Value builtin;
      RValue_InitUndefined(&builtin.v);
      {
        // The scope makes the name and argument count current for the handler only. It ends with
        // the block, so the direct form runs without it.
        BuiltinCallScope scope(form.name, static_cast<int32_t>(args.size()));
        form.handler(&builtin.v, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
      }
      uint32_t nextAfterBuiltin = Random_Next();  // both drew the same number of outputs
      Random_SetSeed(11);
      std::vector<RValue*> pointers;
      // These point into args, so args must not grow from here on: a reallocation would leave them
      // dangling.
      for (RValue& a : args) pointers.push_back(&a);
      Value direct = vt::String("held before");  // the direct form releases what its result held
      form.direct(&direct.v, static_cast<int32_t>(pointers.size()), pointers.data());
      EXPECT_EQ(direct.v.kind, builtin.v.kind) << form.name << " of " << list.size();
      // Compares the payload as raw bits, so a NaN result can match itself, which a comparison of
      // doubles would refuse.
      EXPECT_EQ(direct.v.i64, builtin.v.i64) << form.name << " of " << list.size();
      EXPECT_EQ(Random_Next(), nextAfterBuiltin) << form.name << " of " << list.size();
    }
  }
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathDirectFormsTest, ArrayGetReadsElementsAndGivesUndefinedForNonArrays) {
  Value array = vt::NewArray();
  Value element = vt::String("e");
  // Storing at index 2 of an empty array makes it 3 long. Slots 0 and 1 are filler, and the range
  // messages below show the 3.
  Array_SetValue(&array.v, &element.v, nullptr, 2);
  Value result;
  RValue_InitUndefined(&result.v);
  KVC_ArrayGet(&result.v, &array.v, 2, false);
  EXPECT_EQ(vt::TextOf(&result.v), "e");
  Value reference = vt::Pointer(&array.v);  // followed once
  KVC_ArrayGet(&result.v, &reference.v, 0, false);
  EXPECT_EQ(RValue_Kind(&result.v), KIND_NUMBER);  // grown slots read as 0
  EXPECT_EQ(errors.Count(), 0u);

  // Reading from something that is no array is not an error: the result becomes undefined and
  // nothing is reported, unlike a bad index into a real array.
  const Value notArrays[] = {vt::Number(1), vt::String("abc"), vt::Undefined(), vt::NewStruct()};
  for (const Value& value : notArrays) {
    Value copy = value;
    KVC_ArrayGet(&result.v, &copy.v, 0, false);
    EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
  }
  EXPECT_EQ(errors.Count(), 0u);

  KVC_ArrayGet(&result.v, &array.v, 3, false);
  EXPECT_EQ(errors.Last(), "array_get :: Index [3] out of range [3]");
  KVC_ArrayGet(&result.v, &array.v, -1, false);
  EXPECT_EQ(errors.Last(), "array_get :: Index [-1] out of range [3]");

  KVC_ArrayGet(&result.v, &array.v, 1, true);  // write mode: a reference to a slot made an array
  ASSERT_EQ(RValue_Kind(&result.v), KIND_PTR);
  // The reference holds the address of the slot itself, not of a copy, so a store through it lands
  // in the array.
  EXPECT_EQ(static_cast<RValue*>(result.v.ptr), array.v.arr->ElementAt(1));
  EXPECT_EQ(RValue_Kind(array.v.arr->ElementAt(1)), KIND_ARRAY);
}

TEST_F(MathDirectFormsTest, ArraySetStoresInPlaceAndReportsBadTargetsAndIndexes) {
  Value array = vt::NewArray();
  RefDynamicArrayOfRValue* storage = array.v.arr;
  Value x = vt::Number(8);
  // Index 5 in an empty array grows it to 6, with slots 0 to 4 filled with numbers.
  KVC_ArraySet(&array.v, 5, &x.v);
  EXPECT_EQ(array.v.arr, storage);  // no copy-on-write
  ASSERT_EQ(storage->Length(), 6);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(RValue_Kind(storage->ElementAt(i)), KIND_NUMBER);
  EXPECT_EQ(storage->ElementAt(5)->real, 8.0);
  Value reference = vt::Pointer(&array.v);
  KVC_ArraySet(&reference.v, 0, &x.v);
  EXPECT_EQ(storage->ElementAt(0)->real, 8.0);
  EXPECT_EQ(errors.Count(), 0u);

  // A negative index is reported and leaves the length at 6, while one past the end, as above,
  // grows the array.
  KVC_ArraySet(&array.v, -1, &x.v);
  EXPECT_EQ(errors.Last(), "array_set :: variable Index [-1] out of range [6]");
  EXPECT_EQ(storage->Length(), 6);
  Value number = vt::Number(3);
  KVC_ArraySet(&number.v, 0, &x.v);
  EXPECT_EQ(errors.Last(), "array_set :: argument 0 is not an array");
  Value empty;
  // An array kind with no storage behind it gets a message of its own, different from the one for
  // a value that is no array.
  empty.v.arr = nullptr;
  empty.v.kind = KIND_ARRAY;
  KVC_ArraySet(&empty.v, 0, &x.v);
  EXPECT_EQ(errors.Last(), "array_set :: takes 3 arguments");
  // Puts the value back to a consistent state before it goes out of scope, so that nothing meets
  // an array kind with a null pointer.
  empty.v.kind = KIND_UNDEFINED;
}

TEST_F(MathDirectFormsTest, ArraySet2DMakesTheRowAndStoresInIt) {
  Value array = vt::NewArray();
  Value x = vt::String("x");
  // Row 2 makes the outer array 3 long, and column 1 makes the new row 2 long.
  KVC_ArraySet2D(&array.v, 2, 1, &x.v);
  ASSERT_EQ(array.v.arr->Length(), 3);
  RValue* row = array.v.arr->ElementAt(2);
  ASSERT_EQ(RValue_Kind(row), KIND_ARRAY);
  ASSERT_EQ(row->arr->Length(), 2);
  EXPECT_EQ(vt::TextOf(row->arr->ElementAt(1)), "x");
  EXPECT_EQ(errors.Count(), 0u);

  // The range in the message is the length of the row, 2, since the column is what failed. For a
  // bad row below it is the outer length, 3.
  KVC_ArraySet2D(&array.v, 2, -3, &x.v);
  EXPECT_EQ(errors.Last(), "array_set_2d :: variable Index [-3] out of range [2]");
  // Cleared so that the count can show a bad row is reported exactly once, with no second message
  // from the column step.
  errors.Clear();
  KVC_ArraySet2D(&array.v, -1, 0, &x.v);
  ASSERT_EQ(errors.Count(), 1u);
  EXPECT_EQ(errors.Last(), "array_set_2d :: variable Index [-1] out of range [3]");
  Value number = vt::Number(1);
  KVC_ArraySet2D(&number.v, 0, 0, &x.v);
  EXPECT_EQ(errors.Last(), "array_set_2d :: argument 0 is not an array");
}

}  // namespace
