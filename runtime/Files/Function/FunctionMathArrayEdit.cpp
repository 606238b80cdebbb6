// The array built-ins that create, copy, grow, shrink and compare whole arrays. Handlers that
// write into the array they were given keep that array's owner current while they store, so
// copy-on-write never copies it away from the caller.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

using math_arrays::ArrayOwnerScope;

// Cells between the length and the capacity become number 0 again (as growth fills them).
void ZeroFill(RValue* cells, int32_t count) {
  if (count > 0) std::memset(static_cast<void*>(cells), 0, sizeof(RValue) * static_cast<size_t>(count));
}

// After a removal: gives back the block's spare room once it is more than half empty, so that a
// loop of removals does not copy the whole block on each one.
void ReleaseSpareCells(RefDynamicArrayOfRValue* array) {
  if (array->length == 0) {
    array->Resize(0);
  } else if (array->length < array->capacity / 2) {
    if (void* block = KV_REALLOC(array->elements,
                                 sizeof(RValue) * static_cast<uint64_t>(array->length))) {
      array->elements = static_cast<RValue*>(block);
      array->capacity = array->length;
    }
  }
}

}  // namespace

namespace math_builtins {

KV_BUILTIN(F_ArrayCreate) {
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  if (argc < 1) return;
  int32_t size = KVGI32(args, 0);
  if (size <= 0) return;
  array->Grow(size);
  if (argc < 2) return;
  // One value shared by every element: strings, arrays and structs are referenced, not copied.
  GCContextScope context(array);
  for (int32_t i = size - 1; i >= 0; --i) RValue_Assign(array->ElementAt(i), &args[1]);
}

KV_BUILTIN(F_ArrayCopy) {
  if (argc != 5) {
    Error_Report("array_copy :: takes 5 arguments");
    if (argc < 5) return;
  }
  RefDynamicArrayOfRValue* destination = Arg_GetArray(args, 0, true);
  RefDynamicArrayOfRValue* source = Arg_GetArray(args, 2, false);
  if (!destination || !source) return;
  int64_t destinationIndex = KVGI32(args, 1);
  int64_t sourceIndex = KVGI32(args, 3);
  int64_t count = KVGI32(args, 4);
  // Only the k whose source index is inside the source copy anything. From the highest k down, so
  // that the destination grows once and a copy upward within one array reads each element before
  // it is overwritten; a copy downward within one array goes from the lowest k up for the same
  // reason (it never grows the array).
  int64_t highest = count - 1;
  if (highest > source->Length() - 1 - sourceIndex) highest = source->Length() - 1 - sourceIndex;
  int64_t lowest = sourceIndex < 0 ? -sourceIndex : 0;
  const bool ascending = destination == source && destinationIndex < sourceIndex;
  for (int64_t step = 0; step <= highest - lowest; ++step) {
    int64_t k = ascending ? lowest + step : highest - step;
    int64_t target = destinationIndex + k;
    if (target < 0 || target > INT32_MAX) continue;  // out of reach of any array: skipped
    Array_SetValue(&args[0], source->ElementAt(static_cast<int32_t>(sourceIndex + k)), self,
                   static_cast<int32_t>(target));
  }
}

KV_BUILTIN(F_ArrayResize) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array) return;
  array->Resize(KVGI32(args, 1));
}

KV_BUILTIN(F_ArrayPush) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array || argc < 2) return;
  int64_t last = static_cast<int64_t>(array->Length()) + argc - 2;
  if (last > INT32_MAX) return;  // no array grows that far
  ArrayOwnerScope owner(array->owner);
  // The last value first, so that the array grows once.
  for (int32_t i = argc - 1; i >= 1; --i) {
    Variable_StoreSlot(&args[0], &args[i], self, static_cast<int32_t>(last - (argc - 1 - i)));
  }
}

