// array_sort: the whole array in place, ascending, descending or by a script comparator.
//
// The sort is a merge sort over a scratch copy of the elements. Every index it touches comes from
// its own loop bounds, never from what the comparator answered, so an order that is not total
// (mixed kinds, a comparator that lies or changes its mind) gives some permutation and never a
// read outside the block. The array itself is written only once the sort has finished: a script
// error raised by a comparator leaves it as it was. A script comparator may even change the array
// while it runs; the sorted values then go back into as many elements as the array still has.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"

namespace {

using math_arrays::ScratchBlock;

constexpr int32_t kInsertionRun = 16;

// Sorts [low, high) of cells by insertion; order(a, b) > 0 puts b first.
template <typename Order>
void InsertionSort(RValue* cells, int32_t low, int32_t high, Order& order) {
  for (int32_t i = low + 1; i < high; ++i) {
    for (int32_t j = i; j > low && order(&cells[j - 1], &cells[j]) > 0; --j) {
      RValue swap = cells[j - 1];
      cells[j - 1] = cells[j];
      cells[j] = swap;
    }
  }
}

// Merges the sorted runs [low, middle) and [middle, high) of source into target.
template <typename Order>
void MergeRuns(const RValue* source, RValue* target, int32_t low, int32_t middle, int32_t high,
               Order& order) {
  int32_t left = low;
  int32_t right = middle;
  int32_t out = low;
  while (left < middle && right < high) {
    target[out++] = order(&source[left], &source[right]) > 0 ? source[right++] : source[left++];
  }
  while (left < middle) target[out++] = source[left++];
  while (right < high) target[out++] = source[right++];
}

// Sorts count values by whole-value moves between cells and spare (both count long); the sorted
// values end in cells.
template <typename Order>
void MergeSort(RValue* cells, RValue* spare, int32_t count, Order& order) {
  for (int32_t low = 0; low < count; low += kInsertionRun) {
    InsertionSort(cells, low, low + kInsertionRun < count ? low + kInsertionRun : count, order);
  }
  RValue* source = cells;
  RValue* target = spare;
  for (int64_t width = kInsertionRun; width < count; width *= 2) {
    for (int64_t low = 0; low < count; low += 2 * width) {
      int64_t middle = low + width < count ? low + width : count;
      int64_t high = low + 2 * width < count ? low + 2 * width : count;
      MergeRuns(source, target, static_cast<int32_t>(low), static_cast<int32_t>(middle),
                static_cast<int32_t>(high), order);
    }
    RValue* swap = source;
    source = target;
    target = swap;
  }
  if (source != cells) std::memcpy(static_cast<void*>(cells), source, sizeof(RValue) * static_cast<size_t>(count));
}

struct AscendingOrder {
  int operator()(const RValue* a, const RValue* b) const { return RValue_CompareFor(a, b, false); }
};
struct DescendingOrder {
  int operator()(const RValue* a, const RValue* b) const { return -RValue_CompareFor(a, b, false); }
};

// func(a, b), truncated to an integer: negative puts a first, positive b first.
class ScriptOrder {
 public:
  ScriptOrder(KVObjectBase* self, KVObjectBase* other, const RValue* function)
      : callback_(self, other, function) {}
  int operator()(const RValue* a, const RValue* b) {
    RValue* arguments[2] = {const_cast<RValue*>(a), const_cast<RValue*>(b)};
    callback_.Call(answer_.Get(), 2, arguments);
    return RValue_ToInt32(answer_.Get());
  }

 private:
  math_arrays::ArrayCallback callback_;
  ScopedValue answer_;
};

// No script code runs: the array cannot change meanwhile, so its values are moved as they are.
template <typename Order>
void SortInPlace(RefDynamicArrayOfRValue* array, Order order) {
  const int32_t count = array->Length();
  ScratchBlock<RValue> cells(count);
  ScratchBlock<RValue> spare(count);
  std::memcpy(static_cast<void*>(cells.Get()), array->elements, sizeof(RValue) * static_cast<size_t>(count));
  MergeSort(cells.Get(), spare.Get(), count, order);
  std::memcpy(static_cast<void*>(array->elements), cells.Get(), sizeof(RValue) * static_cast<size_t>(count));
}

// Counted copies of the elements, released on every way out: the comparator may free or replace
// what the array held.
class ElementCopies {
 public:
  explicit ElementCopies(RefDynamicArrayOfRValue* array) : count_(array->Length()), copies_(count_) {
    for (int32_t i = 0; i < count_; ++i) RValue_CopyConstruct(&copies_.Get()[i], array->ElementAt(i));
  }
  ~ElementCopies() {
    for (int32_t i = 0; i < count_; ++i) RValue_FreeIfRef(&copies_.Get()[i]);
  }
  ElementCopies(const ElementCopies&) = delete;
  ElementCopies& operator=(const ElementCopies&) = delete;
  const RValue* Get() { return copies_.Get(); }

 private:
  int32_t count_;
  ScratchBlock<RValue> copies_;
};

void SortWithScript(RefDynamicArrayOfRValue* array, ScriptOrder& order) {
  const int32_t count = array->Length();
  ElementCopies copies(array);
  ScratchBlock<RValue> cells(count);
  ScratchBlock<RValue> spare(count);
  std::memcpy(static_cast<void*>(cells.Get()), copies.Get(), sizeof(RValue) * static_cast<size_t>(count));
  MergeSort(cells.Get(), spare.Get(), count, order);
  GCContextScope context(array);
  const int32_t written = count < array->Length() ? count : array->Length();
  for (int32_t i = 0; i < written; ++i) RValue_Assign(array->ElementAt(i), &cells.Get()[i]);
}

}  // namespace

namespace math_builtins {

KV_BUILTIN(F_ArraySort) {
  RefDynamicArrayOfRValue* array = Arg_GetArray(args, 0, true);
  if (!array || array->Length() < 2) return;
  // Without a second argument the sort is ascending.
  const RValue* function = argc >= 2 ? Arg_GetMethod(args, 1, false) : nullptr;
  if (function) {
    ScriptOrder order(self, other, function);
    SortWithScript(array, order);
  } else if (argc < 2 || KVGB(args, 1)) {
    SortInPlace(array, AscendingOrder());
  } else {
    SortInPlace(array, DescendingOrder());
  }
}

}  // namespace math_builtins
