// The time-source and call_later built-ins through the registry: argument forms, results, the
// manager's refusals and messages.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/Function_Time.h"
#include "runtime/Files/Run/TimeSourceTestSupport.h"

namespace {

using timesource_test::Value;
using value_test::Number;

// Calls the time-source built-ins by name through the registry and checks their results, the
// sources they leave behind and the text they print. The base fixture supplies frames, a recorder
// callback that counts its calls, and two logs: refusals by the manager go to the debug log, wrong
// argument counts to the error log. Created sources hang in a tree under built-in roots and get
// ids from 3 upwards. A source has to be created, then started, and only then do frames bring its
// callback to run; call_later does the first two in one step.
class TimeBuiltinsTest : public timesource_test::TimeSourceTest {
 protected:
  void SetUp() override {
    TimeSourceTest::SetUp();
    // The names are reset before registering, since a reset afterwards would take away the
    // built-ins that the tests look up.
    registry_test::ResetRuntimeNames();
    FunctionTime_Register();
  }
  void TearDown() override {
    TimeSourceTest::TearDown();
    // Leaves no names behind for suites that run later in the same process.
    registry_test::ResetRuntimeNames();
  }

  static Value Call(const char* name, std::initializer_list<Value> arguments = {}) {
    return call_test::CallByName(nullptr, nullptr, name, arguments);
  }
  static double Real(const Value& value) { return RValue_ToReal(&value.v); }
  static double NumberOf(const char* name, int32_t id) { return Real(Call(name, {Number(id)})); }
  static bool IsUndefined(const Value& value) { return RValue_Kind(&value.v) == KIND_UNDEFINED; }
  // Arguments are parent, period, units and callback. Units 1 means frames, so by default the
  // source fires on the first frame after its start, and once only, because the repetition count
  // is left out.
  static int32_t CreateSource(int32_t parent, double period = 1) {
    return static_cast<int32_t>(
        Real(Call("time_source_create",
                  {Number(parent), Number(period), Number(1), timesource_test::Recorder()})));
  }
  static bool Truth(const Value& value) { return RValue_ToBool(&value.v); }
  static bool Exists(int32_t id) { return Truth(Call("time_source_exists", {Number(id)})); }
};

// Creation alone does not run a source: a frame passes without a call until time_source_start.
// With a period of one frame, the next frame then fires it.
TEST_F(TimeBuiltinsTest, CreatedSourceWaitsForStart) {
  int32_t id = CreateSource(TIME_SOURCE_ID_GAME);
  EXPECT_GE(id, 3);
  EXPECT_EQ(NumberOf("time_source_get_state", id), TIME_SOURCE_STATE_INITIAL);
  EXPECT_EQ(NumberOf("time_source_get_parent", id), TIME_SOURCE_ID_GAME);
  EXPECT_EQ(NumberOf("time_source_get_reps_remaining", id), 1);
  EXPECT_EQ(NumberOf("time_source_get_units", id), TIME_SOURCE_UNITS_FRAMES);
  Frame(1000);
  EXPECT_EQ(CallCount(), 0u);
  Call("time_source_start", {Number(id)});
  Frame(1000);
  EXPECT_EQ(CallCount(), 1u);
}

TEST_F(TimeBuiltinsTest, OptionalArgumentsGiveArgumentsRepetitionsAndExpiry) {
  Value callback = timesource_test::Recorder();
  Value args = timesource_test::NumberArray({4, 5});
  // After the callback come the optional callback arguments, the repetition count (-1 repeats
  // forever) and the expiry type.
  int32_t id = static_cast<int32_t>(
      Real(Call("time_source_create", {Number(TIME_SOURCE_ID_GLOBAL), Number(0.25), Number(0), callback,
                                       args, Number(-1), Number(0)})));
  // The fields have no built-in to read them all, so the object is fetched from the tree of the
  // global root, its parent. The null check has to stop the test before the pointer is used.
  auto* source = static_cast<CConfigurableTimeSource*>(g_TimeSourceGlobal.FindById(id));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->repetitions, -1);
  EXPECT_EQ(source->expiryType, 0);
  EXPECT_EQ(source->callback.argc, 2);
  EXPECT_EQ(NumberOf("time_source_get_period", id), 0.25);
  EXPECT_TRUE(IsUndefined(Call("time_source_get_reps_remaining", {Number(id)})));  // forever

