// The method and weak-reference built-ins, called directly.
#include <gtest/gtest.h>

#include <vector>

#include "MathStringsTestSupport.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/GCTestSupport.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/FunctionMathMethods.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Script/ScriptTableSeam.h"

namespace {

using namespace math_builtins;
using namespace strings_test;
using value_test::ErrorCapture;

// What the last call of the probe built-in or the recording script saw.
struct Seen {
  KVObjectBase* self = nullptr;
  std::vector<double> arguments;
  // Counts up across calls, while self and the arguments are replaced by each one. Tests assign a
  // fresh Seen before they rely on the count.
  int calls = 0;
};
Seen g_Seen;

// Gives a fixed 42, which cannot be confused with the recording script's result, the argument
// count. A built-in gets its arguments as one run of values, a script as an array of pointers.
void ProbeBuiltin(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t argc, RValue* args) {
  g_Seen.self = self;
  g_Seen.arguments.clear();
  for (int32_t i = 0; i < argc; ++i) g_Seen.arguments.push_back(RValue_ToReal(&args[i]));
  ++g_Seen.calls;
  RValue_FromReal(result, 42);
}

// Reads its three arguments through the argument readers, as every built-in does.
void SumOfThree(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  // The readers count from 0 but their messages count from 1, so a bad value at index 1 is
  // reported as argument 2.
  RValue_FromReal(result, KVGR(args, 0) + KVGR(args, 1) + KVGR(args, 2));
}

// Returns the argument count, so a caller can tell from the result alone that the script ran and
// how much it was given.
RValue* RecordScript(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  g_Seen.self = self;
  g_Seen.arguments.clear();
  for (int32_t i = 0; i < argc; ++i) g_Seen.arguments.push_back(RValue_ToReal(args[i]));
  ++g_Seen.calls;
  RValue_AssignReal(result, argc);
  return result;
}
KV_REGISTER_COMPILED("ksl_Script_method_test_record", RecordScript, nullptr);

// Empties the array it was called over before it reads its arguments.
RefDynamicArrayOfRValue* g_ArrayToEmpty = nullptr;
// The order matters: the array is emptied before any argument is read, so arguments that still
// pointed into it would be lost by the time they are recorded.
RValue* EmptyThenRecord(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  if (g_ArrayToEmpty != nullptr) g_ArrayToEmpty->ReleaseElements();
  return RecordScript(self, other, result, argc, args);
}
KV_REGISTER_COMPILED("ksl_Script_method_test_empty", EmptyThenRecord, nullptr);

// Script ids here are 100000 plus the slot in the table that SetUp defines, so 100001 is slot 1
// and 100000 names the empty slot.
constexpr int32_t kRecordId = 100001;  // slot 0 stays empty
constexpr int32_t kEmptyId = 100002;
constexpr int32_t kInstanceId = 100005;

class MathMethodsTest : public ::testing::Test {
 protected:
  // The code indexes are looked up by name in the compiled game, so the game must be created
  // before the script table is defined from them.
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    // Takes a place ahead of the others, so that probe is not the first name registered here.
    Function_Register("unrelated", registry_test::Nothing, 0);
    Function_Register("probe", ProbeBuiltin, 3);
    Function_Register("sum_of_three", SumOfThree, 3);
    CompiledGame_Create();
    const char* names[] = {nullptr, "ksl_Script_method_test_record", "ksl_Script_method_test_empty"};
    const int32_t codes[] = {0, CompiledGame_FindCodeIndex("ksl_Script_method_test_record"),
                             CompiledGame_FindCodeIndex("ksl_Script_method_test_empty")};
    ScriptTable_Define(3, names, codes);
    InstanceSeam_Reset();
    InstanceSeam_DefineObject(0, "obj_probe", -1);
    InstanceSeam_StartRoom();
    // The instance has to be in the room for a plain number, kInstanceId, to find it when used as
    // a method's context.
    instance_ = new CInstance(0, 0, kInstanceId, 0);
    InstanceSeam_AddToRoom(instance_);
    g_Seen = Seen{};
  }
  // Instances go first, then the script table, then the compiled game, the reverse of the order in
  // which SetUp made them.
  void TearDown() override {
    InstanceSeam_Reset();
    Script_Free();
    CompiledGame_Free();
    KVC_ForgetCaches();
    registry_test::ResetRuntimeNames();
  }

