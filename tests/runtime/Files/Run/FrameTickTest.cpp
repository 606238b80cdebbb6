// The frame tick on a fake clock: the target rate, the wait and its clamp, the vertical-sync
// decision, frame counting, the order of a tick's steps and its failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/MessagePump.h"

namespace {

// Everything the fake clock and hooks read or change. It is a global because the lambdas capture
// nothing, and SetUp replaces it whole, so a test sets just the fields that differ from these
// defaults.
struct Fake {
  // Exactly five seconds, in microseconds: a whole-second boundary, on which the frame rate test
  // relies.
  int64_t now = 5000000;
  std::vector<int64_t> waits;
  bool quitDuringWait = false;
  int64_t helpSpends = 0;
  int64_t trimSpends = 0;
  bool hasRoom = false;
  int32_t roomSpeed = 60;
  bool drawEnabled = true;
  bool gameEnding = false;
  bool frameThrows = false;
};
Fake g_Fake;
std::vector<std::string> g_Log;

void Note(const std::string& s) { g_Log.push_back(s); }

// Time stands still except when a wait moves it or a test changes `now`, which makes each expected
// duration exact.
TickClock FakeClock() {
  TickClock c{};
  c.now = [] { return g_Fake.now; };
  c.wait = [](int64_t us, bool precise) {
    Note("wait " + std::to_string(us) + (precise ? "" : " imprecise"));
    g_Fake.waits.push_back(us);
    // A wait of zero or less is still recorded but does not move the clock.
    g_Fake.now += us > 0 ? us : 0;
    if (g_Fake.quitDuringWait) g_Running = 0;  // WM_QUIT pumped during the spin
  };
  c.helpWhileWaiting = [](int64_t us) {
    Note("help");
    // Returns what is left of the wait after the time the helper used.
    return us - g_Fake.helpSpends;
  };
  return c;
}

// Hooks that write their name to g_Log, so a test can check both that a step ran and where it came
// in the order. Those that answer a question take the answer from g_Fake.
FrameTickHooks RecordingHooks() {
  FrameTickHooks h{};
  h.releaseArgumentScratch = [] { Note("scratch"); };
  h.addRealTime = [](int64_t us) { Note("addRealTime " + std::to_string(us)); };
  h.roomSpeed = [](int32_t* speed) {
    *speed = g_Fake.roomSpeed;
    // The speed is written in either case; the result tells the tick whether there is a room to
    // take it from.
    return g_Fake.hasRoom;
  };
  h.setRoomSpeed = [](int32_t speed) {
    g_Fake.roomSpeed = speed;
    Note("setRoomSpeed " + std::to_string(speed));
  };
  h.overlayBeginTiming = [](uint32_t, const char* label) { Note(std::string("bar ") + label); };
  h.overlayEndTiming = [] { Note("bar end"); };
  h.trimObjectPools = [](int64_t) {
    Note("trim");
    return g_Fake.trimSpends;
  };
  h.audioTick = [] { Note("audio"); };
  h.applyWindowSize = [] { Note("applyWindowSize"); };
  h.resetDevice = [] { Note("resetDevice"); };
  h.startFrame = [] { Note("startFrame"); };
  h.frame = [] {
    Note("frame");
    if (g_Fake.frameThrows) throw std::runtime_error("script error");
  };
  h.drawVirtualKeys = [] { Note("virtualKeys"); };
  h.drawEnabled = [] { return g_Fake.drawEnabled; };
  h.present = [](bool timed) { Note(timed ? "present timed" : "present"); };
  h.handlePendingRoom = [] {
    Note("pendingRoom");
    return g_Fake.gameEnding;
  };
  h.debugNetworkTick = [] { Note("network"); };
  return h;
}

class FrameTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Fake = Fake{};
    g_Log.clear();
    g_TickClock = FakeClock();
    g_FrameTickHooks = RecordingHooks();
    g_Running = 1;
    g_TimingEnabled = 1;
    g_SleepTimingForced = 1;  // plain sleeping unless a test asks for vertical sync
    g_VSyncTimingUnusable = 0;
    g_VSyncEnabled = 1;
    g_VSyncInterval = 0;
    g_RefreshRate = 60.0f;
    g_DisplayResetCountdown = 0;
    g_DebuggerHold = 0;
    g_PendingRoom = kRoomChangeNone;
    LayoutGeneration2 = false;
    g_GameSpeed = GameSpeed{};
    // All three stamps equal the clock, so the first tick sees no elapsed time and waits a full
    // period.
    g_TickTime = g_FrameStartTime = g_FpsSecondStart = g_Fake.now;
    g_FPS = g_FpsFrameCount = 0;
  }
  // The clock, hooks and timing values are globals, so they are put back for whatever test runs
  // next in the process.
  void TearDown() override {
    g_TickClock = TickClock_Default();
    g_FrameTickHooks = FrameTickHooks_Defaults();
    g_Running = 0;
    g_SleepTimingForced = 0;
    g_VSyncInterval = 0;
    g_TargetFrameRate = 60;
    LayoutGeneration2 = false;
    g_GameSpeed = GameSpeed{};
    g_TickTime = g_FrameStartTime = g_FpsSecondStart = 0;
    g_FPS = g_FpsFrameCount = 0;
  }
};

