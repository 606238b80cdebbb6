/*
 * Starts, names and joins pthreads, hands out thread-local slots and measures the stack left to
 * the caller. StartThread passes the pthread_t out as a 64-bit number, which JoinThread turns
 * back; 0 stands for no thread.
 */
#include "host/HostThread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace host {

static void ApplyPriority(pthread_t thread, ThreadPriority priority) {
  // Without real-time rights only SCHED_OTHER is open to us: below normal lowers the nice
  // value's scheduling weight through SCHED_BATCH; time-critical asks for SCHED_RR and quietly
  // stays normal when that is refused.
  sched_param param{};
  switch (priority) {
    case ThreadPriority::BelowNormal:
      pthread_setschedparam(thread, SCHED_BATCH, &param);
      break;
    case ThreadPriority::Normal:
      pthread_setschedparam(thread, SCHED_OTHER, &param);
      break;
    case ThreadPriority::TimeCritical:
      param.sched_priority = sched_get_priority_max(SCHED_RR);
      if (pthread_setschedparam(thread, SCHED_RR, &param) != 0) {
        // SCHED_OTHER accepts no priority but 0, so the real-time value must be cleared before
        // falling back.
        param.sched_priority = 0;
        pthread_setschedparam(thread, SCHED_OTHER, &param);
      }
      break;
    case ThreadPriority::Unchanged:
      break;
  }
}

bool StartThread(ThreadEntry entry, void* argument, ThreadPriority priority, uint64_t* handle,
                 int* error) {
  pthread_t thread;
  int rc = pthread_create(&thread, nullptr, entry, argument);
  // pthread functions return their error code and do not report it through errno.
  if (rc != 0) {
    if (error) *error = rc;
    if (handle) *handle = 0;
    return false;
  }
  // The new thread may already be running, so its first steps can happen before the priority
  // applies.
  ApplyPriority(thread, priority);
  if (handle) *handle = uint64_t(thread);
  return true;
}

void NameCurrentThread(const char* name) {
  if (name == nullptr || name[0] == '\0') return;
  char cut[16];
  size_t n = 0;
  // Leaves room for the terminator: "texture upload worker" is cut to "texture upload " and then
  // loses the trailing space.
  while (n < sizeof cut - 1 && name[n] != '\0') {
    cut[n] = name[n];
    ++n;
  }
  while (n > 1 && cut[n - 1] == ' ') --n;
  cut[n] = '\0';
  pthread_setname_np(pthread_self(), cut);
}

// Joining releases the thread's resources, so a handle may be joined once.
void JoinThread(uint64_t handle) {
  if (handle != 0) pthread_join(pthread_t(handle), nullptr);
}

int LogicalProcessorCount() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? int(n) : 1;
}

uint32_t TlsAlloc() {
  pthread_key_t key;
  // Without a destructor, a value still in the slot when its thread ends is not freed.
  pthread_key_create(&key, nullptr);
  return uint32_t(key);
}

void TlsSet(uint32_t slot, void* value) { pthread_setspecific(pthread_key_t(slot), value); }

void* TlsGet(uint32_t slot) { return pthread_getspecific(pthread_key_t(slot)); }

uint64_t CurrentStackHeadroom() {
  thread_local uintptr_t low = 0;
  thread_local uintptr_t high = 0;
  thread_local bool known = false;
  if (!known) {
    // Set before the query, so a failure is not tried again and the thread keeps getting
    // UINT64_MAX.
    known = true;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      void* address = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
        low = reinterpret_cast<uintptr_t>(address);
        high = low + size;
      }
      pthread_attr_destroy(&attributes);
    }
  }
  if (low == 0) return UINT64_MAX;
  const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // A frame outside the thread's stack (a sanitizer's fake stack) says nothing about it.
  if (here < low || here >= high) return UINT64_MAX;
  // The stack grows down towards `low`: a frame at 0x14000 over a low end of 0x10000 leaves 16384
  // bytes.
  return uint64_t(here - low);
}

}  // namespace host
