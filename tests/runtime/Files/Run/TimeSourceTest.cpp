// The time-source trees on a fake clock: counting seconds and frames, repetitions, pausing a
// root, callbacks that change the tree while it is dispatched, call_later, and the checks of a
// configuration.
#include <stdexcept>

#include "runtime/Files/Run/TimeSourceTestSupport.h"

namespace {

using timesource_test::Calls;
using timesource_test::OnCall;
using timesource_test::TimeSourceTest;
using timesource_test::Value;

// The clocks count in microseconds.
constexpr int64_t kSecond = 1000000;

// The 1.2 s frame spans two periods of 0.5 s but makes one call. The 0.2 s beyond them carries
// over, leaving 0.3 s, which the second frame uses up exactly.
TEST_F(TimeSourceTest, HalfSecondSourceFiresOnceInALongFrameAndKeepsTheRest) {
  int32_t id = CreateStarted(TIME_SOURCE_ID_GLOBAL, 0.5, TIME_SOURCE_UNITS_SECONDS, -1);
  Frame(1200000, 0);  // the game clock gets nothing: root 0 runs on real time
  EXPECT_EQ(CallCount(), 1u);
  EXPECT_NEAR(TimeSource_GetTimeRemaining(id), 0.3, 1e-9);
  Frame(300000, 0);
  EXPECT_EQ(CallCount(), 2u);
}

// A frame-based source advances by one for each TimeSources_Step, however much time was added
// before it. Right after a call the full period of 3 remains.
TEST_F(TimeSourceTest, FramePeriodCountsFramesNotTicks) {
  int32_t id = CreateStarted(TIME_SOURCE_ID_GAME, 3, TIME_SOURCE_UNITS_FRAMES, -1);
  std::vector<int> firedOn;
  for (int frame = 1; frame <= 9; ++frame) {
    TimeSources_AddRealTime(kSecond);  // an extra tick without a frame counts nothing
    Frame(5000);
    if (CallCount() > firedOn.size()) firedOn.push_back(frame);
  }
  EXPECT_EQ(firedOn, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(TimeSource_GetTimeRemaining(id), 3);
}

// The calls come in frames 1 and 2, and the other three frames find the source stopped. Starting
// it again resets the completed count, so two more calls make 4.
TEST_F(TimeSourceTest, RepetitionsStopTheSourceAndStartingAgainRunsThemAgain) {
  int32_t id = CreateStarted(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_FRAMES, 2);
  for (int i = 0; i < 5; ++i) Frame(1000);
  EXPECT_EQ(CallCount(), 2u);
  EXPECT_EQ(TimeSource_GetState(id), TIME_SOURCE_STATE_STOPPED);
  EXPECT_EQ(TimeSource_GetTimeRemaining(id), 0);
  EXPECT_EQ(TimeSource_GetRepsCompleted(id), 2);
  EXPECT_EQ(TimeSource_GetRepsRemaining(id), 0);
  TimeSource_Start(id);
  for (int i = 0; i < 5; ++i) Frame(1000);
  EXPECT_EQ(CallCount(), 4u);
}

// The pause shows in the state of the child as well as the source directly under the root. After
// the resume all three sources fire in one frame: 1 + 3 = 4 calls.
TEST_F(TimeSourceTest, PausingTheGameRootPausesItsTreeOnly) {
  int32_t game = CreateStarted(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_FRAMES, -1);
  int32_t child = CreateStarted(game, 1, TIME_SOURCE_UNITS_FRAMES, -1);
  int32_t real = CreateStarted(TIME_SOURCE_ID_GLOBAL, 1, TIME_SOURCE_UNITS_FRAMES, -1);
  TimeSource_Pause(TIME_SOURCE_ID_GAME);
  EXPECT_EQ(TimeSource_GetState(TIME_SOURCE_ID_GAME), TIME_SOURCE_STATE_PAUSED);
  EXPECT_EQ(TimeSource_GetState(game), TIME_SOURCE_STATE_PAUSED);
  EXPECT_EQ(TimeSource_GetState(child), TIME_SOURCE_STATE_PAUSED);
  EXPECT_EQ(TimeSource_GetState(real), TIME_SOURCE_STATE_ACTIVE);
  Frame(1000);
  EXPECT_EQ(CallCount(), 1u);  // only the real-time source
  TimeSource_Resume(TIME_SOURCE_ID_GAME);
  Frame(1000);
  EXPECT_EQ(CallCount(), 4u);
}

// Destroying a source while its callback runs hides it from lookups at once, but its removal waits
// until the callback has returned, as the dispatch is still using it.
TEST_F(TimeSourceTest, SourceDestroyedInItsOwnCallbackIsRemovedWithoutFiringAgain) {
  int32_t id = CreateStarted(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_FRAMES, -1);
  bool existedAfterDestroy = true;
  OnCall() = [&] {
    TimeSource_Destroy(id);
    existedAfterDestroy = TimeSource_Exists(id);
  };
  Frame(1000);
  EXPECT_FALSE(existedAfterDestroy);
  EXPECT_EQ(TimeSource_CountUser(), 0);  // removed when the dispatch came back to it
  OnCall() = nullptr;
  Frame(1000);
  EXPECT_EQ(CallCount(), 1u);
}

TEST_F(TimeSourceTest, SourceCreatedInACallbackWaitsForTheNextDispatch) {
  CreateStarted(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_FRAMES, 1);
  int32_t made = -1;
  OnCall() = [&] {
    // Clears itself so that only the first call makes a source; otherwise the new one would make
    // another in its turn.
    OnCall() = nullptr;
    made = CreateStarted(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_FRAMES, 1);
  };
  Frame(1000);
  EXPECT_EQ(CallCount(), 1u);
  // Ids 0 to 2 belong to the roots.
  ASSERT_GE(made, 3);
  // The first source had one repetition and has stopped, so the second call comes from the new
  // one.
  Frame(1000);
  EXPECT_EQ(CallCount(), 2u);
}

TEST_F(TimeSourceTest, SourceDestroyingItsParentTreeOnlyMarksItUntilTheCallbackReturns) {
  // With a period of 100 frames the parent itself does not fire here; only its two children are
  // due.
  int32_t parent = CreateStarted(TIME_SOURCE_ID_GAME, 100, TIME_SOURCE_UNITS_FRAMES, 1);
  CreateStarted(parent, 1, TIME_SOURCE_UNITS_FRAMES, -1);
  int32_t sibling = CreateStarted(parent, 1, TIME_SOURCE_UNITS_FRAMES, -1);
  OnCall() = [&] {
    OnCall() = nullptr;
    // Runs inside a child's callback, so the tree being destroyed includes the very source that is
    // being dispatched.
    TimeSource_DestroyTree(parent);
  };
  Frame(1000);
  EXPECT_EQ(CallCount(), 1u);  // the marked sibling no longer fires
  EXPECT_FALSE(TimeSource_Exists(sibling));
  EXPECT_EQ(TimeSource_CountUser(), 0);
}

// Each 16000 microsecond frame covers 16000 periods of the clipped length, yet it makes one call,
// so four frames make 4.
TEST_F(TimeSourceTest, TinySecondPeriodIsClippedToOneMicrosecondAndFiresEveryFrame) {
  int32_t id = CreateStarted(TIME_SOURCE_ID_GAME, 1e-9, TIME_SOURCE_UNITS_SECONDS, -1);
  EXPECT_TRUE(debug.Has(
      "Warning: Second-based time source period was too low and will be clipped (min: 1e-6).\n"));
  EXPECT_EQ(TimeSource_GetPeriod(id), 1e-6);
  for (int i = 0; i < 4; ++i) Frame(16000);
  EXPECT_EQ(CallCount(), 4u);
}

// Expiry 0 weighs firing now against firing a frame later, taking the next frame to be as long as
// this one. At 0.9 s the period is 0.1 s short, and the next frame would end at 1.8 s, 0.8 s past
// it. Firing early adds those 0.1 s to the next period, hence 1.1 s left.
TEST_F(TimeSourceTest, NearestExpiryFiresInTheFrameClosestToThePeriodsEnd) {
  int32_t nearest = CreateStarted(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_SECONDS, -1, 0);
  Frame(900000);
  ASSERT_EQ(CallCount(), 1u);  // 0.1 s early beats 0.8 s late
  EXPECT_NEAR(TimeSource_GetTimeRemaining(nearest), 1.1, 1e-9);
  // Removed so that its next expiry cannot add to the calls counted for the second source.
  TimeSource_Destroy(nearest);
  CreateStarted(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_SECONDS, -1, 1);
  Frame(900000);
  EXPECT_EQ(CallCount(), 1u);  // expiry 1 waits for the period to pass
  Frame(900000);
  EXPECT_EQ(CallCount(), 2u);
}

TEST_F(TimeSourceTest, CallbackGetsItsArgumentsAndKeepsThemWhenReconfiguredDuringTheCall) {
  Value callback = timesource_test::Recorder();
  Value first = timesource_test::NumberArray({7, 8});
  int32_t id =
      TimeSource_Create(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_FRAMES, &callback.v, &first.v, -1, 1);
  TimeSource_Start(id);
  first.v.arr->ElementAt(0)->real = 99;  // the source holds a copy
  int calls = 0;
  // Runs inside the call but before the recorder reads its arguments, so the first record shows
  // whether the array in use survived both reconfigurations.
  OnCall() = [&] {
    if (++calls > 1) return;
    // Twice, so that the second replaces data no call is using.
    Value second = timesource_test::NumberArray({1, 2, 3});
    TimeSource_Reconfigure(id, 1, TIME_SOURCE_UNITS_FRAMES, &callback.v, &second.v, -1, 1);
    TimeSource_Reconfigure(id, 1, TIME_SOURCE_UNITS_FRAMES, &callback.v, &second.v, -1, 1);
    // Sets the source going with its new settings, so the second frame calls it with {1, 2, 3}.
    TimeSource_Start(id);
  };
  Frame(1000);
  Frame(1000);
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].args, (std::vector<double>{7, 8}));
  EXPECT_EQ(Calls()[1].args, (std::vector<double>{1, 2, 3}));
}