TEST_F(FrameTickTest, WaitIsThePeriodLessTheElapsedTimeClampedToOneSecond) {
  struct Case {
    int32_t rate;
    int64_t elapsed;
    int64_t wait;
  };
  // The period is 1000000 / rate, cut to whole microseconds: 60 gives 16666, less 6666 elapsed
  // leaves 10000. An elapsed 20000 is past the period, so the wait is 0 and not negative.
  const Case cases[] = {
      {60, 0, 16666}, {60, 6666, 10000}, {60, 20000, 0}, {1, 0, 1000000},
      {1000, 0, 1000}, {30, 33333, 0},   {0, 0, 1000000},  // a rate below 1 counts as 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tick_FrameWait(c.rate, c.elapsed), c.wait) << c.rate << " " << c.elapsed;
  }
}

TEST_F(FrameTickTest, VerticalSyncTakesOverNearAWholeMultipleBelowFive) {
  struct Case {
    float refresh;
    int32_t rate;
    int32_t multiple;
  };
  // The result is the near whole number of refreshes per frame: 120 / 60 is 2 and 59.94 / 60 is
  // close enough to 1. A ratio of 2.4 or 0.5 is near none and gives -1, as does 5 or the nearby
  // 4.92. A ratio near zero, such as 60 / 1000 or an unknown refresh of 0, gives 0.
  const Case cases[] = {
      {60.0f, 60, 1}, {120.0f, 60, 2}, {144.0f, 60, -1},  {59.94f, 60, 1}, {60.0f, 1000, 0},
      {30.0f, 60, -1}, {240.0f, 60, 4}, {300.0f, 60, -1}, {295.0f, 60, -1}, {0.0f, 60, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tick_VSyncMultiple(c.refresh, c.rate), c.multiple) << c.refresh << "/" << c.rate;
  }
}

TEST_F(FrameTickTest, NoRoomRunsAtSixtyAndAFreshFrameWaitsOnePeriod) {
  Run_Tick();
  EXPECT_EQ(g_TargetFrameRate, 60);
  EXPECT_EQ(g_Fake.waits, (std::vector<int64_t>{16666}));
}

TEST_F(FrameTickTest, ARoomSpeedBelowOneIsWrittenBackAsOne) {
  g_Fake.hasRoom = true;
  // Zero would have no period. The tick raises it to 1 through the setRoomSpeed hook, so the room
  // itself changes, and then waits the full second.
  g_Fake.roomSpeed = 0;
  Run_Tick();
  EXPECT_EQ(g_Fake.roomSpeed, 1);
  EXPECT_EQ(g_TargetFrameRate, 1);
  EXPECT_EQ(g_Fake.waits, (std::vector<int64_t>{1000000}));
}

TEST_F(FrameTickTest, VersionTwoDataPacesByTheGameSpeed) {
  LayoutGeneration2 = true;
  // The target rate still reads 60, but the wait is called with 0.
  g_GameSpeed.fps = 0;  // no pacing at all
  Run_Tick();
  EXPECT_EQ(g_TargetFrameRate, 60);
  EXPECT_EQ(g_Fake.waits, (std::vector<int64_t>{0}));

  GameSpeed_SetFPS(&g_GameSpeed, 30.0);
  g_Fake.waits.clear();
  // Moves the frame start to the present so that the whole period of 1000000 / 30 = 33333 remains.
  g_FrameStartTime = g_Fake.now;
  Run_Tick();
  EXPECT_EQ(g_TargetFrameRate, 30);
  EXPECT_EQ(g_Fake.waits, (std::vector<int64_t>{33333}));
}

