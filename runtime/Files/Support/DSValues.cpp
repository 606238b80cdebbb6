/*
 * Grows, releases, copies and sorts the slot arrays that the containers are built on. An array
 * travels as a pointer plus its capacity, and the two change together. Values must be released
 * before their array shrinks, because resizing frees or cuts off slots without looking at what
 * they hold.
 */
#include "runtime/Files/Support/DSValues.h"

#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Platform/MemoryManager.h"

DSScratch::DSScratch(uint64_t bytes) : block_(KV_ALLOC(bytes)) {}
DSScratch::~DSScratch() { KV_FREE(block_); }

bool DS_ResizeValues(RValue** items, int32_t* capacity, int64_t newCapacity) {
  if (newCapacity < 0 || newCapacity > INT32_MAX) return false;
  // A null array with a non-zero capacity still goes on to allocate, so success at a non-zero size
  // means there is a block.
  if (newCapacity == *capacity && (*items || newCapacity == 0)) return true;
  if (newCapacity == 0) {
    KV_FREE(*items);
    *items = nullptr;
    *capacity = 0;
    return true;
  }
  // The memory manager clears the grown tail, so new slots read number 0.
  auto* grown = static_cast<RValue*>(
      KV_REALLOC(*items, sizeof(RValue) * static_cast<uint64_t>(newCapacity)));
  if (!grown) return false;
  *items = grown;
  *capacity = static_cast<int32_t>(newCapacity);
  return true;
}

void DS_ReleaseValues(RValue* items, int32_t from, int32_t to, bool toUndefined) {
  for (int32_t i = from; i < to; ++i) {
    RValue_FreeIfRef(&items[i]);
    items[i].flags = 0;
    if (toUndefined) {
      RValue_InitUndefined(&items[i]);
    } else {
      RValue_FromReal(&items[i], 0.0);
    }
  }
}

bool DS_CopyValues(RValue** items, int32_t* capacity, const RValue* source,
                   int32_t sourceCapacity, DS_GCProxy* proxy) {
  // Every old slot is released first, since the resize may cut some off; source must therefore not
  // be the same array.
  DS_ReleaseValues(*items, 0, *capacity, false);
  if (!DS_ResizeValues(items, capacity, sourceCapacity)) return false;
  DSStoreContext context(proxy);
  for (int32_t i = 0; i < sourceCapacity; ++i) RValue_CopyConstruct(&(*items)[i], &source[i]);
  return true;
}

void DS_CopyOutWithoutMarks(RValue* out, const RValue* value) {
  RValue_Assign(out, value);
  out->kind &= RVALUE_KIND_MASK;
}

bool DS_SortIndices(int32_t* order, int32_t count,
                    bool (*before)(void* context, int32_t a, int32_t b), void* context) {
  if (count < 2) return true;
  uint64_t bytes = sizeof(int32_t) * static_cast<uint64_t>(count);
  DSScratch scratch(bytes * 2);
  int32_t* from = scratch.As<int32_t>();
  if (!from) return false;
  int32_t* to = from + count;
  std::memcpy(from, order, bytes);
  for (int64_t width = 1; width < count; width *= 2) {
    for (int64_t start = 0; start < count; start += 2 * width) {
      int64_t middle = start + width < count ? start + width : count;
      int64_t end = start + 2 * width < count ? start + 2 * width : count;
      int64_t left = start;
      int64_t right = middle;
      for (int64_t out = start; out < end; ++out) {
        // An exhausted left run is tested before the comparison, so before never gets an index
        // from past a run. On a tie the left item wins, which keeps equal items in their order.
        // With count 5 the last pass merges [0, 4) with [4, 5).
        bool takeRight =
            right < end && (left >= middle || before(context, from[right], from[left]));
        to[out] = takeRight ? from[right++] : from[left++];
      }
    }
    // Each pass reads what the last one wrote, so the result ends up in from, whichever half that
    // is.
    int32_t* swap = from;
    from = to;
    to = swap;
  }
  std::memcpy(order, from, bytes);
  return true;
}
