// A re-entrant lock built from an owner word and a plain adaptive mutex: taking a lock that the
// thread already holds is one relaxed load, and a first take is the mutex's own fast path. The
// adaptive mutex spins briefly on contention before it sleeps, in place of a hand-written spin.
#include "host/HostLock.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace host {

struct RecursiveLock {
  pthread_mutex_t mutex;
  std::atomic<uintptr_t> owner;  // the holding thread's tag, 0 when free
  int depth;                     // written only by the holder
};

// Address of a thread-local byte: unique per live thread and never 0.
static uintptr_t CurrentThreadTag() {
  static thread_local char tag;
  return reinterpret_cast<uintptr_t>(&tag);
}

RecursiveLock* CreateRecursiveLock(int) {
  auto* lock = static_cast<RecursiveLock*>(std::malloc(sizeof(RecursiveLock)));
  if (!lock) std::abort();
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
  pthread_mutex_init(&lock->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  new (&lock->owner) std::atomic<uintptr_t>(0);
  lock->depth = 0;
  return lock;
}

void DestroyRecursiveLock(RecursiveLock* lock) {
  if (!lock) return;
  pthread_mutex_destroy(&lock->mutex);
  std::free(lock);
}

void Lock(RecursiveLock* lock) {
  uintptr_t self = CurrentThreadTag();
  // Only this thread ever stores its own tag, so seeing it means we hold the lock.
  if (lock->owner.load(std::memory_order_relaxed) == self) {
    ++lock->depth;
    return;
  }
  pthread_mutex_lock(&lock->mutex);
  lock->owner.store(self, std::memory_order_relaxed);
  lock->depth = 1;
}

bool TryLock(RecursiveLock* lock) {
  uintptr_t self = CurrentThreadTag();
  if (lock->owner.load(std::memory_order_relaxed) == self) {
    ++lock->depth;
    return true;
  }
  if (pthread_mutex_trylock(&lock->mutex) != 0) return false;
  lock->owner.store(self, std::memory_order_relaxed);
  lock->depth = 1;
  return true;
}

void Unlock(RecursiveLock* lock) {
  if (--lock->depth == 0) {
    lock->owner.store(0, std::memory_order_relaxed);
    pthread_mutex_unlock(&lock->mutex);
  }
}

}  // namespace host
