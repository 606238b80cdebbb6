// The matrix built-ins: builders, the device transforms and the script-side matrix stack. Thin
// handlers over Matrix.h, MatrixStack.h and the transform array.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/BuiltinArrays.h"
#include "runtime/Files/Graphics_API/Builtins3D.h"
#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/MatrixStack.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"

namespace {

// self and other stay unnamed because these handlers do not use them.
#define KV_BUILTIN(name)                                                                   \
  void name(RValue* result, KVObjectBase* /*self*/, KVObjectBase* /*other*/, int32_t argc, \
            RValue* args)

// Argument i lands in out[i], which needs room for count floats. argc is not looked at here.
void ReadFloats(RValue* args, int32_t count, float* out) {
  for (int32_t i = 0; i < count; ++i) out[i] = KVGF(args, i);
}

KV_BUILTIN(F_MatrixBuild) {
  if (argc != 9) {
    Error_Report("Illegal argument count or type");
    return;
  }
  float a[9];
  ReadFloats(args, 9, a);
  Matrix4 m;
  // The arguments run in threes: position, angles in degrees, then scales.
  Matrix_BuildTransform(&m, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  Builtin_ReturnMatrix(result, m);
}

KV_BUILTIN(F_MatrixBuildIdentity) {
  (void)argc;
  (void)args;
  Builtin_ReturnMatrix(result, Matrix_Identity());
}

KV_BUILTIN(F_MatrixBuildLookAt) {
  (void)argc;
  float a[9];
  ReadFloats(args, 9, a);
  Matrix4 m;
  // The nine floats are eye, target and up, so the three pointers pick out one vector each.
  Matrix_BuildLookAt(&m, a, a + 3, a + 6);
  Builtin_ReturnMatrix(result, m);
}

// A zero width or height is not reported here; the script gets the identity that Matrix_BuildOrtho
// falls back to.
KV_BUILTIN(F_MatrixBuildOrtho) {
  (void)argc;
  float a[4];
  ReadFloats(args, 4, a);
  Matrix4 m;
  Matrix_BuildOrtho(&m, a[0], a[1], a[2], a[3]);
  Builtin_ReturnMatrix(result, m);
}

KV_BUILTIN(F_MatrixBuildPerspective) {
  (void)argc;
  float a[4];
  ReadFloats(args, 4, a);
  // Checked here because the builder would quietly return the identity. Near equal to far is not
  // reported and does give the identity.
  if (a[0] == 0.0f || a[1] == 0.0f) {
    Error_Report("matrix_build_projection_perspective() - can't have width or height of zero");
    return;
  }
  Matrix4 m;
  Matrix_BuildPerspective(&m, a[0], a[1], a[2], a[3]);
  Builtin_ReturnMatrix(result, m);
}

KV_BUILTIN(F_MatrixBuildPerspectiveFov) {
  (void)argc;
  float a[4];
  ReadFloats(args, 4, a);
  if (a[0] == 0.0f || a[1] == 0.0f) {
    Error_Report("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    return;
  }
  Matrix4 m;
  // Only the angle is converted: 90 degrees becomes about 1.5708 radians, and aspect is a plain
  // ratio.
  Matrix_BuildPerspectiveFov(&m, a[0] * kMatrixDegreesToRadians, a[1], a[2], a[3]);
  Builtin_ReturnMatrix(result, m);
}

// Transform ids of the script: 0 view, 1 projection, 2 world.
bool ReadTransformId(RValue* args, int32_t* id) {
  *id = KVGI32(args, 0);
  // A range test, so it depends on the view, projection and world ids staying consecutive in that
  // order.
  if (*id >= kTransformView && *id <= kTransformWorld) return true;
  Error_Report("Illegal matrix type");
  return false;
}

KV_BUILTIN(F_MatrixGet) {
  (void)argc;
  int32_t id;
  if (!ReadTransformId(args, &id)) return;
  Matrix4 m;
  GR_GetMatrix(id, &m);
  Builtin_ReturnMatrix(result, m);
}

KV_BUILTIN(F_MatrixSet) {
  (void)result;
  int32_t id;
  if (!ReadTransformId(args, &id)) return;
  // Something that is no array and an array that holds no matrix get different messages. The
  // device transform is set only after the whole matrix has been read, so a bad argument leaves it
  // unchanged.
  if (!Builtin_IsArray(Builtin_Argument(args, argc, 1))) {
    Error_Report("Illegal argument type, expecting matrix");
    return;
  }
  Matrix4 m;
  if (!Builtin_ReadMatrix(Builtin_Argument(args, argc, 1), &m)) {
    Error_Report("Illegal matrix");
    return;
  }
  GR_SetMatrix(id, m);
}

KV_BUILTIN(F_MatrixMultiply) {
  if (argc != 2) {
    Error_Report("Illegal argument count expected 2 got %d", argc);
    return;
  }
  // args is indexed directly, which is why the count is tested first.
  if (!Builtin_IsArray(&args[0]) || !Builtin_IsArray(&args[1])) {
    Error_Report("Illegal argument type expected array");
    return;
  }
  Matrix4 a, b, out;
  if (!Builtin_ReadMatrix(&args[0], &a) || !Builtin_ReadMatrix(&args[1], &b)) {
    Error_Report("Illegal matrix expected array with 16 elements");
    return;
  }
  // The first argument is applied first. Scaling by 2 and then moving by 5 takes x = 1 to 7; with
  // the arguments swapped it goes to 12.
  Matrix_Multiply(&out, &a, &b);
  Builtin_ReturnMatrix(result, out);
}

KV_BUILTIN(F_MatrixTransformVertex) {
  // A matrix must be an array of 16 numbers; a shorter one is refused like any other non-matrix
  // rather than read past its end.
  Matrix4 m;
  const RValue* matrix = Builtin_Argument(args, argc, 0);
  if (!Builtin_IsArray(matrix) || !Builtin_ReadMatrix(matrix, &m)) {
    Error_Report("Illegal argument type");
    return;
  }
  float x = KVGF(args, 1), y = KVGF(args, 2), z = KVGF(args, 3);
  // The fifth argument decides both the w used and the length of the answer.
  bool withW = argc >= 5;
  float out[4];
  Matrix_TransformVertex(&m, x, y, z, withW ? KVGF(args, 4) : 1.0f, out);
  const double values[4] = {out[0], out[1], out[2], out[3]};
  // With a translation of 10 in x, (1, 2, 3) returns 11, 2, 3, while the same point with w = 0
  // returns 1, 2, 3, 0. The three-value form drops w' without dividing by it.
  Builtin_ReturnReals(result, values, withW ? 4 : 3);
}

KV_BUILTIN(F_MatrixStackPush) {
  (void)result;
  // Tested before the argument, so a full stack reports just this error and takes no level.
  if (MatrixStack_IsFull()) {
    Error_Report("matrix_stack_push() - stack is full");
    return;
  }
  if (argc < 1) {
    // Without an argument the current top is duplicated.
    MatrixStack_Push(nullptr);
    return;
  }
  // A bad argument still takes a level; the new top keeps what it held before.
  if (!Builtin_IsArray(&args[0])) {
    // Taking the level keeps a script's pushes and pops paired even after a bad argument.
    MatrixStack_Raise();
    Error_Report("matrix_stack_push() - argument must be matrix");
    return;
  }
  Matrix4 m;
  if (!Builtin_ReadMatrix(&args[0], &m)) {
    MatrixStack_Raise();
    Error_Report("matrix_stack_push() - matrix not valid");
    return;
  }
  MatrixStack_Push(&m);
}

KV_BUILTIN(F_MatrixStackPop) {
  (void)result;
  (void)argc;
  (void)args;
  // A pop too many is not reported; the stack is cleared instead.
  MatrixStack_Pop();
}

KV_BUILTIN(F_MatrixStackSet) {
  (void)result;
  if (argc != 1 || !Builtin_IsArray(&args[0])) {
    Error_Report("matrix_stack_set() - expects matrix");
    return;
  }
  Matrix4 m;
  if (!Builtin_ReadMatrix(&args[0], &m)) {
    Error_Report("matrix_stack_set() - Illegal matrix");
    return;
  }
  // Replaces the top without multiplying. With nothing pushed this changes the base entry, onto
  // which later pushes multiply.
  MatrixStack_SetTop(m);
}

KV_BUILTIN(F_MatrixStackClear) {
  (void)result;
  (void)argc;
  (void)args;
  MatrixStack_Clear();
}

KV_BUILTIN(F_MatrixStackTop) {
  (void)argc;
  (void)args;
  // There is a top even on an empty stack: the base entry, which is the identity unless
  // matrix_stack_set changed it.
  Builtin_ReturnMatrix(result, MatrixStack_Top());
}

KV_BUILTIN(F_MatrixStackIsEmpty) {
  (void)argc;
  (void)args;
  // Empty means depth 0, so a base entry changed by matrix_stack_set still counts as empty.
  RValue_FromBool(result, MatrixStack_IsEmpty() ? 1 : 0);
}

#undef KV_BUILTIN

}  // namespace

void Matrix_RegisterBuiltins() {
  // Registering also resets the stack, so scripts start at depth 0 with the identity.
  MatrixStack_Clear();
  Function_Register("matrix_build", F_MatrixBuild, 9);
  Function_Register("matrix_build_identity", F_MatrixBuildIdentity, 0);
  Function_Register("matrix_build_lookat", F_MatrixBuildLookAt, 9);
  Function_Register("matrix_build_projection_ortho", F_MatrixBuildOrtho, 4);
  Function_Register("matrix_build_projection_perspective", F_MatrixBuildPerspective, 4);
  Function_Register("matrix_build_projection_perspective_fov", F_MatrixBuildPerspectiveFov, 4);
  Function_Register("matrix_get", F_MatrixGet, 1);
  Function_Register("matrix_set", F_MatrixSet, 2);
  Function_Register("matrix_multiply", F_MatrixMultiply, 2);
  // Here and for matrix_stack_push the number leaves out the optional argument: 4 where the
  // handler accepts 5, and 0 where it accepts 1.
  Function_Register("matrix_transform_vertex", F_MatrixTransformVertex, 4);
  Function_Register("matrix_stack_push", F_MatrixStackPush, 0);
  Function_Register("matrix_stack_pop", F_MatrixStackPop, 0);
  Function_Register("matrix_stack_set", F_MatrixStackSet, 1);
  Function_Register("matrix_stack_clear", F_MatrixStackClear, 0);
  Function_Register("matrix_stack_top", F_MatrixStackTop, 0);
  Function_Register("matrix_stack_is_empty", F_MatrixStackIsEmpty, 0);
}
