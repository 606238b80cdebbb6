/*
 * Checks how variables are read and written through slot ids, on objects with prototypes and on
 * the global object, and how globals are saved and loaded. A name is first turned into a slot id,
 * and that id then selects the member. The fixture resets the names and puts a new struct in place
 * of the global object for each test, so no values carry over.
 */
#include <gtest/gtest.h>

#include "RegistryTestSupport.h"
#include "ValueTestSupport.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/ValueSerialise.h"
#include "runtime/Files/Code/VariableAccess.h"

namespace {

using value_test::ErrorCapture;
using value_test::Value;

// Shared by all calls of the setter, so a test sets it to 0 before counting.
int g_SetterCalls = 0;
RValue* CountingSetter(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  ++g_SetterCalls;
  return result;
}
RValue* ZeroGetter(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FromReal(result, 0);
  return result;
}

// The test compares this function's address and does not need its result.
void Sqrt(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) { RValue_FromReal(result, 2); }

class VariableAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    Variable_InitNameTables(4, 4);
    savedGlobal_ = g_GlobalObject;
    g_GlobalObject = Struct_Create();
    // The name tables must be set up before a slot is requested, so this comes after the reset and
    // the init.
    hp_ = Variable_GetSlotForName("hp");
  }
  // The previous global object is put back, so code that runs after this test does not see the
  // test's struct.
  void TearDown() override {
    g_GlobalObject = savedGlobal_;
    registry_test::ResetRuntimeNames();
  }
  KVObjectBase* savedGlobal_ = nullptr;
  int32_t hp_ = 0;
};

