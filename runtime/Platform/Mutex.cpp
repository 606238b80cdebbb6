#include "runtime/Platform/Mutex.h"

#include "host/HostLock.h"

// A waiter spins this many times before it blocks: the holds guarded here are short.
static constexpr int kSpinCount = 1024;

Mutex* Mutex_Construct(Mutex* mutex, const char* name) {
  Mutex_Init(mutex, name);
  return mutex;
}

void Mutex_Init(Mutex* mutex, const char*) { mutex->section = host::CreateRecursiveLock(kSpinCount); }

bool Mutex_Lock(Mutex* mutex) {
  host::Lock(mutex->section);
  return true;
}

void Mutex_Unlock(Mutex* mutex) { host::Unlock(mutex->section); }

void Mutex_Destroy(Mutex* mutex) {
  host::DestroyRecursiveLock(mutex->section);
  mutex->section = nullptr;
}
