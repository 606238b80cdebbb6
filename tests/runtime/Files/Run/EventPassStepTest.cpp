// The step, alarm and timeline passes on a small world: which instances a pass visits (the pass
// stamp), when alarms fire, and which timeline moments run in which frame.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/Files/Run/EventPassTestWorld.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"

namespace {

// These indexes are the positions of the objects in the list given to Build, so a reordering there
// must be repeated here.
constexpr int32_t kSpawner = 0;  // its Step makes one more spawner
constexpr int32_t kWalker = 1;

}  // namespace

PASS_TEST_EVENT(obj_pass_spawner, Step, 0)
PASS_TEST_EVENT(obj_pass_spawner, EndStep, 2)
PASS_TEST_EVENT(obj_pass_walker, BeginStep, 1)
PASS_TEST_EVENT(obj_pass_walker, Step, 0)
PASS_TEST_EVENT(obj_pass_walker, Alarm, 0)
PASS_TEST_EVENT(obj_pass_walker, Alarm, 3)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pass_test::RaisedEvents;

// Builds the two objects whose events the macros above define. The strings passed to MakeEvent
// must spell the macro arguments exactly, since the code is looked up by that name.
class EventPassStepTest : public pass_test::EventPassWorld {
 protected:
  void SetUp() override {
    EventPassWorld::SetUp();
    Build({
        MakeObject("obj_pass_spawner", -1,
                   {MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_pass_spawner_Step_0"),
                    MakeEvent(EVENT_STEP, EVENT_STEP_END, "ksl_Object_obj_pass_spawner_EndStep_2")}),
        MakeObject("obj_pass_walker", -1,
                   {MakeEvent(EVENT_STEP, EVENT_STEP_BEGIN, "ksl_Object_obj_pass_walker_BeginStep_1"),
                    MakeEvent(EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_pass_walker_Step_0"),
                    MakeEvent(EVENT_ALARM, 0, "ksl_Object_obj_pass_walker_Alarm_0"),
                    MakeEvent(EVENT_ALARM, 3, "ksl_Object_obj_pass_walker_Alarm_3")}),
    });
  }
};

TEST_F(EventPassStepTest, EachStepNumberRunsItsOwnEventOnLiveInstancesOnly) {
  CInstance* walker = Create(kWalker);
  CInstance* dead = Create(kWalker);
  // The flag is set by hand, so the instance is still in the lists when the passes run and the
  // pass itself has to skip it.
  dead->instanceFlags |= INSTANCE_DESTROYED;
  CInstance* deactivated = Create(kWalker);
  deactivated->instanceFlags |= INSTANCE_DEACTIVATED;
  HandleStep(EVENT_STEP_BEGIN);
  HandleStep(EVENT_STEP_NORMAL);
  HandleStep(EVENT_STEP_END);  // the walker has no End Step
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_BEGIN, walker), 1);
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_NORMAL, walker), 1);
  // The two counts above are the walker's. A total of two therefore shows that the destroyed and
  // deactivated instances ran nothing.
  EXPECT_EQ(RaisedEvents().size(), 2u);
}

TEST_F(EventPassStepTest, AnInstanceCreatedDuringStepGetsEndStepButNotThatStep) {
  CInstance* first = Create(kSpawner);
  CInstance* made = nullptr;
  pass_test::OnEvent() = [&](CInstance* self, CInstance*) {
    // The `made == nullptr` test limits this to one creation; without it the End Step event of
    // `first` would create another spawner.
    if (self == first && made == nullptr) made = Create(kSpawner);
  };
  HandleStep(EVENT_STEP_NORMAL);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_NORMAL, first), 1);
  // The new instance joins the object's list while that list is being walked, yet the running pass
  // does not visit it. The next pass does, which is why End Step counts 1 for both.
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_NORMAL, made), 0);
  HandleStep(EVENT_STEP_END);
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_END, first), 1);
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_END, made), 1);
}

TEST_F(EventPassStepTest, AnInstanceThatDestroysItselfDoesNotBreakTheWalk) {
  CInstance* a = Create(kWalker);
  CInstance* b = Create(kWalker);
  pass_test::OnEvent() = [&](CInstance* self, CInstance*) {
    // Record stores the event before it calls this action, so the Step in which `a` destroys
    // itself still counts. Its count stays at 1 in the second pass while that of `b` goes to 2.
    if (self == a) a->instanceFlags |= INSTANCE_DESTROYED;
  };
  HandleStep(EVENT_STEP_NORMAL);
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_NORMAL, b), 1);
  HandleStep(EVENT_STEP_NORMAL);
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_NORMAL, a), 1);
  EXPECT_EQ(Count(EVENT_STEP, EVENT_STEP_NORMAL, b), 2);
}

// One alarm setting and the passes in which its event is expected. An empty list means that it
// never fires.
struct AlarmCase {
  int32_t alarm;
  int32_t setTo;
  std::vector<int32_t> firingPasses;  // 1-based
};

