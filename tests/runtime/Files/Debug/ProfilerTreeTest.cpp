// The profiler's call tree on a fake clock: nested markers, the same key under two parents,
// the overhead taken out of marker and frame times, the frame period, and the switches.
#include <gtest/gtest.h>

#include "runtime/Files/Debug/Profiler.h"
#include "tests/runtime/Files/Debug/ProfilerTestClock.h"

namespace {

using profiler_test::g_Clock;

class ProfilerTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { profiler_test::Begin(true); }
  void TearDown() override { profiler_test::End(); }

  static void Mark(int32_t category, int32_t id, int64_t from, int64_t to) {
    g_Clock.now = from;
    Profiler::BeginMarker(category, id);
    g_Clock.now = to;
    Profiler::EndMarker();
  }
  static const ProfilerNode& Node(int32_t i) { return Profiler::Tree().nodes[i]; }
  static uint32_t Key(int32_t category, int32_t id) { return (uint32_t(category) << 28) | uint32_t(id); }
};

TEST_F(ProfilerTreeTest, NestedMarkersBuildATreeInOrderOfFirstAppearance) {
  Profiler::StartFrame();
  ASSERT_TRUE(g_ProfilerActive);
  g_Clock.now = 1000;
  Profiler::BeginMarker(6, 4);
  Mark(1, 7, 1010, 1030);
  Mark(1, 7, 1040, 1045);  // the same child again
  Mark(0, 3, 1045, 1046);
  g_Clock.now = 1050;
  Profiler::EndMarker();
  Mark(1, 7, 1060, 1075);  // the same key under the root: a node of its own
  Profiler::EndFrame();

  const ProfilerState& s = Profiler::State();
  ASSERT_EQ(Profiler::Tree().nodeCount, 5);
  struct Expected {
    uint32_t key;
    uint64_t calls, total;
    int32_t firstChild, nextSibling;
  };
  const Expected expected[] = {{0, 0, 0, 1, -1},
                               {Key(6, 4), 1, 50, 2, 4},
                               {Key(1, 7), 2, 25, -1, 3},
                               {Key(0, 3), 1, 1, -1, -1},
                               {Key(1, 7), 1, 15, -1, -1}};
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Node(i).key, expected[i].key);
    EXPECT_EQ(Node(i).calls, expected[i].calls);
    EXPECT_EQ(Node(i).totalTime, expected[i].total);
    EXPECT_EQ(Node(i).firstChild, expected[i].firstChild);
    EXPECT_EQ(Node(i).nextSibling, expected[i].nextSibling);
  }
  EXPECT_EQ(s.frameCount, 1);
  EXPECT_EQ(s.frameTimeTotal, 75u);
  EXPECT_EQ(Profiler::Tree().currentNode, 0);
}

TEST_F(ProfilerTreeTest, TheProfilersOwnTimeIsTakenOutOfMarkersFramesAndPacing) {
  g_Clock.now = 100;
  g_Clock.step = 2;  // every read of the clock costs 2 µs
  Profiler::StartFrame();          // reads 100
  Profiler::BeginMarker(6, 4);     // reads 102, 104: overhead 2, starts at 102
  Profiler::BeginMarker(6, 8);     // reads 106, 108: overhead 4, starts at 104
  Profiler::EndMarker();           // reads 110: 110 - 4 - 104
  Profiler::EndMarker();           // reads 112: 112 - 4 - 102
  Profiler::EndFrame();            // reads 114: 114 - 4 - 100
  EXPECT_EQ(Node(2).totalTime, 2u);
  EXPECT_EQ(Node(1).totalTime, 6u);
  EXPECT_EQ(Profiler::State().frameTimeTotal, 10u);
  EXPECT_EQ(g_ProfilerLastOverhead, 0u);
  Profiler::StartFrame();  // the tick's pacing leaves this much out
  EXPECT_EQ(g_ProfilerLastOverhead, 4u);
  EXPECT_EQ(Profiler::Tree().overhead, 0u);
}

TEST_F(ProfilerTreeTest, TheStepIsTimedAsReZStepAndTheFramePeriodOnlyBetweenProfiledFrames) {
  g_Clock.now = 1000;
  Profiler::StartFrame();
  g_Clock.now = 1010;
  Profiler::BeginStep();
  g_Clock.now = 1040;
  Profiler::EndStep();
  Profiler::EndFrame();
  EXPECT_EQ(Node(1).key, Key(6, 21));
  EXPECT_EQ(Node(1).totalTime, 30u);
  EXPECT_EQ(Profiler::State().stepTimeTotal, 30u);
  EXPECT_EQ(Profiler::State().lastStepTime, 30u);

  g_Clock.now = 2000;
  Profiler::StartFrame();
  Profiler::EndFrame();
  EXPECT_EQ(Profiler::State().framePeriodTotal, 1000u);

  // An unprofiled frame in between: the next frame adds no period.
  Profiler::SetPaused(true);
  EXPECT_FALSE(g_ProfilerActive);
  g_Clock.now = 3000;
  Profiler::StartFrame();
  EXPECT_FALSE(g_ProfilerActive);
  Profiler::EndFrame();
  Profiler::SetPaused(false);
  g_Clock.now = 4000;
  Profiler::StartFrame();
  Profiler::EndFrame();
  EXPECT_EQ(Profiler::State().framePeriodTotal, 1000u);
  EXPECT_EQ(Profiler::State().frameCount, 3);
}

TEST_F(ProfilerTreeTest, SwitchingOffMidFrameDropsTheFrameAndTheNextFrameStartsClean) {
  Profiler::StartFrame();
  Profiler::BeginMarker(6, 4);
  Profiler::SetEnabled(false);
  EXPECT_FALSE(g_ProfilerActive);
  Profiler::EndFrame();
  EXPECT_EQ(Profiler::State().frameCount, 0);
  EXPECT_FALSE(Profiler::State().frameOpen);
  Profiler::SetEnabled(true);
  Profiler::StartFrame();
  EXPECT_EQ(Profiler::Tree().markerCount, 0);  // the open marker was discarded
  EXPECT_EQ(Profiler::Tree().currentNode, 0);
}

TEST_F(ProfilerTreeTest, TheTreeGrowsPastItsFirstTableAndMarkerStack) {
  Profiler::StartFrame();
  for (int32_t i = 0; i < 300; ++i) Profiler::BeginMarker(1, i);  // a chain 300 deep
  for (int32_t i = 0; i < 300; ++i) Profiler::EndMarker();
  const ProfilerTree& t = Profiler::Tree();
  EXPECT_EQ(t.nodeCount, 301);
  EXPECT_EQ(t.nodeCapacity, 512);
  EXPECT_EQ(t.markerCapacity, 300);
  EXPECT_EQ(Node(300).key, Key(1, 299));
  EXPECT_EQ(Node(299).firstChild, 300);
}

TEST(ProfilerUninitialisedTest, AProfilerNeverStartedProfilesNothing) {
  Profiler::SetEnabled(true);  // refused: debugging was disabled, nothing was set up
  Profiler::StartFrame();
  EXPECT_FALSE(g_ProfilerActive);
  Profiler::EndFrame();
  EXPECT_EQ(Profiler::State().frameCount, 0);
  Profiler::DumpAtExit();  // no file, no crash
  Profiler::Shutdown();
}

}  // namespace
