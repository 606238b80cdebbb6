// Storage helpers shared by the value containers (list, stack, queue, priority queue, grid):
// growing value arrays, releasing and copying runs of slots, and an index sort that stays in
// bounds whatever the comparison answers.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class DS_GCProxy;

// Resizes the array to newCapacity slots (0 frees it). New slots read number 0; slots cut off
// must already hold no reference. False, with nothing changed, when the size is out of range or
// memory ran out.
bool DS_ResizeValues(RValue** items, int32_t* capacity, int64_t newCapacity);

// Releases slots [from, to) and leaves each as number 0, or undefined when asked.
void DS_ReleaseValues(RValue* items, int32_t from, int32_t to, bool toUndefined);

// Makes *items a copy of source's capacity slots: the old content is released, the array takes
// the source's capacity, and every slot is copied with the proxy as collector context.
// False when memory ran out (the array then holds number 0 in every slot it kept).
bool DS_CopyValues(RValue** items, int32_t* capacity, const RValue* source,
                   int32_t sourceCapacity, DS_GCProxy* proxy);

// out (holding a value) receives a copy of value with the nested marks cleared.
void DS_CopyOutWithoutMarks(RValue* out, const RValue* value);

// A memory-manager block freed when the scope ends, also when a script error unwinds it.
class DSScratch {
 public:
  explicit DSScratch(uint64_t bytes);
  ~DSScratch();
  DSScratch(const DSScratch&) = delete;
  DSScratch& operator=(const DSScratch&) = delete;
  template <typename T>
  T* As() const {
    return static_cast<T*>(block_);
  }

 private:
  void* block_;
};

// Sorts order[0 .. count) with a bottom-up merge sort on before(a, b) (true when a must come
// first). Every read stays inside the array whatever before answers, and the order array is
// only written whole, so a comparison that raises leaves it as it was. False when memory ran
// out (order unchanged).
bool DS_SortIndices(int32_t* order, int32_t count, bool (*before)(void* context, int32_t a,
                                                                    int32_t b),
                    void* context);