  static Value Method(const Value& context, const Value& function) {
    return Call(F_Method, "method", {context, function});
  }
  static Value Struct(KVObjectBase* object) {
    Value value;
    RValue_FromObject(&value.v, object);
    return value;
  }
  // Calls the value as compiled code calls a method, with three arguments.
  static double Invoke(const Value& method, KVObjectBase* self) {
    // The arguments are locals reached through pointers, so they stay alive for the whole call.
    // The second object passed to the call is null.
    Value a = Number(1), b = Number(2), c = Number(3);
    RValue* args[] = {&a.v, &b.v, &c.v};
    Value result;
    KVC_CallMethod(self, nullptr, &result.v, 3, &method.v, args);
    return RValue_ToReal(&result.v);
  }

  CInstance* instance_ = nullptr;
};

TEST_F(MathMethodsTest, AScriptMethodIsBoundToItsContext) {
  KVObjectBase* caller = Struct_Create();
  KVObjectBase* bound = Struct_Create();
  struct Case {
    const char* label;
    Value context;
    KVObjectBase* runsFor;
    Value self;
  };
  // An unbound method runs for whoever calls it, and a bound one ignores the caller. A context
  // given as an instance id runs for that instance, yet method_get_self hands back the number and
  // not the instance.
  const Case cases[] = {
      {"unbound", Undefined(), caller, Undefined()},
      {"struct", Struct(bound), bound, Struct(bound)},
      {"instance id", Number(kInstanceId), instance_, Number(kInstanceId)},
  };
  for (const Case& c : cases) {
    Value method = Method(c.context, Number(kRecordId));
    ASSERT_EQ(RValue_Kind(&method.v), KIND_STRUCT) << c.label;
    EXPECT_STREQ(method.v.obj->className, "method");
    EXPECT_EQ(method.v.obj->prototype, Method_SharedPrototype());
    Value self = Call(F_MethodGetSelf, "method_get_self", {method});
    EXPECT_EQ(Describe(self), Describe(c.self)) << c.label;
    // Describe prints only the kind for a struct, so two different structs look alike as text and
    // the object itself has to be compared.
    if (RValue_Kind(&c.self.v) == KIND_STRUCT) {
      EXPECT_EQ(self.v.obj, bound);
    }
    EXPECT_EQ(Describe(Call(F_MethodGetIndex, "method_get_index", {method})), Describe(Number(kRecordId)));
    // The 3 is the argument count returned by the recording script.
    EXPECT_EQ(Invoke(method, caller), 3);
    EXPECT_EQ(g_Seen.self, c.runsFor) << c.label;
  }
}

// Binding a method again takes the script from the given method but replaces its context. The
// statics belong to the script, so both methods point at the same object, the one
// KVC_GetStaticObject returns for that id.
TEST_F(MathMethodsTest, MethodsOfOneScriptShareItsStaticsAndARebindKeepsTheScript) {
  KVObjectBase* first = Struct_Create();
  KVObjectBase* second = Struct_Create();
  Value a = Method(Struct(first), Number(kRecordId));
  Value b = Method(Struct(second), a);
  ASSERT_EQ(RValue_Kind(&b.v), KIND_STRUCT);
  const auto* methodA = static_cast<CScriptRef*>(a.v.obj);
  const auto* methodB = static_cast<CScriptRef*>(b.v.obj);
  ASSERT_NE(methodA->statics, nullptr);
  EXPECT_EQ(methodA->statics, methodB->statics);
  EXPECT_EQ(methodA->statics, KVC_GetStaticObject(kRecordId));
  EXPECT_EQ(Call(F_MethodGetSelf, "method_get_self", {b}).v.obj, second);
  EXPECT_EQ(Describe(Call(F_MethodGetIndex, "method_get_index", {b})), Describe(Number(kRecordId)));
}