TEST_F(EventPassStepTest, AnAlarmFiresInThePassInWhichItReachesZero) {
  // An alarm set to 3 goes 3, 2, 1, 0 and fires in pass 3; one set to 1 fires in the first pass.
  // Settings of 0 and -1 do not fire.
  const AlarmCase cases[] = {
      {0, 3, {3}}, {0, 1, {1}}, {0, 0, {}}, {0, -1, {}}, {3, 2, {2}},
      {5, 1, {}},  // the walker has no Alarm 5: the alarm is not even counted down
  };
  for (const AlarmCase& c : cases) {
    CInstance* walker = Create(kWalker);
    walker->SetAlarm(c.alarm, c.setTo);
    std::vector<int32_t> fired;
    // Six passes go well beyond the largest setting of 3, so an alarm that fired a second time
    // would show up in the list.
    for (int32_t pass = 1; pass <= 6; ++pass) {
      RaisedEvents().clear();
      HandleAlarm();
      if (Count(EVENT_ALARM, c.alarm, walker) == 1) fired.push_back(pass);
    }
    EXPECT_EQ(fired, c.firingPasses) << "alarm " << c.alarm << " set to " << c.setTo;
    // A used alarm rests at -1, and so does one that was set to 0. Alarm 5 keeps its 1 because no
    // pass touched it.
    EXPECT_EQ(walker->GetAlarm(c.alarm), c.alarm == 5 ? 1 : -1);
    // Takes this walker out of the passes of the next case.
    walker->instanceFlags |= INSTANCE_DESTROYED;
  }
}

// The pass passes over objects with no alarm counting: one set after an idle pass, or inside an
// alarm event, still counts, in the walk's order (an instance ahead of the firing one waits for
// the next pass, one behind it counts in the same pass).
TEST_F(EventPassStepTest, AlarmsSetAfterAnIdlePassOrInsideAnAlarmCountInCreationOrder) {
  CInstance* a = Create(kWalker);
  CInstance* b = Create(kWalker);
  CInstance* c = Create(kWalker);
  std::vector<int32_t> fired;
  pass_test::OnEvent() = [&](CInstance* self, CInstance*) {
    fired.push_back(self->id);
    // The walk goes a, b, c. When c fires first, a has already been passed, so its new alarm waits
    // for the next pass. There a fires and sets c, which is still ahead in the walk, counts from 1
    // to 0 and fires in that same pass: hence the order a, c.
    if (self == c && a->GetAlarm(0) < 0) a->SetAlarm(0, 1);
    if (self == a) c->SetAlarm(0, 1);
  };
  HandleAlarm();  // nothing counts
  EXPECT_TRUE(fired.empty());
  c->SetAlarm(0, 1);
  HandleAlarm();
  EXPECT_EQ(fired, (std::vector<int32_t>{c->id}));
  fired.clear();
  HandleAlarm();
  EXPECT_EQ(fired, (std::vector<int32_t>{a->id, c->id}));
  EXPECT_EQ(b->GetAlarm(0), -1);
  fired.clear();
  pass_test::OnEvent() = nullptr;
  HandleAlarm();
  HandleAlarm();
  EXPECT_TRUE(fired.empty());
}

// Timeline 3: moments at 0, 1 and 5, each running the walker's Step code as its event.
class EventPassTimelineTest : public EventPassStepTest {
 protected:
  // The walker objects must be built before the moments, since these name the walker as owner and
  // look up its compiled Step code.
  void SetUp() override {
    EventPassStepTest::SetUp();
    TimeLine_Init();
    while (TimeLine_Count() <= kTimeline) TimeLine_Add();
    for (int32_t step : {0, 1, 5}) {
      auto* moment = new CEvent();
      moment->owner = kWalker;
      // The body is borrowed from Step, but the pass raises it with the moment event type and the
      // moment's time as its number. Run reads those two fields to tell which moment ran.
      moment->Load(CompiledGame_FindCodeIndex("ksl_Object_obj_pass_walker_Step_0"));
      TimeLine_Get(kTimeline)->AppendEventMoment(step, moment);
    }
  }
  void TearDown() override {
    // The timelines go first, while the objects their moments refer to still exist.
    TimeLine_Free();
    EventPassStepTest::TearDown();
  }

  // (pass, moment time) of every moment run in `passes` passes.
  std::vector<std::pair<int32_t, int32_t>> Run(CInstance* instance, int32_t passes) {
    std::vector<std::pair<int32_t, int32_t>> ran;
    for (int32_t pass = 1; pass <= passes; ++pass) {
      // Clearing before each pass is what lets the loop assign the recorded events to that pass
      // number.
      RaisedEvents().clear();
      HandleTimelines();
      for (const pass_test::Raised& r : RaisedEvents()) {
        EXPECT_EQ(r.type, EVENT_TIMELINE_MOMENT);
        // Every recorded event must belong to the given instance, so a caller has to destroy
        // earlier runners before it starts another.
        EXPECT_EQ(r.self, instance->id);
        ran.emplace_back(pass, r.number);
      }
    }
    return ran;
  }