KV_BUILTIN(F_ArrayPop) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array || array->Length() == 0) return;
  // The element's value and reference move to the result.
  RValue* last = array->ElementAt(array->Length() - 1);
  RValue_FreeIfRef(result);
  *result = *last;
  RValue_InitUndefined(last);
  --array->length;
  ReleaseSpareCells(array);
}

KV_BUILTIN(F_ArrayInsert) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array) return;
  int32_t index = KVGI32(args, 1);
  if (index < 0) {
    Error_Report("array_insert :: base index cannot be negative");
    return;
  }
  int32_t count = argc > 2 ? argc - 2 : 0;
  int32_t oldLength = array->Length();
  if (static_cast<int64_t>(index > oldLength ? index : oldLength) + count > INT32_MAX) return;
  if (count != 0) {
    array->Grow(oldLength + count);
    if (index < oldLength) {
      std::memmove(static_cast<void*>(array->ElementAt(index + count)), array->ElementAt(index),
                   sizeof(RValue) * static_cast<size_t>(oldLength - index));
      ZeroFill(array->ElementAt(index), count);
    }
  }
  ArrayOwnerScope owner(array->owner);
  for (int32_t k = count - 1; k >= 0; --k) Variable_StoreSlot(&args[0], &args[2 + k], self, index + k);
}

KV_BUILTIN(F_ArrayDelete) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array) return;
  int32_t index = KVGI32(args, 1);
  int32_t count = KVGI32(args, 2);
  if (index < 0) {
    Error_Report("array_delete :: base index cannot be negative");
    return;
  }
  if (count < 0) {
    Error_Report("array_delete :: count delete cannot be negative");
    return;
  }
  int32_t length = array->Length();
  if (index > length) {
    Error_Report("array_delete :: index is not within the array bounds");
    return;
  }
  if (count > length - index) count = length - index;
  if (count == 0) return;
  for (int32_t i = index; i < index + count; ++i) {
    RValue_FreeIfRef(array->ElementAt(i));
    RValue_InitUndefined(array->ElementAt(i));
  }
  std::memmove(static_cast<void*>(array->ElementAt(index)), array->ElementAt(index + count),
               sizeof(RValue) * static_cast<size_t>(length - index - count));
  ZeroFill(array->ElementAt(length - count), count);
  array->length = length - count;
  ReleaseSpareCells(array);
}

KV_BUILTIN(F_ArrayFirst) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
  if (array && array->Length() > 0) RValue_Assign(result, array->ElementAt(0));
}

KV_BUILTIN(F_ArrayLast) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
  if (array && array->Length() > 0) RValue_Assign(result, array->ElementAt(array->Length() - 1));
}

KV_BUILTIN(F_ArrayEquals) {
  math_arrays::Result_Bool(result, false);
  if (argc != 2) {
    Error_Report("array_equals :: takes 2 arguments");
    if (argc < 2) return;
  }
  RefDynamicArrayOfRValue* left = Arg_GetArray(args, 0, false);
  RefDynamicArrayOfRValue* right = Arg_GetArray(args, 1, false);
  if (left && right) math_arrays::Result_Bool(result, left->Compare(right) == 0);
}

KV_BUILTIN(F_ArrayConcat) {
  if (argc < 2) {
    Error_Report("array_concat :: needs at least 2 arguments to operate on");
    return;
  }
  RefDynamicArrayOfRValue* joined = math_arrays::Result_NewArray(result);
  int64_t total = 0;
  for (int32_t i = 0; i < argc; ++i) {
    RefDynamicArrayOfRValue* part = Arg_GetArray(args, i, false);
    if (!part) return;
    total += part->Length();
  }
  if (total == 0 || total > INT32_MAX) return;
  joined->Grow(static_cast<int32_t>(total));
  GCContextScope context(joined);
  int32_t next = 0;
  for (int32_t i = 0; i < argc; ++i) {
    RefDynamicArrayOfRValue* part = args[i].arr;
    for (int32_t k = 0; k < part->Length(); ++k) {
      RValue_Assign(joined->ElementAt(next++), part->ElementAt(k));
    }
  }
}

}  // namespace math_builtins
