// The instance built-ins over objects with compiled events: creation with and without a struct,
// copy, change, destroy, and the queries of which instances exist. Every event run is logged.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/GameActivationLists.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"

namespace {

// Calls the instance built-ins on a small room and checks what they answer, which events they run
// and what state they leave on the instances. The fixture loads three objects whose events append
// "event:id" to a shared log, and restarts instance ids so that the first one made is 100001.
// Tests usually create instances, clear the log, call one built-in and compare the log, flags or
// ids. The constants are positions in the object list that SetUp loads, so both must keep the same
// order.
constexpr int32_t kDie = 0;
// Has no events of its own, so its instances log the events inherited from kDie.
constexpr int32_t kBigDie = 1;  // child of kDie
// Unrelated to kDie and with a Create event only, so destroying one logs nothing.
constexpr int32_t kNest = 2;

// Global because the event functions below are not members of the fixture. SetUp empties it, and
// tests clear it again after their own creations.
std::vector<std::string> g_Log;

// Writes -1 for a self that is not an instance, so an event run on the wrong kind of object shows
// up in the comparison instead of crashing.
void Log(const char* what, KVObjectBase* self) {
  const CInstance* instance = Instance_FromObject(self);
  g_Log.push_back(std::string(what) + ":" + std::to_string(instance ? instance->id : -1));
}

}  // namespace

// The function names given to MakeEvent in SetUp spell out the same object, event and number as
// these definitions; keep the two in step.
KV_OBJECT_EVENT(obj_gi_die, PreCreate, 0) { Log("precreate", ksl.self.Object()); }
KV_OBJECT_EVENT(obj_gi_die, Create, 0) { Log("create", ksl.self.Object()); }
KV_OBJECT_EVENT(obj_gi_die, Destroy, 0) { Log("destroy", ksl.self.Object()); }
KV_OBJECT_EVENT(obj_gi_die, CleanUp, 0) { Log("cleanup", ksl.self.Object()); }
KV_OBJECT_EVENT(obj_gi_nest, Create, 0) { Log("nest-create", ksl.self.Object()); }

namespace {

using object_test::CapturedErrors;
using object_test::MakeEvent;
using object_test::MakeObject;
using value_test::Number;
using value_test::Value;
using namespace game_builtins;

class GameInstanceBuiltinsTest : public object_test::ObjectFixture {
 protected:
  void SetUp() override {
    g_Log.clear();
    // Position in this list is the object index, and the second entry names its parent by that
    // index, so kDie has to come first.
    ASSERT_TRUE(Load({
        MakeObject("obj_gi_die", -1,
                   {MakeEvent(EVENT_PRECREATE, 0, "ksl_Object_obj_gi_die_PreCreate_0"),
                    MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_gi_die_Create_0"),
                    MakeEvent(EVENT_DESTROY, 0, "ksl_Object_obj_gi_die_Destroy_0"),
                    MakeEvent(EVENT_CLEANUP, 0, "ksl_Object_obj_gi_die_CleanUp_0")}),
        MakeObject("obj_gi_big_die", kDie),
        MakeObject("obj_gi_nest", -1, {MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_gi_nest_Create_0")}),
    })) << Errors();
    InstanceSeam_StartRoom();
    // The next instance takes the number after this one, which is why the tests can expect 100001,
    // 100002 and so on in order of creation.
    Room_SetLastInstanceId(100000);
    Room_FlagActiveInstancesStale();
    Room_FlagDeactivatedInstancesStale();
  }
  void TearDown() override { InstanceTree_Reset(); }

  // Stands in for a script call: self is the instance running the script, and other comes last
  // because the tests seldom need it.
  static Value Call(BuiltinFunctionHandler handler, KVObjectBase* self, std::initializer_list<Value> arguments,
                    KVObjectBase* other = nullptr) {
    return call_test::CallHandler(handler, "builtin", self, other, arguments);
  }
  // The id an instance result names, or the real answer (-4 noone, -1).
  static int32_t IdOf(const Value& value) {
    return RValue_Kind(&value.v) == KIND_REF ? value.v.i32 : static_cast<int32_t>(value.v.real);
  }
  // Goes through the built-in itself, so creation events run and land in the log. Answers null
  // when nothing was created, since the failure id finds no instance.
  static CInstance* Create(int32_t object, float x = 0, float y = 0) {
    const int32_t id = IdOf(Call(F_InstanceCreateDepth, nullptr, {Number(x), Number(y), Number(0), Number(object)}));
    return Instance_FindById(id);
  }
  static double Real(const Value& value) { return value.v.real; }
};

TEST_F(GameInstanceBuiltinsTest, CreateDepthRunsPreCreateThenCreateAndMarksCreated) {
  CInstance* die = Create(kDie, 10, 20);
  ASSERT_NE(die, nullptr);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"precreate:100001", "create:100001"}));
  EXPECT_NE(die->instanceFlags & INSTANCE_CREATED, 0u);
  EXPECT_EQ(die->x, 10);
  EXPECT_EQ(die->y, 20);
}

