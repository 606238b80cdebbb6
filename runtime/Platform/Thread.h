// Threads started from a thread record, sleeps, thread-local slots and the main-thread slot.
// The owner makes a record and its "TermMutex" stop lock before Thread_Start; it ends the thread by
// setting `stop` under that lock, and the thread's loop reads `stop` under the same lock.
#pragma once
#include <atomic>
#include <cstdint>

#include "host/HostThread.h"
#include "runtime/Platform/Mutex.h"

struct ThreadRecord;
// The thread's body; its result is the thread's exit code.
using ThreadEntryFunction = int (*)(ThreadRecord* record);

struct ThreadRecord {
  uint32_t handle = 0;        // low 32 bits of the thread handle; 0 when the start failed
  int32_t lastError = 0;      // the system error code when the start failed
  bool stop = false;          // read and written under stopLock only
  std::atomic<bool> running{false};  // from the start request until the entry has returned
  void* argument = nullptr;   // the owner's data for the entry
  ThreadEntryFunction entry = nullptr;
  const char* name = nullptr;  // the thread's name at the system level (a text that outlives it)
  Mutex stopLock;             // "TermMutex"
  uint64_t hostHandle = 0;    // the full handle, for joining
};

// Starts entry(record) on a new thread. Priority 0 below normal, 1 normal, 2 time-critical, any
// other value leaves the default. The thread carries the name at the system level (cut to what the
// system keeps), so the system's tools tell the threads apart.
bool Thread_Start(ThreadRecord* record, ThreadEntryFunction entry, void* argument,
                  const char* name, int priority);
// Waits without time-out until the thread has ended.
void Thread_Join(ThreadRecord* record);
void Thread_Sleep(int32_t milliseconds);

void Thread_TlsAlloc(uint32_t* slot);
void Thread_TlsSet(uint32_t slot, void* value);

// Allocates the main-thread slot and marks the calling thread as the main thread.
void Thread_InitMainThread();
// True only on the thread that called Thread_InitMainThread (false everywhere before it).
bool Thread_IsMainThread();

// The host priority a priority number stands for.
host::ThreadPriority Thread_HostPriority(int priority);