  static constexpr int32_t kTimeline = 3;
};

// A starting state and the (pass, moment time) pairs expected over eight passes.
struct TimelineCase {
  const char* name;
  float position;
  float speed;
  bool loop;
  std::vector<std::pair<int32_t, int32_t>> ran;
};

TEST_F(EventPassTimelineTest, MomentsRunInTheFrameTheTimelineReachesThem) {
  // At speed 1 from position 0, pass n covers position n - 1, so moment 5 runs in pass 6; a
  // looping timeline is back at 0 in pass 7. At speed 2 a pass covers two positions: pass 1 takes
  // 0 and 1, pass 3 takes 4 and 5. Looping backward from 1, the pass after moment 0 starts again
  // at 5.
  const TimelineCase cases[] = {
      {"forward", 0, 1, false, {{1, 0}, {2, 1}, {6, 5}}},
      {"forward, looping", 0, 1, true, {{1, 0}, {2, 1}, {6, 5}, {7, 0}, {8, 1}}},
      {"double speed", 0, 2, false, {{1, 0}, {1, 1}, {3, 5}}},
      {"backward", 5, -1, false, {{1, 5}, {5, 1}, {6, 0}}},
      {"backward, looping", 1, -1, true, {{1, 1}, {2, 0}, {3, 5}, {7, 1}, {8, 0}}},
      {"standing", 0, 0, false, {}},
  };
  for (const TimelineCase& c : cases) {
    CInstance* runner = Create(kWalker);
    runner->instanceFlags |= INSTANCE_TIMELINE_RUNNING | (c.loop ? INSTANCE_TIMELINE_LOOP : 0);
    runner->SetTimelineIndex(kTimeline);
    runner->SetTimelinePosition(c.position);
    // The previous position must equal the position, or the first pass would take the difference
    // for a jump and run the moments in between.
    runner->SetTimelinePrevPosition(c.position);
    runner->SetTimelineSpeed(c.speed);
    EXPECT_EQ(Run(runner, 8), c.ran) << c.name;
    runner->instanceFlags |= INSTANCE_DESTROYED;
  }
}

TEST_F(EventPassTimelineTest, AStandingTimelineRunsTheMomentsAScriptJumpPassedOver) {
  CInstance* runner = Create(kWalker);
  runner->instanceFlags |= INSTANCE_TIMELINE_RUNNING;
  runner->SetTimelineIndex(kTimeline);
  runner->SetTimelineSpeed(0);
  EXPECT_TRUE(Run(runner, 1).empty());
  // The previous position is still 0, so the next pass covers 0 up to 3 and leaves moment 5 alone.
  // The second pass finds no distance left and runs nothing.
  runner->SetTimelinePosition(3);  // timeline_position = 3 from a script: passes 0 and 1
  EXPECT_EQ(Run(runner, 2), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 1}}));
}

TEST_F(EventPassTimelineTest, AMomentThatMovesThePositionKeepsItsJump) {
  CInstance* runner = Create(kWalker);
  runner->instanceFlags |= INSTANCE_TIMELINE_RUNNING;
  runner->SetTimelineIndex(kTimeline);
  // The moment at 0 moves its own instance. The pass must not add the speed to 5 or overwrite it,
  // and the previous position stays 0.
  pass_test::OnEvent() = [](CInstance* self, CInstance*) { self->SetTimelinePosition(5); };
  HandleTimelines();
  EXPECT_EQ(runner->pathState->timeline_position, 5);
  EXPECT_EQ(runner->pathState->timelinePreviousPosition, 0);
}

TEST_F(EventPassTimelineTest, InstancesWithoutARunnableTimelineAreLeftAlone) {
  CInstance* stopped = Create(kWalker);  // not running
  stopped->SetTimelineIndex(kTimeline);
  CInstance* missing = Create(kWalker);
  missing->instanceFlags |= INSTANCE_TIMELINE_RUNNING;
  // SetUp adds timelines until index 3 exists, so index 4 names none.
  missing->SetTimelineIndex(kTimeline + 1);
  // No timeline setter is called here, so this instance has no path state. The pass must neither
  // read through the null pointer nor allocate a state.
  CInstance* stateless = Create(kWalker);
  stateless->instanceFlags |= INSTANCE_TIMELINE_RUNNING;
  HandleTimelines();
  EXPECT_TRUE(RaisedEvents().empty());
  EXPECT_EQ(stopped->pathState->timeline_position, 0);
  EXPECT_EQ(missing->pathState->timeline_position, 0);
  EXPECT_EQ(stateless->pathState, nullptr);
}

}  // namespace
