// The matrix built-ins against matrices worked out by hand (row vectors, left-handed, degrees),
// their error messages, the device transforms and the script-side matrix stack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/BuiltinArrays.h"
#include "runtime/Files/Graphics_API/Builtins3D.h"
#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/MatrixStack.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"

namespace {

using Values = std::vector<double>;

// Shared by both fixtures below through RegisterBuiltins, which empties it and installs the
// handler that appends to it.
std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

RValue Number(double v) {
  RValue r{};
  RValue_FromReal(&r, v);
  r.flags = 0;
  return r;
}

// Takes a list of whatever length, so the tests can also build arrays that are not valid matrices,
// such as ones of 2, 15 or 17 elements.
RValue Array(const Values& values) {
  RValue r{};
  r.flags = 0;
  Builtin_ReturnReals(&r, values.data(), int32_t(values.size()));
  return r;
}

const Values kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Calls a registered built-in as compiled code does.
RValue Call(const char* name, std::vector<RValue> args) {
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id)) << name;
  RValue result{};
  RValue_InitUndefined(&result);
  result.flags = 0;
  // A missing built-in leaves the result undefined; Elements turns that into an empty list, so
  // ExpectValues reports a size mismatch as well.
  if (id < 0) return result;
  BuiltinCallScope scope(name, int32_t(args.size()));
  Function_Entry(id).handler(&result, nullptr, nullptr, int32_t(args.size()), args.data());
  return result;
}

Values Elements(const RValue& array) {
  Values out;
  if (RValue_Kind(&array) != KIND_ARRAY) return out;
  for (int32_t i = 0; i < array.arr->Length(); ++i) out.push_back(array.arr->ElementAt(i)->real);
  return out;
}

// The sizes are asserted first because the loop indexes both lists. The tolerance is there because
// the matrices are computed in float while the expected values are doubles. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void ExpectValues(const RValue& actual, const Values& expected, const char* what) {
  Values got = Elements(actual);
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], expected[i], 1e-5) << what << " [" << i << "]";
}

// Demands exactly one error since the last check and then empties the list, so it must directly
// follow the call it tests. If the count is wrong it returns before clearing, and later checks in
// the same test then fail too.
void ExpectError(const std::string& text) {
  ASSERT_EQ(Errors().size(), 1u) << text;
  EXPECT_EQ(Errors()[0], text);
  Errors().clear();
}

// Free functions rather than fixture methods, since the two fixtures have different base classes.
void RegisterBuiltins() {
  Function_FreeAll();
  Matrix_RegisterBuiltins();
  Light_RegisterBuiltins();
  Errors().clear();
  Error_SetHandler([](const char* text) { Errors().push_back(text); });
}

void UnregisterBuiltins() {
  Error_SetHandler(nullptr);
  Function_FreeAll();
}

class MatrixBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterBuiltins(); }
  void TearDown() override { UnregisterBuiltins(); }
};

