/*
 * Checks the table of built-in variables, where reading or writing an instance's variable runs a
 * registered getter or setter. After a reset the fixture registers x first and fps second, so the
 * tests use 0 and 1 directly as their ids. A null setter makes fps read-only.
 */
#include <gtest/gtest.h>

#include <string>

#include "RegistryTestSupport.h"
#include "ValueTestSupport.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Object/Instance.h"

namespace {

using value_test::ErrorCapture;
using value_test::Value;

// Receives the text that would go to the message box, which lets the test compare it.
std::string g_Notice;
void RecordNotice(const char* text) { g_Notice = text; }

bool GetX(InstanceHead* instance, int32_t, RValue* out) {
  RValue_FromReal(out, static_cast<CInstance*>(instance)->x);
  return true;
}
bool SetX(InstanceHead* instance, int32_t, const RValue* value) {
  // The value is narrowed to float, the type of the instance's field; 5 survives this exactly.
  static_cast<CInstance*>(instance)->x = static_cast<float>(RValue_ToReal(value));
  return true;
}
bool GetFps(InstanceHead*, int32_t, RValue* out) {
  RValue_FromReal(out, 60);
  return true;
}

class VariableBuiltInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    Variable_AddBuiltIn("x", GetX, SetX);
    Variable_AddBuiltIn("fps", GetFps, nullptr);
  }
  void TearDown() override { registry_test::ResetRuntimeNames(); }
};

TEST_F(VariableBuiltInTest, The501stVariableIsRefusedWithTheMessage) {
  auto saved = g_BuiltinVariableMessageBox;
  g_BuiltinVariableMessageBox = RecordNotice;
  // Two variables exist already, so 498 more fill the table to 500 and v499 lands at index 499.
  for (int i = 2; i < 500; ++i) Variable_AddBuiltIn(("v" + std::to_string(i)).c_str(), GetFps, nullptr);
  EXPECT_EQ(g_BuiltinVariableCount, 500);
  EXPECT_TRUE(g_Notice.empty());
  Variable_AddBuiltIn("one_too_many", GetFps, nullptr);
  // The real handler goes back before the checks.
  g_BuiltinVariableMessageBox = saved;
  EXPECT_EQ(g_Notice, "INTERNAL ERROR: Adding too many variables");
  EXPECT_EQ(g_BuiltinVariableCount, 500);
  EXPECT_EQ(Variable_FindBuiltIn("one_too_many"), -1);
  EXPECT_EQ(Variable_FindBuiltIn("v499"), 499);
}

TEST_F(VariableBuiltInTest, InstancesRunGettersAndSettersOtherObjectsKeepMembers) {
  auto* instance = new CInstance(4, 5, 100001, 0);
  KVObjectBase* plain = Struct_Create();
  Value five = value_test::Number(5);
  Value out;

  // Id 0 runs the setter of x on an instance, while on a plain struct the same id names an
  // ordinary member.
  EXPECT_TRUE(Variable_SetOnObject(instance, 0, ARRAY_NO_INDEX, &five));
  EXPECT_EQ(instance->x, 5.0f);
  EXPECT_EQ(instance->FindOwnMember(0), nullptr);  // no member was made for x
  EXPECT_TRUE(Variable_GetOnObject(instance, 0, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->real, 5.0);

  EXPECT_TRUE(Variable_SetOnObject(plain, 0, ARRAY_NO_INDEX, &five));  // a struct's own "x"
  ASSERT_NE(plain->FindOwnMember(0), nullptr);
  // Id 1 has a getter, but a struct does not run it, so a member that was never set cannot be
  // read.
  EXPECT_FALSE(Variable_GetOnObject(plain, 1, ARRAY_NO_INDEX, &out, false, false));  // never set
}

TEST_F(VariableBuiltInTest, AReadOnlyVariableRefusesWrites) {
  auto* instance = new CInstance(0, 0, 100001, 0);
  Value one = value_test::Number(1);
  ErrorCapture errors;
  EXPECT_FALSE(Variable_SetOnObject(instance, 1, ARRAY_NO_INDEX, &one));
  EXPECT_EQ(errors.Last(), "unable to set built in variable fps\n");
  EXPECT_FALSE(Variable_SetBuiltIn(instance, 1, ARRAY_NO_INDEX, &one));
}

TEST_F(VariableBuiltInTest, IndexesOutsideTheTableGiveFalseAndUnset) {
  auto* instance = new CInstance(0, 0, 100001, 0);
  // Starting from a number shows that a failed read clears the output instead of leaving the old 3
  // in it.
  Value out = value_test::Number(3);
  // Indexes 0 and 1 are in use, so 2 is the first one past the end.
  for (int32_t index : {-1, 2, 9999, 10000}) {
    EXPECT_FALSE(Variable_GetBuiltIn(instance, index, ARRAY_NO_INDEX, &out)) << index;
    EXPECT_EQ(RValue_Kind(&out), KIND_UNSET);
    EXPECT_FALSE(Variable_SetBuiltIn(instance, index, ARRAY_NO_INDEX, &out));
  }
  EXPECT_STREQ(Variable_BuiltInName(2), "<unknown built-in variable>");
  EXPECT_STREQ(Variable_BuiltInName(1), "fps");
}

}  // namespace
