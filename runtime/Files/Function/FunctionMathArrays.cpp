// The array built-ins that query lengths and read or write single elements, in one or two
// dimensions. Indexed accesses fill the pending bounds error instead of reporting; each handler
// clears it before its own accesses and reports what they left, with its own message.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"

namespace {

using math_arrays::ArrayOwnerScope;

bool HoldsArray(const RValue* value) {
  return RValue_Kind(value) == KIND_ARRAY && value->arr != nullptr;
}

// Compiled code passes a pointer value that addresses another value for nested writes; the
// accessors look through it once. A null pointer stays the pointer value itself.
RValue* FollowReference(RValue* value) {
  if (RValue_Kind(value) == KIND_PTR && value->ptr) return static_cast<RValue*>(value->ptr);
  return value;
}

// Argument 0 after following a reference, or an undefined value when none was passed.
RValue* ArrayArgument(RValue* args, int32_t argc) {
  static RValue missing;
  if (argc < 1) {
    missing.flags = 0;
    RValue_InitUndefined(&missing);
    return &missing;
  }
  return FollowReference(&args[0]);
}

void ReportBounds(const char* format) {
  Error_Report(format, g_ArrayBoundsError.index, g_ArrayBoundsError.length);
}

// How array_set, array_set_pre and array_set_post store: argument 0 must hold an array and
// exactly three arguments be given. False after the count or kind report.
bool CheckSetArguments(RValue* target, int32_t argc, const char* countMessage,
                       const char* kindMessage) {
  if (argc == 3 && HoldsArray(target)) return true;
  Error_Report("%s", RValue_Kind(target) == KIND_ARRAY ? countMessage : kindMessage);
  return false;
}

// The checks of the two-dimensional accessors: argument 0 an array (or a reference to one) and
// `expected` arguments. An array value holding no array is refused silently when `quietEmpty`.
bool CheckTwoDimensional(RValue* target, int32_t argc, int32_t expected, const char* countMessage,
                         const char* kindMessage, bool quietEmpty) {
  if (RValue_Kind(target) != KIND_ARRAY) {
    Error_Report("%s", kindMessage);
    return false;
  }
  if (argc != expected) {
    Error_Report("%s", countMessage);
    return false;
  }
  if (!target->arr) {
    if (!quietEmpty) Error_Report("%s", countMessage);
    return false;
  }
  return true;
}

// The slot that a row reference addresses when it holds an array, else null.
RValue* RowArray(RValue* rowReference) {
  RValue* row = FollowReference(rowReference);
  return HoldsArray(row) ? row : nullptr;
}

// Reads row i of a two-dimensional array in write mode, growing the outer array to reach it, with
// the array's own owner so that copy-on-write leaves it in place. False after an index error.
bool ReadRowForWrite(RValue* rowReference, RValue* target, KVObjectBase* self, int32_t i) {
  ArrayOwnerScope owner(target->arr->owner);
  return RValue_ReadIndexed(rowReference, target, self, i, true, true);
}

// The messages of one two-dimensional store, and whether an array value holding no array is
// refused silently.
struct SetMessages2D {
  const char* count;
  const char* kind;
  const char* bounds;
  const char* rowNotArray;
  bool quietEmpty;
};

// What the two-dimensional stores share: checks the arguments, reads i and j (j into `column`)
// and reaches row i for writing, kept alive by `rowReference`. The row's array, or null after
// the report.
RValue* RowForSet2D(RValue* args, int32_t argc, KVObjectBase* self, const SetMessages2D& messages,
                    ScopedValue* rowReference, int32_t* column) {
  RValue* target = ArrayArgument(args, argc);
  if (!CheckTwoDimensional(target, argc, 4, messages.count, messages.kind, messages.quietEmpty)) {
    return nullptr;
  }
  int32_t i = KVGI32(args, 1);
  *column = KVGI32(args, 2);
  ArrayBoundsError_Clear();
  if (!ReadRowForWrite(rowReference->Get(), target, self, i)) {
    ReportBounds(messages.bounds);
    return nullptr;
  }
  RValue* rowArray = RowArray(rowReference->Get());
  if (!rowArray) Error_Report("%s", messages.rowNotArray);
  return rowArray;
}

}  // namespace

