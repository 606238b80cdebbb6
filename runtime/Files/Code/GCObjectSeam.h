// The collector's side of the object layer: what objects call when they are created, linked,
// marked and freed. The generational collector fills these in; until it exists the bodies in
// GCObjectSeam.cpp keep a plain slot table and record nothing else, so objects live until exit.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValuePool.h"

class KVObjectBase;
class RefDynamicArrayOfRValue;

// Registration in the collector's slot table. Register returns the slot (also stored in gcSlot);
// Unregister frees it and sets gcSlot to -1.
int32_t GC_RegisterObject(KVObjectBase* object);
void GC_UnregisterObject(KVObjectBase* object);
// The slot-table entry at `slot`, or null (slots outside the table give null).
KVObjectBase* GC_ObjectInSlot(int32_t slot);
int32_t GC_LiveObjectCount();

// The generation new objects take, and the widening of a generation's slot range.
int32_t GC_CurrentGeneration();
void GC_ExtendGenerationSlotRange(int32_t generation, int32_t slot);

// Announces that `container` now holds a reference to `target`. Null on either side is ignored.
void GC_WriteBarrier(KVObjectBase* container, KVObjectBase* target);
// Test observer of the barrier; null in the runtime.
using WriteBarrierObserver = void (*)(KVObjectBase* container, KVObjectBase* target);
void GC_SetWriteBarrierObserver(WriteBarrierObserver observer);

// Queuing an object for marking is KVObjectBase::QueueForMark; freeing one unreachable object on
// the main thread is KVObjectBase::FreeAndPool (both declared with the class).
// Queues the object of a reference value (array, struct or method, accessor).
void GC_MarkValue(const RValue* value, KVObjectBase* container);

// Values that only the main thread may release: the collector thread collects them here while it
// frees objects, with member cells it recycles on a private cell list, and the main thread
// releases and merges them later.
struct GCDeferEntry {
  RValue* cell;
  uint8_t tag;  // 1 = a member cell to recycle, 0 = an array element or fixed slot
};
struct GCDeferList {
  GCDeferEntry* entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  RValueCellList cells;  // member cells freed on the collector thread
  void** blocks = nullptr;  // fixed-slot arrays whose deferred values still live in them
  int32_t blockCount = 0;
  int32_t blockCapacity = 0;
  KVObjectBase** arrays = nullptr;  // emptied arrays whose element blocks hold deferred values
  int32_t arrayCount = 0;
  int32_t arrayCapacity = 0;
};
void GC_DeferValueFree(GCDeferList* list, RValue* cell, uint8_t tag);
// A memory-manager block to free once the deferred values in it are released.
void GC_DeferBlockFree(GCDeferList* list, void* block);
// Keeps an array whose elements wait on the defer list; deleted once they are released.
void GC_DeferArrayDelete(GCDeferList* list, RefDynamicArrayOfRValue* array);
// Main thread, while the collector thread is idle: releases the deferred values (last first),
// recycles tagged cells, frees the deferred blocks, deletes the deferred arrays and empties the
// list.
void GCDeferList_Merge(GCDeferList* list);
void GCDeferList_Destroy(GCDeferList* list);

// Removes an object from the remembered sets of generations 0 through its own.
void GC_ForgetObject(KVObjectBase* object);

// The run flag of the frame loop: dispose methods are looked up only while the game runs.
extern bool g_GameRunning;
