// The slot table and the generation records. Every registered object has one cell; a new object
// takes a free cell outside the range being collected, so that its mark bit is never one left by
// the collection under way. The table grows by half and never shrinks.
#include "runtime/Files/Code/GCState.h"

#include "runtime/Platform/Assert.h"
#include "runtime/Platform/MemoryManager.h"

GCCollector g_GC;
GCSlotTable g_GCSlots;
GCGeneration g_GCGenerations[GC_GENERATION_COUNT];

namespace {

template <typename T>
void GrowDoubling(T*& items, int32_t& capacity) {
  capacity = capacity > 0 ? capacity * 2 : 1;
  items = static_cast<T*>(KV_REALLOC(items, sizeof(T) * static_cast<uint64_t>(capacity)));
}

void PushFreeSlot(int32_t slot) {
  if (g_GCSlots.freeCount == g_GCSlots.freeCapacity) {
    g_GCSlots.freeCapacity = g_GCSlots.freeCapacity > 0 ? g_GCSlots.freeCapacity * 2 : GC_INITIAL_SLOTS;
    g_GCSlots.freeSlots = static_cast<int32_t*>(KV_REALLOC(
        g_GCSlots.freeSlots, sizeof(int32_t) * static_cast<uint64_t>(g_GCSlots.freeCapacity)));
  }
  g_GCSlots.freeSlots[g_GCSlots.freeCount++] = slot;
}

void GrowTable(int32_t reserved) {
  int32_t oldCapacity = g_GCSlots.capacity;
  int32_t capacity = oldCapacity > 0
                         ? static_cast<int32_t>((int64_t{oldCapacity} + reserved) * 3 / 2)
                         : GC_INITIAL_SLOTS;
  g_GCSlots.objects = static_cast<KVObjectBase**>(
      KV_REALLOC(g_GCSlots.objects, sizeof(KVObjectBase*) * static_cast<uint64_t>(capacity)));
  for (int32_t i = oldCapacity; i < capacity; ++i) g_GCSlots.objects[i] = nullptr;
  g_GCSlots.capacity = capacity;
  // Highest first, so the lowest new index is on top.
  for (int32_t i = capacity - 1; i >= oldCapacity; --i) PushFreeSlot(i);
}

bool IsFreeOutsideRange(int32_t slot) {
  return g_GCSlots.objects[slot] == nullptr && !GC_InCollectedRange(slot);
}

// Scans the table for a free cell outside the collected range, starting at the scan hint.
int32_t ScanForFreeSlot(int32_t reserved) {
  const int32_t capacity = g_GCSlots.capacity;
  const int32_t start = g_GC.rangeStart;
  const int32_t end = g_GC.rangeEnd;
  int32_t hint = g_GCSlots.scanHint;
  // Below the range.
  for (int32_t i = hint, stop = capacity < start ? capacity : start; i < stop; ++i) {
    if (g_GCSlots.objects[i] == nullptr) return i;
  }
  // From above the range to the end, wrapping to the cells below the range.
  int32_t from = hint > end ? hint : end;
  int32_t cells = capacity + end - from - reserved;
  for (int32_t n = 0, i = from; n < cells; ++n) {
    if (i >= capacity) i = 0;
    if (IsFreeOutsideRange(i)) return i;
    ++i;
  }
  // Between the range and the hint.
  for (int32_t i = end, stop = capacity < hint ? capacity : hint; i < stop; ++i) {
    if (g_GCSlots.objects[i] == nullptr) return i;
  }
  return -1;
}

}  // namespace

int32_t GC_RegisterObject(KVObjectBase* object) {
  KV_ASSERT(object->gcSlot < 0);  // one cell an object
  int32_t reserved = g_GC.rangeEnd - g_GC.rangeStart;
  if (reserved < 0) reserved = 0;
  if (g_GCSlots.liveCount >= g_GCSlots.capacity - reserved) GrowTable(reserved);
  int32_t slot = -1;
  while (g_GCSlots.freeCount > 0) {
    int32_t candidate = g_GCSlots.freeSlots[--g_GCSlots.freeCount];
    if (IsFreeOutsideRange(candidate)) {
      slot = candidate;
      break;
    }
  }
  if (slot < 0) slot = ScanForFreeSlot(reserved);
  if (slot < 0) {
    // Every cell outside the range is taken, which the growth above rules out; grow anyway
    // rather than hand out a cell inside the range.
    int32_t first = g_GCSlots.capacity;
    GrowTable(reserved);
    slot = first;
  }
  KV_ASSERT(g_GCSlots.objects[slot] == nullptr);
  // A new object's mark bit is never one the collection under way set.
  KV_ASSERT(g_GC.markingState == 0 || slot < g_GC.rangeStart || slot >= g_GC.rangeEnd);
  g_GCSlots.objects[slot] = object;
  ++g_GCSlots.liveCount;
  g_GCSlots.scanHint = slot;
  object->gcSlot = slot;
  return slot;
}

