/*
 * Checks how compiled code calls out: to built-ins by id, to scripts and methods, to extensions,
 * and through code entries and closures. The callees are probes that note what reached them in
 * g_Seen and return a value that depends on the route or the arguments, so a test can tell which
 * one ran. SetUp clears g_Seen and registers the probe built-in in fresh name tables. Tests that
 * need a script call DefineProbeScript first, which puts ProbeScript in slot 1, reached as id
 * 100001.
 */
#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "RegistryTestSupport.h"
#include "ValueTestSupport.h"
#include "runtime/Files/Code/CodeExtensionSeam.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Script/ScriptTableSeam.h"

namespace {

using value_test::ErrorCapture;
using value_test::Number;
using value_test::Value;

// What the last built-in or compiled function saw.
struct Seen {
  std::string name;
  uint32_t resultKind = 0;
  int32_t argc = -1;
  // Stays 0 when there is no first argument or it is not a string.
  int32_t firstRefCount = 0;
  KVObjectBase* self = nullptr;
  KVObjectBase* other = nullptr;
  int calls = 0;
};
Seen g_Seen;

// Notes the call before answering 42. The result's kind has to be read ahead of that write, since
// it shows what the caller left there.
void Probe(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args) {
  g_Seen.name = g_CurrentBuiltin.name ? g_CurrentBuiltin.name : "";
  g_Seen.resultKind = RValue_Kind(result);
  g_Seen.argc = argc;
  g_Seen.firstRefCount = argc > 0 && RValue_Kind(&args[0]) == KIND_STRING ? args[0].str->refCount : 0;
  g_Seen.self = self;
  g_Seen.other = other;
  ++g_Seen.calls;
  RValue_FromReal(result, 42);
}

// Gets its arguments as pointers, unlike the built-in above, and doubles the first: 3 gives 6.
// Without arguments it answers -1, which tells an empty call from a call with 0.
RValue* ProbeScript(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  g_Seen.self = self;
  g_Seen.other = other;
  g_Seen.argc = argc;
  ++g_Seen.calls;
  RValue_AssignReal(result, argc > 0 ? RValue_ToReal(args[0]) * 2 : -1);
  return result;
}
// Registered by name, so that CompiledGame_FindCodeIndex can find the entry once the compiled game
// is created.
KV_REGISTER_COMPILED("ksl_Script_call_test_probe", ProbeScript, nullptr);

// Maps function 0 to a library call, 1 and 2 to a call by id, and others to -1, a kind with no
// handler. The library index 30 + n differs from n, so a mix-up of the two would show in the
// result.
int32_t DescribeExtension(int32_t n, int32_t* libraryIndex) {
  *libraryIndex = 30 + n;
  return n == 0 ? EXTENSION_CALL_LIBRARY : n == 1 || n == 2 ? EXTENSION_CALL_BY_ID : -1;
}
void DllCall(KVObjectBase*, KVObjectBase*, int32_t libraryIndex, int32_t, RValue*, RValue* result) {
  RValue_FromReal(result, libraryIndex);
}
bool CallById(KVObjectBase*, KVObjectBase*, int32_t id, int32_t, RValue*, RValue* result) {
  if (id != 500001) return false;  // only function 1 exists behind the layer's call by id
  RValue_FromReal(result, id);
  return true;
}

class CompiledCodeCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    // The first function registered after the reset, so its id is 0, which the tests below pass as
    // a bare number.
    Function_Register("probe", Probe, -1);
    caller_ = Struct_Create();
    other_ = Struct_Create();
    g_Seen = Seen{};
  }
  void TearDown() override {
    g_ExtensionHooks = ExtensionHooks{};
    Code_FreeTable();
    Script_Free();
    CompiledGame_Free();
    registry_test::ResetRuntimeNames();
  }
  // The probe script as script slot 1 (slot 0 empty); constructor when asked.
  void DefineProbeScript(bool constructor) {
    // Has to come before the index lookup, which searches the table created here.
    CompiledGame_Create();
    const char* names[] = {nullptr, "ksl_Script_call_test_probe"};
    int32_t index = CompiledGame_FindCodeIndex("ksl_Script_call_test_probe");
    int32_t codes[] = {0, constructor ? (index | SCRIPT_CONSTRUCTOR_BIT) : index};
    ScriptTable_Define(2, names, codes);
  }
  KVObjectBase* caller_ = nullptr;
  KVObjectBase* other_ = nullptr;
};

