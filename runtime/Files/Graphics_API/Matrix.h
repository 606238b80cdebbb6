// 4 x 4 matrices as every transform of the engine uses them: 16 floats in row order (element i
// is row i / 4, column i % 4), applied to row vectors (v' = v x M, so the translation sits in
// elements 12, 13 and 14 and A x B applies A first), in a left-handed system that looks along +z.
#pragma once

struct Matrix4 {
  float m[16];
};

// Angles of the script built-ins are degrees, turned into radians with this single-precision
// factor.
constexpr float kMatrixDegreesToRadians = 0.017453292f;

// The identity.
Matrix4 Matrix_Identity();
// out = a x b; out must be neither a nor b.
void Matrix_Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b);
// out = a x b; each row of a is read before that row of out is written, so out may be a (not b).
void Matrix_MultiplySafe(Matrix4* out, const Matrix4* a, const Matrix4* b);
// Left-handed view matrix from the eye towards the target (3 floats each).
void Matrix_BuildLookAt(Matrix4* out, const float eye[3], const float target[3], const float up[3]);
// Orthographic projection of a view `width` by `height` (a negative height turns y downwards);
// the identity when width or height is 0 or near equals far.
void Matrix_BuildOrtho(Matrix4* out, float width, float height, float znear, float zfar);
// Perspective projection from the view size at the near plane, and from the vertical field of
// view (radians); the identity when the first two inputs are not both non-zero or near equals far.
void Matrix_BuildPerspective(Matrix4* out, float width, float height, float znear, float zfar);
void Matrix_BuildPerspectiveFov(Matrix4* out, float fov, float aspect, float znear, float zfar);
// Rotation about z by `degrees`.
void Matrix_BuildRotationZ(Matrix4* out, float degrees);
// Rotation by the y, then x, then z angle (degrees), scale of the columns and translation in the
// last row, as matrix_build makes it.
void Matrix_BuildTransform(Matrix4* out, float x, float y, float z, float xrot, float yrot,
                           float zrot, float xscale, float yscale, float zscale);
// The point (x, y, z, w) times m; out gets x', y', z' and w'.
void Matrix_TransformVertex(const Matrix4* m, float x, float y, float z, float w, float out[4]);
// Replaces the matrix by its inverse; false, and the matrix unchanged, when it is singular.
bool Matrix_Inverse(Matrix4* matrix);