TEST_F(GameInstanceBuiltinsTest, CreateDepthFailuresAnswerTheReferenceOfMinusOne) {
  Value missing = Call(F_InstanceCreateDepth, nullptr, {Number(0), Number(0), Number(0), Number(42)});
  EXPECT_EQ(RValue_Kind(&missing.v), KIND_REF);
  EXPECT_EQ(missing.v.i32, -1);
  // No object has index 42. The failure is still a reference, unlike the plain number that IdOf
  // also accepts.
  EXPECT_EQ(CapturedErrors().back(), "Creating instance for non-existing object: 42");

  // The instances are freed while the room can still be reached; the pointer is put back right
  // after the call because the fixture goes on using the room.
  FreeRoomInstances();
  CRoom* room = Run_CurrentRoom;
  Run_CurrentRoom = nullptr;
  Value noRoom = Call(F_InstanceCreateDepth, nullptr, {Number(0), Number(0), Number(0), Number(kDie)});
  Run_CurrentRoom = room;
  EXPECT_EQ(noRoom.v.i32, -1);
  // Neither failed call got as far as running an event.
  EXPECT_TRUE(g_Log.empty());
}

TEST_F(GameInstanceBuiltinsTest, CreateDepthCopiesTheStructsVariablesBeforeCreate) {
  Value variables;
  RValue_FromObject(&variables.v, Struct_Create());
  // A slot stands for a variable name, not for one object, so the same number writes the struct's
  // member and later reads the instance's.
  const int32_t slot = Variable_GetSlotForName("pips");
  Value six = Number(6);
  RValue_Assign(variables.v.obj->ResolveMemberForWrite(slot), &six.v);
  const int32_t id =
      IdOf(Call(F_InstanceCreateDepth, nullptr, {Number(0), Number(0), Number(0), Number(kDie), variables}));
  CInstance* die = Instance_FindById(id);
  ASSERT_NE(die, nullptr);
  const RValue* pips = die->ResolveMember(slot);
  ASSERT_NE(pips, nullptr);
  EXPECT_EQ(pips->real, 6);

  // A fifth argument that is not a struct is reported and the instance is made without it.
  const int32_t plain =
      IdOf(Call(F_InstanceCreateDepth, nullptr, {Number(0), Number(0), Number(0), Number(kDie), Number(3)}));
  // A wrong fifth argument costs only the variables, whereas a wrong object index stops the
  // creation.
  EXPECT_NE(Instance_FindById(plain), nullptr);
  EXPECT_EQ(CapturedErrors().back(), "argument 5 needs to be a struct");
}