TEST_F(FrameTickTest, TheVerticalSyncDecisionSetsTheIntervalAndDropsTheWait) {
  struct Case {
    float refresh;
    int32_t speed;
    bool vsync;
    int32_t interval;
    int64_t wait;
  };
  // A multiple of 1 to 4 becomes the interval and drops the wait, even with vertical sync switched
  // off, as the last case shows. For 0 or -1 the interval follows the switch, 1 or 0; only -1, as
  // with 144 / 60, keeps the sleeping wait.
  const Case cases[] = {
      {60.0f, 60, true, 1, 0},       {120.0f, 60, true, 2, 0},   {144.0f, 60, true, 1, 16666},
      {60.0f, 1000, true, 1, 0},     {60.0f, 1000, false, 0, 0}, {144.0f, 60, false, 0, 16666},
      {60.0f, 60, false, 1, 0},
  };
  for (const Case& c : cases) {
    // Resets the clock, stamps and recorded waits, so each case starts like a fresh test.
    SetUp();
    g_SleepTimingForced = 0;
    g_RefreshRate = c.refresh;
    g_VSyncEnabled = c.vsync;
    g_Fake.hasRoom = true;
    g_Fake.roomSpeed = c.speed;
    Run_Tick();
    EXPECT_EQ(g_VSyncInterval, c.interval) << c.refresh << "/" << c.speed;
    EXPECT_EQ(g_Fake.waits, (std::vector<int64_t>{c.wait})) << c.refresh << "/" << c.speed;
  }
}

TEST_F(FrameTickTest, SleepTimingLeavesTheIntervalAlone) {
  // A 3 is no result the tick would reach at 60 / 60, so finding it afterwards shows that the
  // interval was not written. Either flag alone is enough for that.
  g_VSyncInterval = 3;
  Run_Tick();
  EXPECT_EQ(g_VSyncInterval, 3);
  EXPECT_EQ(g_Fake.waits, (std::vector<int64_t>{16666}));
  g_SleepTimingForced = 0;
  g_VSyncTimingUnusable = 1;
  Run_Tick();
  EXPECT_EQ(g_VSyncInterval, 3);
}

TEST_F(FrameTickTest, WithTimingDisabledTheTickDoesNotWait) {
  // The wait function is not called at all, unlike a game speed of 0, which calls it with 0.
  g_TimingEnabled = 0;
  Run_Tick();
  EXPECT_TRUE(g_Fake.waits.empty());
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "frame"), 1);
}

TEST_F(FrameTickTest, FpsChangesOnlyWhenANewWholeSecondBegins) {
  // Sixty waits of 16666 reach 5.99996 s, still in second 5, so the count grows and g_FPS stays 0.
  // The next tick enters second 6, publishes the 60 and starts again with itself as frame 1.
  for (int i = 0; i < 60; ++i) Run_Tick();  // frames begin at 5.016666 s ... 5.99996 s
  EXPECT_EQ(g_FPS, 0);
  EXPECT_EQ(g_FpsFrameCount, 60);
  Run_Tick();  // 6.016626 s
  EXPECT_EQ(g_FPS, 60);
  EXPECT_EQ(g_FpsFrameCount, 1);
  for (int i = 0; i < 30; ++i) Run_Tick();
  EXPECT_EQ(g_FPS, 60) << "held for the whole second";
}

TEST_F(FrameTickTest, OneTickRunsItsStepsInOrder) {
  g_Fake.helpSpends = 1000;
  g_Fake.trimSpends = 6000;
  g_Fake.now += 250;  // 250 µs since the last tick
  Run_Tick();
  const std::vector<std::string> expected = {
      "scratch",  "addRealTime 250", "bar TimingWait", "help",        "trim",
      "wait 9416", "bar end",        "audio",          "startFrame",  "frame",
      "virtualKeys", "present timed", "pendingRoom",   "network"};
  EXPECT_EQ(g_Log, expected);
}

