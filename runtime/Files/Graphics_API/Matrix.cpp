/*
 * Builds, multiplies, applies and inverts 4 x 4 matrices for row vectors. The functions keep no
 * state: results go to the caller's storage, and each builder overwrites all 16 elements. The
 * projection builders start from the identity and return it as it is when their input would divide
 * by zero. Angles reach sine and cosine in radians, so the two rotation builders convert from
 * degrees, while the field-of-view builder expects radians already.
 */
#include "runtime/Files/Graphics_API/Matrix.h"

#include <cmath>

namespace {

// Works in place. A zero vector turns into NaNs, since 0 / 0 is not a number.
void Normalise(float v[3]) {
  float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
}

// out must not overlap a or b, because out[0] is written before a[0] and b[0] are read. (1, 0, 0)
// x (0, 1, 0) gives (0, 0, 1).
void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

Matrix4 Matrix_Identity() {
  Matrix4 m{};
  // The diagonal: the elements whose row i / 4 equals their column i % 4.
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
  return m;
}

// A row of the product at a time, its four columns side by side: each element the same sum in
// the same order (from 0, k = 0 to 3) as one element at a time, so the same bits; gathered in a
// copy, so the compiler need not fear that out overlaps a or b and can add the columns at once
// (a transform set costs two products, and every text element sets one and puts it back).
void Matrix_Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  Matrix4 product;
  for (int r = 0; r < 4; ++r) {
    float row[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 4; ++k) {
      const float factor = a->m[r * 4 + k];
      for (int c = 0; c < 4; ++c) row[c] += factor * b->m[k * 4 + c];
    }
    for (int c = 0; c < 4; ++c) product.m[r * 4 + c] = row[c];
  }
  *out = product;
}

void Matrix_MultiplySafe(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  for (int r = 0; r < 4; ++r) {
    float row[4] = {a->m[r * 4], a->m[r * 4 + 1], a->m[r * 4 + 2], a->m[r * 4 + 3]};
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += row[k] * b->m[k * 4 + c];
      // Later rows still read all of b, which is why out may be a but never b.
      out->m[r * 4 + c] = sum;
    }
  }
}

// Builds three perpendicular axes and stores them as columns; the last row moves the eye to the
// origin. An eye at the origin looking at (0, 0, 1) with up (0, 1, 0) gives the identity. An eye
// equal to the target, a zero up or an up along the view direction has no valid axes and yields
// NaNs.
void Matrix_BuildLookAt(Matrix4* out, const float eye[3], const float target[3],
                        const float up[3]) {
  float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  Normalise(z);
  float upLength = std::sqrt(Dot(up, up));
  float u[3] = {up[0] / upLength, up[1] / upLength, up[2] / upLength};
  float x[3];
  // The order of the factors sets the handedness: up x forward gives the right axis, and swapping
  // them would mirror the view.
  Cross(u, z, x);
  Normalise(x);
  float y[3];
  // Recomputes up from the other two axes, so the given up need not be perpendicular to the view
  // direction.
  Cross(z, x, y);
  Normalise(y);
  // clang-format off
  *out = Matrix4{{x[0],         y[0],         z[0],         0.0f,
                  x[1],         y[1],         z[1],         0.0f,
                  x[2],         y[2],         z[2],         0.0f,
                  -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1.0f}};
  // clang-format on
}

void Matrix_BuildOrtho(Matrix4* out, float width, float height, float znear, float zfar) {
  *out = Matrix_Identity();
  // NaN counts as non-zero and unequal, as the comparisons below leave it.
  if (width == 0.0f || height == 0.0f || znear == zfar) return;
  // Maps -width / 2 to width / 2 onto -1 to 1: with width 640, x = 320 gives 1.
  out->m[0] = 2.0f / width;
  out->m[5] = 2.0f / height;
  // Depth runs from 0 at near to 1 at far. With near 1 and far 101 the scale is 0.01 and the
  // offset -0.01, so z = 1 gives 0 and z = 101 gives 1.
  out->m[10] = 1.0f / (zfar - znear);
  out->m[14] = znear / (znear - zfar);
}

void Matrix_BuildPerspective(Matrix4* out, float width, float height, float znear, float zfar) {
  *out = Matrix_Identity();
  if (width == 0.0f || height == 0.0f || znear == zfar) return;
  // The size is measured at the near plane, so a point there at x = width / 2 has x' = near, which
  // becomes 1 after the division by w'.
  out->m[0] = 2.0f * znear / width;
  out->m[5] = 2.0f * znear / height;
  out->m[10] = zfar / (zfar - znear);
  // Copies z into w', so the later division by w' shrinks distant points; element 15 must become 0
  // for w' to be z alone.
  out->m[11] = 1.0f;
  // With near 1 and far 101, elements 10 and 14 are 1.01 and -1.01: z = 1 gives 0, and z = 101
  // gives 101, which is 1 after division by w' = 101.
  out->m[14] = -znear * zfar / (zfar - znear);
  out->m[15] = 0.0f;
}

