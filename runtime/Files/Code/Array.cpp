#include "runtime/Files/Code/Array.h"

#include "host/HostEnv.h"
#include "runtime/Files/Code/GCState.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

uintptr_t g_CurrentArrayOwner = 0;
bool g_ArrayCopyOnWrite = false;

RefDynamicArrayOfRValue::RefDynamicArrayOfRValue() : KVObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_ARRAY;
  RegisterWithCollector();
}

void RefDynamicArrayOfRValue::ReleaseElements() {
  for (int32_t i = 0; i < length; ++i) {
    RValue_FreeIfRef(&elements[i]);
    RValue_InitUndefined(&elements[i]);
  }
  if (elements) KV_FREE(elements);
  elements = nullptr;
  length = 0;
  capacity = 0;
}

RefDynamicArrayOfRValue::~RefDynamicArrayOfRValue() { ReleaseElements(); }

bool RefDynamicArrayOfRValue::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  for (int32_t i = 0; i < length; ++i) GCMark_QueueValue(&elements[i]);
  return true;
}

void RefDynamicArrayOfRValue::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void RefDynamicArrayOfRValue::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  for (int32_t i = 0; i < length; ++i) {
    RValue* element = &elements[i];
    uint32_t kind = RValue_Kind(element);
    if (deferList && (kind == KIND_STRING || kind == KIND_ARRAY)) {
      GC_DeferValueFree(deferList, element, 0);
    } else {
      RValue_FreeIfRef(element);
      RValue_InitUndefined(element);
    }
  }
  if (!deferList) {
    length = 0;
    delete this;
    return;
  }
  // The deferred elements still live in the element block: the block stays until the list is
  // released, and the array is deleted then.
  length = 0;
  GC_DeferArrayDelete(deferList, this);
}

void RefDynamicArrayOfRValue::Reserve(int32_t cells) {
  if (cells <= capacity) return;
  // Cells past the length are never read, so the block grows without clearing, in place when
  // the heap can extend it.
  void* block = MemoryManager_Grow(elements, sizeof(RValue) * static_cast<uint64_t>(cells));
  if (!block) return;
  elements = static_cast<RValue*>(block);
  capacity = cells;
}

void RefDynamicArrayOfRValue::Grow(int64_t newLength) {
  if (newLength > INT32_MAX) [[unlikely]] {
    MemoryManager_RefuseRequest(sizeof(RValue) * static_cast<uint64_t>(newLength));
    host::Abort("array growth: out of memory");
  }
  if (newLength > capacity) {
    // The first growth is exact; an array that keeps growing gets half again as much room.
    int64_t stepped = capacity > 0 ? static_cast<int64_t>(capacity) + capacity / 2 : 0;
    Reserve(static_cast<int32_t>(stepped > newLength && stepped <= INT32_MAX ? stepped : newLength));
    // Out of memory with a report that returned: every caller writes the new elements next.
    if (newLength > capacity) [[unlikely]] host::Abort("array growth: out of memory");
  }
  for (int32_t i = length; i < newLength; ++i) {
    elements[i].real = 0.0;
    elements[i].flags = 0;
    elements[i].kind = KIND_NUMBER;
  }
  length = static_cast<int32_t>(newLength);
}

RefDynamicArrayOfRValue* Array_CreateEmpty() { return new RefDynamicArrayOfRValue(); }

RefDynamicArrayOfRValue* Array_CopyRange(RefDynamicArrayOfRValue* source, uintptr_t owner,
                                         int32_t start, int32_t count) {
  RefDynamicArrayOfRValue* copy = Array_CreateEmpty();
  copy->owner = owner;
  // Callers pass a range inside the source; it is clamped so that a bad one copies less, never
  // reads outside the element block.
  int32_t sourceLength = source->Length();
  if (start < 0) start = 0;
  if (start > sourceLength) start = sourceLength;
  if (count > sourceLength - start) count = sourceLength - start;
  if (count > 0) {
    // The half-filled copy stays reachable for a collection that runs while elements are copied.
    GCContextScope context(copy);
    copy->Reserve(count);
    for (int32_t i = 0; i < count; ++i) {
      RValue_CopyConstruct(&copy->elements[i], source->ElementAt(start + i));
      copy->length = i + 1;
    }
  }
  source->DecRef();
  return copy;
}
