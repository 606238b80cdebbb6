// A window's frame finishes beside the game: the run of its record and its present go to a
// thread of their own, while the game goes on to wait for its next frame. Nothing else uses the
// device meanwhile: every call into it from the game's side settles first (waits for that work to
// end), so the device is only ever used by one thread at a time and needs no lock of its own.
// The OpenGL context stays current where it was last used; a thread that needs it takes it over.
#pragma once
#include <atomic>

namespace host::gpu {

struct DeviceCore;

namespace render_thread {
extern std::atomic<bool> g_Busy;  // work was handed over and has not ended
extern void (*g_Owed)(void*);     // work owed to the next hand-over (set on the game's side only)
void Settle();
}  // namespace render_thread

// Owes `work(arg)` to the next hand-over, which runs it first; a settle before that runs it on
// the calling thread. One piece of work is owed at a time: owing another runs the first.
void OweToRenderThread(void (*work)(void*), void* arg);
// Hands the owed work and then `job(arg)` to the render thread (started on first use), with
// `core`'s context made current there; returns at once.
void RenderBeside(DeviceCore* core, void (*job)(void*), void* arg);
// Waits until the handed-over work has ended, leaving what is owed owed.
void WaitForRenderThread();
// True on the render thread itself.
bool OnRenderThread();

// Waits until the handed-over work has ended and runs what is owed: at once when there is none
// (on the render thread, always at once).
inline void SettleRenderThread() {
  if (render_thread::g_Busy.load(std::memory_order_acquire) || render_thread::g_Owed)
    render_thread::Settle();
}

}  // namespace host::gpu
