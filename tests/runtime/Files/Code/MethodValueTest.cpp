/*
 * Checks how method values are invoked, recognised and given missing arguments. Two recording
 * functions, one for each call signature, write what they were handed into g_Seen and return a
 * number of their own. A test makes a call and then reads that global to learn which body ran,
 * with which objects and which argument. Because g_Seen outlives a call, the test that expects no
 * call clears it first.
 */
#include <gtest/gtest.h>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

// What the last call saw.
struct Seen {
  KVObjectBase* self = nullptr;
  KVObjectBase* other = nullptr;
  KVObjectBase* contextTop = nullptr;
  // No call passes a negative count here, so -1 marks a record that no body has filled.
  int32_t argc = -1;
  double firstArgument = 0;
};
Seen g_Seen;

// Takes its arguments as one contiguous array and records the first. The context top is read
// inside the body because the object pushed for the call is gone again once the call returns.
void RecordBuiltin(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                   RValue* args) {
  g_Seen = Seen{self, other, GC_ContextTop(), argc, argc > 0 ? args[0].real : 0};
  RValue_FromReal(result, 11.0);
}

// Takes an array of pointers to arguments and records the second, not the first. With arguments
// 1.5 and 2.5 it reports 2.5 where the other recorder reports 1.5, so a mix-up of the two
// signatures shows.
RValue* RecordCompiled(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc,
                       RValue** args) {
  g_Seen = Seen{self, other, GC_ContextTop(), argc, argc > 1 ? args[1]->real : 0};
  RValue_FromReal(result, 22.0);
  return result;
}

void Bind(CScriptRef* method, KVObjectBase* target) { RValue_FromObject(&method->boundSelf, target); }

TEST(MethodValueTest, ABoundMethodRunsWithItsObjectAsSelfWhateverTheCallerPasses) {
  KVObjectBase* caller = Struct_Create();
  KVObjectBase* other = Struct_Create();
  KVObjectBase* bound = Struct_Create();
  CScriptRef* builtin = ScriptRef_Create();
  builtin->builtinFunction = RecordBuiltin;
  CScriptRef* compiled = ScriptRef_Create();
  compiled->compiledFunction = RecordCompiled;

  RValue args[2]{};
  RValue_FromReal(&args[0], 1.5);
  RValue_FromReal(&args[1], 2.5);
  struct Case {
    CScriptRef* method;
    KVObjectBase* boundTo;
    double expectedResult;
    double expectedArgument;
  };
  const Case cases[] = {{builtin, nullptr, 11.0, 1.5},
                        {builtin, bound, 11.0, 1.5},
                        {compiled, nullptr, 22.0, 2.5},
                        {compiled, bound, 22.0, 2.5}};
  for (const Case& c : cases) {
    if (c.boundTo != nullptr) {
      Bind(c.method, c.boundTo);
    } else {
      // The same two methods serve bound and unbound cases in turn, so the binding is cleared
      // explicitly. An unset boundSelf lets the caller become self.
      RValue_InitUnset(&c.method->boundSelf);
    }
    RValue result{};
    RValue_InitUndefined(&result);
    // The arguments go in as a contiguous array for both kinds of method; for the compiled one the
    // call has to supply the pointers to them.
    EXPECT_EQ(Method_Invoke(caller, other, &result, c.method, 2, args), 0);
    // Binding replaces self alone: other arrives as the caller gave it.
    KVObjectBase* expectedSelf = c.boundTo != nullptr ? c.boundTo : caller;
    EXPECT_EQ(g_Seen.self, expectedSelf);
    EXPECT_EQ(g_Seen.other, other);
    EXPECT_EQ(g_Seen.contextTop, expectedSelf);  // pushed for the call
    EXPECT_EQ(g_Seen.argc, 2);
    EXPECT_EQ(g_Seen.firstArgument, c.expectedArgument);
    EXPECT_EQ(result.real, c.expectedResult);
  }
  // What was pushed for the four calls has been popped again.
  EXPECT_EQ(GC_ContextTop(), nullptr);
}