  // Leaving out the optional arguments restores their defaults instead of keeping the old values:
  // repetitions go from -1 to 1, expiry type from 0 to 1, and the callback's argument count from 2
  // to 0. The first argument is the source's own id here, not a parent, and the object fetched
  // above is changed in place.
  Call("time_source_reconfigure", {Number(id), Number(3), Number(1), callback});
  EXPECT_EQ(source->repetitions, 1);
  EXPECT_EQ(source->expiryType, 1);
  EXPECT_EQ(source->callback.argc, 0);
  EXPECT_EQ(NumberOf("time_source_get_period", id), 3);
}

// Three arguments are one too few and eight are one too many. No source with id 3 exists at this
// point, yet the error is about the count, so the count is tested before the id is looked up.
TEST_F(TimeBuiltinsTest, WrongArgumentCountsAreReported) {
  Value callback = timesource_test::Recorder();
  Value created = Call("time_source_create", {Number(1), Number(1), Number(0)});
  EXPECT_EQ(RValue_ToReal(&created.v), -1);
  EXPECT_EQ(errors.Last(), "time_source_create: 4-7 arguments are required");
  Call("time_source_reconfigure",
       {Number(3), Number(1), Number(0), callback, Number(0), Number(1), Number(1), Number(0)});
  EXPECT_EQ(errors.Last(), "time_source_reconfigure: 4-7 arguments are required");
  // A refused create leaves no source behind.
  EXPECT_EQ(TimeSource_CountUser(), 0);
}

// Without the second argument a source that has children is refused and stays alive. Passing true
// removes it together with everything below it.
TEST_F(TimeBuiltinsTest, DestroyRefusesParentsUnlessAskedForTheTree) {
  int32_t parent = CreateSource(TIME_SOURCE_ID_GAME);
  int32_t child = CreateSource(parent);
  Call("time_source_destroy", {Number(parent)});
  EXPECT_TRUE(debug.Has("Error: Cannot destroy the time source (index " + std::to_string(parent) +
                        ") until its children have been destroyed\n"));
  EXPECT_TRUE(Exists(parent));
  Call("time_source_destroy", {Number(parent), value_test::Bool(1)});
  EXPECT_FALSE(Exists(parent));
  EXPECT_FALSE(Exists(child));
}

TEST_F(TimeBuiltinsTest, DestroyingRootTreeKeepsTheRoot) {
  CreateSource(TIME_SOURCE_ID_GLOBAL);
  // The inner call makes a source under the root and the outer one a child of it, so the tree to
  // be removed is two levels deep.
  CreateSource(CreateSource(TIME_SOURCE_ID_GLOBAL));
  int32_t game = CreateSource(TIME_SOURCE_ID_GAME);
  Call("time_source_destroy", {Number(TIME_SOURCE_ID_GLOBAL), value_test::Bool(1)});
  EXPECT_TRUE(Exists(TIME_SOURCE_ID_GLOBAL));
  EXPECT_TRUE(Exists(game));
  // Of the four sources created, the three under the global root are gone and the one under the
  // game root is left. The roots themselves are not counted.
  EXPECT_EQ(TimeSource_CountUser(), 1);
}

// Pausing a root that has a state also makes the sources below it report paused. The global root
// has no state, so pausing it is refused and asking for its state gives undefined.
TEST_F(TimeBuiltinsTest, PausingTheGameRootAndTheStatelessRoot) {
  int32_t id = CreateSource(TIME_SOURCE_ID_GAME);
  Call("time_source_start", {Number(id)});
  Call("time_source_pause", {Number(TIME_SOURCE_ID_GAME)});
  EXPECT_EQ(NumberOf("time_source_get_state", TIME_SOURCE_ID_GAME), TIME_SOURCE_STATE_PAUSED);
  EXPECT_EQ(NumberOf("time_source_get_state", id), TIME_SOURCE_STATE_PAUSED);
  Call("time_source_pause", {Number(TIME_SOURCE_ID_GLOBAL)});
  EXPECT_TRUE(debug.Has("Error: Cannot change the state of a stateless built-in time source\n"));
  EXPECT_TRUE(IsUndefined(Call("time_source_get_state", {Number(TIME_SOURCE_ID_GLOBAL)})));
}

