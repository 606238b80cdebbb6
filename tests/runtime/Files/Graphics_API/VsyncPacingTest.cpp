// Vertical-blank pacing decisions on a fake clock with a fake vertical blank.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/VsyncPacing.h"
#include "runtime/Platform/Console.h"

namespace {

// Stands in for the clock, the monitor and the vertical blank. Time is in microseconds and moves
// only when a test adds to `now` or a faked wait does, so results are exact. `slept`, `sleeps` and
// `vblankWaits` record which kind of wait the pacing chose.
struct FakePlatform {
  int64_t now = 1000000;
  int64_t slept = 0;
  int sleeps = 0;
  int vblankWaits = 0;
  int64_t vblankDuration = 1000;
  bool hasOutput = true;
  int monitor = 0;
  float composition = 60.0f;
  float mode = 60.0f;
};
FakePlatform g_Fake;

// Builds the call table the pacing code goes through. The lambdas capture nothing and reach their
// state through g_Fake, so a test can change a field between two frames and the next call sees it.
PacingPlatform FakeCalls() {
  PacingPlatform p;
  p.now = [] { return g_Fake.now; };
  p.wait = [](int64_t us) {
    g_Fake.now += us;
    g_Fake.slept += us;
    ++g_Fake.sleeps;
  };
  // Hands back the whole time it was given and leaves the clock alone, so queued work uses up none
  // of the wait.
  p.runQueuedWork = [](int64_t us) { return us; };
  p.waitForVBlank = [] {
    // Fails before counting or moving the clock, so a missing output leaves no trace of a wait.
    if (!g_Fake.hasOutput) return false;
    ++g_Fake.vblankWaits;
    g_Fake.now += g_Fake.vblankDuration;
    return true;
  };
  p.currentMonitor = [] { return g_Fake.monitor; };
  p.compositionRefreshRate = [] { return g_Fake.composition; };
  p.monitorModeRefreshRate = [] { return g_Fake.mode; };
  return p;
}

class VsyncPacingTest : public ::testing::Test {
 protected:
  // Resets the globals that the pacing shares between frames. The fake and its call table must be
  // in place before GR_D3D_TrackRefreshRate, which gets the monitor and the rates from them.
  void SetUp() override {
    g_Fake = FakePlatform{};
    g_Pacing = PacingState{};
    g_PacingPlatform = FakeCalls();
    g_TargetFrameRate = 60;
    g_VSyncInterval = 1;
    g_VSyncTimingUnusable = 0;
    g_DisplayResetCountdown = 0;
    saved = g_DebugConsole;
    g_DebugConsole = &log;
    GR_D3D_TrackRefreshRate();  // 60 Hz on monitor 0
  }
  // Puts the console back while `log` still exists; otherwise g_DebugConsole would point into a
  // destroyed fixture.
  void TearDown() override {
    g_DebugConsole = saved;
    g_PacingPlatform = PacingPlatform_Default();
    g_VSyncInterval = 0;
    g_VSyncTimingUnusable = 0;
  }
  std::string Log() const { return log.Text(); }

