/*
 * Checks how function names map to ids across the three sources: built-ins, extension functions
 * and scripts. Built-ins get consecutive ids from 0 in registration order, extension ids start at
 * 500000 and script ids at 100000. The tables are global, so the fixture empties them before and
 * after each test. Most lookups go through the fixture's Find, which asks the direct search and
 * the name index and requires the same answer from both.
 */
#include <gtest/gtest.h>

#include <string>

#include "RegistryTestSupport.h"
#include "runtime/Files/Code/CodeExtensionSeam.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/FunctionNameIndex.h"
#include "runtime/Files/Script/ScriptTableSeam.h"
#include "runtime/Platform/Console.h"

namespace {

using registry_test::Nothing;

void Other(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {}

// Knows two names and gives both index 7, which the lookup turns into id 500000 + 7 = 500007; -1
// means not found.
int32_t FindExtension(const char* name) { return std::string(name) == "ext_fn" || std::string(name) == "shared" ? 7 : -1; }

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { registry_test::ResetRuntimeNames(); }
  // The hooks and the script table are cleared here because SetUp resets only the built-in and
  // variable names; a leftover hook would answer lookups in the next test.
  void TearDown() override {
    g_ExtensionHooks = ExtensionHooks{};
    Script_Free();
    registry_test::ResetRuntimeNames();
  }
  // The id by name, which the load's index of the tables must give too.
  static int32_t Find(const char* name) {
    // Starts at a value that is neither a real id here nor FUNCTION_ID_NONE, so a failed search
    // that forgets to write its output is noticed.
    int32_t id = 12345;
    bool found = Function_FindByName(name, &id);
    EXPECT_EQ(found, id != FUNCTION_ID_NONE);
    int32_t indexed = 12345;
    EXPECT_EQ(FunctionNameIndex().Find(name, &indexed), found) << name;
    EXPECT_EQ(indexed, id) << name;
    return id;
  }
};

TEST_F(RegistryTest, GrowsBy500AndKeepsEveryEarlierIdAndName) {
  // Fills the first block exactly: f0 to f499 fit in 500 entries, and only the next registration
  // makes the table grow to 1000.
  for (int32_t i = 0; i < 500; ++i) Function_Register(("f" + std::to_string(i)).c_str(), Nothing, i);
  EXPECT_EQ(g_BuiltinFunctions.capacity, 500);
  Function_Register("f500", Other, 2);
  EXPECT_EQ(g_BuiltinFunctions.capacity, 1000);
  EXPECT_EQ(Function_BuiltinCount(), 501);
  for (int32_t i : {0, 1, 250, 499, 500}) {
    const char* name = nullptr;
    int32_t argc = -7;
    Function_GetEntry(i, &name, nullptr, &argc);
    EXPECT_EQ(std::string(name), "f" + std::to_string(i));
    EXPECT_EQ(argc, i == 500 ? 2 : i);
    EXPECT_EQ(Find(name), i);
  }
  EXPECT_EQ(Function_Entry(500).reserved, -1);
}

// Scripts hide extension functions and built-ins, extension functions hide built-ins.
TEST_F(RegistryTest, LookupOrderIsScriptsThenExtensionsThenBuiltins) {
  Function_Register("shared", Nothing, 0);
  Function_Register("ext_fn", Nothing, 0);
  Function_Register("abs", Nothing, 1);
  Function_Register("builtin_only", Nothing, 1);
  g_ExtensionHooks.findFunction = FindExtension;
  // The null name still uses up slot 1, so "shared" sits in slot 2 and gets 100002. Searches have
  // to step over such an empty slot.
  const char* names[] = {"abs", nullptr, "shared", "twice", "twice"};
  int32_t codes[] = {0, 0, 0, 0, 0};
  ScriptTable_Define(5, names, codes);

  struct Case {
    const char* name;
    int32_t id;
  } cases[] = {
      {"abs", 100000},           // a script of the name of a built-in
      {"shared", 100002},        // a script of the name of an extension function and a built-in
      {"ext_fn", 500007},        // an extension function of the name of a built-in
      {"builtin_only", 3},
      {"twice", 100004},         // of two scripts of one name the later slot
      {"unknown", FUNCTION_ID_NONE},
      {"", FUNCTION_ID_NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.name), c.id) << c.name;
  // A null name fails like an unknown one and overwrites the 5 with FUNCTION_ID_NONE.
  int32_t id = 5;
  EXPECT_FALSE(Function_FindByName(nullptr, &id));
  EXPECT_EQ(id, FUNCTION_ID_NONE);
  id = 5;
  EXPECT_FALSE(FunctionNameIndex().Find(nullptr, &id));
  EXPECT_EQ(id, FUNCTION_ID_NONE);
}

// Among built-ins the first of two equal names wins, the reverse of scripts, where the later slot
// does.
TEST_F(RegistryTest, ANameRegisteredTwiceResolvesAndRebindsTheLowerIdOnly) {
  Function_Register("stub", Nothing, 0);
  Function_Register("stub", Nothing, 3);
  EXPECT_EQ(Find("stub"), 0);
  Function_Rebind("stub", Other);
  EXPECT_EQ(Function_Entry(0).handler, &Other);
  EXPECT_EQ(Function_Entry(1).handler, &Nothing);
  EXPECT_EQ(Function_Entry(1).argc, 3);
  Function_Rebind("missing", Other);  // changes nothing
  EXPECT_EQ(Function_BuiltinCount(), 2);
}

TEST_F(RegistryTest, GetEntryOutsideTheBuiltinsLeavesItsOutputs) {
  Function_Register("one", Nothing, 1);
  // 1 is just past the single built-in, -1 is below the range, and the other two are the first
  // script and extension ids.
  for (int32_t id : {1, -1, 100000, 500000}) {
    const char* name = "kept";
    BuiltinFunctionHandler handler = Other;
    int32_t argc = 42;
    Function_GetEntry(id, &name, &handler, &argc);
    EXPECT_STREQ(name, "kept") << id;
    EXPECT_EQ(handler, &Other);
    EXPECT_EQ(argc, 42);
  }
}

TEST_F(RegistryTest, AfterFreeAllRegistrationStartsAgainAtZero) {
  Function_Register("a", Nothing, 0);
  Function_Register("b", Nothing, 0);
  Function_FreeAll();
  EXPECT_EQ(Function_BuiltinCount(), 0);
  EXPECT_EQ(Find("a"), FUNCTION_ID_NONE);
  Function_Register("b", Nothing, 0);
  EXPECT_EQ(Find("b"), 0);
}

// A name too long for the entry keeps its id taken, so the ids after it do not move.
TEST_F(RegistryTest, ANameTooLongTakesAnIdButIsNotFound) {
  std::string longest(64, 'n');
  std::string tooLong(80, 'm');
  Function_Register(longest.c_str(), Nothing, 0);
  Function_Register(tooLong.c_str(), Nothing, 0);
  Function_Register("after", Nothing, 0);
  EXPECT_EQ(Find(longest.c_str()), 0);
  EXPECT_EQ(Find(tooLong.c_str()), FUNCTION_ID_NONE);
  // The shortened name must not match either, or a different function could be found under it.
  EXPECT_EQ(Find(tooLong.substr(0, FUNCTION_NAME_FIELD - 1).c_str()), FUNCTION_ID_NONE);
  EXPECT_EQ(Find("after"), 2);
}

TEST_F(RegistryTest, ModulesRegisterInTheFixedGroupOrder) {
  TErrStreamConsole capture;
  tagIConsole* saved = g_DebugConsole;
  g_DebugConsole = &capture;
  InitKSLFunctions();
  // Restored before the check, as capture is a local object and the global pointer must not
  // outlive it. Since ids follow registration order, moving a group in the expected text would
  // shift the ids of the functions after it.
  g_DebugConsole = saved;
  EXPECT_STREQ(capture.Text(),
               "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle.."
               "Misc..Time..DS..Sound..Physics..Gamepad..Buffers..Networking..Shaders..Vexo.."
               "Multiplayer..Fini\n");
}

}  // namespace
