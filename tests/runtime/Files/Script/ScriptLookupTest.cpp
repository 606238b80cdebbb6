// The script table's lookups and runs by id: empty slots are missing everywhere, the higher of
// two equal names wins, the "ksl_Script_" prefix is optional in searches and dropped in names.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Script/ScriptTableSeam.h"

namespace {

using script_test::Calls;
using script_test::CodeIndex;

// Owns one RValue for a scope. It starts as undefined, and the destructor releases any reference a
// call stored in it, also when a failed ASSERT returns from the test early.
struct Value {
  RValue v{};
  Value() {
    v.flags = 0;
    RValue_InitUndefined(&v);
  }
  ~Value() { RValue_FreeIfRef(&v); }
};

class ScriptLookupTest : public ::testing::Test {
 protected:
  // Slots: 0 roll, 1 empty, 2 "plain" (no prefix, hit), 3 roll again (constructor), 4 throw,
  // 5 nested.
  void SetUp() override {
    // Must come before the CodeIndex calls, which look names up in this record.
    CompiledGame_Create();
    const char* names[] = {script_test::kRoll, nullptr,           "plain",
                           script_test::kRoll, script_test::kThrow, script_test::kNested};
    const int32_t roll = CodeIndex(script_test::kRoll);
    // Runs parallel to names. Slots 0 and 3 carry the same code index and differ only in the
    // constructor bit, so a lookup by name or by function has two candidates to choose from.
    int32_t codes[] = {roll,
                       0,
                       CodeIndex(script_test::kHit),
                       roll | SCRIPT_CONSTRUCTOR_BIT,
                       CodeIndex(script_test::kThrow),
                       CodeIndex(script_test::kNested)};
    ScriptTable_Define(6, names, codes);
    // The log is one static vector shared by the whole test program, so entries of an earlier test
    // would still be in it.
    Calls().clear();
    self_ = Struct_Create();
    other_ = Struct_Create();
  }
  // Scripts point at entries of the compiled-code record, so the table is freed before the record.
  // The handler is reset because one of the tests installs the throwing one, and it is global to
  // the process.
  void TearDown() override {
    Script_Free();
    CompiledGame_Free();
    Error_SetHandler(nullptr);
  }

