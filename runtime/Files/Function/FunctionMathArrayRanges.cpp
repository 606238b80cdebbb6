// The array built-ins that call a function back for each element of a range: for-each, map,
// filter, reduce, find, any, all, copy-while, and array_create_ext. The range is computed once,
// before the first call. Each call gets a counted copy of its element, and every step checks that
// its index is still inside the array, so a callback that shrinks the array ends the walk there
// instead of reading outside it. Results are built in the result value itself, so that the
// partial result stays when a callback raises a script error.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"

namespace {

using math_arrays::ArrayCallback;
using math_arrays::ArrayRange;

// The array (argument 0), the callback (argument 1) and the range (arguments 2 and 3) of a
// walker. Valid only when both arguments were accepted.
struct Walk {
  RefDynamicArrayOfRValue* array = nullptr;
  const RValue* function = nullptr;
  ArrayRange range;
  bool Valid() const { return array && function; }
};

Walk ReadWalk(RValue* args, int32_t argc, bool writable, int32_t offsetArg = 2) {
  Walk walk;
  walk.array = Arg_GetArray(args, 0, writable);
  walk.function = Arg_GetMethod(args, 1, true);
  if (walk.Valid()) walk.range = math_arrays::ArrayRange_Read(args, argc, offsetArg, walk.array->Length());
  return walk;
}

// Calls the callback on each element of the walk, in walk order, while `step(index, element,
// callResult)` answers true and the index is inside the array.
template <typename Step>
void WalkElements(const Walk& walk, const ArrayCallback& callback, Step step) {
  ScopedValue element;
  ScopedValue callResult;
  for (int32_t k = 0; k < walk.range.count; ++k) {
    int32_t index = walk.range.IndexAt(k);
    if (!callback.CallOnElement(callResult.Get(), element.Get(), walk.array, index)) return;
    if (!step(index, element.Get(), callResult.Get())) return;
  }
}

}  // namespace

namespace math_builtins {

KV_BUILTIN(F_ArrayForeach) {
  Walk walk = ReadWalk(args, argc, false);
  if (!walk.Valid()) return;
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [](int32_t, RValue*, RValue*) { return true; });
}

KV_BUILTIN(F_ArrayMap) {
  RefDynamicArrayOfRValue* mapped = math_arrays::Result_NewArray(result);
  Walk walk = ReadWalk(args, argc, false);
  if (!walk.Valid() || walk.range.count == 0) return;
  mapped->Grow(walk.range.count);
  int32_t next = 0;
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [&](int32_t, RValue*, RValue* callResult) {
                 math_arrays::Array_MoveInto(mapped, next++, callResult);
                 return true;
               });
}

KV_BUILTIN(F_ArrayMapExt) {
  math_arrays::Result_Number(result, 0);
  Walk walk = ReadWalk(args, argc, true);
  if (!walk.Valid()) return;
  int32_t mapped = 0;
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [&](int32_t index, RValue*, RValue* callResult) {
                 if (index >= walk.array->Length()) return false;  // the callback shrank it
                 math_arrays::Array_MoveInto(walk.array, index, callResult);
                 ++mapped;
                 return true;
               });
  math_arrays::Result_Number(result, mapped);
}

KV_BUILTIN(F_ArrayFilter) {
  RefDynamicArrayOfRValue* kept = math_arrays::Result_NewArray(result);
  Walk walk = ReadWalk(args, argc, false);
  if (!walk.Valid()) return;
  kept->Reserve(walk.range.count);
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [&](int32_t, RValue* element, RValue* callResult) {
                 if (RValue_ToBool(callResult)) {
                   kept->Grow(kept->Length() + 1);
                   math_arrays::Array_MoveInto(kept, kept->Length() - 1, element);
                 }
                 return true;
               });
  kept->Resize(kept->Length());
}

KV_BUILTIN(F_ArrayFilterExt) {
  math_arrays::Result_Number(result, 0);
  Walk walk = ReadWalk(args, argc, true);
  if (!walk.Valid()) return;
  // Kept elements are packed from the range start in walk order; the write position never passes
  // the element being visited, so nothing unvisited is overwritten.
  int32_t kept = 0;
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [&](int32_t, RValue* element, RValue* callResult) {
                 if (!RValue_ToBool(callResult)) return true;
                 int32_t target = walk.range.IndexAt(kept);
                 if (target < 0 || target >= walk.array->Length()) return false;
                 math_arrays::Array_MoveInto(walk.array, target, element);
                 ++kept;
                 math_arrays::Result_Number(result, kept);
                 return true;
               });
}

