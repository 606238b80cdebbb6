// The in-place stores of an array argument for compiled game code (KSLRuntime.h).
#include "runtime/Files/Code/KSLRuntime.h"
#include "runtime/Files/Function/FunctionMathDirect.h"

void ksl::ArraySetInPlace(RValue* array, int32_t index, const RValue* value) { KVC_ArraySet(array, index, value); }

void ksl::ArraySetInPlace2D(RValue* array, int32_t i, int32_t j, const RValue* value) {
  KVC_ArraySet2D(array, i, j, value);
}
