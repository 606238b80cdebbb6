// What the allocator's own files share: the lock, the allocation entry the global operators use,
// and the out-of-memory report. Not for use outside the memory manager.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/Platform/Mutex.h"

class CBucketBase;

// "MemoryManagerMutex": created on first need (storage from the C heap), never destroyed.
extern constinit Mutex g_MemoryManagerMutex;
void MemoryManager_CreateMutex();
inline Mutex* MemoryManager_Mutex() {
  if (!std::atomic_ref(g_MemoryManagerMutex.section).load(std::memory_order_acquire)) [[unlikely]]
    MemoryManager_CreateMutex();
  return &g_MemoryManagerMutex;
}

// MemoryManager_Alloc and MemoryManager_AllocAligned with the raise flag that the out-of-memory
// report hands to its handler; the non-throwing operators pass false.
void* MemoryManager_AllocEx(uint64_t size, bool clear, bool mayRaise);
void* MemoryManager_AllocAlignedEx(uint64_t size, uint64_t alignment, bool clear, bool mayRaise);

// Reports a failed request of size bytes: the memory figures and the failure text on the release
// console, then the handler. Off the main thread a request that may raise ends the process
// instead. Call with the lock released.
[[gnu::cold]] void MemoryManager_ReportOutOfMemory(uint64_t size, bool mayRaise);

// The parts of the memory figures each allocator build keeps (call under the lock).
uint64_t MemoryManager_SizeClassFreeBytes();
int64_t MemoryManager_PeakHeadedBytes();