TEST_F(MathMethodsTest, ABuiltinIndexGivesACallableNativeFunction) {
  KVObjectBase* bound = Struct_Create();
  int32_t probe = -1;
  // The index depends on the order of registration, so it is looked up by name instead of being
  // written as a constant.
  ASSERT_TRUE(Function_FindByName("probe", &probe));
  Value method = Method(Struct(bound), Number(probe));
  ASSERT_EQ(RValue_Kind(&method.v), KIND_STRUCT);
  EXPECT_EQ(Describe(Call(F_MethodGetIndex, "method_get_index", {method})), Describe(Number(probe)));
  // The caller is a fresh struct, so seeing bound as self afterwards proves that the context won
  // over the caller.
  EXPECT_EQ(Invoke(method, Struct_Create()), 42);
  EXPECT_EQ(g_Seen.self, bound);
  EXPECT_EQ(g_Seen.arguments, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Method_GetFunctionIndex(method.v.obj), probe);
}

TEST_F(MathMethodsTest, FunctionsThatNameNothingGiveUndefined) {
  ErrorCapture errors;
  // These are a negative id, the empty slot 100000, an id past the three-slot table, a valid id
  // with bit 24 also set (16877217), a number that is neither a script nor a registered built-in
  // here, and a struct that is no method. Each must give undefined without an error.
  const Value functions[] = {Number(-1), Number(kRecordId - 1), Number(kRecordId + 5),
                             Number(kRecordId | (1 << 24)), Number(5000), Struct(Struct_Create())};
  for (const Value& function : functions) {
    EXPECT_EQ(Describe(Method(Undefined(), function)), "undefined") << Describe(function);
  }
  EXPECT_EQ(errors.Count(), 0u) << errors.Last();
  // Neither query accepts a bare number, even one that is a valid script id: only a method value
  // has an index or a self to give.
  EXPECT_EQ(Describe(Call(F_MethodGetIndex, "method_get_index", {Number(5)})), "undefined");
  EXPECT_EQ(Describe(Call(F_MethodGetSelf, "method_get_self", {Number(kRecordId)})), "undefined");
}

TEST_F(MathMethodsTest, AContextNamingNoInstanceIsReported) {
  ErrorCapture errors;
  // Unlike an unknown function, which quietly gives undefined, a context id that finds no instance
  // is reported, and the result is still undefined.
  Value method = Method(Number(12345678), Number(kRecordId));
  EXPECT_EQ(errors.Last(), "Unable to find instance for id 12345678");
  EXPECT_EQ(Describe(method), "undefined");
}

TEST_F(MathMethodsTest, MethodCallTakesItsArgumentsFromARangeOfTheArray) {
  Value method = Method(Undefined(), Number(kRecordId));
  Value values = Array({Number(1), Number(2), Number(3)});
  struct Case {
    std::vector<Value> range;
    std::vector<double> expected;
  };
  // The optional values are an offset and a count. A negative offset counts from the end, so -1 in
  // a length of 3 is index 2. A negative count walks backwards: from index 2, -2 reads 3 and then
  // 2. Counts that run past either end are cut short, so offset 1 with count 9 gives two elements.
  const Case cases[] = {
      {{}, {1, 2, 3}},
      {{Number(1)}, {2, 3}},
      {{Number(2), Number(-2)}, {3, 2}},
      {{Number(-1)}, {3}},
      {{Number(0), Number(2)}, {1, 2}},
      {{Number(1), Number(9)}, {2, 3}},
      {{Number(3)}, {}},
      {{Number(-10)}, {1, 2, 3}},      // still negative after adding the length: from the start
      {{Number(5), Number(-1)}, {3}},  // a backward walk starts at the last element
      {{Number(3), Number(-9)}, {3, 2, 1}},
      {{Number(0), Number(-5)}, {1}},
  };
  for (const Case& c : cases) {
    std::vector<Value> args = {method, values};
    args.insert(args.end(), c.range.begin(), c.range.end());
    g_Seen = Seen{};
    Value result = Call(F_MethodCall, "method_call", args);
    EXPECT_EQ(g_Seen.arguments, c.expected) << (c.range.empty() ? "all" : Describe(c.range[0]));
    // For offset 3 the recorded arguments are empty whether or not the script ran. A result of 0
    // instead of undefined shows that it did run, with no arguments.
    EXPECT_EQ(Describe(result), Describe(Number(static_cast<double>(c.expected.size()))));
  }
  g_Seen = Seen{};
  // A plain script id works in place of a method value.
  Call(F_MethodCall, "method_call", {Number(kRecordId), values, Number(1)});
  EXPECT_EQ(g_Seen.arguments, (std::vector<double>{2, 3}));

  ErrorCapture errors;
  Call(F_MethodCall, "method_call", {method, Number(1)});
  EXPECT_EQ(errors.Last(), "method_call : argument 1 must be an array");
  g_Seen = Seen{};
  // With no array given the function is not called at all, which the reset counter shows.
  Call(F_MethodCall, "method_call", {method});
  EXPECT_EQ(g_Seen.calls, 0);
}