TEST_F(CompiledCodeCallTest, ABuiltinCallCopiesArgumentsWithoutCountsAndNamesTheBuiltin) {
  Value text = value_test::String("sword");
  Value result = Number(7);
  RValue* args[] = {&text.v};
  // Stands for a built-in already running, so the test can see its name come back after the inner
  // call.
  BuiltinCallScope outer("outer", 0);
  KVC_CallBuiltin(caller_, other_, &result, 1, 0, args);
  EXPECT_EQ(g_Seen.name, "probe");
  // The result held 7 before the call, yet the built-in finds it undefined: the old value is
  // cleared first.
  EXPECT_EQ(g_Seen.resultKind, KIND_UNDEFINED);
  // Still 1 during the call, so the built-in's copy of the string adds no reference and must not
  // release one.
  EXPECT_EQ(g_Seen.firstRefCount, 1);
  EXPECT_EQ(g_Seen.self, caller_);
  EXPECT_EQ(g_Seen.other, other_);
  EXPECT_EQ(result->real, 42);
  EXPECT_STREQ(g_CurrentBuiltin.name, "outer");
  EXPECT_EQ(text->str->refCount, 1);
}

TEST_F(CompiledCodeCallTest, AnIdThatNamesNoBuiltinIsReportedNotCalled) {
  ErrorCapture errors;
  Value result = Number(7);
  // One past the single registered built-in, a negative id, and an id from the script range.
  for (int32_t id : {1, -1, 100000}) {
    KVC_CallBuiltin(caller_, other_, &result, 0, id, nullptr);
    EXPECT_EQ(errors.Last(), "attempting to call invalid built-in function " + std::to_string(id));
  }
  EXPECT_EQ(g_Seen.calls, 0);
  // The 7 survives, so a refused call leaves the result as it was.
  EXPECT_EQ(result->real, 7);
}

TEST_F(CompiledCodeCallTest, MethodsRunForTheirBoundSelfOrTheCallersSelf) {
  KVObjectBase* bound = Struct_Create();
  Value boundMethod, freeMethod;
  KVC_MakeMethod(&boundMethod, ProbeScript, bound);
  KVC_MakeMethod(&freeMethod, ProbeScript, nullptr);
  Value three = Number(3);
  RValue* args[] = {&three.v};
  Value result;
  KVC_CallMethod(caller_, other_, &result, 1, &boundMethod, args);
  // The bound object wins over the caller. The free method below has none and falls back to
  // caller_.
  EXPECT_EQ(g_Seen.self, bound);
  EXPECT_EQ(result->real, 6);
  KVC_CallMethod(caller_, other_, &result, 1, &freeMethod, args);
  EXPECT_EQ(g_Seen.self, caller_);
  EXPECT_EQ(g_Seen.other, other_);
}