TEST_F(FrameTickTest, ThePresentIsUntimedWhileARoomChangeIsPendingOrDrawingIsOff) {
  g_PendingRoom = 3;
  Run_Tick();
  g_PendingRoom = kRoomChangeNone;
  g_Fake.drawEnabled = false;
  Run_Tick();
  // The comparison is on whole strings, so "present timed" does not count as "present".
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "present"), 2);
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "present timed"), 0);
}

TEST_F(FrameTickTest, TheDisplaySettlesBeforeTheFrame) {
  // The ticks take the countdown from 3 to 2 and from 1 to 0. Over both, the window size and the
  // device reset are each applied once.
  g_DisplayResetCountdown = 3;
  Run_Tick();
  EXPECT_EQ(g_DisplayResetCountdown, 2);
  g_DisplayResetCountdown = 1;
  Run_Tick();
  EXPECT_EQ(g_DisplayResetCountdown, 0);
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "applyWindowSize"), 1);
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "resetDevice"), 1);
}

TEST_F(FrameTickTest, QuitDuringTheWaitEndsTheTickWithoutAFrame) {
  // The wait clears g_Running, so the tick has to look at it again afterwards. It still closes the
  // timing bar, but runs no audio and counts no frame.
  g_Fake.quitDuringWait = true;
  Run_Tick();
  EXPECT_EQ(g_Log.back(), "bar end");
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "audio"), 0);
  EXPECT_EQ(g_FpsFrameCount, 0);
}

TEST_F(FrameTickTest, TheDebuggerHoldRunsAudioButNoFrame) {
  g_DebuggerHold = 1;
  Run_Tick();
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "audio"), 1);
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "frame"), 0);
  EXPECT_EQ(g_Log.back(), "network");
}

TEST_F(FrameTickTest, AnEndingGameReturnsRightAfterTheRoomChange) {
  g_Fake.gameEnding = true;
  Run_Tick();
  EXPECT_EQ(g_Log.back(), "pendingRoom");
}

TEST_F(FrameTickTest, AnEscapedErrorGoesToTheUncaughtHandler) {
  g_Fake.frameThrows = true;
  // The bare `throw;` rethrows the exception being handled, so the tick must call this hook from
  // inside its catch block. Called elsewhere it would end the process through std::terminate.
  g_FrameTickHooks.handleUncaughtException = [] {
    try {
      throw;
    } catch (const std::runtime_error& e) {
      Note(std::string("uncaught ") + e.what());
    }
  };
  Run_Tick();
  EXPECT_EQ(g_Log.back(), "uncaught script error");
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "present timed"), 0);

  g_FrameTickHooks.handleUncaughtException = nullptr;
  EXPECT_THROW(Run_Tick(), std::runtime_error) << "without a handler it goes on up";
}

TEST_F(FrameTickTest, GameSpeedStepsByItsRateAndCountsOnlyUnpausedTime) {
  GameSpeed speed;
  // A fixed rate advances by 1000000 / 40 = 25000 per update without looking at the clock, which
  // does not move here. While paused the total stays put, yet the rate still reads 40.
  GameSpeed_SetFPS(&speed, 40.0);
  EXPECT_EQ(speed.lastStamp, g_Fake.now);
  GameSpeed_Update(&speed);
  EXPECT_EQ(speed.lastDelta, 25000);
  EXPECT_EQ(speed.accumulated, 25000);
  speed.paused = 1;
  GameSpeed_Update(&speed);
  EXPECT_EQ(speed.accumulated, 25000);
  EXPECT_DOUBLE_EQ(GameSpeed_GetFPS(&speed), 40.0);

  // Rate 0 switches to measured time: the stamp is cleared and the rate reads 30 until there is a
  // delta. The stamp set below, 20000 back, then gives 1000000 / 20000 = 50.
  GameSpeed_SetFPS(&speed, 0.0);
  EXPECT_EQ(speed.lastStamp, 0);
  EXPECT_DOUBLE_EQ(GameSpeed_GetFPS(&speed), 30.0) << "no delta yet";
  speed.lastStamp = g_Fake.now - 20000;
  GameSpeed_Update(&speed);  // follows the clock
  EXPECT_DOUBLE_EQ(GameSpeed_GetFPS(&speed), 50.0);
}

}  // namespace
