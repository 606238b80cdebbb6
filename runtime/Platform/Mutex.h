// Named re-entrant locks. The name identifies the lock in the source only.
#pragma once

namespace host { struct RecursiveLock; }

struct Mutex {
  host::RecursiveLock* section = nullptr;  // storage from the C heap, not the memory manager
};

Mutex* Mutex_Construct(Mutex* mutex, const char* name);
void Mutex_Init(Mutex* mutex, const char* name);
bool Mutex_Lock(Mutex* mutex);
void Mutex_Unlock(Mutex* mutex);
void Mutex_Destroy(Mutex* mutex);

// Holds a mutex for a scope.
class MutexLock {
 public:
  explicit MutexLock(Mutex* mutex) : mutex_(mutex) { Mutex_Lock(mutex_); }
  ~MutexLock() { Mutex_Unlock(mutex_); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex* mutex_;
};
