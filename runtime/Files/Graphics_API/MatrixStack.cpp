/*
 * Holds the script's matrix stack in a fixed array, with g_Depth as the index of the top, so an
 * entry can be read even when the stack is empty.
 */
#include "runtime/Files/Graphics_API/MatrixStack.h"

namespace {

// One entry more than the limit: pushes use 1 to 50 above base entry 0.
Matrix4 g_Entries[kMatrixStackDepth + 1] = {Matrix_Identity()};
int32_t g_Depth = 0;

}  // namespace

void MatrixStack_Clear() {
  g_Depth = 0;
  g_Entries[0] = Matrix_Identity();
}

bool MatrixStack_IsFull() { return g_Depth >= kMatrixStackDepth; }
bool MatrixStack_IsEmpty() { return g_Depth == 0; }
int32_t MatrixStack_Depth() { return g_Depth; }

bool MatrixStack_Raise() {
  if (MatrixStack_IsFull()) return false;
  ++g_Depth;
  return true;
}

bool MatrixStack_Push(const Matrix4* m) {
  if (!MatrixStack_Raise()) return false;
  if (m) {
    Matrix_Multiply(&g_Entries[g_Depth], m, &g_Entries[g_Depth - 1]);
  } else {
    g_Entries[g_Depth] = g_Entries[g_Depth - 1];
  }
  return true;
}

void MatrixStack_Pop() {
  // At depth 0 this also resets a changed base entry.
  if (--g_Depth < 0) MatrixStack_Clear();
}

void MatrixStack_SetTop(const Matrix4& m) { g_Entries[g_Depth] = m; }
const Matrix4& MatrixStack_Top() { return g_Entries[g_Depth]; }
