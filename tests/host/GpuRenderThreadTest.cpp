// The render thread: work owed to it runs with the next hand-over, or at the next settle on the
// settling thread; handed-over work runs on its own thread, and a settle returns once it ended.
#include "host/gpu/GpuRenderThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/gpu/GpuInternal.h"

namespace {

using host::gpu::DeviceCore;

struct Log {
  std::vector<char> steps;
  std::vector<std::thread::id> threads;
  std::atomic<bool> release{true};
};

template <char Step>
void Note(void* log) {
  Log* l = static_cast<Log*>(log);
  while (!l->release.load()) std::this_thread::yield();
  l->steps.push_back(Step);
  l->threads.push_back(std::this_thread::get_id());
}

TEST(RenderThread, OwedWorkRunsAtTheNextSettleOnTheSettlingThread) {
  Log log;
  host::gpu::OweToRenderThread(Note<'a'>, &log);
  EXPECT_TRUE(log.steps.empty());
  host::gpu::SettleRenderThread();
  ASSERT_EQ(log.steps, std::vector<char>{'a'});
  EXPECT_EQ(log.threads[0], std::this_thread::get_id());
  host::gpu::SettleRenderThread();  // owed once, run once
  EXPECT_EQ(log.steps.size(), 1u);
}

TEST(RenderThread, HandedWorkRunsBesideAfterWhatWasOwedAndASettleWaitsForIt) {
  DeviceCore core;  // no context: nothing to let go of
  Log log;
  log.release = false;
  host::gpu::OweToRenderThread(Note<'a'>, &log);
  host::gpu::RenderBeside(&core, Note<'b'>, &log);
  EXPECT_TRUE(log.steps.empty());  // held back until released: the hand-over did not wait for it
  log.release = true;
  host::gpu::SettleRenderThread();
  ASSERT_EQ(log.steps, (std::vector<char>{'a', 'b'}));
  EXPECT_NE(log.threads[0], std::this_thread::get_id());
  EXPECT_EQ(log.threads[0], log.threads[1]);
  EXPECT_FALSE(host::gpu::OnRenderThread());

  // A second hand-over waits for the first; each runs once, in order.
  host::gpu::RenderBeside(&core, Note<'c'>, &log);
  host::gpu::RenderBeside(&core, Note<'d'>, &log);
  host::gpu::WaitForRenderThread();
  EXPECT_EQ(log.steps, (std::vector<char>{'a', 'b', 'c', 'd'}));
}

TEST(RenderThread, ASettleOnTheRenderThreadReturnsAtOnce) {
  DeviceCore core;
  struct Seen {
    bool onRenderThread = false;
  } seen;
  host::gpu::RenderBeside(
      &core,
      [](void* s) {
        host::gpu::SettleRenderThread();  // would wait for itself
        static_cast<Seen*>(s)->onRenderThread = host::gpu::OnRenderThread();
      },
      &seen);
  host::gpu::SettleRenderThread();
  EXPECT_TRUE(seen.onRenderThread);
}

}  // namespace
