// The render thread: one piece of handed-over work at a time (the owed frame end and a present),
// waited for by whoever uses the device next.
#include "host/gpu/GpuRenderThread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace render_thread {
std::atomic<bool> g_Busy{false};
void (*g_Owed)(void*) = nullptr;
}  // namespace render_thread

namespace {

using render_thread::g_Busy;
using render_thread::g_Owed;

void* g_OwedArg = nullptr;
thread_local bool t_OnRenderThread = false;
bool g_ThreadEnded = false;  // the process is ending: work handed over from now on runs in place

struct Work {
  void (*owed)(void*) = nullptr;
  void* owedArg = nullptr;
  void (*job)(void*) = nullptr;
  void* arg = nullptr;
};

class RenderThread {
 public:
  ~RenderThread() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    handed_.notify_one();
    thread_.join();
    g_ThreadEnded = true;
  }

  void Hand(const Work& work) {
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work_ = work;
      g_Busy.store(true, std::memory_order_release);
    }
    handed_.notify_one();
  }

  void WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [] { return !g_Busy.load(std::memory_order_acquire); });
  }

 private:
  void Loop() {
    t_OnRenderThread = true;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      handed_.wait(lock, [this] { return stop_ || g_Busy.load(std::memory_order_relaxed); });
      if (stop_) break;
      const Work work = work_;
      lock.unlock();
      if (work.owed) work.owed(work.owedArg);
      if (work.job) work.job(work.arg);
      lock.lock();
      g_Busy.store(false, std::memory_order_release);
      ended_.notify_all();
    }
    // The context was made current here through SDL, which frees what it keeps for a thread only
    // for threads of its own.
    SDL_TLSCleanup();
  }

  std::mutex mutex_;
  std::condition_variable handed_, ended_;
  Work work_;
  bool stop_ = false;
  std::thread thread_;
};

RenderThread& Thread() {
  static RenderThread thread;
  return thread;
}

// The owed work, taken off the account.
Work TakeOwed() {
  Work work{g_Owed, g_OwedArg};
  g_Owed = nullptr;
  g_OwedArg = nullptr;
  return work;
}

}  // namespace

void render_thread::Settle() {
  if (t_OnRenderThread) return;
  WaitForRenderThread();
  const Work owed = TakeOwed();
  if (owed.owed) owed.owed(owed.owedArg);
}

void WaitForRenderThread() {
  if (!t_OnRenderThread && g_Busy.load(std::memory_order_acquire)) Thread().WaitIdle();
}

void OweToRenderThread(void (*work)(void*), void* arg) {
  render_thread::Settle();
  g_Owed = work;
  g_OwedArg = arg;
}

void RenderBeside(DeviceCore* core, void (*job)(void*), void* arg) {
  WaitForRenderThread();
  LetGoOfContext(core);  // current here, it could not become current there
  Work work = TakeOwed();
  work.job = job;
  work.arg = arg;
  if (g_ThreadEnded) {  // a device still used as the process's statics go
    if (work.owed) work.owed(work.owedArg);
    job(arg);
    return;
  }
  Thread().Hand(work);
}

bool OnRenderThread() { return t_OnRenderThread; }

}  // namespace host::gpu
