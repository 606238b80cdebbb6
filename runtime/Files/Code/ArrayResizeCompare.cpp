// The array's shared resize and its content comparison.
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Platform/MemoryManager.h"

bool RefDynamicArrayOfRValue::Resize(int32_t newLength) {
  if (newLength < 0) newLength = 0;
  for (int32_t i = newLength; i < length; ++i) {
    RValue_FreeIfRef(&elements[i]);
    RValue_InitUndefined(&elements[i]);
  }
  if (newLength == length) return true;
  if (newLength > length) {
    Reserve(newLength);
    Grow(newLength);
    return true;
  }
  length = newLength;
  if (newLength == 0) {
    KV_FREE(elements);
    elements = nullptr;
    capacity = 0;
  } else if (void* block = KV_REALLOC(elements, sizeof(RValue) * static_cast<uint64_t>(newLength))) {
    elements = static_cast<RValue*>(block);
    capacity = newLength;
  }
  return true;
}

namespace {

// The pairs of arrays being compared further up the recursion: meeting one again means the two
// structures repeat each other from there on, so that branch counts as equal instead of recursing
// without end through an array that holds itself.
struct ComparePath {
  const RefDynamicArrayOfRValue* left;
  const RefDynamicArrayOfRValue* right;
  const ComparePath* outer;
};

int32_t CompareArrays(const RefDynamicArrayOfRValue* left, const RefDynamicArrayOfRValue* right,
                      const ComparePath* path) {
  if (left == right) return 0;
  for (const ComparePath* p = path; p; p = p->outer) {
    if (p->left == left && p->right == right) return 0;
  }
  int32_t difference = left->length - right->length;
  if (difference != 0) return difference;
  const ComparePath here{left, right, path};
  for (int32_t i = 0; i < left->length; ++i) {
    const RValue* a = &left->elements[i];
    const RValue* b = &right->elements[i];
    int32_t order;
    if (RValue_Kind(a) == KIND_ARRAY && RValue_Kind(b) == KIND_ARRAY && a->arr && b->arr) {
      order = CompareArrays(a->arr, b->arr, &here);
    } else {
      order = RValue_CompareFor(a, b, false);
    }
    if (order != 0) return order;
  }
  return 0;
}

}  // namespace

int32_t RefDynamicArrayOfRValue::Compare(const RefDynamicArrayOfRValue* other) const {
  return CompareArrays(this, other, nullptr);
}