TEST_F(CompiledCodeCallTest, NumbersCallTheFunctionTheirIdNames) {
  DefineProbeScript(false);
  Value result;
  Value builtinId = Number(0);
  KVC_CallMethod(caller_, other_, &result, 0, &builtinId, nullptr);
  EXPECT_EQ(g_Seen.name, "probe");
  EXPECT_EQ(g_Seen.self, caller_);
  Value five = Number(5);
  RValue* args[] = {&five.v};
  // An int32 id works like the real one above. 100001 is script slot 1, so ProbeScript doubles 5
  // to 10.
  Value scriptId = value_test::Int32(100001);
  KVC_CallMethod(caller_, other_, &result, 1, &scriptId, args);
  EXPECT_EQ(result->real, 10);

  ErrorCapture errors;
  Value invalid = Number(-1);
  // 100000 is slot 0, which DefineProbeScript leaves without a name, so the id is in range but has
  // nothing to run.
  Value emptySlot = Number(100000);
  for (RValue* callee : {&invalid, &emptySlot}) {
    errors.Clear();
    KVC_CallMethod(caller_, other_, &result, 0, callee, nullptr);
    ASSERT_EQ(errors.Count(), 2u);
    EXPECT_EQ(errors.All()[0], "attempting to call invalid function with script index " +
                                   std::to_string(static_cast<int>(callee->real)));
    EXPECT_EQ(errors.All()[1], "argument is not a method, unable to call");
  }
  errors.Clear();
  // A string is not looked up as a name, even when it spells a registered built-in.
  Value text = value_test::String("probe");
  KVC_CallMethod(caller_, other_, &result, 0, &text, nullptr);
  EXPECT_EQ(errors.Last(), "argument is not a method, unable to call");
}

// A kind-2 function goes to the extension layer with its whole id; finding none is reported.
TEST_F(CompiledCodeCallTest, ExtensionCallsByKind) {
  g_ExtensionHooks.describe = DescribeExtension;
  g_ExtensionHooks.dllCall = DllCall;
  g_ExtensionHooks.callById = CallById;
  Value result;
  // Function 0 is described as a library call with index 30 + 0, and DllCall hands that index
  // back.
  KVC_CallExtension(caller_, other_, &result, 0, 500000, nullptr);
  EXPECT_EQ(result->real, 30);
  KVC_CallExtension(caller_, other_, &result, 0, 500001, nullptr);
  EXPECT_EQ(result->real, 500001);
  ErrorCapture errors;
  // These fail at different points: 500002 is described as a call by id but CallById returns
  // false, while 500003 already gets -1 from the description. The message is the same.
  for (int32_t id : {500002, 500003}) {
    errors.Clear();
    KVC_CallExtension(caller_, other_, &result, 0, id, nullptr);
    EXPECT_EQ(errors.Last(), "extension function " + std::to_string(id) + " not found, unable to call");
  }
}

TEST_F(CompiledCodeCallTest, AnArgumentVectorPadsToTheDeclaredCount) {
  Value text = value_test::String("a");
  RValue* given[] = {&text.v};
  KVCArguments vector;
  // One argument is given and three are declared, so the last two slots are filled with undefined.
  KVC_ArgumentsInit(&vector, 1, 3, given);
  ASSERT_EQ(vector.count, 3);
  EXPECT_STREQ(RValue_AsString(vector.values[0]), "a");
  // Unlike the arguments of a built-in call, the vector holds a counted reference: 1 becomes 2,
  // and freeing the vector brings it back to 1.
  EXPECT_EQ(text->str->refCount, 2);
  EXPECT_EQ(RValue_Kind(vector.values[1]), KIND_UNDEFINED);
  EXPECT_EQ(RValue_Kind(vector.values[2]), KIND_UNDEFINED);
  KVC_ArgumentsFree(&vector);
  EXPECT_EQ(text->str->refCount, 1);
  EXPECT_EQ(vector.values, nullptr);
}

