// The tick drives the profiler: the frame bracket on every tick, the pacing wait as RoomSpeedSync
// and the frame as ReZStep while profiled, and the wait computed without the profiler's own time.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MessagePump.h"
#include "tests/runtime/Files/Debug/ProfilerTestClock.h"

namespace {

using profiler_test::g_Clock;

std::vector<int64_t> g_Waits;

class ProfilerTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Waits.clear();
    FrameTickHooks defaults = FrameTickHooks_Defaults();
    FrameTickHooks h{};  // only the profiler's hooks and a frame that takes 3 ms
    h.profiling = defaults.profiling;
    h.profilerBeginFrame = defaults.profilerBeginFrame;
    h.profilerEndFrame = defaults.profilerEndFrame;
    h.profilerOwnTime = defaults.profilerOwnTime;
    h.profilerBeginMarker = defaults.profilerBeginMarker;
    h.profilerEndMarker = defaults.profilerEndMarker;
    h.profilerBeginStep = defaults.profilerBeginStep;
    h.profilerEndStep = defaults.profilerEndStep;
    h.frame = [] { g_Clock.now += 3000; };
    g_FrameTickHooks = h;
    TickClock clock{};
    clock.now = profiler_test::Read;
    clock.wait = [](int64_t us, bool) {
      g_Waits.push_back(us);
      g_Clock.now += us;
    };
    g_TickClock = clock;
    g_Running = 1;
    g_TimingEnabled = 1;
    g_SleepTimingForced = 1;
    g_TickTime = g_FrameStartTime = g_FpsSecondStart = 0;
  }
  void TearDown() override {
    profiler_test::End();
    g_TickClock = TickClock_Default();
    g_FrameTickHooks = FrameTickHooks_Defaults();
    g_Running = 0;
    g_SleepTimingForced = 0;
    g_TickTime = g_FrameStartTime = g_FpsSecondStart = 0;
  }
};

TEST_F(ProfilerTickTest, ProfiledTicksTimeTheWaitAndTheStepUnderTheRoot) {
  profiler_test::Begin(true);
  g_Clock.now = 1000000;
  g_TickTime = g_FrameStartTime = g_FpsSecondStart = g_Clock.now;
  for (int i = 0; i < 3; ++i) Run_Tick();
  const ProfilerState& s = Profiler::State();
  const ProfilerTree& t = Profiler::Tree();
  EXPECT_EQ(s.frameCount, 3);
  ASSERT_EQ(t.nodeCount, 3);
  EXPECT_EQ(t.nodes[1].key, (6u << 28) | 20u);  // RoomSpeedSync
  EXPECT_EQ(t.nodes[2].key, (6u << 28) | 21u);  // ReZStep
  EXPECT_EQ(t.nodes[2].calls, 3u);
  EXPECT_EQ(t.nodes[2].totalTime, 9000u);
  EXPECT_EQ(s.stepTimeTotal, 9000u);
  EXPECT_FALSE(s.frameOpen);
}

// Three paced ticks in which every clock read from the second tick on costs 1 µs; answers the
// last wait and the overhead that the last tick published.
std::pair<int64_t, uint64_t> LastWaitOfThreeTicks(bool subtractOverhead) {
  profiler_test::End();
  g_Waits.clear();
  profiler_test::Begin(false);  // paced at the default 60 frames a second
  if (!subtractOverhead) g_FrameTickHooks.profilerOwnTime = nullptr;
  g_Clock.now = 1000000;
  g_TickTime = g_FrameStartTime = g_FpsSecondStart = g_Clock.now;
  Run_Tick();
  g_Clock.step = 1;
  Run_Tick();
  Run_Tick();
  g_FrameTickHooks.profilerOwnTime = FrameTickHooks_Defaults().profilerOwnTime;
  return {g_Waits.back(), g_ProfilerLastOverhead};
}

TEST_F(ProfilerTickTest, ThePacingWaitLeavesOutThePreviousFramesOverhead) {
  const auto [counted, overhead] = LastWaitOfThreeTicks(false);
  const auto [leftOut, sameOverhead] = LastWaitOfThreeTicks(true);
  ASSERT_GT(overhead, 0u);
  EXPECT_EQ(sameOverhead, overhead);
  EXPECT_EQ(leftOut - counted, int64_t(overhead));
}

TEST_F(ProfilerTickTest, UnprofiledTicksStillCloseTheFrameAndOpenNoMarker) {
  profiler_test::Begin(true, false);  // initialised, off: the normal run
  for (int i = 0; i < 2; ++i) Run_Tick();
  EXPECT_FALSE(g_ProfilerActive);
  EXPECT_EQ(Profiler::State().frameCount, 0);
  EXPECT_EQ(Profiler::Tree().nodeCount, 1);
  EXPECT_EQ(Profiler::Tree().markerCount, 0);
}

}  // namespace