// A built-in called through a method value is the current built-in of its own call: its readers
// see the arguments it was given (not the caller's count) and name it in their messages.
TEST_F(MathMethodsTest, ABuiltinMethodIsCalledAsItselfWithItsOwnArguments) {
  int32_t id = -1;
  ASSERT_TRUE(Function_FindByName("sum_of_three", &id));
  ErrorCapture errors;
  Value method = Method(Undefined(), Number(id));
  EXPECT_EQ(Describe(Call(F_MethodCall, "method_call", {method, Array({Number(1), Number(2), Number(3)})})),
            Describe(Number(6)));
  EXPECT_EQ(errors.Count(), 0u) << errors.Last();
  Call(F_MethodCall, "method_call", {method, Array({Number(1), String("x"), Number(3)})});
  EXPECT_EQ(errors.Last().rfind("sum_of_three argument 2 incorrect type", 0), 0u) << errors.Last();
  // An array callback: array_reduce calls it with (previous, element, index).
  errors.Clear();
  // With no starting value the first element is the previous one, so there is a single call with
  // (1, 5, 1), which sums to 7.
  EXPECT_EQ(Describe(Call(F_ArrayReduce, "array_reduce", {Array({Number(1), Number(5)}), method})),
            Describe(Number(7)));
  EXPECT_EQ(errors.Count(), 0u) << errors.Last();
}

// The called function gets values of its own: emptying the array under it changes nothing.
TEST_F(MathMethodsTest, MethodCallArgumentsOutliveChangesToTheArray) {
  Value values = Array({Number(4), String("five"), Number(6)});
  g_ArrayToEmpty = values.v.arr;
  Call(F_MethodCall, "method_call", {Number(kEmptyId), values});
  // Cleared so that a later run of the emptying script does not touch an array that may be gone.
  g_ArrayToEmpty = nullptr;
  // Must stop the test on a wrong size, since the next lines index the vector. Index 1 is left out
  // because "five" has no number to compare.
  ASSERT_EQ(g_Seen.arguments.size(), 3u);
  EXPECT_EQ(g_Seen.arguments[0], 4);
  EXPECT_EQ(g_Seen.arguments[2], 6);
  // Confirms that the array really was emptied during the call; otherwise the checks above would
  // prove nothing.
  EXPECT_EQ(values.v.arr->length, 0);
}

// --- Weak references ---------------------------------------------------------------------------

class MathWeakRefTest : public gc_test::GCTest {
 protected:
  // Checks the kind of object as well as the struct kind, because a weak reference is itself a
  // struct value.
  Value WeakRefTo(KVObjectBase* target) {
    Value ref = Call(F_WeakRefCreate, "weak_ref_create", {Struct(target)});
    EXPECT_EQ(RValue_Kind(&ref.v), KIND_STRUCT);
    EXPECT_EQ(ref.v.obj->objectKind, OBJECT_KIND_WEAKREF);
    return ref;
  }
  static Value Struct(KVObjectBase* object) {
    Value value;
    RValue_FromObject(&value.v, object);
    return value;
  }
  // Returns text so that a test can tell undefined, given for a struct that is no weak reference,
  // from false, given for a dead target.
  static std::string Alive(const Value& ref) {
    return Describe(Call(F_WeakRefAlive, "weak_ref_alive", {ref}));
  }
};

