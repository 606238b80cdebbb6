// Loading and preparing scripts from a data file: the script chunk's records are checked against
// the compiled code, preparation binds every script, and the global-code list runs once, in
// order, for the global object, until a game end is requested.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileFixture.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Script/ScriptTableSeam.h"

namespace {

using datafile_test::DataFileFixture;
using script_test::Calls;
using script_test::CodeIndex;

// Here the script table comes from a data file rather than from ScriptTable_Define, so loading and
// preparation can be checked as separate stages.
class ScriptPrepareTest : public DataFileFixture {
 protected:
  // Both are process-wide. A pending room left by an earlier test could read as a game end request
  // and cut the global code short.
  ScriptPrepareTest() {
    Calls().clear();
    g_PendingRoom = kRoomChangeNone;
  }
  ~ScriptPrepareTest() override { g_PendingRoom = kRoomChangeNone; }

  // Scripts roll (constructor), an empty slot and hit; the global code as given.
  kvd::DataFile Game(std::vector<int32_t> globalInit) {
    // Only the scripts and the global code list of the small game are replaced. The record without
    // a name becomes the empty slot 1, so hit is in slot 2.
    kvd::DataFile d = datafile_test::SmallGame();
    d.scripts = std::vector<kvd::Script>{
        {script_test::kRoll, CodeIndex(script_test::kRoll) | SCRIPT_CONSTRUCTOR_BIT},
        {std::nullopt, 0},
        {script_test::kHit, CodeIndex(script_test::kHit)}};
    d.globalInit = std::move(globalInit);
    return d;
  }

  // Reduces the log to function names in call order, so a test can compare the whole sequence at
  // once and also notice extra calls.
  std::vector<std::string> CalledFunctions() const {
    std::vector<std::string> names;
    for (const script_test::Call& call : Calls()) names.push_back(call.function);
    return names;
  }
};

TEST_F(ScriptPrepareTest, PreparationBindsTheScriptsAndRunsTheGlobalCodeInOrder) {
  // "last" is deliberately listed before "first": the expected order is that of the list, not the
  // one the names suggest.
  Use(Game({CodeIndex(script_test::kGlobalLast), CodeIndex(script_test::kGlobalFirst)}));
  ASSERT_TRUE(LoadBoth()) << Errors();
  ASSERT_EQ(Script_Get(0)->native, nullptr) << "bound only when prepared";

  ASSERT_TRUE(Script_Prepare()) << Errors();
  EXPECT_EQ(Script_Get(0)->native, CompiledGame_Entry(CodeIndex(script_test::kRoll)));
  EXPECT_TRUE(Script_Get(0)->IsConstructor());
  EXPECT_EQ(Script_Get(2)->native, CompiledGame_Entry(CodeIndex(script_test::kHit)));
  EXPECT_EQ(CalledFunctions(), (std::vector<std::string>{"last", "first"}));
  // Global code has no calling instance, so the global object stands in as both self and other,
  // and no arguments are passed.
  for (const script_test::Call& call : Calls()) {
    EXPECT_EQ(call.self, g_GlobalObject);
    EXPECT_EQ(call.other, g_GlobalObject);
    EXPECT_EQ(call.argc, 0);
  }
  // The count is asserted before the array is indexed; a shorter list would otherwise be read past
  // its end.
  ASSERT_EQ(g_Scripts.globalInitCodeCount, 2u);
  ASSERT_NE(g_Scripts.globalInitCode[0], nullptr);
  EXPECT_EQ(g_Scripts.globalInitCode[0]->index, CodeIndex(script_test::kGlobalLast));
  EXPECT_NE(Method_SharedPrototypeIfMade(), nullptr) << "native functions' prototype";

  Script_Free();
  EXPECT_EQ(g_Scripts.globalInitCode, nullptr);
  EXPECT_EQ(g_Scripts.globalInitCodeCount, 0u);
}

TEST_F(ScriptPrepareTest, AGameEndRequestStopsTheRemainingGlobalCode) {
  Use(Game({CodeIndex(script_test::kGlobalFirst), CodeIndex(script_test::kGlobalEnds),
            CodeIndex(script_test::kGlobalLast)}));
  ASSERT_TRUE(LoadBoth()) << Errors();
  // A requested end is not a failure: preparation still returns true. Each entry is built just
  // before it runs, so the third pointer stays null.
  ASSERT_TRUE(Script_Prepare());
  EXPECT_EQ(CalledFunctions(), (std::vector<std::string>{"first", "ends"}));
  EXPECT_EQ(g_Scripts.globalInitCode[2], nullptr) << "never built";
}

TEST_F(ScriptPrepareTest, AnErrorInGlobalCodeTravelsAsAScriptException) {
  Use(Game({CodeIndex(script_test::kThrow), CodeIndex(script_test::kGlobalLast)}));
  ASSERT_TRUE(LoadBoth()) << Errors();
  // With this handler a reported error becomes a C++ exception, which is what lets it leave
  // Script_Prepare.
  ScriptError_Install();
  EXPECT_THROW(Script_Prepare(), KVKSLException);
  // The throwing function logs itself before it reports, so it appears here, while the entry after
  // it never runs.
  EXPECT_EQ(CalledFunctions(), (std::vector<std::string>{"throw"}));
}

TEST_F(ScriptPrepareTest, ACodeIndexOutsideTheCompiledCodeIsALoadErrorNamingTheScript) {
  // Valid indexes run from 0 to the count minus one, so the count itself is the smallest one
  // outside.
  const int32_t outside = script_test::CodeEntryCount();
  // The second round sets the constructor bit. The message must still show the plain index, so the
  // bit has to be masked off before both the check and the text.
  for (int32_t codeIndex : {outside, outside | SCRIPT_CONSTRUCTOR_BIT}) {
    // Without this, the message of the first round would satisfy the search in the second.
    datafile_test::CapturedErrors().clear();
    kvd::DataFile d = Game({});
    (*d.scripts)[2].codeIndex = codeIndex;
    Use(d);
    EXPECT_FALSE(LoadBoth());
    EXPECT_NE(Errors().find("script ksl_Script_script_test_hit: code index " +
                            std::to_string(outside) + " is outside the compiled code"),
              std::string::npos)
        << Errors();
  }
}

TEST_F(ScriptPrepareTest, AScriptThatCannotBeBoundFailsPreparationWithItsName) {
  const char* names[] = {script_test::kRoll, "ksl_Script_lost"};
  // Defining the table directly skips the loader's index check, so the bad index is first noticed
  // when preparation tries to bind it. The valid script before it shows that one failure is enough
  // to fail the whole step.
  int32_t codes[] = {CodeIndex(script_test::kRoll), script_test::CodeEntryCount() + 5};
  ScriptTable_Define(2, names, codes);
  EXPECT_FALSE(Script_Prepare());
  EXPECT_NE(Errors().find("COMPILATION ERROR in Script: ksl_Script_lost\ncode index"),
            std::string::npos)
      << Errors();
}

}  // namespace
