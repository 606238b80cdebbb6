/*
 * Passes numeric arrays between built-in functions and plain C++ values, building a result array
 * from doubles or reading 16 elements back into a Matrix4.
 */
#include "runtime/Files/Graphics_API/BuiltinArrays.h"

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/Matrix.h"

namespace {

// One shared constant stands in for every absent argument, so callers get a pointer they can read
// without a null test.
const RValue kMissing = {{0.0}, 0, KIND_UNDEFINED};

}  // namespace

const RValue* Builtin_Argument(const RValue* args, int32_t argc, int32_t index) {
  return args && index >= 0 && index < argc ? &args[index] : &kMissing;
}

void Builtin_ReturnReals(RValue* result, const double* values, int32_t count) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->Grow(count);
  for (int32_t i = 0; i < count; ++i) RValue_FromReal(array->ElementAt(i), values[i]);
  result->arr = array;
  result->kind = KIND_ARRAY;
}

void Builtin_ReturnMatrix(RValue* result, const Matrix4& matrix) {
  double values[16];
  for (int i = 0; i < 16; ++i) values[i] = matrix.m[i];
  Builtin_ReturnReals(result, values, 16);
}

bool Builtin_IsArray(const RValue* value) {
  return RValue_Kind(value) == KIND_ARRAY && value->arr != nullptr;
}

int32_t Builtin_ArrayLength(const RValue* value) {
  return Builtin_IsArray(value) ? value->arr->Length() : 0;
}

bool Builtin_ReadMatrix(const RValue* value, Matrix4* out) {
  // The length is 0 for anything that is not an array, so this one test also rejects other kinds,
  // before `out` is touched.
  if (Builtin_ArrayLength(value) != 16) return false;
  for (int32_t i = 0; i < 16; ++i) {
    const RValue* element = value->arr->ElementAt(i);
    // Numbers are read directly; other kinds go through the general conversion.
    double v = RValue_Kind(element) == KIND_NUMBER ? element->real : RValue_ToReal(element);
    out->m[i] = static_cast<float>(v);
  }
  return true;
}