TEST_F(GameInstanceBuiltinsTest, CreateLayerWithoutAMatchingLayerMakesNothing) {
  Value byName = Call(F_InstanceCreateLayer, nullptr, {Number(0), Number(0), value_test::String("Dice"), Number(kDie)});
  // A missing layer answers -4, not the -1 that instance_create_depth gives for a missing object.
  EXPECT_EQ(byName.v.i32, -4);
  EXPECT_EQ(CapturedErrors().back(), "instance_create_layer :: specified layer \"Dice\" does not exist");
  // Taken before the lookup by id, so the later comparison shows that this second failure adds no
  // captured error.
  const size_t reports = CapturedErrors().size();
  Value byId = Call(F_InstanceCreateLayer, nullptr, {Number(0), Number(0), Number(7), Number(kDie)});
  EXPECT_EQ(byId.v.i32, -4);
  EXPECT_EQ(CapturedErrors().size(), reports);  // only the debug console hears of it
  EXPECT_EQ(Run_CurrentRoom->activeCount, 0);
}

// What the creating and finding built-ins answer is the reference `id` reads on the instance:
// equal under the script comparison, and one key of a map.
TEST_F(GameInstanceBuiltinsTest, AnsweredReferencesAreTheOnesIdReads) {
  // The table of built-in variables may already have been filled by an earlier test in the same
  // process, so it is set up only when "id" is not found.
  if (Variable_FindBuiltIn("id") < 0) Variable_BuiltIn_Init();
  const int32_t idVariable = Variable_FindBuiltIn("id");
  ASSERT_GE(idVariable, 0);
  // The layer and the first die must exist before the table below, because its entries call the
  // built-ins while the array is being built.
  ASSERT_NE(Layer_Create(Run_CurrentRoom, 0, "Dice"), nullptr);
  CInstance* die = Create(kDie);
  const struct {
    const char* what;
    Value ref;
  } cases[] = {
      {"instance_create_depth", Call(F_InstanceCreateDepth, nullptr, {Number(0), Number(0), Number(0), Number(kNest)})},
      {"instance_create_layer", Call(F_InstanceCreateLayer, nullptr, {Number(0), Number(0), value_test::String("Dice"), Number(kDie)})},
      {"instance_copy", Call(F_InstanceCopy, die, {Number(0)})},
      {"instance_find", Call(F_InstanceFind, nullptr, {Number(kDie), Number(0)})},
  };
  for (const auto& c : cases) {
    CInstance* instance = Instance_FindById(IdOf(c.ref));
    ASSERT_NE(instance, nullptr) << c.what;
    Value id;
    ASSERT_TRUE(Variable_GetBuiltIn(instance, idVariable, ARRAY_NO_INDEX, &id.v)) << c.what;
    EXPECT_TRUE(RValue_Equal(&c.ref.v, &id.v)) << c.what;
    // IdOf reads only the 32-bit id. Comparing the full 64 bits also catches a difference in the
    // rest of the reference.
    EXPECT_EQ(uint64_t(c.ref.v.i64), uint64_t(id.v.i64)) << c.what;
    CDS_Map map;
    Value one = Number(1);
    ASSERT_TRUE(map.Add(&c.ref.v, &one.v)) << c.what;
    // Add refuses a key that is already present, so false here proves that both references count
    // as one key.
    EXPECT_FALSE(map.Add(&id.v, &one.v)) << c.what << ": the id is the key already there";
    EXPECT_NE(map.Find(&id.v), nullptr) << c.what;
  }
}

TEST_F(GameInstanceBuiltinsTest, DestroyRunsEventsOnceAndTheIdStopsExisting) {
  CInstance* die = Create(kDie);
  g_Log.clear();
  Call(F_InstanceDestroy, die, {});
  // The second call finds the instance already marked destroyed and runs no events, so each event
  // is logged once.
  Call(F_InstanceDestroy, die, {});
  EXPECT_EQ(g_Log, (std::vector<std::string>{"destroy:100001", "cleanup:100001"}));
  EXPECT_NE(die->instanceFlags & INSTANCE_DESTROYED, 0u);
  // Destroying only marks the instance. It stays in the room's list, so the pointer can still be
  // read here, yet instance_exists already answers 0.
  EXPECT_EQ(Run_CurrentRoom->activeFirst, die);  // removed by the room after the group of events
  EXPECT_EQ(Real(Call(F_InstanceExists, nullptr, {value_test::Ref(die->id)})), 0);
}

