// Event dispatch through compiled object events: the handler found through the object's map,
// the current event it sees, the room gate, the depth limit, and the state a script exception
// leaves behind when it unwinds through the dispatcher.
#include <gtest/gtest.h>

#include <vector>

#include "ObjectTestSupport.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"

namespace {

constexpr int32_t kParent = 0;
constexpr int32_t kChild = 1;  // inherits Step from kParent
constexpr int32_t kRecursive = 2;
constexpr int32_t kThrower = 3;
constexpr int32_t kCatcher = 4;

struct Seen {
  int32_t object, type, number, depth;
};
std::vector<Seen> g_Seen;
int32_t g_RecursiveRuns = 0;
EventDispatchState g_StateInCatch;

void Note() { g_Seen.push_back({g_EventState.object, g_EventState.type, g_EventState.number, g_EventState.depth}); }

}  // namespace

KV_OBJECT_EVENT(obj_dispatch_parent, Step, 0) { Note(); }
KV_OBJECT_EVENT(obj_dispatch_parent, Alarm, 0) { Note(); }
KV_OBJECT_EVENT(obj_dispatch_parent, Other, 4) { Note(); }
KV_OBJECT_EVENT(obj_dispatch_parent, CleanUp, 0) { Note(); }

// The child's own Create runs the parent's Create handler too (event_inherited).
KV_OBJECT_EVENT(obj_dispatch_child, Create, 0) {
  Note();
  PerformEvent(ksl.self.Object(), ksl.other.Object(), Object_Get(g_EventState.object)->parentIndex, g_EventState.type,
               g_EventState.number);
}
KV_OBJECT_EVENT(obj_dispatch_parent, Create, 0) { Note(); }

// User event 0 performs itself again.
KV_OBJECT_EVENT(obj_dispatch_recursive, Other, 10) {
  ++g_RecursiveRuns;
  PerformEvent(ksl.self.Object(), ksl.other.Object(), kRecursive, EVENT_OTHER, EVENT_OTHER_USER0);
}

KV_OBJECT_EVENT(obj_dispatch_thrower, Step, 0) {
  RValue thrown{};
  thrown.flags = 0;
  RValue_FromReal(&thrown, 7);
  throw KVKSLException(&thrown);
}

// try { the thrower's Step } catch: notes the state seen in the handler.
KV_OBJECT_EVENT(obj_dispatch_catcher, Step, 0) {
  try {
    PerformEvent(ksl.self.Object(), ksl.other.Object(), kThrower, EVENT_STEP, 0);
  } catch (const KVKSLException&) {
    g_StateInCatch = g_EventState;
  }
}

