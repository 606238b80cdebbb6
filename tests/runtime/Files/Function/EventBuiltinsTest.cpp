// The event and alarm built-ins called through the registry: event_perform and event_user on
// self's own (or inherited) handlers, event_perform_object on another object's handler, the room
// gate they pass, event_inherited climbing the parent chain, event_perform_async, and alarms.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/FunctionEvent.h"
#include "runtime/Files/Function/FunctionVariable.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Run/FrameTick.h"

namespace {

using value_test::Number;
using value_test::Value;

// The numbers are the places of the objects in the list SetUp loads, so that list must keep this
// order. Handlers defined below append to g_Seen through Note while a built-in runs them, and the
// tests compare those records with the owners they expect. Records stay until g_Seen is cleared,
// so a test that checks more than once clears it in between.
constexpr int32_t kParent = 0;
constexpr int32_t kChild = 1;       // parent kParent
constexpr int32_t kGrandchild = 2;  // parent kChild
constexpr int32_t kStranger = 3;    // no parent; its Step is run on others by event_perform_object

// One record per handler that ran. The object is the handler's owner, not the kind of self: an
// Alarm inherited by a child is recorded with object kParent and the child's id as self.
struct Seen {
  int32_t object, type, number, self;
};
// Global because the handlers are free functions with no way to reach the fixture. Spawn adds
// nothing here, so a test may spawn first and still count from its own calls.
std::vector<Seen> g_Seen;

// Reads the event state while the handler is still running, the only time it describes that
// handler. A self that is not an instance is recorded as -1.
void Note(KVObjectBase* self) {
  CInstance* instance = Instance_FromObject(self);
  g_Seen.push_back({g_EventState.object, g_EventState.type, g_EventState.number, instance ? instance->id : -1});
}

// Calls a built-in by name for self and other, as compiled code does by id.
Value CallFor(KVObjectBase* self, KVObjectBase* other, const char* name, std::initializer_list<Value> arguments = {}) {
  return call_test::CallByName(self, other, name, arguments);
}

}  // namespace

// The object, event and number given to the macro must match the name SetUp passes to MakeEvent,
// here ksl_Object_obj_evb_parent_Create_0.
KV_OBJECT_EVENT(obj_evb_parent, Create, 0) { Note(ksl.self.Object()); }
KV_OBJECT_EVENT(obj_evb_parent, Step, 0) { Note(ksl.self.Object()); }
KV_OBJECT_EVENT(obj_evb_parent, Alarm, 0) { Note(ksl.self.Object()); }
KV_OBJECT_EVENT(obj_evb_parent, Other, 13) { Note(ksl.self.Object()); }
// The top of the chain: event_inherited here finds no parent and runs nothing.
KV_OBJECT_EVENT(obj_evb_parent, Other, 14) {
  Note(ksl.self.Object());
  CallFor(ksl.self.Object(), ksl.other.Object(), "event_inherited");
}
// The child's Create climbs through the direct entry point, the grandchild's through the built-in.
KV_OBJECT_EVENT(obj_evb_child, Create, 0) {
  // The record is made before climbing, so g_Seen lists the child ahead of its parent.
  Note(ksl.self.Object());
  KVC_EventInherited(ksl.self.Object(), ksl.other.Object());
}
KV_OBJECT_EVENT(obj_evb_child, Step, 0) { Note(ksl.self.Object()); }
KV_OBJECT_EVENT(obj_evb_grandchild, Create, 0) {
  Note(ksl.self.Object());
  CallFor(ksl.self.Object(), ksl.other.Object(), "event_inherited");
}
KV_OBJECT_EVENT(obj_evb_stranger, Step, 0) { Note(ksl.self.Object()); }

