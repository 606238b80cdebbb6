// The "GC Thread" and the hand-over between it and the main thread.
//
// Invariant: the hand-over list, the defer list, the thread's cell list and object pools are
// the thread's while work is pending (processed < submitted) and the main thread's otherwise.
// The two counters are the only handshake: the main thread publishes a batch by a release store
// of submitted + 1 after it filled the list; the thread publishes its results by a release store
// of processed + 1 after it freed the batch; each side reads the other's counter with an acquire
// load before it touches what the counter guards. The main thread merges only while nothing is
// pending and never submits before it has merged the previous batch.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "runtime/Files/Code/GCState.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Thread.h"
#include "runtime/Platform/Timing.h"

namespace {

struct HandOver {
  KVObjectBase** items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t handedCount = 0;  // the length of the submitted batch
};
HandOver g_HandOver;
GCDeferList g_ThreadDefer;

std::atomic<int32_t> g_Submitted{0};
std::atomic<int32_t> g_Processed{0};
std::atomic<int32_t> g_CollectionTime{0};

ThreadRecord g_ThreadRecord;
bool g_ThreadRunning = false;

// The thread sleeps until it is woken: by a batch handed over, a stop, or the main thread waiting
// on it. It wakes for nothing else, so a frame with no garbage to free costs it no wake at all.
struct PauseState {
  std::mutex lock;
  std::condition_variable wake;
  bool hurry = false;  // under the lock: a wake not yet taken (it outlives a wake that finds
                       // the thread busy, so none is lost)
};
// Never destroyed: a process that exits with the thread still running may find it pausing.
PauseState& PauseOf() {
  static PauseState* state = new PauseState();
  return *state;
}

void WaitForWake() {
  PauseState& pause = PauseOf();
  std::unique_lock<std::mutex> lock(pause.lock);
  pause.wake.wait(lock, [&] { return pause.hurry; });
  pause.hurry = false;
}

void SetHurry(bool hurry) {
  PauseState& pause = PauseOf();
  {
    std::lock_guard<std::mutex> lock(pause.lock);
    pause.hurry = hurry;
  }
  if (hurry) pause.wake.notify_one();
}

void Hurry() { SetHurry(true); }

// Frees one detached object: pooled kinds are emptied and pooled, every other class deletes
// itself (an array waits on the defer list instead). A pooled object keeps its small member map,
// emptied while its cells are in the caches, so the next object made from the pool has one
// without an allocation and a clearing of cold memory.
void FreeDetached(KVObjectBase* object, bool onThread) {
  const bool pooled = GC_IsPooledKind(object->objectKind);
  object->ThreadFree(pooled, &g_ThreadDefer);  // deletes every class but the pooled kinds
  if (!pooled) return;
  object->className = nullptr;
  object->prototype = nullptr;
  object->flags = OBJECT_FLAG_EXTENSIBLE;
  object->generation = 0;
  if (onThread) {
    ObjectPool_PushThread(object);
  } else {
    ObjectPool_Push(object);
  }
}

// Frees a batch of detached objects in order. A large batch is long since out of the caches:
// each object's first two lines, its member map's cells and the members those name are loaded a
// few objects ahead, so each stage finds the last one's loads arrived. A small batch (a frame's
// garbage) is still in the caches and goes without.
void FreeDetachedRun(KVObjectBase* const* items, int32_t count, bool onThread) {
  constexpr int32_t kObjectsAhead = 12, kMapAhead = 8, kMembersAhead = 4;
  constexpr int32_t kLoadAheadFrom = 4096;
  if (count < kLoadAheadFrom) {
    for (int32_t i = 0; i < count; ++i) FreeDetached(items[i], onThread);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (i + kObjectsAhead < count) {
      const char* object = reinterpret_cast<const char*>(items[i + kObjectsAhead]);
      __builtin_prefetch(object, 1);
      __builtin_prefetch(object + 64, 1);
    }
    if (i + kMapAhead < count) __builtin_prefetch(items[i + kMapAhead]->members.Cells());
    if (i + kMembersAhead < count) {
      const MemberMap& members = items[i + kMembersAhead]->members;
      const MemberMap::Cell* cells = members.Cells();
      if (cells != nullptr && members.Capacity() <= MemberMap::kDefaultCapacity) {
        for (int32_t c = 0; c < members.Capacity(); ++c) {
          if (cells[c].hash != 0) __builtin_prefetch(cells[c].value, 1);
        }
      }
    }
    FreeDetached(items[i], onThread);
  }
}

bool StopRequested(ThreadRecord* record) {
  MutexLock lock(&record->stopLock);
  return record->stop;
}

int GCThreadMain(ThreadRecord* record) {
  while (!StopRequested(record)) {
    const int32_t processed = g_Processed.load(std::memory_order_relaxed);
    if (processed >= g_Submitted.load(std::memory_order_acquire)) {
      WaitForWake();
      continue;
    }
    const int64_t start = Timing_Time();
    // The arrays and blocks of the previous batch: the main thread has merged it since.
    GCDeferList_FreeEmptied(&g_ThreadDefer);
    FreeDetachedRun(g_HandOver.items, g_HandOver.handedCount, true);
    g_CollectionTime.store(static_cast<int32_t>(Timing_Time() - start), std::memory_order_relaxed);
    g_Processed.store(processed + 1, std::memory_order_release);
    g_Processed.notify_all();  // a main thread waiting for the batch
  }
  return 0;
}

}  // namespace

