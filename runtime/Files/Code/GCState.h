// The collector's state, shared by its files: the slot table (GCSlotTable.cpp), the generation
// records and remembered sets (GCSlotTable.cpp, GCWriteBarrier.cpp), the mark stack and bits
// (GCMark.cpp), the collection step (GCMarkAndSweep.cpp, GCSweep.cpp), the policy
// (GCPolicy.cpp), the thread hand-over (GCThread.cpp) and shutdown (GCShutdown.cpp).
//
// Invariants:
// - Every registered object sits in exactly one cell of the slot table, at its gcSlot. Each
//   generation's [minSlot, maxSlot] covers the slots of all its objects (it may cover more).
// - While a collection runs (markingState 1) the collected range [rangeStart, rangeEnd) covers
//   every slot of generations 0..topGeneration; new objects never take a slot inside it, so the
//   mark bit of every object inside it belongs to this collection.
// - An object is marked in the current collection when its lastMarkEpoch equals epoch. Flag 0x10
//   is set exactly while the object sits unprocessed on the mark stack.
// - When an object of generation t is referenced by an object of an older generation c, t is in
//   generation t's remembered set and the container is in the sets of every generation strictly
//   between t and c. An object is only ever in the remembered sets of generations up to its own,
//   but for the span of a collection between its shift of the sets and its promotion of their
//   objects, when a set may hold objects one generation younger than itself.
// - Everything here is main-thread state. The "GC Thread" touches only objects already
//   unregistered by a sweep and the hand-over state of GCThread.cpp.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Platform/HashMap.h"

using GCObjectSet = HashMap<KVObjectBase*, HashMapCollectorKey>;

constexpr int32_t GC_REMEMBERED_CAPACITY = 16;
constexpr int32_t GC_IDLE_MARK_FILTER = 5;
constexpr int32_t GC_INITIAL_SLOTS = 128;

struct GCGeneration {
  GCObjectSet remembered;  // capacity 16 at creation
  KVObjectBase** roots = nullptr;
  int32_t rootCount = 0;
  int32_t rootCapacity = 0;
  int32_t number = 0;  // a root is accepted only from this generation, unless forced
  int32_t minSlot = INT32_MAX;
  int32_t maxSlot = -1;
  int32_t lastCollectionFrame = -1;
  int32_t baseMarked = 0;     // the policy's baseline collection: marked ...
  int32_t baseCollected = 0;  // ... and collected
  int32_t touched = 0;        // marked in its last collection ("objects_touched")
  int32_t collected = 0;      // freed in its last collection ("objects_collected")
  float baseRatio = 4096.0f;  // collected / marked of the baseline
  int64_t traversalTime = 0;  // microseconds of its last collection, over all its frames

  void PushRoot(KVObjectBase* object, bool force);
  void Remember(KVObjectBase* object);
  void ClearRoots() { rootCount = 0; }
  // Empties the remembered set (same capacity) and resets the range, counts and timing.
  void Reset();
  void ResetSlotRange() {
    minSlot = INT32_MAX;
    maxSlot = -1;
  }
  void ExtendSlotRange(int32_t slot) {
    if (slot < minSlot) minSlot = slot;
    if (slot > maxSlot) maxSlot = slot;
  }
};

struct GCSlotTable {
  KVObjectBase** objects = nullptr;  // null = free cell
  int32_t capacity = 0;
  int32_t liveCount = 0;
  int32_t scanHint = 0;
  int32_t* freeSlots = nullptr;  // a stack of free indices, lowest new index on top
  int32_t freeCount = 0;
  int32_t freeCapacity = 0;
};

struct GCMarkEntry {
  KVObjectBase* object;  // null once the object was unregistered while queued
  bool force;
};

struct GCCollector {
  uint32_t epoch = 1;
  int32_t allocationGeneration = 0;
  int32_t markingState = 0;  // 1 while a collection is under way
  int32_t rangeStart = 0;
  int32_t rangeEnd = 0;
  int32_t topGeneration = 0;
  int32_t markFilter = GC_IDLE_MARK_FILTER;
  bool force = true;  // consumed by the next Mark
  int32_t markedCount = 0;

  GCMarkEntry* stack = nullptr;
  int32_t stackCount = 0;
  int32_t stackCapacity = 0;
  int32_t stackProcessed = 0;

  uint32_t* markBits = nullptr;
  int32_t markWords = 0;

  int32_t previousLiveCount = -1;
  float smoothedGrowth = 0.0f;
  int64_t targetFrameTime = 100;

  bool threadedSetting = true;
  bool threadedThisCycle = false;