TEST_F(MathWeakRefTest, AReferenceDiesWithItsCollectedTarget) {
  KVObjectBase* kept = Struct_Create();
  KVObjectBase* lost = Struct_Create();
  Value live = WeakRefTo(kept);
  Value dead = WeakRefTo(lost);
  // Both weak references are linked to the root so that they survive the collection. Of the
  // targets only kept is linked: lost is reachable through its weak reference alone, which must
  // not keep it alive.
  gc_test::Link(root, "kept", kept);
  gc_test::Link(root, "live", live.v.obj);
  gc_test::Link(root, "dead", dead.v.obj);
  // Asked before the collection as well, so that the false afterwards is known to come from the
  // collection.
  EXPECT_EQ(Alive(dead), "true");
  Collect(0);
  EXPECT_EQ(Alive(live), "true");
  EXPECT_EQ(Alive(dead), "false");

  struct Case {
    std::vector<Value> args;
    const char* expected;
  };
  // The optional values are an offset and a count. An element that is no weak reference makes the
  // answer undefined even after a live one. An offset equal to the length or a count of 0 leaves
  // nothing to look at, which gives undefined and not false.
  const Case cases[] = {
      {{Array({dead, live})}, "true"},
      {{Array({dead})}, "false"},
      {{Array({live, Number(5)})}, "undefined"},
      {{Array({dead, live}), Number(1)}, "true"},
      {{Array({live, dead}), Number(1)}, "false"},
      {{Array({live, dead}), Number(-1)}, "true"},  // a negative offset starts at 0, one shorter
      {{Array({dead, live}), Number(0), Number(1)}, "false"},
      {{Array({dead, live}), Number(2)}, "undefined"},
      {{Array({dead, live}), Number(0), Number(0)}, "undefined"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(Call(F_WeakRefAnyAlive, "weak_ref_any_alive", c.args)), c.expected)
        << c.args.size() << " " << (c.args.size() > 1 ? Describe(c.args[1]) : "");
  }
}

TEST_F(MathWeakRefTest, WrongArgumentsAreReported) {
  ErrorCapture errors;
  struct Case {
    BuiltinFunctionHandler handler;
    const char* name;
    std::vector<Value> args;
    const char* message;
  };
  KVObjectBase* target = Struct_Create();
  // Wrong counts and wrong kinds have separate messages, and an empty array is reported as
  // invalid, unlike an empty range within a filled array, which just gives undefined.
  const Case cases[] = {
      {F_WeakRefCreate, "weak_ref_create", {}, "incorrect number of arguments to weak_ref_create"},
      {F_WeakRefCreate, "weak_ref_create", {Number(5)}, "invalid argument passed to weak_ref_create"},
      {F_WeakRefAlive, "weak_ref_alive", {Struct(target), Number(1)}, "incorrect number of arguments to weak_ref_alive"},
      {F_WeakRefAnyAlive, "weak_ref_any_alive", {}, "incorrect number of arguments to weak_ref_any_alive"},
      {F_WeakRefAnyAlive, "weak_ref_any_alive", {Number(1)}, "first argument to weak_ref_any_alive is not an array"},
      {F_WeakRefAnyAlive, "weak_ref_any_alive", {Array({})}, "array passed to weak_ref_any_alive is invalid"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the last message cannot be one left over from the case
    // before.
    errors.Clear();
    Value result = Call(c.handler, c.name, c.args);
    EXPECT_EQ(errors.Last(), c.message);
    EXPECT_EQ(Describe(result), "undefined") << c.message;
  }
  errors.Clear();
  EXPECT_EQ(Alive(Struct(target)), "undefined");  // a struct that is no weak reference
  EXPECT_EQ(errors.Count(), 0u);
}

}  // namespace
