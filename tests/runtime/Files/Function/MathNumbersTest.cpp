/*
 * Calls the numeric built-ins through math_test::Call, which gets a handler, its name and the
 * argument values, and checks the kind and number of the result along with the reports that came
 * out of the call. Tables of cases drive the functions that share a shape, while the functions
 * with rules of their own get separate tests. The tests are tied together by the global
 * g_CompareEpsilon: it decides when trigonometry snaps to zero, how far the inverse functions
 * widen their domain and when two values compare equal. A test that changes it through
 * math_set_epsilon therefore affects the calls that follow it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/MathTestSupport.h"

using namespace math_builtins;
using math_test::Call;
using math_test::Infinity;
using math_test::Nan;
using math_test::NumberOf;
using math_test::SameBits;
using value_test::ErrorCapture;
using value_test::Number;
using value_test::String;
using value_test::Value;

namespace {

// Every test starts and ends at the start-up epsilon.
class MathNumbersTest : public ::testing::Test {
 protected:
  // math_set_epsilon writes a process-wide variable, so without this reset a test that ends at
  // 0.01 would change the snapping and the domain checks seen by the next one.
  void SetUp() override { g_CompareEpsilon = 0.00001; }
  void TearDown() override { g_CompareEpsilon = 0.00001; }
  ErrorCapture errors;
};

// The expected value is compared by its bits, so 0.0 and -0.0 are different expectations here.
struct OneArgumentCase {
  BuiltinFunctionHandler handler;
  const char* name;
  double x;
  double expected;
};

TEST_F(MathNumbersTest, OneArgumentFunctionsGiveTheirResultBitForBit) {
  const double nan = std::nan("");
  // Halves round to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2. Rounding -0.5 must
  // give plain 0.0, not -0.0, whereas sqrt keeps the sign of -0.0. NaN, infinity and 1e300 round
  // to 0, but 9.2e18, still inside the signed 64-bit range, comes back as itself. The sign of NaN
  // is -1.
  const OneArgumentCase cases[] = {
      {F_Round, "round", 0.5, 0.0},       {F_Round, "round", 1.5, 2.0},
      {F_Round, "round", 2.5, 2.0},       {F_Round, "round", -2.5, -2.0},
      {F_Round, "round", -0.5, 0.0},      {F_Round, "round", 1e300, 0.0},
      {F_Round, "round", nan, 0.0},       {F_Round, "round", INFINITY, 0.0},
      {F_Round, "round", 2.6, 3.0},       {F_Round, "round", 9.2e18, 9.2e18},
      {F_Abs, "abs", -0.0, 0.0},          {F_Abs, "abs", -3.5, 3.5},
      {F_Sign, "sign", nan, -1.0},        {F_Sign, "sign", -0.0, 0.0},
      {F_Sign, "sign", 7.0, 1.0},         {F_Sign, "sign", -1e-300, -1.0},
      {F_Frac, "frac", -2.25, -0.25},     {F_Frac, "frac", 3.75, 0.75},
      {F_Floor, "floor", -1.5, -2.0},     {F_Ceil, "ceil", -1.5, -1.0},
      {F_Sqr, "sqr", -3.0, 9.0},          {F_Sqrt, "sqrt", -0.0, -0.0},
      {F_Sqrt, "sqrt", 16.0, 4.0},        {F_Ln, "ln", 0.0, -INFINITY},
      {F_Log2, "log2", 8.0, std::log(8.0) / std::log(2.0)},
      {F_Log10, "log10", 1000.0, 3.0},    {F_Exp, "exp", 0.0, 1.0},
      {F_Degtorad, "degtorad", 180.0, 3.141592653589793},
      {F_Radtodeg, "radtodeg", 3.141592653589793, 180.0},
  };
  for (const OneArgumentCase& c : cases) {
    Value result = Call(c.handler, c.name, {Number(c.x)});
    EXPECT_EQ(RValue_Kind(&result.v), KIND_NUMBER) << c.name;
    // EXPECT_EQ would accept -0.0 for 0.0, which is the very difference several rows are about.
    EXPECT_TRUE(SameBits(NumberOf(result), c.expected)) << c.name << "(" << c.x << ") = " << NumberOf(result);
  }
  // Kept out of the table because the sign and payload bits of a NaN are not a fixed expectation.
  EXPECT_TRUE(std::isnan(NumberOf(Call(F_Ln, "ln", {Number(-1)}))));
  // Covers the table as well: ln of 0 and of -1 give -infinity and NaN without a report, unlike
  // sqrt of a negative number.
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathNumbersTest, ArgumentsMayBeNumericStringsAndOtherNumberKinds) {
  EXPECT_EQ(NumberOf(Call(F_Sqr, "sqr", {String("4")})), 16.0);
  EXPECT_EQ(NumberOf(Call(F_Abs, "abs", {value_test::Int64(-5)})), 5.0);
  EXPECT_EQ(NumberOf(Call(F_Sqr, "sqr", {value_test::Bool(1)})), 1.0);
  EXPECT_EQ(errors.Count(), 0u);
  // Text that is not a number is reported, with the argument counted from 1. This call comes after
  // the check for zero reports, which it would break.
  Value result = Call(F_Abs, "abs", {String("abc")});
  EXPECT_EQ(errors.Last(), "abs argument 1 incorrect type (string) expecting a Number (KVGR)");
}

TEST_F(MathNumbersTest, TwoArgumentFunctionsTakeTheirArgumentsInOrder) {
  // The base comes first: swapped arguments would give 1/3 instead of 3. The expected value is the
  // same quotient of logarithms because the comparison is exact and the quotient need not be
  // exactly 3.
  EXPECT_EQ(NumberOf(Call(F_Logn, "logn", {Number(2), Number(8)})), std::log(8.0) / std::log(2.0));
  EXPECT_EQ(NumberOf(Call(F_Power, "power", {Number(2), Number(10)})), 1024.0);
  EXPECT_EQ(NumberOf(Call(F_Arctan2, "arctan2", {Number(1), Number(0)})), std::atan2(1.0, 0.0));
  EXPECT_EQ(NumberOf(Call(F_Darctan2, "darctan2", {Number(-1), Number(0)})), -90.0);
}

TEST_F(MathNumbersTest, TrigonometrySnapsResultsBelowTheEpsilon) {
  // The sine of the double nearest to pi is about 1.2e-16, not zero; being below 0.00001 it is
  // snapped to a positive zero.
  EXPECT_TRUE(SameBits(NumberOf(Call(F_Sin, "sin", {Number(3.141592653589793)})), 0.0));
  EXPECT_TRUE(SameBits(NumberOf(Call(F_Sin, "sin", {Number(0.000001)})), 0.0));
  EXPECT_TRUE(SameBits(NumberOf(Call(F_Dcos, "dcos", {Number(90)})), 0.0));
  EXPECT_TRUE(SameBits(NumberOf(Call(F_Dsin, "dsin", {Number(180)})), 0.0));
  EXPECT_EQ(NumberOf(Call(F_Dsin, "dsin", {Number(90)})), 1.0);
  EXPECT_EQ(NumberOf(Call(F_Cos, "cos", {Number(0)})), 1.0);
  // Setting 0 stores 1e-11, so the sine of 0.000001, snapped to zero a few lines above, now comes
  // through unchanged.
  Call(F_MathSetEpsilon, "math_set_epsilon", {Number(0)});
  EXPECT_EQ(NumberOf(Call(F_Sin, "sin", {Number(0.000001)})), std::sin(0.000001));
  EXPECT_TRUE(std::isnan(NumberOf(Call(F_Tan, "tan", {Nan()}))));
}

TEST_F(MathNumbersTest, InverseFunctionsWidenTheirDomainByTheEpsilonAndReportOutsideIt) {
  struct Case {
    BuiltinFunctionHandler handler;
    const char* name;
    double x;
    double expected;
    const char* report;  // null: no report
  };
  // 1.000001 passes the limit by 1e-6, less than the epsilon of 1e-5, so it counts as 1 and arccos
  // gives 0; 1.1 is outside and gives 0 with a report. NaN counts as outside too. The degree
  // versions report under the radian name, so darcsin(-3) names arcsin().
  const Case cases[] = {
      {F_Arccos, "arccos", 1.000001, 0.0, nullptr},
      {F_Arccos, "arccos", -1.0, 3.141592653589793, nullptr},
      {F_Arccos, "arccos", 1.1, 0.0, "Error in function arccos()."},
      {F_Arcsin, "arcsin", 1.0, std::asin(1.0), nullptr},
      {F_Arcsin, "arcsin", -1.000001, -std::asin(1.0), nullptr},
      {F_Arcsin, "arcsin", 2.0, 0.0, "Error in function arcsin()."},
      {F_Arcsin, "arcsin", std::nan(""), 0.0, "Error in function arcsin()."},
      {F_Darcsin, "darcsin", 1.0, 90.0, nullptr},
      {F_Darcsin, "darcsin", -3.0, 0.0, "Error in function arcsin()."},
      {F_Darccos, "darccos", -1.0, 180.0, nullptr},
      {F_Darccos, "darccos", 1.5, 0.0, "Error in function arccos()."},
  };
  for (const Case& c : cases) {
    // Without this, a case that expects no report would still see the text of the case before it.
    errors.Clear();
    Value result = Call(c.handler, c.name, {Number(c.x)});
    EXPECT_EQ(RValue_Kind(&result.v), KIND_NUMBER) << c.name;
    EXPECT_DOUBLE_EQ(NumberOf(result), c.expected) << c.name << "(" << c.x << ")";
    EXPECT_EQ(errors.Last(), c.report ? c.report : "") << c.name << "(" << c.x << ")";
  }
}

TEST_F(MathNumbersTest, SqrtReportsNegativeAndNaNArgumentsAndLeavesZero) {
  Value negative = Call(F_Sqrt, "sqrt", {Number(-1)});
  EXPECT_EQ(errors.Last(), "Cannot apply sqrt to negative number.");
  EXPECT_EQ(RValue_Kind(&negative.v), KIND_NUMBER);
  EXPECT_EQ(NumberOf(negative), 0.0);
  // NaN has a message of its own, and the result is again the number 0 rather than NaN.
  Value nan = Call(F_Sqrt, "sqrt", {Nan()});
  EXPECT_EQ(errors.Last(), "Cannot apply sqrt to NaN");
  EXPECT_EQ(NumberOf(nan), 0.0);
}

TEST_F(MathNumbersTest, MinAndMaxReturnTheFirstWinningArgumentWithItsOwnKind) {
  Value none = Call(F_Max, "max");
  EXPECT_EQ(RValue_Kind(&none.v), KIND_NUMBER);
  EXPECT_EQ(NumberOf(none), 0.0);

  Value text = Call(F_Max, "max", {String("5"), Number(3)});
  EXPECT_EQ(value_test::TextOf(&text.v), "5");

  // Held in a variable so that the result can be compared with it by string pointer: the winner is
  // handed back as the same string, not converted to a number.
  Value first = String("2");
  Value tie = Call(F_Max, "max", {first, Number(2.0)});
  EXPECT_EQ(RValue_Kind(&tie.v), KIND_STRING);  // strictly greater replaces, so the first stays
  EXPECT_EQ(tie.v.str, first.v.str);

  EXPECT_EQ(NumberOf(Call(F_Min, "min", {Number(4), Number(-1), Number(-1.0), Number(3)})), -1.0);
  // No ordered comparison with NaN is true, so a NaN in first place is never replaced, and one in
  // a later place never replaces the current winner: max(1, NaN, 2) is 2.
  EXPECT_TRUE(std::isnan(NumberOf(Call(F_Max, "max", {Nan(), Number(5)}))));
  EXPECT_EQ(NumberOf(Call(F_Max, "max", {Number(1), Nan(), Number(2)})), 2.0);
  EXPECT_EQ(NumberOf(Call(F_Min, "min", {Number(1), Nan()})), 1.0);
}

TEST_F(MathNumbersTest, MeanAndMedian) {
  EXPECT_EQ(NumberOf(Call(F_Mean, "mean")), 0.0);
  EXPECT_EQ(NumberOf(Call(F_Mean, "mean", {Number(1), Number(2), Number(6)})), 3.0);
  EXPECT_EQ(NumberOf(Call(F_Median, "median")), 0.0);
  // With an even count the upper of the two middle values is taken, not their mean: sorted 1, 2,
  // 3, 4 gives index 4 / 2 = 2, which holds 3.
  EXPECT_EQ(NumberOf(Call(F_Median, "median", {Number(4), Number(1), Number(3), Number(2)})), 3.0);
  EXPECT_EQ(NumberOf(Call(F_Median, "median", {Number(9), Number(1), Number(5)})), 5.0);
  // NaNs leave the order undefined but must not upset the sort.
  Value withNan = Call(F_Median, "median", {Nan(), Number(1), Nan(), Number(3), Nan()});
  EXPECT_EQ(RValue_Kind(&withNan.v), KIND_NUMBER);
  // Longer than the inline buffer.
  std::vector<Value> many;
  // Descending from 40 to 1, so the values need sorting; index 40 / 2 = 20 of the sorted list
  // holds 21.
  for (int i = 40; i > 0; --i) many.push_back(Number(i));
  // The handler reads a contiguous array of RValue, so the inner values are copied out while many
  // stays alive as the holder of the originals until the call is over.
  std::vector<RValue> raw;
  for (Value& v : many) raw.push_back(v.v);
  Value result;
  RValue_InitUndefined(&result.v);
  BuiltinCallScope scope("median", 40);
  F_Median(&result.v, nullptr, nullptr, 40, raw.data());
  EXPECT_EQ(NumberOf(result), 21.0);
}

TEST_F(MathNumbersTest, ClampAndLerp) {
  struct Case {
    BuiltinFunctionHandler handler;
    const char* name;
    double a, b, c, expected;
  };
  // Reversed bounds are not swapped: clamp(5, 10, 0) ends at the upper bound 0, where sorted
  // bounds would leave 5. lerp does not limit its amount: 0 + 10 * 1.5 is 15 and 10 + 10 * -0.5 is
  // 5.
  const Case cases[] = {
      {F_Clamp, "clamp", 5, 10, 0, 0},   {F_Clamp, "clamp", 5, 0, 10, 5},
      {F_Clamp, "clamp", -5, 0, 10, 0},  {F_Clamp, "clamp", 15, 0, 10, 10},
      {F_Lerp, "lerp", 0, 10, 1.5, 15},  {F_Lerp, "lerp", 10, 20, -0.5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberOf(Call(c.handler, c.name, {Number(c.a), Number(c.b), Number(c.c)})), c.expected)
        << c.name << "(" << c.a << ", " << c.b << ", " << c.c << ")";
  }
}

TEST_F(MathNumbersTest, EpsilonSettingAcceptsOnlyValuesFromZeroBelowOne) {
  struct Case {
    double set;
    double expected;
  };
  const Case cases[] = {{2.0, 0.00001}, {-1.0, 0.00001}, {1.0, 0.00001}, {std::nan(""), 0.00001},
                        {0.0, 1e-11},   {0.5, 0.5},      {0.001, 0.001}};
  for (const Case& c : cases) {
    // Starting each case from the same value makes a refused setting visible as 0.00001 instead of
    // whatever the previous case stored.
    g_CompareEpsilon = 0.00001;
    Value result = Call(F_MathSetEpsilon, "math_set_epsilon", {Number(c.set)});
    EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
    EXPECT_EQ(NumberOf(Call(F_MathGetEpsilon, "math_get_epsilon")), c.expected) << c.set;
  }
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathNumbersTest, TheEpsilonSettingAppliesAtOnceToValueComparison) {
  Value a = Number(1.0);
  Value b = Number(1.001);
  EXPECT_NE(RValue_Compare(&a.v, &b.v, g_CompareEpsilon, false), 0);
  Call(F_MathSetEpsilon, "math_set_epsilon", {Number(0.01)});
  EXPECT_EQ(RValue_Compare(&a.v, &b.v, g_CompareEpsilon, false), 0);
  // RValue_Equal gets no epsilon argument, so this holds only if it follows the global setting.
  // The values differ by 0.001, inside the new 0.01 but outside the old 0.00001.
  EXPECT_TRUE(RValue_Equal(&a.v, &b.v));
  // The domain test of arccos follows too.
  EXPECT_EQ(NumberOf(Call(F_Arccos, "arccos", {Number(1.005)})), 0.0);
  EXPECT_EQ(errors.Count(), 0u);
}

}  // namespace
