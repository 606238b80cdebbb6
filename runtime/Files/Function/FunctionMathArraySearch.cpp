// The array built-ins that search a range for values (contains, index of) and that rearrange a
// range (reverse, shuffle). Equality is the epsilon compare of the value operators; shuffles draw
// from the runtime's one random generator, two draws per exchange, so a seed replays them.
#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Base/RandomScript.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"

namespace {

using math_arrays::ArrayRange;

// The first index in walk order whose element equals the value, or -1.
int32_t FindInRange(RefDynamicArrayOfRValue* array, const ArrayRange& range, const RValue* value) {
  for (int32_t k = 0; k < range.count; ++k) {
    int32_t index = range.IndexAt(k);
    // Nothing here calls script code, so the array keeps the length the range was read against and
    // the index needs no second check. With duplicates, the walk order decides which one is found.
    if (RValue_CompareFor(array->ElementAt(index), value, false) == 0) return index;
  }
  return -1;
}

// 8 x count exchanges of two positions of the window, each drawn as Random_Int (count), i first.
void ShuffleWindow(RValue* window, int32_t count) {
  // A true answer ends the shuffle here, before any of the draws below are made.
  if (RandomScript_Shuffle(window, count, sizeof(RValue))) return;
  // Counted in 64 bits because 8 x count passes INT32_MAX once count reaches 268435456.
  for (int64_t n = 0; n < 8 * static_cast<int64_t>(count); ++n) {
    // Two separate statements fix the order of the draws; inside one expression the compiler could
    // make them in either order, and a seed would no longer replay. Both are drawn even when they
    // turn out equal, and that exchange changes nothing.
    uint32_t i = Random_Int(count);
    uint32_t j = Random_Int(count);
    RValue swap = window[i];
    window[i] = window[j];
    window[j] = swap;
  }
}

}  // namespace

namespace math_builtins {

KV_BUILTIN(F_ArrayContains) {
  math_arrays::Result_Bool(result, false);
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
  if (!array) return;
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 2, array->Length());
  math_arrays::Result_Bool(result, FindInRange(array, range, BuiltinArg(args, argc, 1)) >= 0);
}

KV_BUILTIN(F_ArrayGetIndex) {
  math_arrays::Result_Number(result, -1);
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
  if (!array) return;
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 2, array->Length());
  // The answer is an index into the whole array, not an offset into the range: a match at the
  // third step of an upward walk from 3 gives 5.
  math_arrays::Result_Number(result, FindInRange(array, range, BuiltinArg(args, argc, 1)));
}

KV_BUILTIN(F_ArrayContainsExt) {
  math_arrays::Result_Bool(result, false);
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
  RefDynamicArrayOfRValue* values = Arg_GetArray(args, 1, false);
  if (!array || !values) return;
  // An empty value list answers true before the range is even read, whatever the array holds.
  if (values->Length() == 0) {
    math_arrays::Result_Bool(result, true);
    return;
  }
  // This flag takes argument 2, so the range starts at argument 3 here instead of 2.
  bool requireAll = argc >= 3 && KVGB(args, 2);
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 3, array->Length());
  int32_t matches = 0;
  for (int32_t k = 0; k < range.count; ++k) {
    const RValue* element = array->ElementAt(range.IndexAt(k));
    for (int32_t v = 0; v < values->Length(); ++v) {
      if (RValue_CompareFor(element, values->ElementAt(v), false) != 0) continue;
      if (!requireAll) {
        math_arrays::Result_Bool(result, true);
        return;
      }
      ++matches;
      break;
    }
  }
  if (requireAll) math_arrays::Result_Bool(result, matches == values->Length());
}

KV_BUILTIN(F_ArrayReverse) {
  RefDynamicArrayOfRValue* reversed = math_arrays::Result_NewArray(result);
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
  if (!array) return;
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 1, array->Length());
  if (range.count == 0) return;
  reversed->Grow(range.count);
  GCContextScope context(reversed);
  for (int32_t k = 0; k < range.count; ++k) {
    // What is reversed is the walk order: with a count of 3, the steps 0, 1, 2 land in cells 2, 1,
    // 0.
    RValue_Assign(reversed->ElementAt(range.count - 1 - k), array->ElementAt(range.IndexAt(k)));
  }
}

KV_BUILTIN(F_ArrayReverseExt) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array) return;
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 1, array->Length());
  // Whole values change places: no count is taken or given back.
  for (int32_t k = 0; k < range.count / 2; ++k) {
    // Pairs step k with step count - 1 - k. A count of 5 exchanges 0 with 4 and 1 with 3, and the
    // middle one stays.
    RValue* low = array->ElementAt(range.IndexAt(k));
    RValue* high = array->ElementAt(range.IndexAt(range.count - 1 - k));
    RValue swap = *low;
    *low = *high;
    *high = swap;
  }
  math_arrays::Result_Number(result, range.count);
}

KV_BUILTIN(F_ArrayShuffle) {
  RefDynamicArrayOfRValue* shuffled = math_arrays::Result_NewArray(result);
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, false);
  if (!array) return;
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 1, array->Length());
  if (range.count == 0) return;
  shuffled->Grow(range.count);
  {
    GCContextScope context(shuffled);
    for (int32_t k = 0; k < range.count; ++k) {
      // Copies upward from the lowest index, whichever way the range walks, so the same draws give
      // the same arrangement as F_ArrayShuffleExt.
      RValue_Assign(shuffled->ElementAt(k), array->ElementAt(range.Lowest() + k));
    }
  }
  ShuffleWindow(shuffled->ElementAt(0), range.count);
}

KV_BUILTIN(F_ArrayShuffleExt) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array) return;
  ArrayRange range = math_arrays::ArrayRange_Read(args, argc, 1, array->Length());
  // An empty range has no first cell to point at, so it must leave before ElementAt.
  if (range.count == 0) return;
  // The window is the array's own cells; exchanges only permute them, so reference counts stay
  // right.
  ShuffleWindow(array->ElementAt(range.Lowest()), range.count);
}

}  // namespace math_builtins
