// Threads and thread-local slots of the host system.
#pragma once
#include <cstdint>

namespace host {

using ThreadEntry = void* (*)(void* argument);

enum class ThreadPriority { BelowNormal, Normal, TimeCritical, Unchanged };

// Starts a thread running entry(argument). On success stores its handle and returns true; on
// failure stores the system error code and returns false.
bool StartThread(ThreadEntry entry, void* argument, ThreadPriority priority, uint64_t* handle,
                 int* error);

// Names the calling thread for the system's tools (top -H, debuggers); a name longer than the
// system keeps (15 bytes) is cut, without trailing spaces.
void NameCurrentThread(const char* name);

// Waits, without time-out, until the thread has ended.
void JoinThread(uint64_t handle);

// Processors the system reports as online (at least 1).
int LogicalProcessorCount();

// Bytes of native stack left below the caller's frame on the calling thread (the thread's stack
// bounds are read once per thread); a large number when the system does not tell.
uint64_t CurrentStackHeadroom();

// Thread-local slots: a slot index valid in every thread, each thread seeing its own value.
uint32_t TlsAlloc();
void TlsSet(uint32_t slot, void* value);
void* TlsGet(uint32_t slot);

}  // namespace host
