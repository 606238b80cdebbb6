/*
 * Runs a record's entry on a host thread and tells the main thread apart by a thread-local mark.
 * Thread_Start fills the record and hands it to the start routine, which names the thread, runs
 * the entry and clears the running flag; Thread_Join then uses the handle kept in the record.
 */
#include "runtime/Platform/Thread.h"

#include <cstdint>

#include "host/HostClock.h"

// The main-thread slot holds 1 on the main thread and 0 (null) on every other thread.
static uint32_t s_mainThreadSlot = 0;
// Set after the slot number is stored, so a thread that reads true with acquire also sees that
// number.
static std::atomic<bool> s_mainThreadSlotReady{false};

host::ThreadPriority Thread_HostPriority(int priority) {
  switch (priority) {
    case 0: return host::ThreadPriority::BelowNormal;
    case 1: return host::ThreadPriority::Normal;
    case 2: return host::ThreadPriority::TimeCritical;
    default: return host::ThreadPriority::Unchanged;
  }
}

static void* ThreadStartRoutine(void* parameter) {
  auto* record = static_cast<ThreadRecord*>(parameter);
  host::NameCurrentThread(record->name);
  if (s_mainThreadSlotReady.load(std::memory_order_acquire)) {
    host::TlsSet(s_mainThreadSlot, nullptr);
  }
  int exitCode = record->entry(record);
  // The routine's last access to the record; the release store lets a thread that reads false with
  // acquire see everything the entry wrote.
  record->running.store(false, std::memory_order_release);
  return reinterpret_cast<void*>(intptr_t(exitCode));
}

bool Thread_Start(ThreadRecord* record, ThreadEntryFunction entry, void* argument, const char* name,
                  int priority) {
  record->argument = argument;
  record->name = name;
  record->entry = entry;
  // Set before the thread exists: set after the start, it could overwrite the false of an entry
  // that had already returned. The fields above are filled first for a like reason, as the new
  // thread may read them at once.
  record->running.store(true, std::memory_order_release);
  uint64_t handle = 0;
  int error = 0;
  if (!host::StartThread(ThreadStartRoutine, record, Thread_HostPriority(priority), &handle,
                         &error)) {
    record->handle = 0;
    record->hostHandle = 0;
    record->lastError = error;
    record->running.store(false, std::memory_order_release);
    return false;
  }
  record->hostHandle = handle;
  record->handle = uint32_t(handle);
  return true;
}

void Thread_Join(ThreadRecord* record) {
  // A thread can be joined once; a second join of the same record does nothing.
  uint64_t handle = record->hostHandle;
  record->hostHandle = 0;
  host::JoinThread(handle);
}

void Thread_Sleep(int32_t milliseconds) { host::SleepMicros(int64_t(milliseconds) * 1000); }

void Thread_TlsAlloc(uint32_t* slot) { *slot = host::TlsAlloc(); }

void Thread_TlsSet(uint32_t slot, void* value) { host::TlsSet(slot, value); }

void Thread_InitMainThread() {
  // A repeated call keeps the slot it has, because a fresh one would lose the mark already stored.
  if (!s_mainThreadSlotReady.load(std::memory_order_acquire)) {
    Thread_TlsAlloc(&s_mainThreadSlot);
    s_mainThreadSlotReady.store(true, std::memory_order_release);
  }
  Thread_TlsSet(s_mainThreadSlot, reinterpret_cast<void*>(intptr_t(1)));
}

bool Thread_IsMainThread() {
  if (!s_mainThreadSlotReady.load(std::memory_order_acquire)) return false;
  return host::TlsGet(s_mainThreadSlot) == reinterpret_cast<void*>(intptr_t(1));
}
