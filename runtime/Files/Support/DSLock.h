// "DsMutex", the lock every thread holds while it touches data structures (DSLock.cpp says how
// the main thread's holds avoid a locked instruction). A hold is taken and left inline while no
// other thread wants the lock: every ds_* call takes one.
#pragma once
#include <atomic>
#include <cstdint>

// What the inline holds share with the lock's code.
namespace ds_lock {
enum : int8_t { kRoleUnknown, kRoleMain, kRoleOther };
extern constinit thread_local int8_t t_role;
// Written by the main thread only (inside is read by the others).
struct alignas(64) MainHold {
  std::atomic<int32_t> inside{0};
  int32_t depth = 0;
  bool throughMutex = false;  // the outermost hold queued on the real lock
};
extern MainHold g_main;
extern std::atomic<int32_t> g_otherWants;
// A thread's first hold learns whether it is the main thread; true for the main thread.
bool SettleRoleAsMain();
// The holds that are not the main thread's uncontended ones.
void LockOther();
void UnlockOther();
void LockMainWanted();
void UnlockMainThroughMutex();
}  // namespace ds_lock

// Holds "DsMutex" (re-entrant; created on first use) for a scope. The process's first thread
// takes it with no locked instruction while no other thread wants it (DSLock.cpp).
class DsMutexLock {
 public:
  DsMutexLock() {
    using namespace ds_lock;
    if (t_role != kRoleMain && !SettleRoleAsMain()) {
      LockOther();
      return;
    }
    if (g_main.depth > 0) {
      ++g_main.depth;
      return;
    }
    g_main.inside.store(1, std::memory_order_relaxed);
    // Only the compiler is kept from swapping the store and the load: a thread that wants the
    // lock orders them with its process-wide barrier.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (g_otherWants.load(std::memory_order_acquire) != 0) {
      LockMainWanted();
      return;
    }
    g_main.depth = 1;
    g_main.throughMutex = false;
  }
  ~DsMutexLock() {
    using namespace ds_lock;
    if (t_role != kRoleMain) {
      UnlockOther();
      return;
    }
    if (--g_main.depth > 0) return;
    if (g_main.throughMutex) {
      UnlockMainThroughMutex();
    } else {
      g_main.inside.store(0, std::memory_order_release);
    }
  }
  DsMutexLock(const DsMutexLock&) = delete;
  DsMutexLock& operator=(const DsMutexLock&) = delete;
};
