// The script-side matrix stack: the base entry 0 and up to 50 pushed entries; the top is the
// entry at the depth. Pushing a matrix multiplies it onto the previous top (M x top), so the
// last one pushed is applied first. Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/Matrix.h"

constexpr int32_t kMatrixStackDepth = 50;

// Depth 0 with the identity as the base entry.
void MatrixStack_Clear();
bool MatrixStack_IsFull();
bool MatrixStack_IsEmpty();
int32_t MatrixStack_Depth();
// One level up, the new top keeping whatever it held before; false (and nothing) when full.
bool MatrixStack_Raise();
// One level up with the previous top copied (no matrix) or multiplied by m (m x previous top);
// false (and nothing) when full.
bool MatrixStack_Push(const Matrix4* m);
// One level down; below 0 the stack is cleared.
void MatrixStack_Pop();
void MatrixStack_SetTop(const Matrix4& m);
const Matrix4& MatrixStack_Top();