TEST_F(MatrixBuiltinsTest, BuildRotatesByTheNegatedAnglesAndScalesColumns) {
  // The arguments are x, y, z, the angles about x, y and z, then the three scales. With row
  // vectors, 90 degrees about z takes (1, 0, 0) to (0, -1, 0), the first row of the result. In the
  // third case the scales 2 and 3 then multiply columns 0 and 1, so that row becomes (0, -3, 0):
  // the scale acts after the rotation, along the fixed axes.
  const struct {
    Values args;
    Values expected;
    const char* what;
  } cases[] = {
      {{0, 0, 0, 0, 0, 90, 1, 1, 1},
       {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       "90 degrees about z"},
      {{10, 20, 30, 0, 0, 0, 2, 3, 4},
       {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1},
       "scale on the diagonal, translation in the last row"},
      {{0, 0, 0, 0, 0, 90, 2, 3, 1},
       {0, -3, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       "the scale multiplies the rotated matrix's columns"},
      {{0, 0, 0, 90, 0, 0, 1, 1, 1},
       {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1},
       "90 degrees about x"},
      {{0, 0, 0, 0, 90, 0, 1, 1, 1},
       {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1},
       "90 degrees about y"},
  };
  for (const auto& c : cases) {
    std::vector<RValue> args;
    for (double v : c.args) args.push_back(Number(v));
    ExpectValues(Call("matrix_build", args), c.expected, c.what);
  }
  ExpectValues(Call("matrix_build_identity", {}), kIdentity, "identity");
  EXPECT_TRUE(Errors().empty());
  // Two arguments where nine are expected.
  Call("matrix_build", {Number(1), Number(2)});
  ExpectError("Illegal argument count or type");
}

TEST_F(MatrixBuiltinsTest, LookAtLooksAlongPositiveZ) {
  // The arguments are eye, target and up. Forward is (-1, 0, 0), and up x forward gives right as
  // (0, 0, 1). Right, up and forward form the first three columns, and the last row holds the
  // negated dot products of the eye with them: 0, 0 and 5.
  RValue m = Call("matrix_build_lookat", {Number(5), Number(0), Number(0), Number(0), Number(0),
                                          Number(0), Number(0), Number(1), Number(0)});
  ExpectValues(m, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 5, 1}, "eye on +x looking at 0");
  // The eye lands on the origin and the target straight ahead.
  ExpectValues(Call("matrix_transform_vertex", {m, Number(5), Number(0), Number(0)}), {0, 0, 0},
               "eye");
  ExpectValues(Call("matrix_transform_vertex", {m, Number(0), Number(0), Number(0)}), {0, 0, 5},
               "target");
}

TEST_F(MatrixBuiltinsTest, Projections) {
  auto call = [](const char* name, double a, double b, double n, double f) {
    return Call(name, {Number(a), Number(b), Number(n), Number(f)});
  };
  // This is far / (far - near) for near 1 and far 100. It maps depth to 0 to 1: z = 1 gives r - r
  // = 0, and z = 100 gives (100r - r) / 100 = 1 after the division by w.
  const double r = 100.0 / 99.0;
  ExpectValues(call("matrix_build_projection_ortho", 640, 480, 1, 100),
               {2.0 / 640, 0, 0, 0, 0, 2.0 / 480, 0, 0, 0, 0, 1.0 / 99, 0, 0, 0, -1.0 / 99, 1},
               "ortho");
  // A zero width or an empty depth range would mean a division by zero; the ortho builder answers
  // with the identity instead.
  ExpectValues(call("matrix_build_projection_ortho", 0, 480, 1, 100), kIdentity,
               "ortho of width 0");
  ExpectValues(call("matrix_build_projection_ortho", 640, 480, 5, 5), kIdentity, "near equals far");
  EXPECT_TRUE(Errors().empty()) << "the ortho builder reports nothing";
  // Width and height are those of the view at the near plane, so the diagonal is 2 x near / size,
  // here with near 1.
  ExpectValues(call("matrix_build_projection_perspective", 640, 480, 1, 100),
               {2.0 / 640, 0, 0, 0, 0, 2.0 / 480, 0, 0, 0, 0, r, 1, 0, 0, -r, 0}, "perspective");
  // The angle is the vertical one: 1 / tan(45 degrees) = 1 scales y, and dividing by the aspect of
  // 2 gives 0.5 for x.
  ExpectValues(call("matrix_build_projection_perspective_fov", 90, 2, 1, 100),
               {0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, r, 1, 0, 0, -r, 0}, "perspective from 90 degrees");

  // Unlike ortho, the perspective builders report a zero size and leave the result undefined, so a
  // script gets no matrix at all.
  RValue none = call("matrix_build_projection_perspective", 640, 0, 1, 100);
  EXPECT_EQ(RValue_Kind(&none), KIND_UNDEFINED);
  ExpectError("matrix_build_projection_perspective() - can't have width or height of zero");
  call("matrix_build_projection_perspective_fov", 0, 1.5, 1, 100);
  ExpectError("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
}

TEST_F(MatrixBuiltinsTest, MultiplyAppliesTheLeftMatrixFirst) {
  // Sixteen different values, so an element that lands in the wrong place, or a transposed result,
  // shows up.
  RValue a = Array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  ExpectValues(Call("matrix_multiply", {a, Array(kIdentity)}), Elements(a), "a x identity");
  // The translation sits in the last row. Translating first lets the scale double it, from (1, 2,
  // 3) to (2, 4, 6); scaling first leaves it as it is.
  RValue t = Array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
  RValue s = Array({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
  ExpectValues(Call("matrix_multiply", {t, s}), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 4, 6, 1},
               "translate, then scale");
  ExpectValues(Call("matrix_multiply", {s, t}), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1},
               "scale, then translate");

  // One case for each check: the number of arguments, then their type, then the length of the
  // array.
  Call("matrix_multiply", {a});
  ExpectError("Illegal argument count expected 2 got 1");
  Call("matrix_multiply", {a, Number(3)});
  ExpectError("Illegal argument type expected array");
  Call("matrix_multiply", {a, Array(Values(15, 0.0))});
  ExpectError("Illegal matrix expected array with 16 elements");
}

TEST_F(MatrixBuiltinsTest, TransformVertexWithAndWithoutW) {
  // Each result is a column sum: x = 2 + 10 = 12, y = 3 + 20 = 23, z = 4 + 30 = 34. With w = 0 the
  // last row drops out, and w' is 1 x 5 = 5 from element 3.
  RValue m = Array({2, 0, 0, 5, 0, 3, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1});  // m3 is ignored for xyz
  ExpectValues(Call("matrix_transform_vertex", {m, Number(1), Number(1), Number(1)}), {12, 23, 34},
               "three values");
  ExpectValues(Call("matrix_transform_vertex", {m, Number(1), Number(1), Number(1), Number(0)}),
               {2, 3, 4, 5}, "w = 0 drops the translation, w' from column 3");
  Call("matrix_transform_vertex", {Number(1), Number(1), Number(1), Number(1)});
  ExpectError("Illegal argument type");
  // An array too short for a matrix gets the same message as a value that is no array.
  Call("matrix_transform_vertex", {Array(Values(8, 1.0)), Number(1), Number(1), Number(1)});
  ExpectError("Illegal argument type");
}

TEST_F(MatrixBuiltinsTest, StackPushesMultiplyOntoTheTop) {
  RValue m = Array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1});  // translate x by 5
  RValue n = Array({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});  // scale by 2
  Call("matrix_stack_clear", {});
  EXPECT_EQ(Call("matrix_stack_is_empty", {}).real, 1.0);
  Call("matrix_stack_push", {m});
  ExpectValues(Call("matrix_stack_top", {}), Elements(m), "M on the identity base");
  // In N x M the translation of 5 stays as it is; the other order, M x N, would double it to 10.
  // So the later push acts first on a vertex, as a child's transform does inside its parent's.
  Call("matrix_stack_push", {n});
  ExpectValues(Call("matrix_stack_top", {}), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1},
               "N x M: N applies first");
  Call("matrix_stack_push", {});
  EXPECT_EQ(MatrixStack_Depth(), 3);
  EXPECT_EQ(Call("matrix_stack_is_empty", {}).real, 0.0);
  ExpectValues(Call("matrix_stack_top", {}), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1},
               "a plain push copies the top");
  Call("matrix_stack_set", {Array(kIdentity)});
  ExpectValues(Call("matrix_stack_top", {}), kIdentity, "set replaces the top");
  EXPECT_TRUE(Errors().empty());

  // A bad argument still takes a level, whose entry keeps what it held before.
  Call("matrix_stack_pop", {});
  // Two pops bring the depth from 3 to 1, so the next push lands on level 2, which still holds N x
  // M from above.
  Call("matrix_stack_pop", {});
  EXPECT_EQ(MatrixStack_Depth(), 1);
  Call("matrix_stack_push", {Number(4)});
  ExpectError("matrix_stack_push() - argument must be matrix");
  EXPECT_EQ(MatrixStack_Depth(), 2);
  ExpectValues(Call("matrix_stack_top", {}), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1},
               "earlier contents of the level");
  Call("matrix_stack_push", {Array({1, 2})});
  ExpectError("matrix_stack_push() - matrix not valid");
  EXPECT_EQ(MatrixStack_Depth(), 3);

  // No argument and an argument that is no array share one message; an array of the wrong length
  // has its own.
  Call("matrix_stack_set", {});
  ExpectError("matrix_stack_set() - expects matrix");
  Call("matrix_stack_set", {Number(1)});
  ExpectError("matrix_stack_set() - expects matrix");
  Call("matrix_stack_set", {Array(Values(17, 0.0))});
  ExpectError("matrix_stack_set() - Illegal matrix");
}