// The exception passes through the dispatch to the caller. If the source still counted as running
// afterwards, destroying it would only mark it, and the count would stay at 1 because no other
// dispatch follows.
TEST_F(TimeSourceTest, CallbackThatThrowsLeavesTheSourceDestroyable) {
  int32_t id = CreateStarted(TIME_SOURCE_ID_GAME, 1, TIME_SOURCE_UNITS_FRAMES, -1);
  OnCall() = [] { throw std::runtime_error("script error"); };
  EXPECT_THROW(Frame(1000), std::runtime_error);
  OnCall() = nullptr;
  TimeSource_Destroy(id);  // no longer running: deleted at once
  EXPECT_EQ(TimeSource_CountUser(), 0);
}

TEST_F(TimeSourceTest, CallLaterRunsOnceThenGoesAndLoopsUntilCancelled) {
  Value callback = timesource_test::Recorder();
  // Due in the second frame; being a single call, the source also removes itself after it, with no
  // cancel needed.
  int32_t once = TimeSource_CallLater(2, TIME_SOURCE_UNITS_FRAMES, &callback.v, false);
  EXPECT_FALSE(TimeSource_Exists(once));  // root 2 is not reachable by id
  Frame(1000);
  EXPECT_EQ(CallCount(), 0u);
  Frame(1000);
  EXPECT_EQ(CallCount(), 1u);
  EXPECT_EQ(TimeSource_CountUser(), 0);

  int32_t loop = TimeSource_CallLater(1, TIME_SOURCE_UNITS_FRAMES, &callback.v, true);
  // A looping call fires in each of the three frames: 1 + 3 = 4.
  for (int i = 0; i < 3; ++i) Frame(1000);
  EXPECT_EQ(CallCount(), 4u);
  TimeSource_CallCancel(loop);
  Frame(1000);
  EXPECT_EQ(CallCount(), 4u);
  EXPECT_EQ(TimeSource_CountUser(), 0);
}