namespace {

using object_test::CapturedErrors;
using object_test::MakeEvent;
using object_test::MakeObject;

class EventBuiltinsTest : public object_test::ObjectFixture {
 protected:
  void SetUp() override {
    g_Seen.clear();
    // Which events are left out matters as much as which are present: the child has no Alarm or
    // Other and the grandchild has only Create, so other events have to be found further up the
    // chain.
    ASSERT_TRUE(Load({
        MakeObject("obj_evb_parent", -1,
                   {MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_evb_parent_Create_0"),
                    MakeEvent(EVENT_STEP, 0, "ksl_Object_obj_evb_parent_Step_0"),
                    MakeEvent(EVENT_ALARM, 0, "ksl_Object_obj_evb_parent_Alarm_0"),
                    MakeEvent(EVENT_OTHER, 13, "ksl_Object_obj_evb_parent_Other_13"),
                    MakeEvent(EVENT_OTHER, 14, "ksl_Object_obj_evb_parent_Other_14")}),
        MakeObject("obj_evb_child", kParent,
                   {MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_evb_child_Create_0"),
                    MakeEvent(EVENT_STEP, 0, "ksl_Object_obj_evb_child_Step_0")}),
        MakeObject("obj_evb_grandchild", kChild,
                   {MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_evb_grandchild_Create_0")}),
        MakeObject("obj_evb_stranger", -1, {MakeEvent(EVENT_STEP, 0, "ksl_Object_obj_evb_stranger_Step_0")}),
    })) << Errors();
    InstanceSeam_StartRoom();
    // CallFor finds built-ins by name, so the table is emptied and then filled with the event and
    // alarm functions before a test body runs.
    Function_FreeAll();
    FunctionEvent_Register();
    FunctionVariable_Register();
  }
  void TearDown() override {
    // The room gate test leaves a room change pending; without this reset the events of later
    // tests would be held back too.
    g_PendingRoom = kRoomChangeNone;
    Function_FreeAll();
  }

  // The owners of the handlers that ran, in order.
  static std::vector<int32_t> Owners() {
    std::vector<int32_t> owners;
    for (const Seen& seen : g_Seen) owners.push_back(seen.object);
    return owners;
  }
};

TEST_F(EventBuiltinsTest, EventPerformAndEventUserRunSelfsOwnOrInheritedHandler) {
  CInstance* child = Spawn(kChild);
  CInstance* parent = Spawn(kParent);
  struct Case {
    const char* name;
    std::vector<double> arguments;
    CInstance* self;
    std::vector<int32_t> owners;  // of the handlers that run
  };
  // The last three cases name events that no object in self's chain handles. They must run nothing
  // and, as checked after the loop, report nothing.
  const Case cases[] = {
      {"event_perform", {EVENT_STEP, 0}, child, {kChild}},                   // its own handler
      {"event_perform", {EVENT_ALARM, 0}, child, {kParent}},                 // inherited
      {"event_perform", {EVENT_OTHER, 13}, child, {kParent}},
      {"event_user", {3}, child, {kParent}},                                 // Other 10 + 3
      {"event_user", {3}, parent, {kParent}},
      {"event_user", {4}, parent, {kParent}},                                // Other 14
      {"event_user", {5}, parent, {}},                                       // no handler
      {"event_perform", {EVENT_DRAW, 0}, child, {}},
      {"event_perform", {EVENT_STEP, 2}, child, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.arguments[0]);
    g_Seen.clear();
    std::vector<Value> args;
    // CallFor takes an initializer_list, whose length is fixed where it is written, so the size of
    // the vector has to choose between two calls. A case with three arguments would lose its
    // third.
    if (c.arguments.size() == 1) {
      CallFor(c.self, c.self, c.name, {Number(c.arguments[0])});
    } else {
      CallFor(c.self, c.self, c.name, {Number(c.arguments[0]), Number(c.arguments[1])});
    }
    EXPECT_EQ(Owners(), c.owners);
    // Inheriting a handler changes the owner but not self: the parent's Alarm still runs with the
    // child's id.
    for (const Seen& seen : g_Seen) EXPECT_EQ(seen.self, c.self->id);
  }
  // Each perform must unwind the nesting it added, also when no handler was found.
  EXPECT_EQ(g_EventState.depth, 0);
  EXPECT_TRUE(CapturedErrors().empty()) << Errors();

  // The direct entry points do the same.
  g_Seen.clear();
  // Number 3 becomes Other 13, which the child inherits from kParent; the Step after it is the
  // child's own. That gives the owners kParent, kChild.
  KVC_EventUser(child, child, 3);
  KVC_EventPerform(child, child, EVENT_STEP, 0);
  EXPECT_EQ(Owners(), (std::vector<int32_t>{kParent, kChild}));
}

TEST_F(EventBuiltinsTest, EventPerformObjectRunsAnotherObjectsHandlerForSelf) {
  // The parent is related to the stranger in no way, so its Step can only run here because the
  // call names that object.
  CInstance* parent = Spawn(kParent);
  CallFor(parent, parent, "event_perform_object", {Number(kStranger), Number(EVENT_STEP), Number(0)});
  // The grandchild has no Step, so the search starts at kGrandchild and ends at kChild, while self
  // stays the parent instance.
  CallFor(parent, parent, "event_perform_object", {Number(kGrandchild), Number(EVENT_STEP), Number(0)});  // inherited
  CallFor(parent, parent, "event_perform_object", {Number(99), Number(EVENT_STEP), Number(0)});           // no object
  // Two records from three calls: object 99 is not loaded and is passed over silently. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(g_Seen.size(), 2u);
  EXPECT_EQ(g_Seen[0].object, kStranger);
  EXPECT_EQ(g_Seen[0].self, parent->id);
  EXPECT_EQ(g_Seen[1].object, kChild);
  EXPECT_TRUE(CapturedErrors().empty()) << Errors();

  // A struct as self is no instance: reported, as the dispatcher does.
  KVObjectBase plainStruct(0, KIND_UNSET);
  CallFor(&plainStruct, parent, "event_perform_object", {Number(kStranger), Number(EVENT_STEP), Number(0)});
  ASSERT_FALSE(CapturedErrors().empty());
  EXPECT_EQ(CapturedErrors()[0], "Attempt to dispatch event on non-instance object");
}

// With a room change pending, an instance that is not persistent runs nothing. A persistent one
// still runs Alarm, Other and Create, but not Step, whichever built-in asks for it.
TEST_F(EventBuiltinsTest, APendingRoomChangeGatesTheEventBuiltinsAsTheDispatcherDoes) {
  CInstance* plain = Spawn(kParent);
  CInstance* persistent = Spawn(kParent);
  persistent->instanceFlags |= INSTANCE_PERSISTENT;
  struct Case {
    const char* name;
    std::vector<double> arguments;
    bool plainRuns, persistentRuns;
  };
  const Case cases[] = {
      {"event_perform", {EVENT_STEP, 0}, false, false},
      {"event_perform", {EVENT_ALARM, 0}, false, true},
      {"event_user", {3}, false, true},
      {"event_perform_object", {kStranger, EVENT_STEP, 0}, false, false},
      {"event_perform_object", {kParent, EVENT_CREATE, 0}, false, true},
  };
  // Set only after both instances exist, so that the gate applies to the performed events and not
  // to the setup.
  g_PendingRoom = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto [instance, runs] : {std::pair{plain, c.plainRuns}, std::pair{persistent, c.persistentRuns}}) {
      // Cleared for each instance, not just for each case, or the plain instance's result would be
      // mixed with the persistent one's.
      g_Seen.clear();
      std::vector<Value> args;
      for (double a : c.arguments) args.push_back(Number(a));
      if (args.size() == 1) CallFor(instance, instance, c.name, {args[0]});
      if (args.size() == 2) CallFor(instance, instance, c.name, {args[0], args[1]});
      if (args.size() == 3) CallFor(instance, instance, c.name, {args[0], args[1], args[2]});
      // Only whether something ran is compared; the owners are covered by the tests above.
      EXPECT_EQ(!g_Seen.empty(), runs);
    }
  }
}

TEST_F(EventBuiltinsTest, EventInheritedClimbsOneParentPerCall) {
  CInstance* grandchild = Spawn(kGrandchild);
  // The grandchild's Create records 2 and climbs to the child, which records 1 and climbs to the
  // parent, which records 0 and stops. The climb starts from the running handler's owner: starting
  // from self's object, always the grandchild, would run the child's Create again without end.
  CallFor(grandchild, grandchild, "event_perform", {Number(EVENT_CREATE), Number(0)});
  EXPECT_EQ(Owners(), (std::vector<int32_t>{kGrandchild, kChild, kParent}));
  for (const Seen& seen : g_Seen) EXPECT_EQ(seen.type, EVENT_CREATE);

  // At the top of the chain (parent -1) nothing more runs and nothing is reported.
  g_Seen.clear();
  // Number 4 becomes Other 14, found two levels up at kParent, whose handler then calls
  // event_inherited with no parent left.
  CallFor(grandchild, grandchild, "event_user", {Number(4)});
  EXPECT_EQ(Owners(), (std::vector<int32_t>{kParent}));
  EXPECT_TRUE(CapturedErrors().empty()) << Errors();
  EXPECT_EQ(g_EventState.depth, 0);

  // Outside any event there is no running object.
  g_Seen.clear();
  // Both entry points are called with no handler running, and each must report once, which makes
  // the two errors counted below.
  CallFor(grandchild, grandchild, "event_inherited");
  KVC_EventInherited(grandchild, grandchild);
  EXPECT_TRUE(g_Seen.empty());
  ASSERT_EQ(CapturedErrors().size(), 2u);
  EXPECT_EQ(CapturedErrors()[0], "Attempt to dispatch event on non-instance object");
}

TEST_F(EventBuiltinsTest, EventPerformAsyncQueuesTheMapUnderTheEventNumber) {
  // Neither self nor other is needed. No map 12345 is made here, so the test also shows that the
  // index is passed on without being looked up.
  CallFor(nullptr, nullptr, "event_perform_async", {Number(70), Number(12345)});
  {
    // The list is read under its lock, and the inner block ends the lock before AsyncList_Shutdown
    // is called.
    HttpMutexLock lock;
    HTTP_REQ_CONTEXT* entry = AsyncList_Head();
    ASSERT_NE(entry, nullptr);
    const auto* payload = static_cast<const AsyncEventPayload*>(entry->userData);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->eventNumber, 70);
    EXPECT_EQ(payload->mapIndex, 12345);
    // Nothing has to be waited for, so the entry is complete as soon as it is queued.
    EXPECT_EQ(entry->state, ASYNC_STATE_COMPLETE);
  }
  AsyncList_Shutdown();
}

