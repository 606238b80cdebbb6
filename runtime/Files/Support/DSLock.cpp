// "DsMutex", the lock every thread holds while it touches data structures.
//
// The game's main thread (the process's first thread) makes nearly every hold, so it takes the
// lock without a locked instruction: it marks itself inside with a plain store, then checks that
// no other thread wants the lock. Another thread first takes the real lock (which orders it
// among the other threads), says it wants the lock, and has the system run a full memory barrier
// on every thread of the process (membarrier) before it reads the main thread's mark. So either
// it sees the main thread inside and waits for it to leave, or the main thread sees it wanting
// and queues on the real lock. Where the system has no such barrier every thread takes the real
// lock.
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/Files/Support/DSLock.h"
#include "runtime/Platform/Mutex.h"

namespace {

Mutex* RealMutex() {
  // Function-local: created once, safely, by whichever thread comes first.
  static Mutex* mutex = [] {
    static Mutex storage;
    Mutex_Init(&storage, "DsMutex");
    return &storage;
  }();
  return mutex;
}

bool BarrierAvailable() {
  static const bool available =
      syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
  return available;
}

thread_local int32_t t_otherDepth = 0;  // a thread other than the main one: its holds

}  // namespace

namespace ds_lock {

constinit thread_local int8_t t_role = kRoleUnknown;
MainHold g_main;
alignas(64) std::atomic<int32_t> g_otherWants{0};

// The main thread's outermost hold while another thread wants the lock: it steps out and
// queues on the real lock.
void LockMainWanted() {
  g_main.inside.store(0, std::memory_order_release);
  Mutex_Lock(RealMutex());
  g_main.depth = 1;
  g_main.throughMutex = true;
}

void UnlockMainThroughMutex() { Mutex_Unlock(RealMutex()); }

bool SettleRoleAsMain() {
  if (t_role == kRoleUnknown) {
    t_role = gettid() == getpid() && BarrierAvailable() ? kRoleMain : kRoleOther;
  }
  return t_role == kRoleMain;
}

void LockOther() {
  Mutex_Lock(RealMutex());
  if (t_otherDepth++ > 0 || !BarrierAvailable()) return;
  g_otherWants.store(1, std::memory_order_relaxed);
  // The registration made at the first check holds for the process and its forks; should the
  // expedited barrier still be refused, the global one (no registration, slower) orders the same.
  if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0) {
    syscall(SYS_membarrier, MEMBARRIER_CMD_GLOBAL, 0, 0);
  }
  // The main thread's holds are short but can be long (a big text form): spin, then yield,
  // then sleep.
  for (int spins = 0; g_main.inside.load(std::memory_order_acquire) != 0; ++spins) {
    if (spins >= 1024) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    } else if (spins >= 64) {
      std::this_thread::yield();
    }
  }
}

void UnlockOther() {
  if (--t_otherDepth == 0 && BarrierAvailable()) g_otherWants.store(0, std::memory_order_release);
  Mutex_Unlock(RealMutex());
}

}  // namespace ds_lock
