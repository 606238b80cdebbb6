// Script arrays: growable vectors of values, shared by reference. Each array value holds one count
// of its array; the count never frees the array (the collector does) and only decides
// copy-on-write: a write through a value whose array is shared and owned by another activation or
// instance first gives that value its own copy. An array without an owner takes the current owner
// token when it is first copied, released or read. Growth fills new elements with the number 0.
// `length` is exact; the element block holds `capacity` cells, which grows by half when an array
// grows step by step, so that repeated appends do not copy the whole block each time.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValueLayout.h"

// The current copy-on-write owner token; compiled code saves, sets and restores it per function.
extern uintptr_t g_CurrentArrayOwner;
// Copy-on-write is on when the data file's options select it; off, arrays are plain references.
extern bool g_ArrayCopyOnWrite;

constexpr int32_t ARRAY_FLAG_IMMUTABLE = 1;
constexpr int32_t ARRAY_NO_INDEX = INT32_MIN;  // "no index": the whole slot

class RefDynamicArrayOfRValue : public KVObjectBase {
 public:
  // A new array with count 1, no owner and no elements, registered with the collector.
  RefDynamicArrayOfRValue();
  // Releases every element and frees the element block.
  ~RefDynamicArrayOfRValue() override;
  // The base marking, then every element.
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  // On the collector thread: string and array elements wait on the defer list for the main
  // thread, and the array is deleted after them.
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  void IncRef() { ++refCount; }
  void DecRef() { --refCount; }
  void SetOwnerIfUnset() {
    if (owner == 0) owner = g_CurrentArrayOwner;
  }
  RValue* ElementAt(int32_t index) { return elements + index; }
  int32_t Length() const { return length; }
  bool IsImmutable() const { return (arrayFlags & ARRAY_FLAG_IMMUTABLE) != 0; }

  // Sets the length to newLength (larger than the current one); new elements hold the number 0.
  // A length past the largest int32 is refused as an allocation that failed.
  void Grow(int64_t newLength);
  // Makes the element block hold at least `cells` values (never shrinks it).
  void Reserve(int32_t cells);

  // Releases every element (each becomes undefined), frees the block; the length becomes 0.
  void ReleaseElements();
  // The shared resize: the length becomes newLength (below 0: 0); dropped elements are released,
  // new ones hold the number 0, and the block is cut to fit. Always true (ArrayResizeCompare.cpp).
  bool Resize(int32_t newLength);
  // Lengths first, then element by element (nested arrays by content, everything else with the
  // epsilon compare); 0 when equal (ArrayResizeCompare.cpp).
  int32_t Compare(const RefDynamicArrayOfRValue* other) const;

  int32_t refCount = 1;
  int32_t arrayFlags = 0;
  RValue* elements = nullptr;
  uintptr_t owner = 0;
  int32_t capacity = 0;  // cells in the element block (the layout's reserved word)
  int32_t length = 0;
};

// A new empty array: count 1, no owner, length 0.
RefDynamicArrayOfRValue* Array_CreateEmpty();

// A new array owned by `owner` holding copies of `count` elements of `source` from `start`
// (count 0x7FFFFFFF: to the end). The source loses one count.
RefDynamicArrayOfRValue* Array_CopyRange(RefDynamicArrayOfRValue* source, uintptr_t owner,
                                         int32_t start, int32_t count);

inline void KVC_SaveArrayOwner(uintptr_t* saved) { *saved = g_CurrentArrayOwner; }
inline void KVC_RestoreArrayOwner(const uintptr_t* saved) { g_CurrentArrayOwner = *saved; }