TEST_F(MatrixBuiltinsTest, StackHoldsFiftyAndPopsToTheIdentity) {
  Call("matrix_stack_clear", {});
  // The depth counts pushes above the base, so a cleared stack takes 50 of them. The push after
  // that is refused and leaves the depth at 50.
  for (int i = 0; i < 50; ++i) Call("matrix_stack_push", {});
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(MatrixStack_Depth(), 50);
  Call("matrix_stack_push", {});
  ExpectError("matrix_stack_push() - stack is full");
  EXPECT_EQ(MatrixStack_Depth(), 50);
  Call("matrix_stack_clear", {});
  Call("matrix_stack_push", {Array({3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1})});
  Call("matrix_stack_pop", {});
  // With the depth back at 0 this writes to the base itself. Without it the base would still be
  // the identity, and the check below could not tell whether the extra pop restored it.
  Call("matrix_stack_set", {Array({9, 0, 0, 0, 0, 9, 0, 0, 0, 0, 9, 0, 0, 0, 0, 1})});
  Call("matrix_stack_pop", {});  // below the base: the base becomes the identity again
  EXPECT_EQ(MatrixStack_Depth(), 0);
  ExpectValues(Call("matrix_stack_top", {}), kIdentity, "popping an empty stack");
  EXPECT_TRUE(Errors().empty());
}

