// The collector's side of the object layer: what objects call when they are created, linked,
// marked and freed. The collector itself (generations, marking, sweeping, the per-frame policy
// and the "GC Thread") is declared in GC.h; its shared state in GCState.h.
//
// The freeing contract every class keeps:
// - PreFree runs exactly once per freed object, on the main thread, before Free or ThreadFree.
//   Everything that touches main-thread state (weak references, the frame's pending lists, the
//   spatial index, the object lists, physics) belongs there.
// - ThreadFree runs on the "GC Thread" (or on the main thread in a single-threaded sweep) on an
//   object that is already unregistered and detached. It and the destructor it may run touch
//   only the object's own memory; strings and arrays go to the defer list, which only the main
//   thread releases.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValuePool.h"

class KVObjectBase;
class RefDynamicArrayOfRValue;

// Registration in the collector's slot table. Register returns the slot (the caller stores it in
// gcSlot); a new object never takes a slot inside the range being collected. Unregister frees
// the slot, forgets the object in the remembered sets and on the mark stack, and sets gcSlot to
// -1.
int32_t GC_RegisterObject(KVObjectBase* object);
void GC_UnregisterObject(KVObjectBase* object);
// The slot-table entry at `slot`, or null (slots outside the table give null).
KVObjectBase* GC_ObjectInSlot(int32_t slot);
int32_t GC_LiveObjectCount();
int32_t GC_SlotCapacity();

// The generation new objects take, and the widening of a generation's slot range.
int32_t GC_CurrentGeneration();
void GC_ExtendGenerationSlotRange(int32_t generation, int32_t slot);
// The object joins the load generation as a root of its remembered set, so that no collection
// frees it until GC_ForgetInGeneration(GC_LOAD_GENERATION, ...) lets it go.
void GC_KeepObject(KVObjectBase* object);
// Every object registered now is kept so (a harness keeps what was made before it starts
// collecting).
void GC_KeepRegisteredObjects();

// Announces that `container` now holds a reference to `target`. Null on either side is ignored.
void GC_WriteBarrier(KVObjectBase* container, KVObjectBase* target);
// Test observer of the barrier; null in the runtime.
using WriteBarrierObserver = void (*)(KVObjectBase* container, KVObjectBase* target);
void GC_SetWriteBarrierObserver(WriteBarrierObserver observer);

// Queuing an object for marking is KVObjectBase::QueueForMark; freeing one unreachable object on
// the main thread is KVObjectBase::FreeAndPool (both declared with the class).
// Queues the object of a reference value (array, struct or method, accessor); the container is
// not needed.
void GC_MarkValue(const RValue* value, KVObjectBase* container);

// Values that only the main thread may release: objects freed by ThreadFree put them here, with
// the member cells they recycle on a private cell list; the main thread releases and merges them
// later (GCDeferList_Merge). Fixed-slot blocks and arrays whose cells hold deferred values wait
// here too and are freed after the merge (GCDeferList_FreeEmptied).
struct GCDeferEntry {
  RValue* cell;
  uint8_t tag;  // 1 = a member cell to recycle, 0 = an array element or fixed slot
};
struct GCDeferList {
  GCDeferEntry* entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  RValueCellList cells;  // member cells freed by ThreadFree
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
// Main thread: releases the deferred values (last first; an array loses one count, a string is
// released), unsets their cells, recycles tagged cells into the global cell list and empties the
// entries.
void GCDeferList_Merge(GCDeferList* list);
// Frees the waiting fixed-slot blocks and deletes the waiting arrays (last first). Only after
// the merge that released the values in them.
void GCDeferList_FreeEmptied(GCDeferList* list);
// Merge, free what waits, and free the list's own storage.
void GCDeferList_Destroy(GCDeferList* list);

// Removes an object from the remembered sets of generations 0 through its own.
void GC_ForgetObject(KVObjectBase* object);

// The run flag of the frame loop: dispose methods are looked up only while the game runs.
extern bool g_GameRunning;