TEST_F(EventBuiltinsTest, AlarmsOfSelfOutsideZeroToElevenAreIgnoredAndReadMinusOne) {
  CInstance* instance = Spawn(kParent);
  struct Case {
    double index, value, read;
  };
  // Index 11 is the last alarm and drops the fraction of 5.2, reading 5. Indices 12 and -1 lie
  // just outside, so their 7 is lost and they read -1; index 3 is valid and reads the -1 it was
  // given.
  const Case cases[] = {{0, 30, 30}, {11, 5.2, 5}, {12, 7, -1}, {-1, 7, -1}, {3, -1, -1}};
  for (const Case& c : cases) {
    CallFor(instance, instance, "alarm_set", {Number(c.index), Number(c.value)});
    Value read = CallFor(instance, instance, "alarm_get", {Number(c.index)});
    EXPECT_EQ(RValue_Kind(&read.v), KIND_NUMBER);
    EXPECT_EQ(read.v.real, c.read) << c.index;
  }
  // Looks at the whole array, since a write through index 12 or -1 could otherwise have landed in
  // another alarm unnoticed.
  for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i) {
    const int32_t expected = i == 0 ? 30 : i == 11 ? 5 : -1;
    EXPECT_EQ(instance->GetAlarm(i), expected) << i;
  }

  // Without an instance as self nothing is set and the read gives -1.
  KVObjectBase plainStruct(0, KIND_UNSET);
  // Unlike event_perform_object, the alarm functions stay silent when self is a struct.
  CallFor(&plainStruct, nullptr, "alarm_set", {Number(0), Number(9)});
  EXPECT_EQ(CallFor(&plainStruct, nullptr, "alarm_get", {Number(0)}).v.real, -1);
  EXPECT_TRUE(CapturedErrors().empty()) << Errors();
}

}  // namespace