// Overriding SetUp and TearDown hides those of the base, so they are called by hand: the GPU state
// is set up first and taken down last.
class MatrixDeviceTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    RegisterBuiltins();
  }
  void TearDown() override {
    UnregisterBuiltins();
    GpuStateTest::TearDown();
  }
};

TEST_F(MatrixDeviceTest, GetAndSetTheDeviceTransforms) {
  RValue world = Array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1});
  // In these calls id 2 selects the world transform and id 0 the view.
  Call("matrix_set", {Number(2), world});
  EXPECT_TRUE(Errors().empty());
  ExpectValues(Call("matrix_get", {Number(2)}), Elements(world), "world");
  // The full sum is 7 x v0 + 8 x v4 + 9 x v8 + v12, with v the view matrix. It comes to 7 + v12
  // only while the view's x column is (1, 0, 0), so a fixture with a rotated or mirrored view
  // would need another expected value.
  EXPECT_FLOAT_EQ(g_Transforms[kTransformWorldView].m[12],
                  7.0f + g_Transforms[kTransformView].m[12])
      << "world-view follows";
  Matrix4 view;
  GR_GetMatrix(kTransformView, &view);
  RValue got = Call("matrix_get", {Number(0)});
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(float(Elements(got)[i]), view.m[i]);

  // Ids 0 to 2 are accepted; these are the nearest ones on either side, and one beyond.
  for (double id : {-1.0, 3.0, 4.0}) {
    Call("matrix_get", {Number(id)});
    ExpectError("Illegal matrix type");
    Call("matrix_set", {Number(id), world});
    ExpectError("Illegal matrix type");
  }
  Call("matrix_set", {Number(1), Number(0)});
  ExpectError("Illegal argument type, expecting matrix");
  Call("matrix_set", {Number(1)});
  ExpectError("Illegal argument type, expecting matrix");
  Call("matrix_set", {Number(1), Array(Values(12, 1.0))});
  ExpectError("Illegal matrix");
  // The refused calls used ids outside the range or id 1, so the world matrix must still be the
  // one set at the start.
  ExpectValues(Call("matrix_get", {Number(2)}), Elements(world), "nothing changed by the errors");
}

TEST(MatrixMaths, SafeProductMayWriteOverItsLeftFactor) {
  Matrix4 a, b;
  // Small whole numbers, from 1 to 16 and from -2 to 2, keep each product and sum exact in float.
  for (int i = 0; i < 16; ++i) {
    a.m[i] = float(i + 1);
    b.m[i] = float((i * 7) % 5) - 2.0f;
  }
  Matrix4 expected;
  // Computed before the safe product, which overwrites a. Writing into the left factor directly
  // would replace elements of a row while the rest of that row still needs them.
  Matrix_Multiply(&expected, &a, &b);
  Matrix_MultiplySafe(&a, &a, &b);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.m[i], expected.m[i]) << i;
  Matrix4 r;
  Matrix_BuildRotationZ(&r, 90.0f);
  const float expectedRotation[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // A tolerance is needed because the cosine of 90 degrees, worked out in float, need not be
  // exactly 0.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(r.m[i], expectedRotation[i], 1e-6f) << i;
}

// Each element of a product is the sum taken from 0 over k = 0 to 3 in that order, to the bit
// (a transform that rounded otherwise would move text and sprites by a part of a pixel).
TEST(MatrixMaths, AProductsElementsAreTheSumsInOrderToTheBit) {
  Matrix4 a, b;
  // A fixed seed makes each run use the same matrices, so a failing round can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The shift leaves 24 bits, and taking off 2^23 centres them on zero. Such integers fit a
    // float exactly, so only the division rounds; the values lie between about -22.7 and 22.7,
    // with fractions that make the sums round.
    return float(int32_t(seed >> 8) - (1 << 23)) / 3.7e5f;
  };
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 16; ++i) {
      a.m[i] = next();
      b.m[i] = next();
    }
    // Makes the last term of element 0 in the first round -0 x 0 = -0, so signed zeros take part
    // in the comparison.
    if (round == 0) a.m[3] = -0.0f, b.m[12] = 0.0f;
    Matrix4 product;
    Matrix_Multiply(&product, &a, &b);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        // Volatile makes each step store and reload the sum as a float, so the compiler can
        // neither keep extra precision in it nor reorder the additions.
        volatile float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum = sum + a.m[r * 4 + k] * b.m[k * 4 + c];
        // The sign is compared apart because 0 == -0 holds. The next check uses EXPECT_EQ, as
        // EXPECT_FLOAT_EQ would let differences of a few units in the last place through.
        EXPECT_EQ(std::signbit(product.m[r * 4 + c]), std::signbit(float(sum)));
        EXPECT_EQ(product.m[r * 4 + c], float(sum)) << "round " << round << ", element " << r * 4 + c;
      }
    }
  }
}

}  // namespace