  TErrStreamConsole log;
  tagIConsole* saved = nullptr;
};

// Integer division: 16666 microseconds, the length of one 60 Hz refresh.
constexpr int64_t kPeriod = 1000000 / 60;

TEST_F(VsyncPacingTest, SleepsUntilShortlyBeforeTheDeadlineThenWaitsForTheBlank) {
  EXPECT_TRUE(GR_D3D_VsyncPacing()) << "the first frame has nothing to wait for";
  g_Fake.now += 5000;
  EXPECT_FALSE(GR_D3D_VsyncPacing());
  EXPECT_EQ(g_Fake.sleeps, 1);
  // The sleep ends 1500 before the deadline: 16666 - 1500 - 5000 = 10166. The clock is then 15166
  // past the first frame, and the 1000 long blank brings it to 16166, 500 early.
  EXPECT_EQ(g_Fake.slept, kPeriod - 1500 - 5000);
  EXPECT_EQ(g_Fake.vblankWaits, 1);
  EXPECT_EQ(g_Pacing.carry, 500) << "the blank came half a millisecond before the deadline";
  // A frame that is already late does not wait; the carry records how late.
  g_Fake.now += kPeriod + 3000;
  EXPECT_TRUE(GR_D3D_VsyncPacing());
  EXPECT_EQ(g_Fake.vblankWaits, 1);
  // The 500 carried over extends this frame's budget to 17166, but 19666 have passed, which leaves
  // -2500.
  EXPECT_EQ(g_Pacing.carry, 500 - 3000);
}

TEST_F(VsyncPacingTest, IntervalZeroNeverWaitsButKeepsTheCarry) {
  g_VSyncInterval = 0;
  EXPECT_TRUE(GR_D3D_VsyncPacing());
  g_Fake.now += 10000;
  EXPECT_TRUE(GR_D3D_VsyncPacing());
  EXPECT_EQ(g_Fake.sleeps, 0);
  EXPECT_EQ(g_Fake.vblankWaits, 0);
  // The carry is still computed without a wait: 16666 - 10000 = 6666 are left over.
  EXPECT_EQ(g_Pacing.carry, kPeriod - 10000);
  g_Fake.now += 100000;
  GR_D3D_VsyncPacing();
  // Unbounded, the carry would be 6666 + 16666 - 100000 = -76668, and many later frames would
  // count as late because of a single stall.
  EXPECT_EQ(g_Pacing.carry, -kPeriod) << "bounded by one refresh period";
}

TEST_F(VsyncPacingTest, AResizeDueOnThisTickSkipsThePacing) {
  GR_D3D_VsyncPacing();
  g_Fake.now += 1000;
  g_DisplayResetCountdown = 1;
  // False although nothing was waited for, so the result alone does not tell whether a wait took
  // place.
  EXPECT_FALSE(GR_D3D_VsyncPacing());
  EXPECT_EQ(g_Fake.sleeps + g_Fake.vblankWaits, 0);
}

TEST_F(VsyncPacingTest, TenOverLongBlanksRevertToSleepTimingUntilTheMonitorChanges) {
  // The limit is about 18333, so 20000 counts as over-long.
  g_Fake.vblankDuration = 20000;  // more than 1.1 periods of a 60 Hz display
  // The first frame does not wait, so the nine frames of the loop give nine long waits and the
  // frame after it gives the tenth.
  GR_D3D_VsyncPacing();
  for (int i = 0; i < 9; ++i) {
    g_Fake.now += 1000;
    // A 20000 long blank ends far behind the deadline. Without this reset the negative carry would
    // use up the next frame's budget, and that frame would skip its wait.
    g_Pacing.carry = 0;  // every frame early enough to wait
    GR_D3D_VsyncPacing();
    ASSERT_EQ(g_VSyncTimingUnusable, 0) << i;
  }
  g_Fake.now += 1000;
  g_Pacing.carry = 0;
  GR_D3D_VsyncPacing();
  EXPECT_EQ(g_VSyncTimingUnusable, 1);
  EXPECT_NE(Log().find("Vsync wait times out of bounds - reverting to sleep based timing\n"),
            std::string::npos);
  EXPECT_EQ(g_Pacing.overLongWaits, 0) << "the ring starts again";
  GR_D3D_TrackRefreshRate();
  EXPECT_EQ(g_VSyncTimingUnusable, 1) << "same monitor";
  // Only a changed monitor clears the flag; tracking the same one again keeps sleep timing.
  g_Fake.monitor = 1;
  GR_D3D_TrackRefreshRate();
  EXPECT_EQ(g_VSyncTimingUnusable, 0);
}

TEST_F(VsyncPacingTest, WaitsThatLeaveTheRingNoLongerCount) {
  // Nine long waits (the first frame does not wait) and then 60 short ones: the long ones drop
  // out of the ring before a tenth arrives.
  for (int i = 0; i < 70; ++i) {
    g_Fake.vblankDuration = i < 10 ? 20000 : 100;
    g_Fake.now += 1000;
    g_Pacing.carry = 0;
    GR_D3D_VsyncPacing();
  }
  EXPECT_EQ(g_VSyncTimingUnusable, 0);
  EXPECT_EQ(g_Pacing.overLongWaits, 0);
}

TEST_F(VsyncPacingTest, AnOutputThatCannotBeFoundRevertsAtOnce) {
  g_Fake.hasOutput = false;
  // This first frame never asks for a blank, so it takes the second one to meet the missing
  // output.
  GR_D3D_VsyncPacing();
  g_Fake.now += 1000;
  GR_D3D_VsyncPacing();
  EXPECT_EQ(g_VSyncTimingUnusable, 1);
  EXPECT_NE(Log().find("Vsync timing not supported in this output configuration - reverting to "
                       "sleep-based timing\n"),
            std::string::npos);
}

TEST_F(VsyncPacingTest, RefreshRateFollowsTheModeButNotAboveComposition) {
  struct Case {
    float composition, mode, expected;
  };
  const Case cases[] = {{60.0f, 59.94f, 60.0f},   // within 1%: the composition rate stays
                        {60.0f, 75.0f, 60.0f},    // capped at the composition rate
                        {144.0f, 60.0f, 60.0f},   // the mode is slower
                        {120.0f, 0.0f, 120.0f}};  // no mode reported
  for (const Case& c : cases) {
    g_Fake.composition = c.composition;
    g_Fake.mode = c.mode;
    GR_D3D_TrackRefreshRate();
    EXPECT_FLOAT_EQ(g_RefreshRate, c.expected) << c.composition << " / " << c.mode;
  }
}

}  // namespace