  // Two separate objects, so that a run which swapped self and other would be noticed.
  KVObjectBase* self_ = nullptr;
  KVObjectBase* other_ = nullptr;
};

TEST_F(ScriptLookupTest, AnEmptySlotIsMissingEverywhere) {
  EXPECT_EQ(Script_Count(), 6);
  EXPECT_EQ(Script_Get(1), nullptr);
  EXPECT_EQ(g_Scripts.names[1], nullptr);
  EXPECT_FALSE(Script_Exists(1));
  EXPECT_FALSE(Script_Exists(SCRIPT_ID_BASE + 1));
  EXPECT_STREQ(Script_GetName(1), "<undefined>");
  Value result;
  // A known number is stored first; an undefined result could not be told from one that the failed
  // run had reset.
  RValue_FromReal(&result.v, 99);
  EXPECT_FALSE(Script_Perform(SCRIPT_ID_BASE + 1, self_, other_, 0, &result.v, nullptr));
  EXPECT_EQ(RValue_ToReal(&result.v), 99) << "the result is left untouched";
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ScriptLookupTest, IdsAndSlotsAnswerAlike) {
  struct Case {
    // Values from SCRIPT_ID_BASE up are ids, smaller ones are plain slots; both forms must lead to
    // the same script.
    int32_t idOrSlot;
    bool exists;
    const char* name;
  };
  // With six slots, 5 is the last valid one and 6 the first past the end, in either form. Negative
  // numbers are missing too, including the negated base, which must not be folded back to slot 0.
  const Case cases[] = {
      {0, true, "script_test_roll"},          {SCRIPT_ID_BASE, true, "script_test_roll"},
      {2, true, "plain"},                     {SCRIPT_ID_BASE + 2, true, "plain"},
      {5, true, "script_test_nested"},        {6, false, "<undefined>"},
      {SCRIPT_ID_BASE + 6, false, "<undefined>"}, {-1, false, "<undefined>"},
      {-SCRIPT_ID_BASE, false, "<undefined>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Script_Exists(c.idOrSlot), c.exists) << c.idOrSlot;
    EXPECT_STREQ(Script_GetName(c.idOrSlot), c.name) << c.idOrSlot;
  }
}

TEST_F(ScriptLookupTest, NameSearchesFindTheHigherSlotWithOrWithoutThePrefix) {
  struct Case {
    const char* name;
    // The two searches answer in different units: the exact one gives a bare slot, the other gives
    // SCRIPT_ID_BASE plus the slot. Both give -1 for a miss.
    int32_t exact;  // slot
    int32_t byName;  // id
  };
  // kRoll sits in slots 0 and 3, so 3 is expected. "script_test_roll" is stored nowhere in that
  // form: the exact search misses, while the other one adds the prefix and reaches slot 3.
  const Case cases[] = {
      {script_test::kRoll, 3, SCRIPT_ID_BASE + 3},
      {"script_test_roll", -1, SCRIPT_ID_BASE + 3},
      {"plain", 2, SCRIPT_ID_BASE + 2},
      {"ksl_Script_plain", -1, -1},  // the prefix is only ever added
      {"absent", -1, -1},
      {"", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Script_FindExact(c.name), c.exact) << c.name;
    EXPECT_EQ(Script_FindByName(c.name), c.byName) << c.name;
  }
  EXPECT_EQ(Script_FindByName(nullptr), -1);
  // The general function lookup covers scripts as well and hands back the id, not the slot.
  // Starting at -1 shows that the call wrote it.
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName("plain", &id));
  EXPECT_EQ(id, SCRIPT_ID_BASE + 2);
}

// The search's index of the names follows the table: one defined again (as each run's load
// fills it) answers with its own slots, an emptied one with none.
TEST_F(ScriptLookupTest, NameSearchesFollowATableFilledAgain) {
  // This search has to come before the table is replaced: it makes the index answer for the old
  // contents, so that a stale index would show up below as slot 2 for "plain".
  ASSERT_EQ(Script_FindByName("plain"), SCRIPT_ID_BASE + 2);
  const char* names[] = {"plain", "other"};
  const int32_t hit = CodeIndex(script_test::kHit);
  int32_t codes[] = {hit, hit};
  ScriptTable_Define(2, names, codes);
  EXPECT_EQ(Script_FindByName("plain"), SCRIPT_ID_BASE + 0);
  EXPECT_EQ(Script_FindByName("other"), SCRIPT_ID_BASE + 1);
  EXPECT_EQ(Script_FindByName("script_test_roll"), -1);
  // TearDown calls Script_Free again, so freeing an already empty table has to be harmless.
  Script_Free();
  EXPECT_EQ(Script_FindByName("plain"), -1);
}

TEST_F(ScriptLookupTest, ScriptsAreBoundToTheirNativeFunctionsAndHaveNoCodeEntry) {
  const CompiledFunctionEntry* roll = CompiledGame_Entry(CodeIndex(script_test::kRoll));
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(Script_Get(0)->native, roll);
  EXPECT_EQ(Script_Get(3)->native, roll) << "the constructor bit is masked off";
  EXPECT_TRUE(Script_Get(3)->IsConstructor());
  EXPECT_FALSE(Script_Get(0)->IsConstructor());
  EXPECT_EQ(Script_Get(0)->GetCode(), nullptr);
  // Lookup by function prefers the lowest slot, the opposite of lookup by name: slots 0 and 3
  // share this function and slot 0 is returned.
  EXPECT_EQ(Script_FindByNativeFunction(roll->function.script), Script_Get(0)) << "the first one";
  EXPECT_EQ(Script_FindByNativeFunction(nullptr), nullptr);
  EXPECT_EQ(Script_FindByCodeIndex(CodeIndex(script_test::kRoll)), nullptr)
      << "only bytecode scripts have code entries";
}

TEST_F(ScriptLookupTest, PerformPassesSelfOtherAndTheArgumentList) {
  RValue args[3]{};
  // The values are 4, 5 and 6. The first one reappears in the result, since the script answers
  // argc * 10 plus its first argument.
  for (int i = 0; i < 3; ++i) RValue_FromReal(&args[i], i + 4);
  ScriptArgumentList list{3, args};
  struct Case {
    int32_t argc;
    const ScriptArgumentList* list;
    int32_t seenArgc;
    double result;
  };
  // Claims one value although the array behind it holds three, so a run that trusted argc over the
  // list would answer 34 instead of 14.
  const ScriptArgumentList shortList{1, args};
  // The argument count the script sees is the smaller of argc and the list's count: 3 * 10 + 4 =
  // 34 for the full list, 1 * 10 + 4 = 14 for the short one, and 0 with no values.
  const Case cases[] = {
      {3, &list, 3, 34},
      {0, &list, 0, 0},
      {3, nullptr, 0, 0},     // a null list passes no values
      {3, &shortList, 1, 14},  // never more than the list holds
  };
  for (const Case& c : cases) {
    Calls().clear();
    Value result;
    EXPECT_TRUE(Script_Perform(SCRIPT_ID_BASE, self_, other_, c.argc, &result.v, c.list));
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].self, self_);
    EXPECT_EQ(Calls()[0].other, other_);
    EXPECT_EQ(Calls()[0].argc, c.seenArgc);
    EXPECT_EQ(RValue_ToReal(&result.v), c.result);
  }
  EXPECT_EQ(g_ScriptArguments.values, nullptr) << "the previous vector is back";
  EXPECT_EQ(g_ScriptArguments.count, 0);
}