TEST_F(GameInstanceBuiltinsTest, DestroyTargetsAndTheDestroySwitch) {
  struct Case {
    const char* name;
    std::vector<double> arguments;  // empty: no arguments (self)
    std::vector<std::string> log;
  };
  // A second argument of 0 skips Destroy but still runs CleanUp. Naming kDie also reaches the
  // kBigDie instance 100002, and the target -3 covers every instance, though 100003 has no event
  // to log.
  const Case cases[] = {
      {"self", {}, {"destroy:100001", "cleanup:100001"}},
      {"id without Destroy", {100001, 0}, {"cleanup:100001"}},
      {"object with descendants", {kDie}, {"destroy:100001", "cleanup:100001", "destroy:100002", "cleanup:100002"}},
      {"all without Destroy", {-3, 0}, {"cleanup:100001", "cleanup:100002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty room and the same last id, so the expected logs can name
    // fixed ids.
    FreeRoomInstances();
    Room_SetLastInstanceId(100000);
    CInstance* die = Create(kDie);
    Create(kBigDie);
    Create(kNest);
    g_Log.clear();
    call_test::CallHandler(F_InstanceDestroy, "instance_destroy", die, nullptr, call_test::Numbers(c.arguments));
    EXPECT_EQ(g_Log, c.log);
  }
}

TEST_F(GameInstanceBuiltinsTest, DeferredDestroyOfAManagedInstanceWhileTheRollbackLayerAsks) {
  CInstance* die = Create(kDie);
  // Deferral takes both this flag on the instance and the active rollback set below; then the call
  // queues the destroy instead of running events.
  die->instanceFlags |= INSTANCE_MANAGED;
  g_Log.clear();
  g_RollbackActive = true;
  // The counter is shared by the whole process, so the test measures the difference and puts the
  // old value back at the end.
  const int32_t deferredBefore = g_DeferredDestroyCount;
  Instance_DestroyTargets(die, nullptr, -1, false, false);
  // Asking twice must queue the instance once: the counter rises by 1, not 2.
  Instance_DestroyTargets(die, nullptr, -1, false, false);
  g_RollbackActive = false;
  EXPECT_TRUE(g_Log.empty());
  EXPECT_NE(die->instanceFlags & INSTANCE_DESTROY_DEFERRED, 0u);
  EXPECT_EQ(die->instanceFlags & INSTANCE_DEFERRED_RUNS_DESTROY, 0u);
  EXPECT_EQ(g_DeferredDestroyCount, deferredBefore + 1);
  g_DeferredDestroyCount = deferredBefore;
}

TEST_F(GameInstanceBuiltinsTest, ExistsFindAndNumberSkipDestroyedAndDeactivated) {
  CInstance* first = Create(kDie);
  CInstance* second = Create(kBigDie);
  CInstance* third = Create(kDie);
  Call(F_InstanceDestroy, first, {});
  second->Deactivate();
  // Positions count only live instances: with the first destroyed and the second deactivated, the
  // third is number 0 and there is no number 1.
  EXPECT_EQ(IdOf(Call(F_InstanceFind, nullptr, {Number(kDie), Number(0)})), third->id);
  EXPECT_EQ(IdOf(Call(F_InstanceFind, nullptr, {Number(kDie), Number(1)})), -4);
  EXPECT_EQ(IdOf(Call(F_InstanceFind, nullptr, {Number(kDie), Number(-1)})), -4);
  EXPECT_EQ(Real(Call(F_InstanceNumber, nullptr, {Number(kDie)})), 1);
  EXPECT_EQ(Real(Call(F_InstanceNumber, nullptr, {Number(-3)})), 1);
  // The target -1 means self and -2 means other, so the same call gives 1 for third and 0 where no
  // other was passed.
  EXPECT_EQ(Real(Call(F_InstanceNumber, third, {Number(-1)})), 1);
  EXPECT_EQ(Real(Call(F_InstanceNumber, third, {Number(-2)})), 0);  // no other
  // A deactivated instance does not exist for this query, even when asked for by its own id.
  EXPECT_EQ(Real(Call(F_InstanceExists, nullptr, {value_test::Ref(second->id)})), 0);
  EXPECT_EQ(Real(Call(F_InstanceExists, nullptr, {Number(kDie)})), 1);
  Value undefined;
  RValue_InitUndefined(&undefined.v);
  // An undefined argument answers 0 and is not read as object 0, which has a live instance at this
  // point.
  EXPECT_EQ(Real(Call(F_InstanceExists, nullptr, {undefined})), 0);
  EXPECT_TRUE(KVC_InstanceExists(third, nullptr, -1));
  EXPECT_FALSE(KVC_InstanceExists(third, nullptr, -2));
  EXPECT_FALSE(KVC_InstanceExists(nullptr, nullptr, kNest));
  EXPECT_EQ(Real(Call(F_InstanceExists, nullptr, {Number(kBigDie)})), 0) << "its only instance deactivated";
  Call(F_InstanceDestroy, third, {});
  EXPECT_EQ(Real(Call(F_InstanceExists, nullptr, {Number(kDie)})), 0) << "none of its own or its child's alive";
}

TEST_F(GameInstanceBuiltinsTest, NumberAndExistsCountAPendingChangeIntoTheObject) {
  CInstance* nest = Create(kNest);
  // With events off the change is queued, as the pending flag shows. The queries already count the
  // instance under kBigDie and its parent kDie, and no longer under kNest.
  Call(F_InstanceChange, nest, {Number(kBigDie), Number(0)});
  ASSERT_NE(nest->instanceFlags & INSTANCE_OBJECT_CHANGE_PENDING, 0u);
  EXPECT_EQ(Real(Call(F_InstanceNumber, nullptr, {Number(kDie)})), 1);
  EXPECT_EQ(Real(Call(F_InstanceNumber, nullptr, {Number(kBigDie)})), 1);
  EXPECT_EQ(Real(Call(F_InstanceNumber, nullptr, {Number(kNest)})), 0);
  EXPECT_EQ(Real(Call(F_InstanceExists, nullptr, {Number(kBigDie)})), 1) << "an object with only a change queued into it";
  UpdateActiveLists();
  // Applying the queue moves the instance into its new lists. The count stays 1, so it is not
  // counted both as pending and as listed.
  EXPECT_EQ(Real(Call(F_InstanceNumber, nullptr, {Number(kDie)})), 1);
}

TEST_F(GameInstanceBuiltinsTest, ChangeWithEventsRunsDestroyOfTheOldAndCreateOfTheNew) {
  CInstance* die = Create(kDie);
  g_Log.clear();
  Call(F_InstanceChange, die, {Number(kNest), Number(1)});
  // The old object's events run before the new one's, and the instance keeps its id throughout. No
  // precreate entry follows because kNest has no such event.
  EXPECT_EQ(g_Log, (std::vector<std::string>{"destroy:100001", "cleanup:100001", "nest-create:100001"}));
  EXPECT_EQ(die->object_index, kNest);
  Call(F_InstanceChange, die, {Number(77), Number(1)});
  EXPECT_EQ(CapturedErrors().back(), "Asking to change into non-existing object: 77");
}

TEST_F(GameInstanceBuiltinsTest, ChangeOfAManagedObjectInsideARollbackCallbackIsRefused) {
  CInstance* die = Create(kDie);
  // Here the object carries the managed flag, not the instance as in the deferral test. Inside a
  // callback both change and destroy are refused outright, with nothing queued.
  Object_Get(kDie)->flags |= OBJECT_FLAG_MANAGED;
  Rollback_CallbackDepth = 1;
  Call(F_InstanceChange, die, {Number(kNest), Number(0)});
  Call(F_InstanceDestroy, die, {});
  // Depth and object flag are put back before the checks, so that later work does not run as if
  // still inside a callback.
  Rollback_CallbackDepth = 0;
  Object_Get(kDie)->flags &= ~OBJECT_FLAG_MANAGED;
  EXPECT_EQ(die->object_index, kDie);
  EXPECT_EQ(die->instanceFlags & INSTANCE_DESTROYED, 0u);
  const std::vector<std::string> expected = {
      "Unable to change managed object: No error",
      "Unable to destroy managed object during draw or destroy event and before the rollback start event."};
  // Compares the last two reports, in the order of the calls: the change first, then the destroy.
  EXPECT_EQ(std::vector<std::string>(CapturedErrors().end() - 2, CapturedErrors().end()), expected);
}

TEST_F(GameInstanceBuiltinsTest, CopyWithoutEventsTakesTheStateButNotCreated) {
  CInstance* die = Create(kDie, 5, 6);
  const int32_t slot = Variable_GetSlotForName("pips");
  Value four = Number(4);
  RValue_Assign(die->ResolveMemberForWrite(slot), &four.v);
  g_Log.clear();
  // With 0 as argument no events run, so the copy has the position and variables of the original
  // under a new id but lacks the created flag.
  CInstance* copy = Instance_FindById(IdOf(Call(F_InstanceCopy, die, {Number(0)})));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, die);
  EXPECT_EQ(copy->id, 100002);
  EXPECT_EQ(copy->x, 5);
  EXPECT_EQ(copy->y, 6);
  EXPECT_EQ(copy->instanceFlags & INSTANCE_CREATED, 0u);
  EXPECT_EQ(copy->ResolveMember(slot)->real, 4);
  EXPECT_TRUE(g_Log.empty());
  // The copy counts as an instance of kDie although it was never marked created.
  EXPECT_EQ(Real(Call(F_InstanceNumber, nullptr, {Number(kDie)})), 2);

  // With 1 the copy goes through PreCreate and Create under its own id, and this sets the created
  // flag.
  CInstance* performed = Instance_FindById(IdOf(Call(F_InstanceCopy, die, {Number(1)})));
  ASSERT_NE(performed, nullptr);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"precreate:100003", "create:100003"}));
  EXPECT_NE(performed->instanceFlags & INSTANCE_CREATED, 0u);
}