TEST_F(VariableAccessTest, AMemberOfThePrototypeIsReadThereAndWrittenOnTheObject) {
  KVObjectBase* prototype = Struct_Create();
  KVObjectBase* object = Struct_Create();
  object->prototype = prototype;
  Value seven = value_test::Number(7);
  Value eight = value_test::Number(8);
  Variable_SetOnObject(prototype, hp_, ARRAY_NO_INDEX, &seven);

  Value out;
  // The object has no member of its own here, so the read goes on to the prototype and finds 7.
  EXPECT_TRUE(Variable_GetOnObject(object, hp_, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->real, 7.0);
  Variable_SetOnObject(object, hp_, ARRAY_NO_INDEX, &eight);
  // The write creates a member on the object, which hides the prototype's 7 without changing it.
  EXPECT_EQ(object->FindOwnMember(hp_)->real, 8.0);
  EXPECT_EQ(prototype->FindOwnMember(hp_)->real, 7.0);
}

TEST_F(VariableAccessTest, APropertyAccessorOfThePrototypeReceivesTheWrite) {
  KVObjectBase* prototype = Struct_Create();
  KVObjectBase* object = Struct_Create();
  object->prototype = prototype;
  // The property is placed directly into the prototype's cell, so that later writes meet an
  // accessor instead of a plain value.
  RValue_FromObject(prototype->SlotRef(hp_), Property_Create(nullptr, ZeroGetter, CountingSetter));
  Value nine = value_test::Number(9);
  g_SetterCalls = 0;
  Variable_SetOnObject(object, hp_, ARRAY_NO_INDEX, &nine);
  EXPECT_EQ(g_SetterCalls, 1);
  // A member created here would hide the accessor from later reads of this object.
  EXPECT_EQ(object->FindOwnMember(hp_), nullptr);
}

TEST_F(VariableAccessTest, AMissingMemberIsAFailedReadOrAnEmptyArrayInWriteMode) {
  KVObjectBase* object = Struct_Create();
  Value out;
  EXPECT_FALSE(Variable_GetOnObject(object, hp_, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(RValue_Kind(&out), KIND_UNSET);
  // In write mode the missing member is created as an array long enough for the index: index 2
  // needs elements 0 to 2, so its length is 3.
  EXPECT_TRUE(Variable_GetOnObject(object, hp_, 2, &out, true, true));
  const RValue* member = object->FindOwnMember(hp_);
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(RValue_Kind(member), KIND_ARRAY);
  EXPECT_EQ(member->arr->Length(), 3);
}

TEST_F(VariableAccessTest, AGlobalNeverSetWithABuiltinsNameReadsAsItsMethod) {
  Function_Register("sqrt", Sqrt, 1);
  int32_t id = Variable_GetSlotForName("sqrt");
  Value out;
  // The name has a slot but no global was stored there, so the read falls back to the registered
  // function and wraps it in a method object.
  ASSERT_TRUE(Variable_GetGlobalSlot(id, ARRAY_NO_INDEX, &out, false, false));
  ASSERT_EQ(RValue_Kind(&out), KIND_STRUCT);
  ASSERT_EQ(out->obj->objectKind, OBJECT_KIND_METHOD);
  // The cast relies on the object kind checked just before.
  EXPECT_EQ(static_cast<CScriptRef*>(out->obj)->builtinFunction, &Sqrt);
  // No function is named hp, so there is nothing to fall back to.
  EXPECT_FALSE(Variable_GetGlobalSlot(hp_, ARRAY_NO_INDEX, &out, false, false));
}

TEST_F(VariableAccessTest, AGlobalSetTheFirstTimeGetsFlagsSevenLaterWritesKeepThem) {
  Value one = value_test::Number(1);
  Variable_SetGlobalSlot(hp_, ARRAY_NO_INDEX, &one);
  RValue* cell = g_GlobalObject->FindOwnMember(hp_);
  EXPECT_EQ(cell->flags, 7u);
  // Changing the flags by hand shows that the second write leaves them alone; if it set them
  // again, they would be 7.
  cell->flags = 1;
  Variable_SetGlobalSlot(hp_, ARRAY_NO_INDEX, &one);
  EXPECT_EQ(cell->flags, 1u);
  Value out;
  EXPECT_TRUE(Variable_GetGlobalSlot(hp_, ARRAY_NO_INDEX, &out, false, false));
  EXPECT_EQ(out->real, 1.0);
}

TEST_F(VariableAccessTest, GlobalsAndFlagsRoundTripAndAnotherCountIsRefused) {
  for (const char* name : {"gold", "title"}) {
    Variable_FindSlotForLoad(name, 0);
    Variable_AddGlobalName(name);
  }
  // The flags are set up after both names have been added.
  Variable_InitGlobalFlags();
  Value gold = value_test::Number(12);
  Value title = value_test::String("hero");
  Variable_SetGlobalSlot(Variable_FindSlot("gold"), ARRAY_NO_INDEX, &gold);
  Variable_SetGlobalSlot(Variable_FindSlot("title"), ARRAY_NO_INDEX, &title);
  Variable_SetGlobalFlag(Variable_FindSlot("title"), true);

  ValueByteBuffer saved;
  Variable_SaveGlobals(&saved);
  // Gold and the title's flag are changed after saving, so the checks below pass only if loading
  // restores 12 and true.
  Value zero = value_test::Number(0);
  Variable_SetGlobalSlot(Variable_FindSlot("gold"), ARRAY_NO_INDEX, &zero);
  Variable_SetGlobalFlag(Variable_FindSlot("title"), false);

  ValueByteReader reader{saved.Data(), saved.Length(), 0};
  ASSERT_TRUE(Variable_LoadGlobals(&reader));
  EXPECT_EQ(g_GlobalObject->FindOwnMember(Variable_FindSlot("gold"))->real, 12.0);
  EXPECT_STREQ(RValue_AsString(g_GlobalObject->FindOwnMember(Variable_FindSlot("title"))), "hero");
  EXPECT_TRUE(Variable_GlobalFlag(Variable_FindSlot("title")));

  ErrorCapture errors;
  // Dropping the last 3 bytes leaves a form that ends too early, which must fail to load.
  ValueByteReader cut{saved.Data(), saved.Length() - 3, 0};
  EXPECT_FALSE(Variable_LoadGlobals(&cut));
  // The save holds two globals and now three names are declared, so the same bytes that loaded
  // before are refused.
  Variable_AddGlobalName("extra");
  // Reports from the shortened load are dropped, so the message checked below comes from the next
  // one.
  errors.Clear();
  ValueByteReader again{saved.Data(), saved.Length(), 0};
  EXPECT_FALSE(Variable_LoadGlobals(&again));
  EXPECT_EQ(errors.Last(), "Save game format has changed");
  // The fixture does not free the flags, so the test does it.
  Variable_FreeGlobalFlags();
}

}  // namespace
