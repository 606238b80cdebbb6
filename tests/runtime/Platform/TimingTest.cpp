#include "runtime/Platform/Timing.h"

#include <gtest/gtest.h>

namespace {

int g_pumpCalls = 0;
void CountPump() { ++g_pumpCalls; }

struct TimingFixture : ::testing::Test {
  TimingFixture() { Timing_Init(); }
  ~TimingFixture() override {
    Timing_SetMessagePump(nullptr);
    g_SleepMargin = 10;
  }
};

}  // namespace

TEST(Timing, SleepRequestsAreCutToThreeSeconds) {
  struct Case { int64_t us; int64_t clamped; };
  const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {16667, 16667},
                        {3000000, 3000000}, {5000000, 3000000}, {INT64_MAX, 3000000}};
  for (const Case& c : cases) EXPECT_EQ(Timing_ClampSleepMicros(c.us), c.clamped) << c.us;
}

TEST(Timing, PreciseSleepTimerPartLeavesTheMargin) {
  struct Case { int64_t us; int32_t margin; int64_t timerMs; };
  const Case cases[] = {
      {16667, 10, 6},  {16667, 20, 0},  {16667, 0, 16}, {10999, 10, 0},
      {11000, 10, 1},  {1000, 0, 1},    {999, 0, 0},
      {16667, -5, 16},  // a negative margin never makes the timer overshoot the request
      {3000000, INT32_MAX, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Timing_PreciseTimerMillis(c.us, c.margin), c.timerMs) << c.us << " " << c.margin;
  }
}

TEST_F(TimingFixture, ClockStartsNearZeroAndNeverGoesBack) {
  int64_t a = Timing_Time();
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 1000000);
  int64_t b = Timing_Time();
  EXPECT_GE(b, a);
}

TEST_F(TimingFixture, NothingToSleepReturnsAtOnce) {
  Timing_SetMessagePump(CountPump);
  g_pumpCalls = 0;
  int64_t before = Timing_Time();
  Timing_Sleep(0, true);
  Timing_Sleep(-5, false);
  Timing_Wait(-1, true);
  EXPECT_LT(Timing_Time() - before, 500000);
  EXPECT_EQ(g_pumpCalls, 0);
}

TEST_F(TimingFixture, SleepsLastTheRequest) {
  Timing_SetMessagePump(CountPump);
  for (bool precise : {false, true}) {
    for (int32_t margin : {0, 10, 20}) {
      SCOPED_TRACE(testing::Message() << precise << " " << margin);
      g_SleepMargin = margin;
      g_pumpCalls = 0;
      int64_t before = Timing_Time();
      Timing_Sleep(16667, precise);
      // A precise sleep asks to wake ahead by the timer's usual lateness.
      EXPECT_GE(Timing_Time() - before, precise ? 16667 - kTimingMaxLeadMicros : 16667);
      // Only the precise sleep processes window messages.
      if (precise) {
        EXPECT_GE(g_pumpCalls, 1);
      } else {
        EXPECT_EQ(g_pumpCalls, 0);
      }
    }
  }
}

TEST_F(TimingFixture, PreciseSleepRunsWithoutAMessagePump) {
  int64_t before = Timing_Time();
  Timing_Wait(2000, true);
  EXPECT_GE(Timing_Time() - before, 2000 - kTimingMaxLeadMicros);
}

// The margin is slept, not spun: a spin would process the messages (and read the clock) on every
// turn, thousands of times in a margin; a sleep to the deadline processes them before it and
// once after (a signal's early wake aside).
TEST_F(TimingFixture, PreciseSleepSleepsThroughTheMargin) {
  Timing_SetMessagePump(CountPump);
  for (int32_t margin : {0, 2, 20}) {
    SCOPED_TRACE(margin);
    g_SleepMargin = margin;
    g_pumpCalls = 0;
    const int64_t before = Timing_Time();
    Timing_Sleep(5000, true);
    EXPECT_GE(Timing_Time() - before, 5000 - kTimingMaxLeadMicros);
    EXPECT_GE(g_pumpCalls, 1);
    EXPECT_LE(g_pumpCalls, 4);
  }
}

// The lead follows the median of the wakes' lateness a step at a time, so that a wake delayed by
// milliseconds moves it no more than a usual one; it never leads by more than its bound.
TEST(Timing, WakeLeadStepsTowardTheLateness) {
  struct Case { int64_t lead, late, next; };
  const Case cases[] = {
      {0, 50, kTimingLeadStepMicros},           {50, 50, 50},  {48, 50, 48 + kTimingLeadStepMicros},
      {50, 2500, 50 + kTimingLeadStepMicros},   {50, 0, 50 - kTimingLeadStepMicros},
      {2, -3, 0},                               // a wake before its time never makes the lead negative
      {kTimingMaxLeadMicros, 5000, kTimingMaxLeadMicros},
  };
  for (const Case& c : cases) EXPECT_EQ(Timing_NextLead(c.lead, c.late), c.next) << c.lead << " " << c.late;
  // Wakes late by 40 to 60 µs, 50 the median: the lead settles there.
  int64_t lead = 0;
  for (int i = 0; i < 200; ++i) lead = Timing_NextLead(lead, 40 + (i * 7) % 21);
  EXPECT_NEAR(lead, 50, 2 * kTimingLeadStepMicros);
}
