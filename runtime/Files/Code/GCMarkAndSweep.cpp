// One step of a collection of generations 0..g: start (or continue) marking from the roots
// within the frame's budget, and once marking is done run the dispose pass, sweep, shift the
// remembered sets, promote and compact, and record the generation's statistics.
#include "runtime/Files/Code/GCState.h"

#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Platform/Timing.h"

namespace {

KVObjectBase* const* g_RuntimeRoots[GC_RUNTIME_ROOT_COUNT] = {};

// The collected range: the union of the slot ranges of generations 0..generation.
void SetCollectedRange(int32_t generation) {
  int32_t first = INT32_MAX;
  int32_t last = -1;
  for (int32_t g = 0; g <= generation; ++g) {
    if (g_GCGenerations[g].minSlot < first) first = g_GCGenerations[g].minSlot;
    if (g_GCGenerations[g].maxSlot > last) last = g_GCGenerations[g].maxSlot;
  }
  if (last >= g_GCSlots.capacity) last = g_GCSlots.capacity - 1;
  if (last < first) {
    g_GC.rangeStart = 0;
    g_GC.rangeEnd = 0;
    return;
  }
  g_GC.rangeStart = first;
  g_GC.rangeEnd = last + 1;
}

void EndCollection() {
  g_GC.markingState = 0;
  g_GC.rangeStart = 0;
  g_GC.rangeEnd = 0;
}

void StartCollection(int32_t generation, GCGeneration* record) {
  ++g_GC.epoch;
  g_GC.topGeneration = generation;
  record->traversalTime = 0;
  SetCollectedRange(generation);
  GCMark_AbandonStack();
  g_GC.markingState = 1;
  g_GC.markedCount = 0;
  g_GC.markFilter = generation;
  record->remembered.ForEach([](GCObjectSet::Cell* cell) { GCMark_Queue(cell->value, true); });
}

void QueueRoots(GCGeneration* record) {
  record->ClearRoots();
  // The runtime roots count only while a room runs.
  if (g_InstanceHooks.roomRunning()) {
    for (KVObjectBase* const* holder : g_RuntimeRoots) {
      if (holder != nullptr && *holder != nullptr) record->PushRoot(*holder, true);
    }
  }
  for (int32_t i = 0; i < record->rootCount; ++i) GCMark_Queue(record->roots[i], true);
}

// At least three times the smoothed per-frame growth of the live count, so that marking keeps
// up with allocation however small the time budget.
int32_t MinimumSteps() {
  int32_t minSteps = 0;
  const int32_t live = g_GCSlots.liveCount;
  if (g_GC.previousLiveCount >= 0) {
    int32_t growth = live - g_GC.previousLiveCount;
    if (growth < 0) growth = 0;
    g_GC.smoothedGrowth = g_GC.smoothedGrowth * (1.0f - 0.02f) +
                          static_cast<float>(growth) * 3.0f * 0.02f;
    minSteps = static_cast<int32_t>(g_GC.smoothedGrowth);
  }
  g_GC.previousLiveCount = live;
  return minSteps;
}

void RecordStatistics(GCGeneration* record, int32_t generation, int32_t frame) {
  const int32_t marked = g_GC.markedCount;
  // A baseline that marked nothing measures nothing: the policy never escalates from it, and the
  // objects this generation's remembered set keeps (once stored in an older object, long since
  // dropped there) would never be let go. The next collection that marks something serves.
  if (record->lastCollectionFrame == -1 || record->baseMarked == 0) {
    record->baseCollected = record->collected;
    record->baseMarked = marked;
  } else if (frame > record->lastCollectionFrame + 1) {
    // An older generation was collected since: this collection becomes the baseline.
    for (int32_t k = generation + 1; k < GC_GENERATION_COUNT; ++k) {
      if (g_GCGenerations[k].lastCollectionFrame > record->lastCollectionFrame) {
        record->baseMarked = marked;
        record->baseRatio =
            marked != 0 ? static_cast<float>(record->collected) / static_cast<float>(marked) : 4096.0f;
      }
    }
  }
  record->lastCollectionFrame = frame;
  record->touched = marked;
}

}  // namespace

void GC_SetRuntimeRoot(GCRuntimeRoot which, KVObjectBase* const* holder) {
  if (which >= 0 && which < GC_RUNTIME_ROOT_COUNT) g_RuntimeRoots[which] = holder;
}

bool GC_IsCollecting() { return g_GC.markingState == 1; }

void GC_MarkAndSweep(int32_t generation, int32_t frame, bool restart) {
  if (generation < 0 || generation >= GC_GENERATION_COUNT) return;
  const int32_t liveAtStart = g_GCSlots.liveCount;
  const bool idle = g_GC.markingState == 0;
  GCMark_ResizeBits(idle);
  const int64_t t0 = Timing_Time();
  if (idle) StartCollection(generation, &g_GCGenerations[generation]);
  const int32_t top = g_GC.topGeneration;
  GCGeneration* record = &g_GCGenerations[top];
  const int64_t deadline = t0 + g_GC.targetFrameTime;
  QueueRoots(record);
  const int32_t minSteps = MinimumSteps();
  if (!GCMark_Run(restart, minSteps, deadline, t0, record)) return;

  // Marking is done. The thread's previous batch must be finished and merged before a sweep.
  if (g_GC.threadedThisCycle) {
    if (GCThread_HasPendingWork()) {
      if (!restart) {
        record->traversalTime += Timing_Time() - t0;
        return;
      }
      GCThread_WaitIdle();
    }
    GC_MergeThreadResults();
  }
  const bool threaded = g_GC.threadedSetting && GC_IsThreadRunning();
  g_GC.threadedThisCycle = threaded;
  g_GC.markFilter = GC_IDLE_MARK_FILTER;

  if (GCSweep_Dispose(top)) {
    // Those objects are found again by the next collection, unless marking one revives it.
    EndCollection();
    return;
  }
  record->collected = GCSweep_Free(top, liveAtStart, threaded);
  if (threaded && GCHandOver_Count() > 0) {
    GCHandOver_Submit();
  } else {
    if (GCHandOver_Count() > 0) GCHandOver_FreeHere();
    GCThread_SetCollectionTime(0);
  }
  GCRemembered_Shift(top);
  GCSweep_PromoteAndCompact(top);
  GCRemembered_CheckGenerations(top);
  RecordStatistics(record, top, frame);
  record->traversalTime += Timing_Time() - t0;
  EndCollection();
  g_GC.statsValid = true;
}