namespace {

using object_test::CapturedErrors;
using object_test::MakeEvent;
using object_test::MakeObject;

class EventDispatchTest : public object_test::ObjectFixture {
 protected:
  void SetUp() override {
    g_Seen.clear();
    g_RecursiveRuns = 0;
    g_StateInCatch = EventDispatchState{};
    ASSERT_TRUE(Load({
        MakeObject("obj_dispatch_parent", -1,
                   {MakeEvent(EVENT_STEP, 0, "ksl_Object_obj_dispatch_parent_Step_0"),
                    MakeEvent(EVENT_ALARM, 0, "ksl_Object_obj_dispatch_parent_Alarm_0"),
                    MakeEvent(EVENT_OTHER, EVENT_OTHER_ROOM_START, "ksl_Object_obj_dispatch_parent_Other_4"),
                    MakeEvent(EVENT_CLEANUP, 0, "ksl_Object_obj_dispatch_parent_CleanUp_0"),
                    MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_dispatch_parent_Create_0"),
                    MakeEvent(EVENT_DRAW, 0)}),  // an event without code
        MakeObject("obj_dispatch_child", kParent,
                   {MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_dispatch_child_Create_0")}),
        MakeObject("obj_dispatch_recursive", -1,
                   {MakeEvent(EVENT_OTHER, EVENT_OTHER_USER0, "ksl_Object_obj_dispatch_recursive_Other_10")}),
        MakeObject("obj_dispatch_thrower", -1, {MakeEvent(EVENT_STEP, 0, "ksl_Object_obj_dispatch_thrower_Step_0")}),
        MakeObject("obj_dispatch_catcher", -1, {MakeEvent(EVENT_STEP, 0, "ksl_Object_obj_dispatch_catcher_Step_0")}),
    })) << Errors();
    InstanceSeam_StartRoom();
  }
  void TearDown() override {
    g_PendingRoom = kRoomChangeNone;
    g_SilencedErrorOccurred = false;
  }
};

TEST_F(EventDispatchTest, AnInheritedHandlerRunsWithItsOwnerAsTheCurrentEvent) {
  CInstance* child = Spawn(kChild);
  Event_PerformOnInstance(child, child, EVENT_STEP, 0);
  ASSERT_EQ(g_Seen.size(), 1u);
  EXPECT_EQ(g_Seen[0].object, kParent);
  EXPECT_EQ(g_Seen[0].type, EVENT_STEP);
  EXPECT_EQ(g_Seen[0].depth, 1);
  EXPECT_EQ(g_EventState.depth, 0);
  EXPECT_EQ(g_EventState.object, -1);

  // event_inherited from the child's Create climbs to the parent's, one level deeper.
  g_Seen.clear();
  Event_PerformOnInstance(child, child, EVENT_CREATE, 0);
  ASSERT_EQ(g_Seen.size(), 2u);
  EXPECT_EQ(g_Seen[0].object, kChild);
  EXPECT_EQ(g_Seen[1].object, kParent);
  EXPECT_EQ(g_Seen[1].depth, 2);
  EXPECT_EQ(g_EventState.type, -1);
}

TEST_F(EventDispatchTest, MissingObjectsEventsAndCodeRunNothing) {
  CInstance* parent = Spawn(kParent);
  PerformEvent(parent, parent, 99, EVENT_STEP, 0);         // no such object
  PerformEvent(parent, parent, kParent, EVENT_STEP, 1);    // no such event
  PerformEvent(parent, parent, kParent, EVENT_DRAW, 0);    // an event without code
  PerformEvent(parent, parent, -1, EVENT_STEP, 0);
  EXPECT_TRUE(g_Seen.empty());
  EXPECT_TRUE(CapturedErrors().empty()) << Errors();

  // A struct is reported and still runs the handler; null is reported and runs nothing.
  KVObjectBase plainStruct(0, 0xFFFFFF);
  PerformEvent(&plainStruct, parent, kParent, EVENT_STEP, 0);
  PerformEvent(nullptr, parent, kParent, EVENT_STEP, 0);
  EXPECT_EQ(g_Seen.size(), 1u);
  ASSERT_EQ(CapturedErrors().size(), 2u);
  EXPECT_EQ(CapturedErrors()[0], "Attempt to dispatch event on non-instance object");
}

TEST_F(EventDispatchTest, ThePendingRoomChangeGatesEventsByKindAndPersistence) {
  CInstance* plain = Spawn(kParent);
  CInstance* persistent = Spawn(kParent);
  persistent->instanceFlags |= INSTANCE_PERSISTENT;

  struct Case {
    int32_t type, number;
    bool plainRuns, persistentRuns;
  };
  const Case cases[] = {
      {EVENT_STEP, 0, false, false},
      {EVENT_ALARM, 0, false, true},
      {EVENT_CREATE, 0, false, true},
      {EVENT_OTHER, EVENT_OTHER_ROOM_START, false, true},
  };
  g_PendingRoom = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    for (auto [instance, runs] : {std::pair{plain, c.plainRuns}, std::pair{persistent, c.persistentRuns}}) {
      g_Seen.clear();
      PerformEvent(instance, instance, kParent, c.type, c.number);
      EXPECT_EQ(!g_Seen.empty(), runs);
    }
  }
  // In a persistent room every instance takes the kinds that pass the gate.
  Run_CurrentRoom->persistent = true;
  g_Seen.clear();
  PerformEvent(plain, plain, kParent, EVENT_ALARM, 0);
  PerformEvent(plain, plain, kParent, EVENT_STEP, 0);
  EXPECT_EQ(g_Seen.size(), 1u);
  Run_CurrentRoom->persistent = false;

  // Event_PerformAll runs nothing while the change is pending, then every alive instance.
  g_Seen.clear();
  Event_PerformAll(EVENT_OTHER, EVENT_OTHER_ROOM_START);
  EXPECT_TRUE(g_Seen.empty());
  g_PendingRoom = kRoomChangeNone;
  plain->instanceFlags |= INSTANCE_DESTROYED;
  Event_PerformAll(EVENT_OTHER, EVENT_OTHER_ROOM_START);
  EXPECT_EQ(g_Seen.size(), 1u);

  // No room: nothing runs.
  CRoom* room = Run_CurrentRoom;
  Run_CurrentRoom = nullptr;
  g_Seen.clear();
  PerformEvent(persistent, persistent, kParent, EVENT_STEP, 0);
  Run_CurrentRoom = room;
  EXPECT_TRUE(g_Seen.empty());
}

TEST_F(EventDispatchTest, CleanUpWaitsWhileASilencedErrorIsPending) {
  CInstance* parent = Spawn(kParent);
  g_SilencedErrorOccurred = true;
  PerformEvent(parent, parent, kParent, EVENT_CLEANUP, 0);
  EXPECT_TRUE(g_Seen.empty());
  g_SilencedErrorOccurred = false;
  g_PendingRoom = 1;  // Clean Up does not look at the room change
  PerformEvent(parent, parent, kParent, EVENT_CLEANUP, 0);
  EXPECT_EQ(g_Seen.size(), 1u);
}

TEST_F(EventDispatchTest, ARecursiveEventRunsThirtyTwoTimesThenReports) {
  CInstance* recursive = Spawn(kRecursive);
  Event_PerformOnInstance(recursive, recursive, EVENT_OTHER, EVENT_OTHER_USER0);
  EXPECT_EQ(g_RecursiveRuns, EVENT_MAX_DEPTH);
  ASSERT_EQ(CapturedErrors().size(), 1u);
  EXPECT_EQ(CapturedErrors()[0],
            "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
  EXPECT_EQ(g_EventState.depth, 0);
}

TEST_F(EventDispatchTest, AScriptExceptionUnwindingThroughAHandlerRestoresTheDispatchState) {
  CInstance* catcher = Spawn(kCatcher);
  CInstance* thrower = Spawn(kThrower);

  // Caught by a try in an outer handler: the outer event is current again, one level deep.
  Event_PerformOnInstance(catcher, catcher, EVENT_STEP, 0);
  EXPECT_EQ(g_StateInCatch.depth, 1);
  EXPECT_EQ(g_StateInCatch.object, kCatcher);
  EXPECT_EQ(g_StateInCatch.type, EVENT_STEP);

  // Caught outside any dispatch: nothing is left raised.
  EXPECT_THROW(PerformEvent(thrower, thrower, kThrower, EVENT_STEP, 0), KVKSLException);
  EXPECT_EQ(g_EventState.depth, 0);
  EXPECT_EQ(g_EventState.object, -1);
  EXPECT_EQ(g_EventState.type, -1);
  EXPECT_EQ(g_EventState.number, -1);
  EXPECT_EQ(g_ErrorContext.objectIndex, -1);
}

TEST_F(EventDispatchTest, ATimelineMomentRunsWithTheTimelineAsTheCurrentEvent) {
  auto* moment = new CEvent();
  moment->owner = kParent;
  moment->Load(CompiledGame_FindCodeIndex("ksl_Object_obj_dispatch_parent_Step_0"));
  TimeLine_Init();
  while (TimeLine_Count() <= 5) TimeLine_Add();
  TimeLine_Get(5)->AppendEventMoment(0, nullptr);  // a moment without an event
  TimeLine_Get(5)->AppendEventMoment(30, moment);
  CInstance* parent = Spawn(kParent);

  Event_PerformTimelineMoment(parent, parent, 5, 0);  // a moment without an event
  Event_PerformTimelineMoment(parent, parent, 6, 1);  // no such timeline
  EXPECT_TRUE(g_Seen.empty());
  g_PendingRoom = 2;
  Event_PerformTimelineMoment(parent, parent, 5, 1);
  EXPECT_TRUE(g_Seen.empty());
  g_PendingRoom = kRoomChangeNone;

  Event_PerformTimelineMoment(parent, parent, 5, 1);
  ASSERT_EQ(g_Seen.size(), 1u);
  EXPECT_EQ(g_Seen[0].object, 5);
  EXPECT_EQ(g_Seen[0].type, EVENT_TIMELINE_MOMENT);
  EXPECT_EQ(g_Seen[0].number, 30);
  EXPECT_EQ(g_Seen[0].depth, 0);
  EXPECT_EQ(g_EventState.type, -1);
  TimeLine_Free();
}

}  // namespace
