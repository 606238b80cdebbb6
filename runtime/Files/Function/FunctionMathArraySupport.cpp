/*
 * Gives array handlers their shared steps: storing values into arrays, turning script offsets and
 * counts into index ranges, and calling back into script. ArrayRange_Read fetches the two optional
 * arguments and leaves the clamping to ArrayRange_Compute. CallOnElement checks the index against
 * the current length, then goes through Call, which invokes the function with the stored self and
 * other.
 */
#include "runtime/Files/Function/FunctionMathArraySupport.h"

#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ValueOperators.h"

namespace math_arrays {

RefDynamicArrayOfRValue* Result_NewArray(RValue* result) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  // The old value must go before arr is overwritten, or its reference would be lost.
  RValue_FreeIfRef(result);
  result->arr = array;
  result->kind = KIND_ARRAY;
  return array;
}

void Array_MoveInto(RefDynamicArrayOfRValue* array, int32_t index, RValue* source) {
  RValue* element = array->ElementAt(index);
  RValue_FreeIfRef(element);
  *element = *source;
  uint32_t kind = RValue_Kind(source);
  if (kind == KIND_ARRAY && source->arr) GC_WriteBarrier(array, source->arr);
  if (kind == KIND_STRUCT && source->obj) GC_WriteBarrier(array, source->obj);
  // The reference now belongs to the element, so source is reset without a release.
  RValue_InitUndefined(source);
}

void Array_AppendCopy(RefDynamicArrayOfRValue* array, const RValue* value) {
  // The length before Grow is the index of the new last slot.
  int32_t index = array->Length();
  array->Grow(index + 1);
  GCContextScope context(array);
  RValue_CopyConstruct(array->ElementAt(index), value);
}

ArrayRange ArrayRange_Compute(int32_t length, double offset, double count) {
  ArrayRange range;
  if (length <= 0) return range;
  const double total = length;
  double clamped = std::isnan(offset) || offset < -total ? -total : offset;
  if (!(total - 1 > clamped)) clamped = total - 1;
  // With length 5, offset -1.5 cuts to -1 and starts at index 4.
  int32_t start = static_cast<int32_t>(std::trunc(clamped));  // within [-L, L - 1]
  if (start < 0) start += length;
  range.start = start;
  if (count < 0) {
    // Start 4 and count -3 walk 4, 3, 2; a count of -9 stops after five elements, at index 0.
    double walked = -count < start + 1.0 ? -count : start + 1.0;
    range.count = static_cast<int32_t>(walked);
    range.step = -1;
  } else {
    double end = start + count;  // NaN goes to the end as well
    // Clamping before the cast keeps NaN and huge counts out of the integer conversion.
    if (!(end < total)) end = total;
    range.count = static_cast<int32_t>(std::trunc(end)) - start;
  }
  return range;
}

ArrayRange ArrayRange_Read(RValue* args, int32_t argc, int32_t offsetArg, int32_t length) {
  double offset = argc > offsetArg ? KVGR(args, offsetArg) : 0.0;
  double count = argc > offsetArg + 1 ? KVGR(args, offsetArg + 1) : static_cast<double>(length);
  return ArrayRange_Compute(length, offset, count);
}

void ArrayCallback::Call(RValue* result, int32_t argc, RValue** args) const {
  // Clears what an earlier call left when the caller reuses result.
  RValue_AssignUndefined(result);
  KVC_CallMethod(self_, other_, result, argc, function_, args);
}

bool ArrayCallback::CallOnElement(RValue* result, RValue* element, RefDynamicArrayOfRValue* array,
                                  int32_t index) const {
  if (index < 0 || index >= array->Length()) return false;
  RValue_Assign(element, array->ElementAt(index));
  RValue indexValue = RValue_MakeNumber(index);
  RValue* arguments[2] = {element, &indexValue};
  Call(result, 2, arguments);
  return true;
}

}  // namespace math_arrays
