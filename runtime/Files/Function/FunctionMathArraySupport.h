// What the array built-ins share: scoped values (ScopedValue.h) and owners that survive a script error raised in
// the middle of a handler, new result arrays, element moves, the array range (the offset and
// length rule of the walkers) and the call of a callback on one element.
//
// The range rule, for an array of length L, offset o (default 0) and length n (default L):
// the offset is clamped to [-L, L - 1] (NaN: -L) and cut toward zero, a negative start counts from
// the end; a negative n walks backward over at most start + 1 elements, any other n (NaN too)
// forward up to the end. An empty array walks nothing.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Platform/MemoryManager.h"

namespace math_arrays {

// The current array owner for a scope: a handler that writes into the array it was given takes
// that array's owner, so that copy-on-write makes no copy; the caller's owner comes back after.
class ArrayOwnerScope {
 public:
  explicit ArrayOwnerScope(uintptr_t owner) {
    KVC_SaveArrayOwner(&saved_);
    g_CurrentArrayOwner = owner;
  }
  ~ArrayOwnerScope() { KVC_RestoreArrayOwner(&saved_); }
  ArrayOwnerScope(const ArrayOwnerScope&) = delete;
  ArrayOwnerScope& operator=(const ArrayOwnerScope&) = delete;

 private:
  uintptr_t saved_;
};

// A block of `count` cells from the memory manager, given back on every way out.
template <typename T>
class ScratchBlock {
 public:
  explicit ScratchBlock(int32_t count)
      : cells_(static_cast<T*>(KV_ALLOC(sizeof(T) * static_cast<uint64_t>(count > 0 ? count : 0)))) {}
  ~ScratchBlock() { KV_FREE(cells_); }
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;
  T* Get() { return cells_; }

 private:
  T* cells_;
};

// The result becomes a new empty array owned by the current array owner; answers the array.
RefDynamicArrayOfRValue* Result_NewArray(RValue* result);
inline void Result_Number(RValue* result, double number) { RValue_AssignReal(result, number); }
inline void Result_Bool(RValue* result, bool truth) { RValue_AssignBool(result, truth ? 1 : 0); }

// Element `index` (inside the array) takes over `source`'s value and reference; the element's
// old value is released and `source` becomes undefined.
void Array_MoveInto(RefDynamicArrayOfRValue* array, int32_t index, RValue* source);
// Appends a copy of a value that does not live in this array.
void Array_AppendCopy(RefDynamicArrayOfRValue* array, const RValue* value);

// The walk over a stretch of an array: `count` elements from `start`, by `step` (+1 or -1).
struct ArrayRange {
  int32_t start = 0;
  int32_t count = 0;
  int32_t step = 1;
  int32_t IndexAt(int32_t k) const { return start + k * step; }
  // The lowest index walked (the first of the elements in ascending order).
  int32_t Lowest() const { return step > 0 ? start : start - count + 1; }
};
ArrayRange ArrayRange_Compute(int32_t length, double offset, double count);
// The range with its offset at argument `offsetArg` and its length after it, each read (as a
// number) only when the argument count reaches it.
ArrayRange ArrayRange_Read(RValue* args, int32_t argc, int32_t offsetArg, int32_t length);

// The function a walker calls back: a method value or a function id, called with the caller's
// self and other.
class ArrayCallback {
 public:
  ArrayCallback(KVObjectBase* self, KVObjectBase* other, const RValue* function)
      : self_(self), other_(other), function_(function) {}
  // func(args...) into result.
  void Call(RValue* result, int32_t argc, RValue** args) const;
  // func(element, index): `element` receives a counted copy of element `index`, so that the call
  // never reads a slot that the callback itself moves or frees. False, with nothing called, when
  // the index is no longer inside the array (a callback shrank it).
  bool CallOnElement(RValue* result, RValue* element, RefDynamicArrayOfRValue* array,
                     int32_t index) const;

 private:
  KVObjectBase* self_;
  KVObjectBase* other_;
  const RValue* function_;
};

}  // namespace math_arrays