TEST_F(GameInstanceBuiltinsTest, NearestAndFurthestKeepTheFirstOfEquals) {
  CInstance* left = Create(kDie, -10, 0);
  CInstance* right = Create(kBigDie, 10, 0);
  Create(kNest, 100, 0);
  struct Case {
    BuiltinFunctionHandler handler;
    double target;
    int32_t expected;
  };
  // Seen from (0, 0), left and right are both 10 away, so nearest and furthest alike keep left,
  // which was made first. Asking for kDie includes the child object of right, otherwise there
  // would be no tie. Only the nest at 100 wins a row outright.
  for (const Case& c : {Case{F_InstanceNearest, kDie, left->id}, Case{F_InstanceFurthest, kDie, left->id},
                        Case{F_InstanceNearest, -3, left->id}, Case{F_InstanceFurthest, -3, 100003},
                        Case{F_InstanceNearest, double(right->id), -4}, Case{F_InstanceNearest, -1, -4}}) {
    EXPECT_EQ(IdOf(Call(c.handler, left, {Number(0), Number(0), Number(c.target)})), c.expected) << c.target;
  }
}

TEST_F(GameInstanceBuiltinsTest, IdGetCountsEveryListedInstance) {
  CInstance* first = Create(kDie);
  CInstance* second = Create(kNest);
  Call(F_InstanceDestroy, first, {});
  // Unlike instance_find, this walks the room's list as it stands, so the destroyed instance still
  // holds position 0 until the room removes it.
  EXPECT_EQ(IdOf(Call(F_InstanceIdGet, nullptr, {Number(0)})), first->id);
  EXPECT_EQ(IdOf(Call(F_InstanceIdGet, nullptr, {Number(1)})), second->id);
  // Two instances are listed, so valid positions are 0 and 1; one past the end and a negative
  // position both answer -4.
  EXPECT_EQ(IdOf(Call(F_InstanceIdGet, nullptr, {Number(2)})), -4);
  EXPECT_EQ(IdOf(Call(F_InstanceIdGet, nullptr, {Number(-1)})), -4);
}

}  // namespace
