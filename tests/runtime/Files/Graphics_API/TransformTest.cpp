// Matrices and the transform array.
#include <functional>

#include "runtime/Files/Graphics_API/DisplayFixture.h"

namespace {

// Checks the matrix helpers on values worked out by hand, then the global transform array through
// the display fixture. Points are row vectors, so a translation sits in m[12] to m[14] and a
// product applies its left factor first. The matrix cases stand alone, while the fixture cases
// share g_Transforms, the frustum flag and the switches, so each sets what it depends on before it
// reads.
Matrix4 Translation(float x, float y, float z) {
  Matrix4 m = Matrix_Identity();
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

// Takes the point's w as 1, which is why m[12 + c] is added unscaled: the point (0, 0, 0) yields
// m[12] to m[15]. Nothing is divided by out[3], so x and y compare directly with -1 and 1 only
// under an orthographic projection.
void TransformPoint(const Matrix4& m, const float in[3], float out[4]) {
  for (int c = 0; c < 4; ++c)
    out[c] = in[0] * m.m[c] + in[1] * m.m[4 + c] + in[2] * m.m[8 + c] + m.m[12 + c];
}

TEST(Matrix, ProductsApplyTheLeftMatrixFirst) {
  Matrix4 scale = Matrix_Identity();
  scale.m[0] = scale.m[5] = scale.m[10] = 2.0f;
  Matrix4 t = Translation(1, 2, 3), out;
  Matrix_Multiply(&out, &t, &scale);  // translate, then scale: the translation is scaled too
  EXPECT_FLOAT_EQ(out.m[12], 2.0f);
  EXPECT_FLOAT_EQ(out.m[14], 6.0f);
  Matrix4 id = Matrix_Identity();
  Matrix_Multiply(&out, &t, &id);
  // A byte comparison allows no rounding at all, which holds because multiplying by the identity
  // is exact.
  EXPECT_EQ(std::memcmp(&out, &t, sizeof t), 0);
}

TEST(Matrix, InverseUndoesAndRefusesSingularMatrices) {
  Matrix4 m = Translation(5, -3, 2);
  m.m[0] = 2.0f;
  // Matrix_Inverse works in place, so m is kept for the product below.
  Matrix4 inverse = m;
  ASSERT_TRUE(Matrix_Inverse(&inverse));
  Matrix4 product;
  Matrix_Multiply(&product, &m, &inverse);
  // Indices 0, 5, 10 and 15, the multiples of 5, are the diagonal.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-6f) << i;
  Matrix4 singular = Matrix_Identity();
  singular.m[4] = singular.m[5] = singular.m[6] = singular.m[7] = 0.0f;  // a zero row
  Matrix4 before = singular;
  EXPECT_FALSE(Matrix_Inverse(&singular));
  // A refused inverse leaves its argument untouched, byte for byte.
  EXPECT_EQ(std::memcmp(&singular, &before, sizeof before), 0);
}

TEST(Matrix, OrthographicAndLookAtOfA2DView) {
  Matrix4 ortho;
  const Matrix4 identity = Matrix_Identity();
  Matrix_BuildOrtho(&ortho, 0, 480, 1, 100);
  EXPECT_EQ(std::memcmp(&ortho, &identity, sizeof ortho), 0) << "a width of 0 gives the identity";
  // The negative height turns y over: with the eye at y 50, room y 0 maps to (0 - 50) * 2 / -100 =
  // 1, the top of clip space.
  Matrix_BuildOrtho(&ortho, 200, -100, 1, 32000);
  const float eye[3] = {100, 50, -16000}, target[3] = {100, 50, 0}, up[3] = {0, 1, 0};
  Matrix4 view, both;
  Matrix_BuildLookAt(&view, eye, target, up);
  Matrix_Multiply(&both, &view, &ortho);
  const float topLeft[3] = {0, 0, 0}, bottomRight[3] = {200, 100, 0};
  float clip[4];
  TransformPoint(both, topLeft, clip);
  EXPECT_NEAR(clip[0], -1.0f, 1e-5f);
  EXPECT_NEAR(clip[1], 1.0f, 1e-5f) << "room y 0 is the top of the view";
  // The room plane z 0 is 16000 in front of the eye, about halfway between near 1 and far 32000,
  // so its depth falls inside the range.
  EXPECT_GT(clip[2], 0.0f);
  EXPECT_LT(clip[2], 1.0f);
  TransformPoint(both, bottomRight, clip);
  EXPECT_NEAR(clip[0], 1.0f, 1e-5f);
  EXPECT_NEAR(clip[1], -1.0f, 1e-5f);
}

TEST_F(DisplayTest, TransformsDeriveAndMarkTheFrustum) {
  GR_SetView(0, 0, 100, 100, 0);
  // Asking for the planes brings them up to date and clears the dirty flag, which gives the checks
  // below a known start.
  GR_GetFrustumPlanes();
  EXPECT_FALSE(g_FrustumDirty);
  GR_SetMatrix(kTransformWorld, Translation(10, 0, 0));
  EXPECT_FALSE(g_FrustumDirty) << "the world matrix does not move the frustum";
  Matrix4 wv;
  GR_GetMatrix(kTransformWorldView, &wv);
  // The view has angle 0, so the world's shift of 10 along x adds straight to the view's own.
  EXPECT_FLOAT_EQ(wv.m[12], 10.0f + g_Transforms[kTransformView].m[12]);
  // Setting the view marks the frustum even when the matrix is the one already held.
  GR_SetMatrix(kTransformView, g_Transforms[kTransformView]);
  EXPECT_TRUE(g_FrustumDirty);
  const FrustumPlane* planes = GR_GetFrustumPlanes();
  auto inside = [&](float x, float y, float z, int plane) {
    const FrustumPlane& p = planes[plane];
    // The planes face inwards: a point is inside when it is on the non-negative side of all six.
    return p.a * x + p.b * y + p.c * z + p.d >= 0;
  };
  for (int plane = 0; plane < 6; ++plane) EXPECT_TRUE(inside(50, 50, 0, plane)) << plane;
  EXPECT_FALSE(inside(150, 50, 0, 1)) << "right of the view";
  EXPECT_FALSE(inside(-5, 50, 0, 0)) << "left of the view";
  EXPECT_FALSE(inside(50, 120, 0, 3)) << "below the view";
  // With a normal of length 1, a plane's value is a true distance and can be compared with a
  // radius.
  EXPECT_FLOAT_EQ(planes[0].a * planes[0].a + planes[0].b * planes[0].b + planes[0].c * planes[0].c,
                  1.0f);
}

// The world matrix's stretch of a cull radius follows every change of it, by one matrix or by
// the three, and no change of the view or projection moves it.
TEST_F(DisplayTest, TheWorldScaleFollowsTheWorldMatrix) {
  Matrix4 scaled = Matrix_Identity();
  scaled.m[0] = 3.0f;
  scaled.m[5] = 0.5f;
  // The steps run in order on the same world matrix; the third expects the 3 left by the second.
  const struct {
    const char* step;
    std::function<void()> set;
    float scale;
  } steps[] = {
      {"the identity", [] { GR_SetMatrix(kTransformWorld, Matrix_Identity()); }, 1.0f},
      {"stretched", [&] { GR_SetMatrix(kTransformWorld, scaled); }, 3.0f},
      {"the view set again", [] { GR_SetMatrix(kTransformView, g_Transforms[kTransformView]); }, 3.0f},
      {"the three at once", [] {
         const Matrix4 id = Matrix_Identity();
         GR_SetMatrices(&id, nullptr, nullptr);
       }, 1.0f},
      {"a rotation and a scale of 2", [] {
         Matrix4 m = Matrix_Identity();
         // The diagonal's x and y are 0 here, so the 2 can only come from the length of the rows
         // (0, 2) and (-2, 0).
         m.m[0] = m.m[5] = 0.0f;
         m.m[1] = 2.0f;
         m.m[4] = -2.0f;
         GR_SetMatrix(kTransformWorld, m);
       }, 2.0f},
  };
  for (const auto& s : steps) {
    s.set();
    EXPECT_FLOAT_EQ(GR_GetWorldScale(), s.scale) << s.step;
    EXPECT_FLOAT_EQ(GR_GetWorldScale(), s.scale) << s.step << ", asked again";
  }
}

TEST_F(DisplayTest, CameraViewSetsTheSwitchesOfTheFrameLoop) {
  // Cleared first, so that a true value below can only come from the call.
  g_CameraViewChanged = g_CullingOff = false;
  GR_SetCameraView(0, 0, 64, 48, 0);
  EXPECT_TRUE(g_CameraViewChanged);
  EXPECT_TRUE(g_CullingOff);
  EXPECT_FLOAT_EQ(g_ProjectionNear, 1.0f);
  EXPECT_FLOAT_EQ(g_ProjectionFar, 32000.0f);
  EXPECT_LT(g_Transforms[kTransformProjection].m[5], 0.0f) << "y grows downwards";
}

}  // namespace
