#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RegistryTestSupport.h"
#include "ValueTestSupport.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CompiledCode.h"

namespace {

using value_test::ErrorCapture;

// A compiled-game record built by hand, as the generated start-up routine would fill it.
struct HandRecord {
  CodeNameRecord score{"score", -1};
  CodeNameRecord scoreAgain{"score", -1};
  CodeNameRecord lives{"lives", -1};
  CodeNameRecord hp{"hp", -1};
  CodeNameRecord preset{"preset", 100040};
  CodeNameRecord* variables[6] = {&score, &lives, &scoreAgain, &hp, &preset, nullptr};
  CodeNameRecord known{"known_builtin", -1};
  CodeNameRecord missing{"no_such_function", -1};
  CodeNameRecord* functions[3] = {&known, &missing, nullptr};
  CompiledGameInfo info{nullptr, 0, 2, 5, 0, variables, functions, nullptr, nullptr};
};

class CompiledCodeBindTest : public ::testing::Test {
 protected:
  void SetUp() override { registry_test::ResetRuntimeNames(); }
  void TearDown() override {
    CompiledGame_Free();
    registry_test::ResetRuntimeNames();
  }
};

TEST_F(CompiledCodeBindTest, RecordsBindByNameAndAMissingFunctionIsReported) {
  Function_Register("known_builtin", registry_test::Nothing, 0);
  HandRecord game;
  CompiledGame_DeclareGlobals(&game.info, 0, 0);
  EXPECT_EQ(game.score.id, 100000);
  EXPECT_EQ(game.lives.id, 100001);

  ErrorCapture errors;
  EXPECT_FALSE(CompiledGame_BindNames(&game.info));
  EXPECT_EQ(errors.Last(), "Error on load\nUnable to find function no_such_function\n");
  EXPECT_EQ(game.missing.id, FUNCTION_ID_NONE);
  EXPECT_EQ(game.known.id, 0);

  EXPECT_EQ(game.scoreAgain.id, 100000);  // the same name, one id
  EXPECT_EQ(game.preset.id, 100040);
  EXPECT_NE(game.hp.id, game.preset.id);
  EXPECT_GE(game.hp.id, 100002);
  // Run-time lookups by name agree with what the records received.
  for (const CodeNameRecord* record : {&game.score, &game.lives, &game.hp, &game.preset}) {
    EXPECT_EQ(Variable_GetSlotForName(record->name), record->id) << record->name;
    EXPECT_STREQ(Variable_GetName(nullptr, record->id), record->name);
  }
  Variable_SetNewLayout(false);
  EXPECT_STREQ(Variable_GetName(nullptr, game.hp.id), "hp");
}

// The table is ordered by name, so code indexes do not depend on the order files register in.
TEST_F(CompiledCodeBindTest, TheCompiledFunctionTableIsOrderedByName) {
  CompiledGameInfo* info = CompiledGame_Create();
  ASSERT_GT(info->codeEntryCount, 1);
  for (int32_t i = 1; i < info->codeEntryCount; ++i) {
    EXPECT_LT(std::strcmp(info->codeEntries[i - 1].name, info->codeEntries[i].name), 0);
  }
  for (int32_t i = 0; i < info->codeEntryCount; ++i) {
    EXPECT_EQ(CompiledGame_FindCodeIndex(info->codeEntries[i].name), i);
  }
  EXPECT_EQ(CompiledGame_FindCodeIndex("ksl_Script_nothing_of_that_name"), -1);
  EXPECT_EQ(CompiledGame_Entry(info->codeEntryCount), nullptr);
  // The declared globals come first, each name once.
  for (int32_t i = 1; i < info->globalCount; ++i) {
    EXPECT_LT(std::strcmp(info->variableRecords[i - 1]->name, info->variableRecords[i]->name), 0);
  }
}

}  // namespace
