#include "host/HostLock.h"

#include <pthread.h>
#include <cstdlib>
#include <new>

namespace host {

struct RecursiveLock {
  pthread_mutex_t mutex;
  int spinCount;
};

RecursiveLock* CreateRecursiveLock(int spinCount) {
  void* storage = std::malloc(sizeof(RecursiveLock));
  if (!storage) std::abort();
  auto* lock = static_cast<RecursiveLock*>(storage);
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&lock->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  lock->spinCount = spinCount;
  return lock;
}

void DestroyRecursiveLock(RecursiveLock* lock) {
  if (!lock) return;
  pthread_mutex_destroy(&lock->mutex);
  std::free(lock);
}

void Lock(RecursiveLock* lock) {
  for (int i = 0; i < lock->spinCount; ++i) {
    if (pthread_mutex_trylock(&lock->mutex) == 0) return;
  }
  pthread_mutex_lock(&lock->mutex);
}

bool TryLock(RecursiveLock* lock) { return pthread_mutex_trylock(&lock->mutex) == 0; }

void Unlock(RecursiveLock* lock) { pthread_mutex_unlock(&lock->mutex); }

}  // namespace host