void GCSlots_Remove(KVObjectBase* object) {
  int32_t slot = object->gcSlot;
  if (slot < 0 || slot >= g_GCSlots.capacity || g_GCSlots.objects[slot] != object) {
    object->gcSlot = -1;
    return;
  }
  g_GCSlots.objects[slot] = nullptr;
  PushFreeSlot(slot);
  if (slot < g_GCSlots.scanHint) g_GCSlots.scanHint = slot;
  --g_GCSlots.liveCount;
  object->gcSlot = -1;
}

void GC_UnregisterObject(KVObjectBase* object) {
  if (object->gcSlot < 0) return;
  KV_ASSERT(GC_ObjectInSlot(object->gcSlot) == object);  // a registered object sits at its gcSlot
  GC_ForgetObject(object);
  if ((object->flags & OBJECT_FLAG_QUEUED) != 0) GCMark_DropQueued(object);
  GCSlots_Remove(object);
}

KVObjectBase* GC_ObjectInSlot(int32_t slot) {
  return slot >= 0 && slot < g_GCSlots.capacity ? g_GCSlots.objects[slot] : nullptr;
}

int32_t GC_LiveObjectCount() { return g_GCSlots.liveCount; }

int32_t GC_SlotCapacity() { return g_GCSlots.capacity; }

int32_t GC_CurrentGeneration() { return g_GC.allocationGeneration; }

void GC_SetAllocationGeneration(int32_t generation) {
  if (generation < 0) generation = 0;
  if (generation >= GC_GENERATION_COUNT) generation = GC_GENERATION_COUNT - 1;
  g_GC.allocationGeneration = generation;
}

void GC_ExtendGenerationSlotRange(int32_t generation, int32_t slot) {
  if (generation < 0 || generation >= GC_GENERATION_COUNT || slot < 0) return;
  g_GCGenerations[generation].ExtendSlotRange(slot);
}

void GC_KeepObject(KVObjectBase* object) {
  object->generation = GC_LOAD_GENERATION;
  GC_ExtendGenerationSlotRange(GC_LOAD_GENERATION, object->gcSlot);
  GC_RememberInGeneration(GC_LOAD_GENERATION, object);
}

void GC_KeepRegisteredObjects() {
  for (int32_t slot = 0; slot < GC_SlotCapacity(); ++slot) {
    if (KVObjectBase* object = GC_ObjectInSlot(slot)) GC_KeepObject(object);
  }
}

void GC_InitGenerations() {
  for (int32_t i = 0; i < GC_GENERATION_COUNT; ++i) g_GCGenerations[i].number = i;
  g_GC.allocationGeneration = GC_LOAD_GENERATION;
}

// --- Generation records --------------------------------------------------------------------------

void GCGeneration::PushRoot(KVObjectBase* object, bool force) {
  if (object == nullptr || (!force && object->generation != number)) return;
  if (rootCount == rootCapacity) GrowDoubling(roots, rootCapacity);
  roots[rootCount++] = object;
}

void GCGeneration::Remember(KVObjectBase* object) {
  if (!remembered.IsCreated()) remembered.Init(GC_REMEMBERED_CAPACITY);
  remembered.Insert(object, object);
}

void GCGeneration::Reset() {
  if (remembered.IsCreated()) {
    remembered.Clear();
  } else {
    remembered.Init(GC_REMEMBERED_CAPACITY);
  }
  ResetSlotRange();
  lastCollectionFrame = -1;
  baseMarked = 0;
  baseCollected = 0;
  touched = 0;
  collected = 0;
  baseRatio = 4096.0f;
  traversalTime = 0;
  rootCount = 0;
}