  // The per-frame policy.
  bool enabled = true;
  bool collectRequested = false;
  bool headless = false;
  bool statsValid = false;
  int32_t nextGeneration = 0;
  int32_t generationCollected = 0;
  int32_t gcFrame = 0;
};

extern GCCollector g_GC;
extern GCSlotTable g_GCSlots;
extern GCGeneration g_GCGenerations[GC_GENERATION_COUNT];

// Plain structs, accessor and property objects are recycled whole through their kind's pool.
inline bool GC_IsPooledKind(int32_t kind) {
  return kind == OBJECT_KIND_STRUCT || kind == OBJECT_KIND_ACCESSOR || kind == OBJECT_KIND_PROPERTY;
}

inline bool GC_InCollectedRange(int32_t slot) {
  return slot >= g_GC.rangeStart && slot < g_GC.rangeEnd;
}

// --- Slot table (GCSlotTable.cpp) ----------------------------------------------------------------

// Empties the cell of a registered object and recycles its slot; nothing else.
void GCSlots_Remove(KVObjectBase* object);

// --- Marking (GCMark.cpp) ------------------------------------------------------------------------

void GCMark_GrowStack();

// KVObjectBase::QueueForMark: nothing when queued, marked in this epoch, or (unless forced) of
// a generation above markFilter.
inline void GCMark_Queue(KVObjectBase* object, bool force) {
  if ((object->flags & OBJECT_FLAG_QUEUED) != 0 || object->lastMarkEpoch == g_GC.epoch) return;
  if (!force && object->generation > g_GC.markFilter) return;
  object->flags |= OBJECT_FLAG_QUEUED;
  if (g_GC.stackCount == g_GC.stackCapacity) GCMark_GrowStack();
  g_GC.stack[g_GC.stackCount++] = GCMarkEntry{object, force};
}

inline void GCMark_QueueValue(const RValue* value) {
  switch (value->kind & RVALUE_KIND_MASK) {
    case KIND_ARRAY:
      if (value->arr != nullptr) GCMark_Queue(value->arr, false);
      break;
    case KIND_STRUCT:
    case KIND_ACCESSOR:
      if (value->obj != nullptr) GCMark_Queue(value->obj, false);
      break;
    default:
      break;
  }
}

// Sizes the mark bits to the slot table; clears them all, or only the new words.
void GCMark_ResizeBits(bool clearAll);
// Entries left by an abandoned collection lose their queued flag; the stack is emptied.
void GCMark_AbandonStack();
// Nulls the stack entry of an object that leaves the table while queued.
void GCMark_DropQueued(KVObjectBase* object);
// Processes the stack; false when the deadline stopped it (restart never stops).
bool GCMark_Run(bool restart, int32_t minSteps, int64_t deadline, int64_t t0,
                GCGeneration* record);

// --- Remembered sets (GCWriteBarrier.cpp) --------------------------------------------------------

// Generation g's set moves into g + 1's, for g from top - 2 down to 0, ahead of the promotion
// (GCSweep_PromoteAndCompact) that raises their objects to it.
void GCRemembered_Shift(int32_t topGeneration);
// After a collection's promotion: each object of the sets of generations 0..top is of that
// generation or an older one (checked where KV_ASSERT is on).
void GCRemembered_CheckGenerations(int32_t topGeneration);
// Shrinks the remembered sets of the generations below `generation` that fell below 1/16 load.
void GCRemembered_ShrinkBelow(int32_t generation);

// --- Sweep (GCSweep.cpp) -------------------------------------------------------------------------

// Calls the dispose method of every unreachable object of the range that has one; true when
// any was called (the collection then ends without freeing).
bool GCSweep_Dispose(int32_t generation);
// Frees the unreachable objects of generations 0..generation in the range; returns how many.
int32_t GCSweep_Free(int32_t generation, int32_t liveAtStart, bool threaded);
// Promotes and packs generations 0..generation (only for generation > 1).
void GCSweep_PromoteAndCompact(int32_t generation);

// --- Hand-over (GCThread.cpp) --------------------------------------------------------------------

// The sweep's list of unreachable objects, already PreFree'd and unregistered.
void GCHandOver_Append(KVObjectBase* object);
int32_t GCHandOver_Count();
// Publishes the list to the thread (submitted + 1).
void GCHandOver_Submit();
// Frees the list on the main thread, merges, and frees what waited; the list is emptied.
void GCHandOver_FreeHere();
// True while the thread has batches it has not finished.
bool GCThread_HasPendingWork();
// Spins until the thread has finished every batch.
void GCThread_WaitIdle();
void GCThread_SetCollectionTime(int32_t microseconds);
int32_t GCThread_CollectionTime();
// Waits, merges, and frees the arrays and blocks left from the thread's last batch.
void GCThread_Settle();
