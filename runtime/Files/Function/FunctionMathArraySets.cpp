// The array built-ins that treat arrays as sets: unique, union and intersection. One hash set per
// call, keyed by the values themselves (their hash, then the epsilon compare), so the cost grows
// with the number of elements. The keys point at elements of the argument arrays, which nothing
// changes while a handler runs (no script code is called here).
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Platform/HashMap.h"

namespace {

using math_arrays::ArrayRange;

// A value with its full 32-bit hash. Two values are one member when their hashes are equal and
// they compare equal; the map's cell hash is only 31 bits (and never 0), so the full hash is kept
// beside the value and compared as well.
struct HashedValue {
  const RValue* value;
  uint32_t hash;
};
HashedValue Hashed(const RValue* value) { return HashedValue{value, RValue_ToHash(value)}; }

struct ValueSetKey {
  using Key = HashedValue;
  static uint32_t Hash(const HashedValue& key) {
    uint32_t hash = key.hash & 0x7FFFFFFFu;
    return hash != 0 ? hash : 1u;
  }
  static bool Equal(const HashedValue& a, const HashedValue& b) {
    return a.hash == b.hash && RValue_CompareFor(a.value, b.value, false) == 0;
  }
};
// Value -> a number of the caller's (the pass number of the intersection; unused by the others).
using ValueSet = HashMap<int32_t, ValueSetKey>;

// Cells for about `expected` members at the map's load, so that filling it rehashes little.
void SizeFor(ValueSet* set, int64_t expected) {
  int32_t capacity = 8;
  while (capacity < (1 << 30) && capacity * 0.6 < expected) capacity *= 2;
  set->Init(capacity);
}

// True when the value was not in the set yet (it is now).
bool AddNew(ValueSet* set, const RValue* value) {
  int32_t before = set->Count();
  set->Insert(Hashed(value), 0);
  return set->Count() != before;
}

// Every argument as an array; false (each refused one reported) when one is not.
bool AllArrays(RValue* args, int32_t argc) {
  bool all = true;
  for (int32_t i = 0; i < argc; ++i) {
    if (!Arg_GetArray(args, i, false)) all = false;
  }
  return all;
}

}  // namespace

namespace math_builtins {

KV_BUILTIN(F_ArrayUnique) {
  RefDynamicArrayOfRValue* unique = math_arrays::Result_NewArray(result);
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
  if (!array) return;
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 1, array->Length());
  ValueSet seen;
  SizeFor(&seen, range.count);
  for (int32_t k = 0; k < range.count; ++k) {
    const RValue* element = array->ElementAt(range.IndexAt(k));
    if (AddNew(&seen, element)) math_arrays::Array_AppendCopy(unique, element);
  }
  unique->Resize(unique->Length());
}

KV_BUILTIN(F_ArrayUniqueExt) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array) return;
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 1, array->Length());
  ValueSet seen;
  SizeFor(&seen, range.count);
  math_arrays::ScratchBlock<int32_t> firstIndices(range.count);
  int32_t distinct = 0;
  for (int32_t k = 0; k < range.count; ++k) {
    int32_t index = range.IndexAt(k);
    if (AddNew(&seen, array->ElementAt(index))) firstIndices.Get()[distinct++] = index;
  }
  seen.Free();  // its keys point at the elements about to be overwritten
  // The k-th distinct value comes from walk position k or later, so writing position k in walk
  // order never overwrites a value still to be written.
  GCContextScope context(array);
  for (int32_t k = 0; k < distinct; ++k) {
    RValue_Assign(array->ElementAt(range.IndexAt(k)), array->ElementAt(firstIndices.Get()[k]));
  }
  math_arrays::Result_Number(result, distinct);
}

KV_BUILTIN(F_ArrayUnion) {
  if (argc < 2) {
    Error_Report("array_union :: needs at least 2 arguments to operate on");
    return;
  }
  RefDynamicArrayOfRValue* joined = math_arrays::Result_NewArray(result);
  if (!AllArrays(args, argc)) return;
  int64_t total = 0;
  for (int32_t i = 0; i < argc; ++i) total += args[i].arr->Length();
  ValueSet seen;
  SizeFor(&seen, total);
  for (int32_t i = 0; i < argc; ++i) {
    RefDynamicArrayOfRValue* part = args[i].arr;
    for (int32_t k = 0; k < part->Length(); ++k) {
      if (AddNew(&seen, part->ElementAt(k))) math_arrays::Array_AppendCopy(joined, part->ElementAt(k));
    }
  }
  joined->Resize(joined->Length());
}

KV_BUILTIN(F_ArrayIntersection) {
  if (argc < 2) {
    Error_Report("array_intersection :: needs at least 2 arguments to operate on");
    return;
  }
  RefDynamicArrayOfRValue* common = math_arrays::Result_NewArray(result);
  if (!AllArrays(args, argc)) return;
  // Pass numbers: a value of argument 1 has 1; it reaches i when argument i holds it as well and
  // it had i - 1, so a value with the last argument's index is in every argument after the first.
  ValueSet passes;
  SizeFor(&passes, args[1].arr->Length());
  for (int32_t k = 0; k < args[1].arr->Length(); ++k) passes.Insert(Hashed(args[1].arr->ElementAt(k)), 1);
  for (int32_t i = 2; i < argc; ++i) {
    RefDynamicArrayOfRValue* part = args[i].arr;
    for (int32_t k = 0; k < part->Length(); ++k) {
      ValueSet::Cell* cell = passes.Find(Hashed(part->ElementAt(k)));
      if (cell && cell->value == i - 1) cell->value = i;
    }
  }
  RefDynamicArrayOfRValue* first = args[0].arr;
  for (int32_t k = 0; k < first->Length(); ++k) {
    ValueSet::Cell* cell = passes.Find(Hashed(first->ElementAt(k)));
    if (!cell || cell->value != argc - 1) continue;
    math_arrays::Array_AppendCopy(common, first->ElementAt(k));
    cell->value = -1;  // repeats in the first argument are stored once
  }
  common->Resize(common->Length());
}

}  // namespace math_builtins
