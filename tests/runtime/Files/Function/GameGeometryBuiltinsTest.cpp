// The geometry built-ins: points in rectangles, circles and triangles, and how a rectangle lies
// against a rectangle, a circle or a triangle (0 apart, 1 inside, 2 overlapping).
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Function/FunctionGame.h"
#include "runtime/Files/Function/MathTestSupport.h"

namespace {

using value_test::Number;
using value_test::Value;
using namespace game_builtins;

// Runs the geometry handlers through the same call path as the other built-in tests and compares
// their numeric answers with hand-worked ones. Answer wraps plain doubles as Values, calls the
// handler with neither self nor other, and hands back the real part after checking that the result
// is a number. RunTable feeds it one row at a time, so a test is mostly a table of shapes and
// expected answers. The rows concentrate on boundaries, where the built-ins differ in what they
// count as inside.
double Answer(BuiltinFunctionHandler handler, const std::vector<double>& numbers) {
  std::vector<Value> values;
  for (double n : numbers) values.push_back(Number(n));
  const Value result = call_test::CallHandler(handler, "geometry", nullptr, nullptr, values);
  EXPECT_EQ(RValue_Kind(&result.v), KIND_NUMBER);
  return result.v.real;
}

// The arguments stand in script order: the tested point or rectangle first, then the shape it is
// tested against.
struct Case {
  const char* what;
  std::vector<double> args;
  double answer;
};

// Exact comparison is fine because the expected answers are the whole numbers 0, 1 and 2. A
// failing row is reported by its label and the rest still run.
void RunTable(BuiltinFunctionHandler handler, const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Answer(handler, c.args), c.answer) << c.what;
}

TEST(GameGeometryBuiltinsTest, PointInRectangleAndCircle) {
  // The corners are not sorted: with x running from 10 to 0, no point can lie between them, so
  // even the middle answers 0.
  RunTable(F_PointInRectangle, {
                                   {"inside", {5, 5, 0, 0, 10, 10}, 1},
                                   {"on the far corner", {10, 10, 0, 0, 10, 10}, 1},
                                   {"outside", {11, 5, 0, 0, 10, 10}, 0},
                                   {"corners right to left", {5, 5, 10, 0, 0, 10}, 0},
                               });
  // The rim counts as inside: 3*3 + 4*4 = 25 = 5*5. At y = 4.01 the sum is 25.0801, just over.
  RunTable(F_PointInCircle, {
                                {"centre", {0, 0, 0, 0, 5}, 1},
                                {"on the rim", {3, 4, 0, 0, 5}, 1},
                                {"just outside", {3, 4.01, 0, 0, 5}, 0},
                            });
}

TEST(GameGeometryBuiltinsTest, PointInTriangleIncludesTwoEdges) {
  // Triangle a (0, 0), b (10, 0), c (0, 10).
  RunTable(F_PointInTriangle, {
                                  {"inside", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
                                  {"on the first edge a-b", {5, 0, 0, 0, 10, 0, 0, 10}, 1},
                                  {"on the third edge c-a", {0, 5, 0, 0, 10, 0, 0, 10}, 1},
                                  {"on the edge b-c", {5, 5, 0, 0, 10, 0, 0, 10}, 0},
                                  {"outside", {8, 8, 0, 0, 10, 0, 0, 10}, 0},
                                  {"degenerate triangle", {5, 0, 0, 0, 10, 0, 20, 0}, 0},
                              });
}

TEST(GameGeometryBuiltinsTest, RectangleInRectangle) {
  // Unlike the point test, this one accepts reversed corners. The crossing row shares only the
  // square from (4, 4) to (6, 6), and neither rectangle has a corner in the other, so testing
  // corners alone would miss it.
  RunTable(F_RectangleInRectangle, {
                                       {"inside", {2, 2, 4, 4, 0, 0, 10, 10}, 1},
                                       {"inside, corners reversed", {4, 4, 2, 2, 10, 10, 0, 0}, 1},
                                       {"overlapping", {5, 5, 15, 15, 0, 0, 10, 10}, 2},
                                       {"sharing an edge", {10, 0, 20, 10, 0, 0, 10, 10}, 2},
                                       {"crossing, no corner inside", {-5, 4, 15, 6, 4, -5, 6, 15}, 2},
                                       {"apart", {11, 0, 20, 10, 0, 0, 10, 10}, 0},
                                   });
}

TEST(GameGeometryBuiltinsTest, RectangleInCircle) {
  // Answer 1 needs all four corners within the radius, rim included. In the apart row the nearest
  // corner is (6, 6), and 36 + 36 = 72 exceeds 25.
  RunTable(F_RectangleInCircle, {
                                    {"inside", {-1, -1, 1, 1, 0, 0, 5}, 1},
                                    {"corners exactly on the rim", {-3, -4, 3, 4, 0, 0, 5}, 1},
                                    {"touching the rim at one point", {5, 0, 8, 2, 0, 0, 5}, 2},
                                    {"overlapping", {0, 0, 10, 10, 0, 0, 5}, 2},
                                    {"apart", {6, 6, 8, 8, 0, 0, 5}, 0},
                                });
}

TEST(GameGeometryBuiltinsTest, RectangleInTriangle) {
  // Triangle (0, 0), (20, 0), (0, 20).
  RunTable(F_RectangleInTriangle, {
                                      {"inside", {1, 1, 4, 4, 0, 0, 20, 0, 0, 20}, 1},
                                      {"some corners inside", {-2, -2, 4, 4, 0, 0, 20, 0, 0, 20}, 2},
                                      {"triangle inside the rectangle", {-5, -5, 30, 30, 0, 0, 20, 0, 0, 20}, 2},
                                      {"apart beyond the hypotenuse", {15, 15, 20, 20, 0, 0, 20, 0, 0, 20}, 0},
                                      {"touching the excluded edge b-c at a corner", {10, 10, 15, 15, 0, 0, 20, 0, 0, 20}, 0},
                                      {"corners on the included edge a-b", {2, -5, 8, 0, 0, 0, 20, 0, 0, 20}, 2},
                                      {"apart on the left", {-10, 2, -1, 8, 0, 0, 20, 0, 0, 20}, 0},
                                  });
  // Only (8, 8) is strictly inside here: (8, 12) and (12, 8) fall on the excluded edge, and (12,
  // 12) is beyond it.
  EXPECT_EQ(Answer(F_RectangleInTriangle, {8, 8, 12, 12, 0, 0, 20, 0, 0, 20}), 2);
}

}  // namespace
