/*
 * Calls the geometry built-ins through their handlers and compares the results with hand-worked
 * values. Angles are in degrees and y grows downwards, so a target with a larger y lies at 270 and
 * not at 90. Comparisons are exact where the built-in is expected to hit the number and use a
 * tolerance where rounding is normal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/MathTestSupport.h"

using namespace math_builtins;
using math_test::Call;
using math_test::NumberOf;
using value_test::ErrorCapture;
using value_test::Number;
using value_test::Value;

namespace {

TEST(MathGeometryTest, PointDirectionRunsCounterClockwiseFromZeroUpTo360) {
  struct Case {
    float x1, y1, x2, y2;
    double expected;
  };
  const Case cases[] = {
      {0, 0, 0, 10, 270},  {0, 0, 10, 0, 0},    {0, 0, -10, 0, 180}, {0, 0, 0, 0, 0},
      {0, 0, 0, -10, 90},  {0, 0, 10, -10, 45}, {0, 0, 10, 10, 315}, {5, 5, 5, 5, 0},
      {0, 0, -10, 10, 225},
  };
  for (const Case& c : cases) {
    double got = NumberOf(Call(F_PointDirection, "point_direction",
                               {Number(c.x1), Number(c.y1), Number(c.x2), Number(c.y2)}));
    EXPECT_NEAR(got, c.expected, 1e-4) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    // The tolerance alone would accept -0.00005 for an expected 0, so the range from 0 up to but
    // not including 360 is checked separately.
    EXPECT_GE(got, 0.0);
    EXPECT_LT(got, 360.0);
  }
}

TEST(MathGeometryTest, LengthdirDropsTinyFractionsSoRightAnglesAreExact) {
  struct Case {
    BuiltinFunctionHandler handler;
    const char* name;
    double length, direction, expected;
  };
  // In floating point the cosine of 90 degrees comes out as a tiny fraction instead of 0, so the
  // exact comparison below passes only if that fraction is dropped. The y results are negated:
  // direction 90 points up, giving -10.
  const Case cases[] = {
      {F_LengthdirX, "lengthdir_x", 10, 90, 0},   {F_LengthdirY, "lengthdir_y", 10, 90, -10},
      {F_LengthdirX, "lengthdir_x", 10, 180, -10}, {F_LengthdirY, "lengthdir_y", 10, 270, 10},
      {F_LengthdirX, "lengthdir_x", 10, 0, 10},   {F_LengthdirY, "lengthdir_y", 10, 0, 0},
  };
  for (const Case& c : cases) {
    double got = NumberOf(Call(c.handler, c.name, {Number(c.length), Number(c.direction)}));
    EXPECT_EQ(got, c.expected) << c.name << "(" << c.length << ", " << c.direction << ")";
  }
  // A real fraction has to survive: 10 * cos(45) is about 7.071 and must not be rounded to 7.
  double diagonal = NumberOf(Call(F_LengthdirX, "lengthdir_x", {Number(10), Number(45)}));
  EXPECT_NEAR(diagonal, 7.0710678, 1e-5);
  EXPECT_NE(diagonal, std::trunc(diagonal));
}

TEST(MathGeometryTest, AngleDifferenceLiesFromMinus180UpTo180) {
  struct Case {
    double a, b, expected;
  };
  // 10 - 350 is -340, which wraps to 20. A difference of 180 becomes -180, so the upper end is
  // excluded and the lower one included.
  const Case cases[] = {{10, 350, 20}, {350, 10, -20}, {180, 0, -180}, {0, 180, -180},
                        {90, 0, 90},   {720, 0, 0},    {-10, 10, -20}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(NumberOf(Call(F_AngleDifference, "angle_difference", {Number(c.a), Number(c.b)})), c.expected)
        << c.a << " - " << c.b;
  }
}

TEST(MathGeometryTest, DistancesAndDotProducts) {
  // The offsets are 3 and 4, giving 5. In three dimensions 4 + 9 + 36 = 49 gives 7, and the dot
  // products are 3 + 8 = 11 and 4 + 10 + 18 = 32.
  EXPECT_EQ(NumberOf(Call(F_PointDistance, "point_distance", {Number(1), Number(1), Number(4), Number(5)})), 5.0);
  EXPECT_EQ(NumberOf(Call(F_PointDistance3d, "point_distance_3d",
                          {Number(0), Number(0), Number(0), Number(2), Number(3), Number(6)})),
            7.0);
  EXPECT_EQ(NumberOf(Call(F_DotProduct, "dot_product", {Number(1), Number(2), Number(3), Number(4)})), 11.0);
  EXPECT_EQ(NumberOf(Call(F_DotProduct3d, "dot_product_3d",
                          {Number(1), Number(2), Number(3), Number(4), Number(5), Number(6)})),
            32.0);
  // Double precision: a product beyond float precision survives.
  EXPECT_DOUBLE_EQ(NumberOf(Call(F_DotProduct, "dot_product", {Number(1e-30), Number(0), Number(1e-30), Number(0)})),
                   1e-60);
  // The product is 15 and the lengths are 3 and the root of 50, so the result is 15 / 21.213,
  // about 0.7071.
  EXPECT_NEAR(NumberOf(Call(F_DotProductNormalised, "dot_product_normalised",
                            {Number(3), Number(0), Number(5), Number(5)})),
              std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(NumberOf(Call(F_DotProduct3dNormalised, "dot_product_3d_normalised",
                            {Number(1), Number(0), Number(0), Number(-2), Number(0), Number(0)})),
              -1.0, 1e-6);
  ErrorCapture errors;
  // A vector of length zero leaves a division by zero. The result may be NaN or infinite, but no
  // error is reported.
  double zero = NumberOf(Call(F_DotProductNormalised, "dot_product_normalised",
                              {Number(0), Number(0), Number(1), Number(1)}));
  EXPECT_TRUE(std::isnan(zero) || std::isinf(zero));
  EXPECT_EQ(errors.Count(), 0u);
}

// 16777217 is 2^24 + 1, the first whole number a float cannot hold; it rounds to 16777216.
TEST(MathGeometryTest, SinglePrecisionArgumentsLoseDoubleDigits) {
  // 16777217 is not a float: the distance is computed between rounded coordinates.
  EXPECT_EQ(NumberOf(Call(F_PointDistance, "point_distance", {Number(0), Number(0), Number(16777217), Number(0)})),
            16777216.0);
}

}  // namespace