void Matrix_BuildPerspectiveFov(Matrix4* out, float fov, float aspect, float znear, float zfar) {
  *out = Matrix_Identity();
  if (fov == 0.0f || aspect == 0.0f || znear == zfar) return;
  // The cotangent of half the angle: a field of view of 90 degrees gives 1, and with aspect 2 the
  // x scale is then 0.5.
  float s = 1.0f / std::tan(fov / 2.0f);
  out->m[0] = s / aspect;
  out->m[5] = s;
  out->m[10] = zfar / (zfar - znear);
  out->m[11] = 1.0f;
  out->m[14] = -znear * zfar / (zfar - znear);
  out->m[15] = 0.0f;
}

void Matrix_BuildRotationZ(Matrix4* out, float degrees) {
  float t = degrees * kMatrixDegreesToRadians;
  *out = Matrix4{};
  // A positive angle turns x towards negative y: at 90 degrees (1, 0, 0) goes to (0, -1, 0).
  out->m[0] = std::cos(t);
  out->m[1] = -std::sin(t);
  out->m[4] = std::sin(t);
  out->m[5] = std::cos(t);
  out->m[10] = 1.0f;
  out->m[15] = 1.0f;
}

void Matrix_BuildTransform(Matrix4* out, float x, float y, float z, float xrot, float yrot,
                           float zrot, float xscale, float yscale, float zscale) {
  // The rotations turn by the negated angles.
  float ax = -xrot * kMatrixDegreesToRadians, ay = -yrot * kMatrixDegreesToRadians,
        az = -zrot * kMatrixDegreesToRadians;
  float sx = std::sin(ax), cx = std::cos(ax);
  float sy = std::sin(ay), cy = std::cos(ay);
  float sz = std::sin(az), cz = std::cos(az);
  float* m = out->m;
  // Each column makes one output coordinate, so the scale acts after the rotation. With zrot 90,
  // xscale 2 and yscale 3, the point (1, 0, 0) turns to (0, -1, 0) and ends at (0, -3, 0).
  m[0] = (cz * cy - sx * sz * sy) * xscale;
  m[1] = (sz * cy + sx * cz * sy) * yscale;
  m[2] = -sy * cx * zscale;
  m[3] = 0.0f;
  m[4] = -sz * cx * xscale;
  m[5] = cz * cx * yscale;
  m[6] = sx * zscale;
  m[7] = 0.0f;
  m[8] = (sx * sz * cy + cz * sy) * xscale;
  m[9] = (-sx * cz * cy + sz * sy) * yscale;
  m[10] = cy * cx * zscale;
  m[11] = 0.0f;
  // The translation is not scaled, as it is added after the rotation and scale.
  m[12] = x;
  m[13] = y;
  m[14] = z;
  m[15] = 1.0f;
}

void Matrix_TransformVertex(const Matrix4* matrix, float x, float y, float z, float w,
                            float out[4]) {
  const float* m = matrix->m;
  // No division by w' happens here. An input w of 1 adds the translation and 0 leaves it out. out
  // must not lie inside the matrix, which is still being read.
  out[0] = x * m[0] + y * m[4] + z * m[8] + w * m[12];
  out[1] = x * m[1] + y * m[5] + z * m[9] + w * m[13];
  out[2] = x * m[2] + y * m[6] + z * m[10] + w * m[14];
  out[3] = x * m[3] + y * m[7] + z * m[11] + w * m[15];
}

bool Matrix_Inverse(Matrix4* matrix) {
  const float* a = matrix->m;
  float inv[16];
  // Each inv element is a signed 3 x 3 minor, already transposed. They are collected in a separate
  // array because a points into the matrix itself, and overwriting it early would spoil the
  // remaining minors.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row of a, using the first column of inv, so no further minors are
  // needed.
  float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Tests for exactly 0, so a nearly singular matrix is still inverted, with a very large scale.
  // For a diagonal of 2, 2, 2, 1 the determinant is 8 and inv[0] is 4, so element 0 becomes 0.5.
  if (determinant == 0.0f) return false;
  float scale = 1.0f / determinant;
  for (int i = 0; i < 16; ++i) matrix->m[i] = inv[i] * scale;
  return true;
}