TEST_F(CompiledCodeCallTest, MethodsOfOneScriptShareItsStatics) {
  DefineProbeScript(true);
  Value first, second;
  KVC_MakeMethod(&first, ProbeScript, nullptr);
  KVC_MakeMethod(&second, ProbeScript, caller_);
  auto* a = static_cast<CScriptRef*>(first->obj);
  auto* b = static_cast<CScriptRef*>(second->obj);
  ASSERT_NE(a->statics, nullptr);
  // The two methods differ in their bound self, but the statics belong to the script, so both
  // point to one object.
  EXPECT_EQ(a->statics, b->statics);
  EXPECT_EQ(KVC_GetStaticObject(100001), a->statics);
  EXPECT_STREQ(a->statics->className, "ksl_Script_call_test_probe");
  EXPECT_NE(a->flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
  // Just below 100000, where script ids start.
  EXPECT_EQ(KVC_GetStaticObject(99999), nullptr);
  EXPECT_EQ(KVC_GetStaticObject(100000), nullptr);  // an empty slot and no code entry
}

TEST_F(CompiledCodeCallTest, CodeEntriesRunConstantsAndCompiledFunctions) {
  DefineProbeScript(false);
  CCode* constant = Code_GetCode(Code_Add(0, CODE_KIND_CONSTANT - 1));
  RValue_InitString(&constant->constant, "banner");
  Value result;
  EXPECT_TRUE(Code_Execute(caller_, other_, constant, &result, 0));
  EXPECT_STREQ(RValue_AsString(&result), "banner");

  CCode* script = Code_GetCode(Code_Add(CompiledGame_FindCodeIndex("ksl_Script_call_test_probe"), 0));
  EXPECT_EQ(script->isScript, 1);
  EXPECT_TRUE(Code_Execute(caller_, other_, script, &result, 0));
  EXPECT_EQ(g_Seen.argc, 0);
  // The entry runs with no arguments, so ProbeScript takes its -1 branch.
  EXPECT_EQ(result->real, -1);
  EXPECT_EQ(Code_GetCode(Code_Add(-1, 0)), nullptr);
  int32_t listed = g_CodeCount;
  Code_FreeTable();
  // The rejected index -1 added nothing, so freeing the table removes the constant and the script
  // entry, two in all.
  EXPECT_EQ(g_CodeCount, listed - 2);
}

// An entry leaves the global list from its middle, its head or its far end, the others kept in
// their order.
TEST_F(CompiledCodeCallTest, AnEntryLeavesTheListWhereverItStands) {
  auto listed = [] {
    std::vector<CCode*> entries;
    for (CCode* code = g_CodeList; code != nullptr; code = code->next) entries.push_back(code);
    return entries;
  };
  // The list is global and may already hold entries, so the checks compare against this snapshot
  // instead of an empty list.
  const std::vector<CCode*> before = listed();
  const int32_t count = g_CodeCount;
  CCode* oldest = new CCode(0, CODE_KIND_CONSTANT - 1);
  CCode* middle = new CCode(0, CODE_KIND_CONSTANT - 1);
  CCode* newest = new CCode(0, CODE_KIND_CONSTANT - 1);
  // A new entry goes to the head, so the expected list is the test's own entries, newest first,
  // followed by the earlier ones.
  auto withBefore = [&](std::vector<CCode*> entries) {
    entries.insert(entries.end(), before.begin(), before.end());
    return entries;
  };
  EXPECT_EQ(listed(), withBefore({newest, middle, oldest}));
  delete middle;
  EXPECT_EQ(listed(), withBefore({newest, oldest}));
  delete newest;  // the head
  EXPECT_EQ(listed(), withBefore({oldest}));
  // Added right after the head was deleted, to show that the list head was moved on to a live
  // entry.
  CCode* again = new CCode(0, CODE_KIND_CONSTANT - 1);
  EXPECT_EQ(listed(), withBefore({again, oldest}));
  EXPECT_EQ(g_CodeCount, count + 2);
  // Now stands behind the entry just added, so it is unlinked from behind the head.
  delete oldest;
  delete again;
  EXPECT_EQ(listed(), before);
  EXPECT_EQ(g_CodeCount, count);
}

TEST_F(CompiledCodeCallTest, AClosureReturnsWhatItsFirstCapturePointsTo) {
  Value a = value_test::String("captured");
  Value b = Number(2);
  LambdaClosure closure;
  Lambda_Capture2(&closure, &a.v, &b.v);
  Value result;
  // The result is the string, the first capture, and not the number 2. Both captures still count
  // in the closure.
  Lambda_ReturnCapturedValue(&result, &closure);
  EXPECT_STREQ(RValue_AsString(&result), "captured");
  EXPECT_EQ(closure.count, 2);
}

}  // namespace
