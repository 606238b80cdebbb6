// The parts of the allocator that both builds share: the lock, the memory figures and their
// report, the out-of-memory report, and the pools registered for the figures.
#include <algorithm>
#include <cstdio>

#include "host/HostEnv.h"
#include "host/HostHeap.h"
#include "runtime/Platform/Bucket.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MemoryManagerInternal.h"
#include "runtime/Platform/Thread.h"

constinit Mutex g_MemoryManagerMutex;

namespace {

constinit std::atomic<OutOfMemoryHandler> s_outOfMemoryHandler{nullptr};
// Guarded by the lock.
constinit const CBucketBase* s_stackPool = nullptr;
constinit const CBucketBase* s_memberValuePool = nullptr;

uint64_t PoolFreeBytes(const CBucketBase* pool) {
  return pool ? uint64_t(pool->FreeCount()) * uint64_t(pool->ElementSize()) : 0;
}

struct MemoryFigures {
  int64_t totalUsed;  // bytes in use on the C heap less the bytes lying free in the pools
  int64_t free;       // the bytes lying free in the pools
  int64_t peak;       // the peak of the live headed-block bytes
};

MemoryFigures ObtainMemoryFigures() {
  uint64_t used = 0, free = 0, peak = 0;
  Debug_GetMemoryUsage(&used, &free, &peak);
  return {int64_t(used), int64_t(free), int64_t(peak)};
}

void PrintFigure(const char* format, int64_t value) {
  if (value == 0 || !g_ReleaseConsole) return;
  float megabytes = float(value) * (1.0f / 1024.0f) * (1.0f / 1024.0f);
  g_ReleaseConsole->Output(format, static_cast<long long>(value),
                           static_cast<unsigned long long>(value), double(megabytes));
}

void PrintMemoryFigures(const MemoryFigures& figures) {
  PrintFigure("Total memory used = %lld (0x%08llx) bytes %.2fMB\n", figures.totalUsed);
  PrintFigure("Free memory = %lld (0x%08llx) bytes %.2fMB\n", figures.free);
  PrintFigure("Peak memory used = %lld (0x%08llx) bytes %.2fMB\n", figures.peak);
}

}  // namespace

void MemoryManager_CreateMutex() {
  Mutex fresh;
  Mutex_Init(&fresh, "MemoryManagerMutex");
  host::RecursiveLock* expected = nullptr;
  if (!std::atomic_ref(g_MemoryManagerMutex.section)
           .compare_exchange_strong(expected, fresh.section, std::memory_order_acq_rel)) {
    Mutex_Destroy(&fresh);  // another thread made it first
  }
}

void MemoryManager_SetOutOfMemoryHandler(OutOfMemoryHandler handler) {
  s_outOfMemoryHandler.store(handler, std::memory_order_release);
}

void MemoryManager_RefuseRequest(uint64_t size) { MemoryManager_ReportOutOfMemory(size, true); }

void MemoryManager_ReportOutOfMemory(uint64_t size, bool mayRaise) {
  OutOfMemoryHandler handler = s_outOfMemoryHandler.load(std::memory_order_acquire);
  if (!handler) return;
  PrintMemoryFigures(ObtainMemoryFigures());
  char text[1024];
  std::snprintf(text, sizeof text, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                static_cast<unsigned long long>(size));
  if (Thread_IsMainThread()) {
    handler(text, mayRaise);
    return;
  }
  // The handler raises script errors, which only the main thread can take. A caller that copes
  // with null (the non-throwing operators) gets the report and null; any other caller ends here.
  if (!mayRaise) {
    if (g_ReleaseConsole) g_ReleaseConsole->Output("%s", text);
    return;
  }
  host::Abort(text);
}

void MemoryManager_ReportStats(MemoryStatsCallback callback, void* user, bool quiet) {
  MemoryFigures figures = ObtainMemoryFigures();
  if (callback) {
    if (figures.totalUsed != 0) callback(user, "totalUsed", figures.totalUsed);
    if (figures.free != 0) callback(user, "free", figures.free);
    if (figures.peak != 0) callback(user, "peakUsage", figures.peak);
  }
  if (!quiet) PrintMemoryFigures(figures);
}

void Debug_GetMemoryUsage(uint64_t* used, uint64_t* free, uint64_t* peak) {
  MutexLock lock(MemoryManager_Mutex());
  const int64_t poolFree = int64_t(MemoryManager_PoolBytes() + PoolFreeBytes(s_memberValuePool));
  const int64_t heapUsed = int64_t(host::HeapBytesInUse());
  *used = uint64_t(std::max<int64_t>(heapUsed - poolFree, 0));
  *free = uint64_t(poolFree);
  *peak = uint64_t(MemoryManager_PeakHeadedBytes());
}

uint64_t MemoryManager_PoolBytes() {
  MutexLock lock(MemoryManager_Mutex());
  return MemoryManager_SizeClassFreeBytes() + PoolFreeBytes(s_stackPool);
}

void MemoryManager_RegisterStackPool(const CBucketBase* pool) {
  MutexLock lock(MemoryManager_Mutex());
  s_stackPool = pool;
}

void MemoryManager_RegisterMemberValuePool(const CBucketBase* pool) {
  MutexLock lock(MemoryManager_Mutex());
  s_memberValuePool = pool;
}

void* MemoryManager_ReallocField(void** field, uint64_t size, const char* file, int line) {
  void* block = MemoryManager_Realloc(*field, size, file, line);
  if (block || size == 0) *field = block;
  return block;
}