TEST_F(ScriptLookupTest, ANestedRunLeavesTheCallersArgumentVectorIntact) {
  RValue args[1]{};
  RValue_FromReal(&args[0], 0);  // the nested script runs slot 0 with its own two arguments
  ScriptArgumentList list{1, args};
  Value result;
  // Slot 5 logs itself and then runs slot 0 with 7 and 8, so the inner run is entry 1 of the log.
  // Its answer, 2 * 10 + 7 = 27, comes back through the same result pointer.
  EXPECT_TRUE(Script_Perform(5, self_, other_, 1, &result.v, &list));
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[1].function, "roll");
  EXPECT_EQ(Calls()[1].argc, 2);
  EXPECT_EQ(Calls()[1].firstArgument, 7);
  EXPECT_EQ(RValue_ToReal(&result.v), 27);
  EXPECT_EQ(g_ScriptArguments.values, nullptr);
}

TEST_F(ScriptLookupTest, AnErrorInANativeScriptTravelsToTheCallerAndTheVectorIsRestored) {
  ScriptError_Install();
  RValue outerValues[2] = {};
  // A non-empty vector is in place before the run, so that putting the previous one back can be
  // told from merely clearing it when the exception passes through.
  g_ScriptArguments = {outerValues, 2};
  RValue args[1]{};
  RValue_FromReal(&args[0], 1);
  ScriptArgumentList list{1, args};
  Value result;
  EXPECT_THROW(Script_Perform(4, self_, other_, 1, &result.v, &list), KVKSLException);
  EXPECT_EQ(g_ScriptArguments.values, outerValues);
  EXPECT_EQ(g_ScriptArguments.count, 2);
  // outerValues is local to this test; the global must not keep pointing at it after the return.
  g_ScriptArguments = {};
}

TEST_F(ScriptLookupTest, AConstructorScriptMakesConstructorMethodsThatShareItsStatics) {
  const CompiledScriptFunction roll = Script_Get(0)->NativeFunction();
  ASSERT_NE(roll, nullptr);
  // The first script with the function is the plain one: its statics are made once and shared.
  Value a, b;
  // The method is made from the bare function, so its script is found by function. That gives slot
  // 0, which has no constructor bit, hence the clear flag below.
  KVC_MakeMethod(&a.v, roll, nullptr);
  KVC_MakeMethod(&b.v, roll, nullptr);
  KVObjectBase* statics = KVC_GetStaticObject(SCRIPT_ID_BASE);
  ASSERT_NE(statics, nullptr);
  EXPECT_EQ(Script_Get(0)->statics, statics);
  EXPECT_EQ(static_cast<CScriptRef*>(a.v.obj)->statics, statics);
  EXPECT_EQ(static_cast<CScriptRef*>(b.v.obj)->statics, statics);
  EXPECT_EQ(a.v.obj->flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
  // Slot 3 runs the same function, yet statics belong to the script and not to the function.
  EXPECT_NE(KVC_GetStaticObject(SCRIPT_ID_BASE + 3), statics) << "each script has its own";
  EXPECT_EQ(KVC_GetStaticObject(SCRIPT_ID_BASE + 1), nullptr) << "an empty slot has none";

  // A table whose only script with the function is the constructor one.
  const char* names[] = {script_test::kRoll};
  int32_t codes[] = {CodeIndex(script_test::kRoll) | SCRIPT_CONSTRUCTOR_BIT};
  // From here the lookup by function can only reach a script with the constructor bit, so the same
  // call now makes a constructor method. roll stays usable because it is the compiled function
  // itself, not part of the replaced table.
  ScriptTable_Define(1, names, codes);
  Value made;
  KVC_MakeMethod(&made.v, roll, nullptr);
  EXPECT_NE(made.v.obj->flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
  EXPECT_EQ(static_cast<CScriptRef*>(made.v.obj)->statics, Script_Get(0)->statics);
}

}  // namespace