TEST_F(TimeBuiltinsTest, RootsAndMissingIdsAreRefusedWithTheirMessages) {
  const char* kMissing = "Error: Index 77 does not correspond to an existing time source\n";
  // Each row is a call with one argument and the single line it must print. The call-later root,
  // id 2, is treated in two ways: call_cancel recognises it as built-in, while time_source_start
  // reports it as not existing.
  const struct {
    const char* builtin;
    int32_t id;
    const char* line;
  } cases[] = {
      {"time_source_destroy", TIME_SOURCE_ID_GAME, "Error: Cannot destroy a built-in time source\n"},
      {"time_source_stop", TIME_SOURCE_ID_GAME, "Error: Cannot stop a built-in time source\n"},
      {"time_source_reset", TIME_SOURCE_ID_GLOBAL, "Error: Cannot reset a built-in time source\n"},
      {"time_source_start", TIME_SOURCE_ID_GLOBAL,
       "Error: Cannot change the state of a stateless built-in time source\n"},
      {"call_cancel", TIME_SOURCE_ID_CALL_LATER, "Error: Cannot destroy a built-in time source\n"},
      {"time_source_start", 77, kMissing},
      {"time_source_resume", 77, kMissing},
      {"time_source_destroy", 77, kMissing},
      {"time_source_get_children", 77, kMissing},
      {"call_cancel", 77, kMissing},
      {"time_source_start", TIME_SOURCE_ID_CALL_LATER,
       "Error: Index 2 does not correspond to an existing time source\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.builtin);
    // Emptied for each row, since the comparison is with the whole log: a second line, or one left
    // from the previous row, would fail it.
    debug.lines.clear();
    Call(c.builtin, {Number(c.id)});
    EXPECT_EQ(debug.lines, (std::vector<std::string>{c.line}));
  }
  Value callback = timesource_test::Recorder();
  debug.lines.clear();
  // Kept out of the table because it needs four arguments; with one it would be refused for its
  // count. Its refusal uses the same words as time_source_reset.
  Call("time_source_reconfigure", {Number(TIME_SOURCE_ID_GAME), Number(1), Number(0), callback});
  EXPECT_EQ(debug.lines, (std::vector<std::string>{"Error: Cannot reset a built-in time source\n"}));
  // All these refusals went to the debug log, and none was raised as an error.
  EXPECT_TRUE(errors.All().empty());
}

TEST_F(TimeBuiltinsTest, GettersAnswerUndefinedWithoutACreatedSource) {
  for (const char* getter :
       {"time_source_get_period", "time_source_get_reps_completed", "time_source_get_reps_remaining",
        "time_source_get_units", "time_source_get_time_remaining", "time_source_get_state",
        "time_source_get_parent"}) {
    SCOPED_TRACE(getter);
    debug.lines.clear();
    EXPECT_TRUE(IsUndefined(Call(getter, {Number(55)})));
    EXPECT_EQ(
        debug.lines,
        (std::vector<std::string>{"Error: Index 55 does not correspond to an existing time source\n"}));
    // The game root does have a state to report, so this getter is skipped. The others give
    // undefined for it, just as for a missing id.
    if (std::string(getter) != "time_source_get_state") {
      EXPECT_TRUE(IsUndefined(Call(getter, {Number(TIME_SOURCE_ID_GAME)})));
    }
  }
  // Tested apart from the loop because the game root is a valid argument here and answers with an
  // array.
  EXPECT_TRUE(IsUndefined(Call("time_source_get_children", {Number(55)})));
  EXPECT_FALSE(Exists(55));
  // The call-later root is hidden from time_source_exists, although the other two roots are
  // reported as existing.
  EXPECT_FALSE(Exists(TIME_SOURCE_ID_CALL_LATER));
}

// Children come back in the order of their creation. A source without children gives an empty
// array, which differs from the undefined returned for a missing id.
TEST_F(TimeBuiltinsTest, ChildrenAreListedInOrder) {
  int32_t a = CreateSource(TIME_SOURCE_ID_GAME);
  int32_t b = CreateSource(TIME_SOURCE_ID_GAME);
  Value children = Call("time_source_get_children", {Number(TIME_SOURCE_ID_GAME)});
  ASSERT_EQ(RValue_Kind(&children.v), KIND_ARRAY);
  ASSERT_EQ(children.v.arr->Length(), 2);
  EXPECT_EQ(children.v.arr->ElementAt(0)->real, a);
  EXPECT_EQ(children.v.arr->ElementAt(1)->real, b);
  Value none = Call("time_source_get_children", {Number(a)});
  ASSERT_EQ(RValue_Kind(&none.v), KIND_ARRAY);
  EXPECT_EQ(none.v.arr->Length(), 0);
}

TEST_F(TimeBuiltinsTest, DestroyInsideTheCallbackEndsExistenceAtOnce) {
  int32_t id = CreateSource(TIME_SOURCE_ID_GAME);
  Call("time_source_start", {Number(id)});
  // Starts as true so that the test also fails if the callback never runs.
  bool existed = true;
  // The source destroys itself while its own callback is running, and existence is asked for
  // before that callback returns. The lambda refers to locals of this test, which are still alive
  // because it runs inside the Frame call below.
  timesource_test::OnCall() = [&] {
    Call("time_source_destroy", {Number(id)});
    existed = Exists(id);
  };
  Frame(1000);
  EXPECT_FALSE(existed);
  // Once the frame is over the source no longer counts either.
  EXPECT_EQ(TimeSource_CountUser(), 0);
}

TEST_F(TimeBuiltinsTest, CallLaterOnceAndLooping) {
  Value callback = timesource_test::Recorder();
  // A delay of 2 in units of 1 (frames): nothing happens on the first frame, the call comes on the
  // second, and the third adds none because the source has removed itself.
  double once = Real(Call("call_later", {Number(2), Number(1), callback}));
  EXPECT_GE(once, 3);
  Frame(1000);
  EXPECT_EQ(CallCount(), 0u);
  Frame(1000);
  EXPECT_EQ(CallCount(), 1u);
  Frame(1000);
  EXPECT_EQ(CallCount(), 1u);
  EXPECT_EQ(TimeSource_CountUser(), 0);

  // The fourth argument makes it repeat every frame. One call from before plus three frames gives
  // 4, and that number stays put after call_cancel.
  Value loop = Call("call_later", {Number(1), Number(1), callback, value_test::Bool(1)});
  for (int i = 0; i < 3; ++i) Frame(1000);
  EXPECT_EQ(CallCount(), 4u);
  // The handle goes back exactly as call_later returned it.
  Call("call_cancel", {loop});
  Frame(1000);
  EXPECT_EQ(CallCount(), 4u);
  EXPECT_EQ(TimeSource_CountUser(), 0);
}

// Both directions divide 60 by the argument: 60 / 0.5 = 120 and 60 / 120 = 0.5. Zero gives
// infinity, and so does a negative value: -3 does not give -20.
TEST_F(TimeBuiltinsTest, BeatsPerMinuteConversions) {
  EXPECT_EQ(Real(Call("time_seconds_to_bpm", {Number(0.5)})), 120);
  EXPECT_EQ(Real(Call("time_bpm_to_seconds", {Number(120)})), 0.5);
  EXPECT_TRUE(std::isinf(Real(Call("time_bpm_to_seconds", {Number(0)}))));
  EXPECT_TRUE(std::isinf(Real(Call("time_seconds_to_bpm", {Number(-3)}))));
}

}  // namespace