// --- Main thread ---------------------------------------------------------------------------------

void GCHandOver_Append(KVObjectBase* object) {
  if (g_HandOver.count == g_HandOver.capacity) {
    g_HandOver.capacity = g_HandOver.capacity > 0 ? g_HandOver.capacity * 2 : 1;
    g_HandOver.items = static_cast<KVObjectBase**>(KV_REALLOC(
        g_HandOver.items, sizeof(KVObjectBase*) * static_cast<uint64_t>(g_HandOver.capacity)));
  }
  g_HandOver.items[g_HandOver.count++] = object;
}

int32_t GCHandOver_Count() { return g_HandOver.count; }

void GCHandOver_Submit() {
  g_HandOver.handedCount = g_HandOver.count;
  g_Submitted.store(g_Submitted.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  Hurry();
}

void GCHandOver_FreeHere() {
  FreeDetachedRun(g_HandOver.items, g_HandOver.count, false);
  g_HandOver.count = 0;
  GCDeferList_Merge(&g_ThreadDefer);
  GCDeferList_FreeEmptied(&g_ThreadDefer);
}

bool GCThread_HasPendingWork() {
  return g_Processed.load(std::memory_order_acquire) < g_Submitted.load(std::memory_order_relaxed);
}

// Sleeps until the thread publishes the batch: a wait that spun would take a core from the
// thread (and from everything else) for all that time.
void GCThread_WaitIdle() {
  for (;;) {
    const int32_t processed = g_Processed.load(std::memory_order_acquire);
    if (processed >= g_Submitted.load(std::memory_order_relaxed)) return;
    Hurry();
    g_Processed.wait(processed, std::memory_order_acquire);
  }
}

void GC_MergeThreadResults() {
  GCThread_WaitIdle();
  ObjectPool_MergeThread();
  GCDeferList_Merge(&g_ThreadDefer);
  g_HandOver.count = 0;
  g_HandOver.handedCount = 0;
}

void GCThread_Settle() {
  GC_MergeThreadResults();
  GCDeferList_FreeEmptied(&g_ThreadDefer);
}

void GCThread_SetCollectionTime(int32_t microseconds) {
  g_CollectionTime.store(microseconds, std::memory_order_relaxed);
}

int32_t GCThread_CollectionTime() { return g_CollectionTime.load(std::memory_order_relaxed); }

void GC_StartThread() {
  if (g_ThreadRunning) return;
  g_ThreadRecord.stop = false;
  SetHurry(false);  // a hurry left by the last thread's stop
  Mutex_Init(&g_ThreadRecord.stopLock, "TermMutex");
  g_ThreadRunning = Thread_Start(&g_ThreadRecord, GCThreadMain, nullptr, "GC Thread", 1);
  if (!g_ThreadRunning) Mutex_Destroy(&g_ThreadRecord.stopLock);
}

bool GC_IsThreadRunning() { return g_ThreadRunning; }

void GC_StopThread() {
  GCThread_Settle();
  if (!g_ThreadRunning) return;
  {
    MutexLock lock(&g_ThreadRecord.stopLock);
    g_ThreadRecord.stop = true;
  }
  Hurry();
  Thread_Join(&g_ThreadRecord);
  g_ThreadRunning = false;
  // Later sweeps free on the main thread.
  g_GC.threadedThisCycle = false;
  Mutex_Destroy(&g_ThreadRecord.stopLock);
}
