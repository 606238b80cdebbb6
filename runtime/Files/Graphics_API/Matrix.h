// 4 x 4 matrices as every transform of the engine uses them: 16 floats in row order (element i
// is row i / 4, column i % 4), applied to row vectors (v' = v x M, so the translation sits in
// elements 12, 13 and 14 and A x B applies A first), in a left-handed system that looks along +z.
#pragma once

struct Matrix4 {
  float m[16];
};

// The identity.
Matrix4 Matrix_Identity();
// out = a x b; out must be neither a nor b.
void Matrix_Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b);
// Left-handed view matrix from the eye towards the target (3 floats each).
void Matrix_BuildLookAt(Matrix4* out, const float eye[3], const float target[3], const float up[3]);
// Orthographic projection of a view `width` by `height` (a negative height turns y downwards);
// the identity when width or height is 0 or near equals far.
void Matrix_BuildOrtho(Matrix4* out, float width, float height, float znear, float zfar);
// Replaces the matrix by its inverse; false, and the matrix unchanged, when it is singular.
bool Matrix_Inverse(Matrix4* matrix);