// The game root is paused and the frame's delta is 0, so only the 0.3 s of real time can complete
// the 0.25 s period.
TEST_F(TimeSourceTest, CallLaterRunsOnRealTime) {
  Value callback = timesource_test::Recorder();
  TimeSource_CallLater(0.25, TIME_SOURCE_UNITS_SECONDS, &callback.v, false);
  TimeSource_Pause(TIME_SOURCE_ID_GAME);
  Frame(300000, 0);
  EXPECT_EQ(CallCount(), 1u);
}

struct ConfigureCase {
  double period;
  int32_t units;
  bool callable;
  bool arrayArgs;
  int64_t repetitions;
  int32_t expiry;
  // Error reports in the order they are expected; an empty list means that none may appear.
  std::vector<std::string> reports;
  const char* consoleLine;  // null: none expected
  // Microseconds for units 0 and frames for units 1; with invalid units the number is kept
  // unconverted.
  int64_t storedPeriod;
};

// Each bad setting is reported, yet a source is still created. Seconds are scaled, so 1.5 becomes
// 1500000, while a frame period loses its fraction: 2.7 becomes 2, not 3. A period of 1e300 s is
// held at 2^63 - 1024, the largest double that still fits a signed 64-bit integer.
TEST_F(TimeSourceTest, ConfigureReportsBadSettingsAndKeepsClippedValues) {
  const char* kInvalidUnits =
      "Error: Time source units were invalid and so the period could not be validated.\n";
  const char* kFramesLow =
      "Warning: Frame-based time source period was too low and will be clipped (min: 1).\n";
  const char* kFramesFraction =
      "Warning: Non-integral period for a frame-based time source will be converted to an integer.\n";
  // clang-format off
  const ConfigureCase cases[] = {
      {1.5, 0, true, true, 1, 1, {}, nullptr, 1500000},
      {2, 5, true, true, 1, 1,
       {"Illegal time source unit type: 5", "Illegal time source unit type: 5"}, kInvalidUnits, 2},
      {0, 1, true, true, 1, 1, {}, kFramesLow, 1},
      {2.7, 1, true, true, 1, 1, {}, kFramesFraction, 2},
      {1e300, 0, true, true, 1, 1, {}, nullptr, 0x7FFFFFFFFFFFFC00},
      {1, 0, false, true, 1, 1, {"Time source callback must be a method or function"}, nullptr, 1000000},
      {1, 0, true, false, 1, 1, {"Time source callback arguments must be an array"}, nullptr, 1000000},
      {1, 0, true, true, 0, 1, {"Illegal time source repetition value: 0"}, nullptr, 1000000},
      {1, 0, true, true, -2, 1, {"Illegal time source repetition value: -2"}, nullptr, 1000000},
      {1, 0, true, true, 1, 2, {"Illegal time source expiry type: 2"}, nullptr, 1000000},
  };
  // clang-format on
  for (const ConfigureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "period " << c.period << " units " << c.units);
    // Both captures are emptied for each case, as messages from the one before would otherwise
    // satisfy or spoil its checks.
    errors.Clear();
    debug.lines.clear();
    Value callback = c.callable ? timesource_test::Recorder() : value_test::String("not a function");
    Value args = c.arrayArgs ? timesource_test::NumberArray({1}) : value_test::Number(1);
    int32_t id = TimeSource_Create(TIME_SOURCE_ID_GAME, c.period, c.units, &callback.v, &args.v,
                                   c.repetitions, c.expiry);
    ASSERT_GE(id, 3);
    EXPECT_EQ(errors.All(), c.reports);
    if (c.consoleLine != nullptr) {
      EXPECT_TRUE(debug.Has(c.consoleLine));
    }
    // Reads the object itself, because TimeSource_GetPeriod gives seconds and would hide the
    // stored integer.
    auto* source = static_cast<CConfigurableTimeSource*>(g_TimeSourceGame.FindById(id));
    EXPECT_EQ(source->period, c.storedPeriod);
    EXPECT_EQ(source->state, TIME_SOURCE_STATE_INITIAL);
    TimeSource_Destroy(id);
  }
}

// A period of 1 would be over in the first frame whether it were counted in seconds or in frames,
// so no calls at all means that neither count ran.
TEST_F(TimeSourceTest, SourceWithInvalidUnitsNeverCounts) {
  CreateStarted(TIME_SOURCE_ID_GAME, 1, 7, -1);
  for (int i = 0; i < 3; ++i) Frame(kSecond);
  EXPECT_EQ(CallCount(), 0u);
}

// The first source is already gone when the second is made, and the id still moves on, so an old
// id cannot reach a newer source.
TEST_F(TimeSourceTest, IdsAreNeverReused) {
  int32_t a = Create(TIME_SOURCE_ID_GLOBAL, 1, 0);
  TimeSource_Destroy(a);
  int32_t b = Create(TIME_SOURCE_ID_GLOBAL, 1, 0);
  EXPECT_GT(b, a);
  EXPECT_FALSE(TimeSource_Exists(a));
}

}  // namespace