TEST(MethodValueTest, CallIfCallableCallsOnlyMethodValues) {
  KVObjectBase* self = Struct_Create();
  CScriptRef* method = ScriptRef_Create();
  method->builtinFunction = RecordBuiltin;
  RValue values[4]{};
  RValue_FromObject(&values[0], method);
  RValue_FromReal(&values[1], 1.0);
  RValue_FromObject(&values[2], Struct_Create());
  RValue_InitUndefined(&values[3]);
  // 0 means the value was called; the number, the plain struct and undefined give 1.
  const int32_t expected[] = {0, 1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    // Without this reset, the record of the call at i == 0 would still be there for the three
    // values that must not be called.
    g_Seen = Seen{};
    RValue result{};
    RValue_InitUndefined(&result);
    EXPECT_EQ(Method_CallIfCallable(self, &result, &values[i], 0, nullptr), expected[i]) << i;
    EXPECT_EQ(g_Seen.self, i == 0 ? self : nullptr) << i;
    // The one object passed in serves as both self and other.
    EXPECT_EQ(g_Seen.other, i == 0 ? self : nullptr) << i;
  }
}

TEST(MethodValueTest, OnlyMethodValuesAndKnownFunctionIdsAreFunctions) {
  RValue method{}, plain{}, number{}, text{};
  RValue_FromObject(&method, ScriptRef_Create());
  RValue_FromObject(&plain, Struct_Create());
  RValue_FromReal(&number, 100000.0);  // no script exists yet
  RValue_InitLiteral(&text, "show_debug_message");
  EXPECT_TRUE(Value_IsFunction(&method));
  EXPECT_FALSE(Value_IsFunction(&plain));
  EXPECT_FALSE(Value_IsFunction(&number));
  EXPECT_FALSE(Value_IsFunction(&text));
  RValue_FreeRef(&text);
}

TEST(MethodValueTest, ABodyDeclaringThreeArgumentsSeesUndefinedAfterTheOneGiven) {
  RValue given{};
  RValue_FromReal(&given, 5.0);
  RValue* storage = nullptr;
  int32_t count = 0;
  // One argument is given and three are declared, so a block of three is allocated: 5.0 is copied
  // to the front and two undefined values follow. The block comes back through storage as well,
  // and the caller has to free it.
  RValue* padded = Method_PadArguments(&given, 1, 3, &storage, &count);
  ASSERT_EQ(count, 3);
  ASSERT_EQ(padded, storage);
  EXPECT_EQ(padded[0].real, 5.0);
  EXPECT_EQ(RValue_Kind(&padded[1]), KIND_UNDEFINED);
  EXPECT_EQ(RValue_Kind(&padded[2]), KIND_UNDEFINED);
  KV_FREE(storage);
  // Nothing missing: the given arguments pass straight through.
  EXPECT_EQ(Method_PadArguments(&given, 1, 1, &storage, &count), &given);
  // storage still held the freed block before this call, so null proves that it is written even
  // when nothing is allocated. A caller can therefore tell from it whether there is a block to
  // free.
  EXPECT_EQ(storage, nullptr);
  EXPECT_EQ(count, 1);
}

TEST(MethodValueTest, MethodValuesShareOnePrototypeWithAToString) {
  CScriptRef* a = ScriptRef_Create();
  CScriptRef* b = ScriptRef_Create();
  ASSERT_NE(a->prototype, nullptr);
  EXPECT_EQ(a->prototype, b->prototype);
  EXPECT_STREQ(a->prototype->className, "[[Method]]");
  EXPECT_EQ(a->objectKind, OBJECT_KIND_METHOD);
  EXPECT_GE(a->gcSlot, 0);
  const RValue* toString = a->prototype->FindOwnMemberByName("toString");
  ASSERT_NE(toString, nullptr);
  EXPECT_EQ(toString->flags, 6u);
  EXPECT_TRUE(Value_IsFunction(toString));
}

}  // namespace