namespace math_builtins {

KV_BUILTIN(F_ArrayLength) {
  if (argc >= 1 && args[0].kind == KIND_ARRAY && args[0].arr) {
    math_arrays::Result_Number(result, args[0].arr->Length());
  }
}

KV_BUILTIN(F_ArrayLength2d) {
  int32_t i = KVGI32(args, 1);
  math_arrays::Result_Number(result, 0);
  if (i < 0 || argc < 1 || !HoldsArray(&args[0])) return;
  RefDynamicArrayOfRValue* array = args[0].arr;
  if (i < array->Length() && HoldsArray(array->ElementAt(i))) {
    math_arrays::Result_Number(result, array->ElementAt(i)->arr->Length());
  }
}

KV_BUILTIN(F_ArrayHeight2d) {
  math_arrays::Result_Number(result, 0);
  if (argc == 1 && HoldsArray(&args[0])) math_arrays::Result_Number(result, args[0].arr->Length());
}

KV_BUILTIN(F_ArrayGet) {
  RValue* target = ArrayArgument(args, argc);
  if (RValue_Kind(target) != KIND_ARRAY) {
    Error_Report("array_get :: argument 0 is not an array %d(%08x)", target->kind, target->kind);
    return;
  }
  if (!target->arr) {
    Error_Report("array_get :: takes 2 arguments");
    return;
  }
  int32_t index = KVGI32(args, 1);
  bool writeMode = argc > 2 && KVGB(args, 2);
  ArrayBoundsError_Clear();
  if (!RValue_ReadIndexed(result, target, self, index, writeMode, false)) {
    ReportBounds("array_get :: Index [%d] out of range [%d]");
  }
}

KV_BUILTIN(F_ArraySet) {
  RValue* target = ArrayArgument(args, argc);
  if (!CheckSetArguments(target, argc, "array_set :: takes 3 arguments",
                         "array_set :: argument 0 is not an array")) {
    return;
  }
  int32_t index = KVGI32(args, 1);
  ArrayBoundsError_Clear();
  if (!Array_SetValue(target, &args[2], self, index)) {
    ReportBounds("array_set :: variable Index [%d] out of range [%d]");
  }
}

KV_BUILTIN(F_ArraySetPre) {
  RValue* target = ArrayArgument(args, argc);
  if (!CheckSetArguments(target, argc, "array_set_pre :: takes 3 arguments",
                         "array_set_pre :: argument 0 is not an array")) {
    return;
  }
  int32_t index = KVGI32(args, 1);
  ArrayBoundsError_Clear();
  if (!Array_SetValue(target, &args[2], self, index)) {
    ReportBounds("array_set_pre :: variable Index [%d] out of range [%d]");
    return;
  }
  RValue_Assign(result, &args[2]);
}

KV_BUILTIN(F_ArraySetPost) {
  RValue* target = ArrayArgument(args, argc);
  int32_t index = KVGI32(args, 1);
  ArrayBoundsError_Clear();
  // The old element first: an index outside the array is an error here, so this never grows it.
  if (!RValue_ReadIndexed(result, target, self, index, false, false)) {
    ReportBounds("array_set_post :: variable Index [%d] out of range [%d]");
    return;
  }
  const RValue* value = BuiltinArg(args, argc, 2);
  if (HoldsArray(target) && !Array_SetValue(target, value, self, index)) {
    ReportBounds("array_set_post :: variable Index [%d] out of range [%d]");
  }
}

KV_BUILTIN(F_ArrayGet2D) {
  RValue* target = ArrayArgument(args, argc);
  if (!CheckTwoDimensional(target, argc, 3, "array_get_2D :: takes 3 arguments",
                           "array_get_2D :: argument 0 is not an array", false)) {
    return;
  }
  int32_t i = KVGI32(args, 1);
  int32_t j = KVGI32(args, 2);
  ScopedValue row;
  ArrayBoundsError_Clear();
  bool rowRead;
  {
    ArrayOwnerScope owner(target->arr->owner);
    rowRead = RValue_ReadIndexed(row.Get(), target, self, i, false, false);
  }
  if (!rowRead) {
    ReportBounds("array_get_2d :: variable Index [%d] out of range [%d]");
    return;
  }
  RValue* rowArray = RowArray(row.Get());
  if (!rowArray) {
    Error_Report("array_get_2D :: first referenced entry is not an array");
    return;
  }
  if (!RValue_ReadIndexed(result, rowArray, self, j, false, false)) {
    ReportBounds("array_get_2d :: variable Index [%d] out of range [%d]");
  }
}

KV_BUILTIN(F_ArraySet2D) {
  static constexpr SetMessages2D kMessages{
      "array_set_2d :: takes 4 arguments", "array_set_2d :: argument 0 is not an array",
      "array_set_2d :: variable Index [%d] out of range [%d]",
      "array_set_2D :: first referenced entry is not an array", true};
  ScopedValue rowReference;
  int32_t j = 0;
  RValue* rowArray = RowForSet2D(args, argc, self, kMessages, &rowReference, &j);
  if (!rowArray) return;
  if (!Array_SetValue(rowArray, &args[3], self, j)) ReportBounds(kMessages.bounds);
}

KV_BUILTIN(F_ArraySet2DPre) {
  static constexpr SetMessages2D kMessages{
      "array_set_2d_pre :: takes 4 arguments", "array_set_2d_pre :: argument 0 is not an array",
      "array_set_2d_pre :: variable Index [%d] out of range [%d]",
      "array_set_2D_pre :: first referenced entry is not an array", false};
  ScopedValue rowReference;
  int32_t j = 0;
  RValue* rowArray = RowForSet2D(args, argc, self, kMessages, &rowReference, &j);
  if (!rowArray) return;
  if (!Array_SetValue(rowArray, &args[3], self, j)) {
    ReportBounds(kMessages.bounds);
    return;
  }
  RValue_Assign(result, &args[3]);
}

KV_BUILTIN(F_ArraySet2DPost) {
  static constexpr SetMessages2D kMessages{
      "array_set_2d_post :: takes 4 arguments", "array_set_2d_post :: argument 0 is not an array",
      "array_set_2d_post :: variable Index [%d] out of range [%d]",
      "array_set_2D_post :: first referenced entry is not an array", false};
  ScopedValue rowReference;
  int32_t j = 0;
  RValue* rowArray = RowForSet2D(args, argc, self, kMessages, &rowReference, &j);
  if (!rowArray) return;
  // The old element, then the store (which grows the row); an error of either is reported after.
  bool readOk = RValue_ReadIndexed(result, rowArray, self, j, false, false);
  bool storeOk = Array_SetValue(rowArray, &args[3], self, j);
  if (!readOk || !storeOk) ReportBounds(kMessages.bounds);
}

KV_BUILTIN(F_ArraySetOwner) {
  g_CurrentArrayOwner = static_cast<uintptr_t>(Arg_GetInt64(args, 0));
}

}  // namespace math_builtins