KV_BUILTIN(F_ArrayFindIndex) {
  math_arrays::Result_Number(result, -1);
  Walk walk = ReadWalk(args, argc, false);
  if (!walk.Valid()) return;
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [&](int32_t index, RValue*, RValue* callResult) {
                 if (!RValue_ToBool(callResult)) return true;
                 math_arrays::Result_Number(result, index);
                 return false;
               });
}

KV_BUILTIN(F_ArrayAny) {
  math_arrays::Result_Bool(result, false);
  Walk walk = ReadWalk(args, argc, false);
  if (!walk.Valid()) return;
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [&](int32_t, RValue*, RValue* callResult) {
                 if (!RValue_ToBool(callResult)) return true;
                 math_arrays::Result_Bool(result, true);
                 return false;
               });
}

KV_BUILTIN(F_ArrayAll) {
  math_arrays::Result_Bool(result, true);
  Walk walk = ReadWalk(args, argc, false);
  if (!walk.Valid()) return;
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [&](int32_t, RValue*, RValue* callResult) {
                 if (RValue_ToBool(callResult)) return true;
                 math_arrays::Result_Bool(result, false);
                 return false;
               });
}

KV_BUILTIN(F_ArrayCopyWhile) {
  RefDynamicArrayOfRValue* copied = math_arrays::Result_NewArray(result);
  Walk walk = ReadWalk(args, argc, false);
  if (!walk.Valid()) return;
  copied->Reserve(walk.range.count);
  WalkElements(walk, ArrayCallback(self, other, walk.function),
               [&](int32_t, RValue* element, RValue* callResult) {
                 if (!RValue_ToBool(callResult)) return false;
                 copied->Grow(copied->Length() + 1);
                 math_arrays::Array_MoveInto(copied, copied->Length() - 1, element);
                 return true;
               });
  copied->Resize(copied->Length());
}

KV_BUILTIN(F_ArrayReduce) {
  Walk walk = ReadWalk(args, argc, false, 3);
  if (!walk.Valid() || walk.range.count == 0) return;
  ArrayCallback callback(self, other, walk.function);
  ScopedValue accumulator;
  int32_t first = 0;
  if (argc >= 3) {
    RValue_Assign(accumulator.Get(), &args[2]);
  } else {
    RValue_Assign(accumulator.Get(), walk.array->ElementAt(walk.range.start));
    first = 1;
  }
  ScopedValue element;
  ScopedValue callResult;
  for (int32_t k = first; k < walk.range.count; ++k) {
    int32_t index = walk.range.IndexAt(k);
    if (index < 0 || index >= walk.array->Length()) break;
    RValue_Assign(element.Get(), walk.array->ElementAt(index));
    RValue indexValue = RValue_MakeNumber(index);
    RValue* arguments[3] = {accumulator.Get(), element.Get(), &indexValue};
    callback.Call(callResult.Get(), 3, arguments);
    RValue_Assign(accumulator.Get(), callResult.Get());
  }
  RValue_FreeIfRef(result);
  *result = *accumulator.Get();
  RValue_InitUndefined(accumulator.Get());
}

KV_BUILTIN(F_ArrayCreateExt) {
  RefDynamicArrayOfRValue* created = math_arrays::Result_NewArray(result);
  int32_t size = KVGI32(args, 0);
  const RValue* function = Arg_GetMethod(args, 1, true);
  if (!function || size <= 0) return;
  created->Grow(size);
  ArrayCallback callback(self, other, function);
  ScopedValue callResult;
  for (int32_t i = size - 1; i >= 0; --i) {
    RValue indexValue = RValue_MakeNumber(i);
    RValue* arguments[1] = {&indexValue};
    callback.Call(callResult.Get(), 1, arguments);
    math_arrays::Array_MoveInto(created, i, callResult.Get());
  }
}

}  // namespace math_builtins
