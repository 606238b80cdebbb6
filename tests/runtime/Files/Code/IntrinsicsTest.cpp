/*
 * Calls the F_ built-ins directly, the way a caller in the runtime would: a result slot, self and
 * other, an argument count and an argument array. Each test then checks the value left in the
 * result, or the text that an ErrorCapture recorded. Small native and compiled functions serve as
 * constructors and note the self they ran with, so a test can compare it with the object the
 * built-in returned. Some tests also change state shared by the process, namely the
 * unhandled-exception handler, the global object and the script table, and put it back or free it
 * before they end.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/Intrinsics.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Script/ScriptTableSeam.h"

using namespace value_test;

namespace {

Value Null() {
  Value value;
  value.v.i64 = 0;
  value.v.kind = KIND_NULL;
  return value;
}

// Written by Constructor on each call and kept across tests, so a test must clear the pointer
// before the call it wants to observe.
KVObjectBase* g_ConstructedSelf = nullptr;
int32_t g_ConstructedArgc = -1;
void Constructor(RValue*, KVObjectBase* self, KVObjectBase*, int32_t argc, RValue*) {
  g_ConstructedSelf = self;
  g_ConstructedArgc = argc;
}
void Nothing(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {}

// The constructor argument decides what F_New accepts: with false it reports a missing
// constructor, with true it builds an object.
Value MethodValue(BuiltinFunctionHandler handler, bool constructor) {
  Value value;
  KVObjectBase* method = Function_CreateNative(handler, 0, constructor);
  RValue_FromObject(&value.v, method);
  return value;
}

// Self and other are null, so this suits only handlers that work from their one argument. The
// result starts as undefined, which gives TextOf a valid value even if the handler writes nothing.
std::string Call(BuiltinFunctionHandler handler, Value argument) {
  Value result;
  RValue_InitUndefined(&result.v);
  handler(&result, nullptr, nullptr, 1, &argument.v);
  return TextOf(&result);
}

}  // namespace

TEST(IntrinsicsTest, TypeofNamesEveryKind) {
  struct Case {
    Value value;
    const char* expected;
  };
  // The name does not follow the kind alone: a method and a plain struct are both struct values,
  // yet one gives "function" and the other "object". Null counts as "object", while unset counts
  // as "undefined".
  const Case cases[] = {{Number(1), "number"},          {Int32(1), "number"},
                        {Int64(1), "number"},           {Ref(100001), "number"},
                        {String("x"), "string"},        {Undefined(), "undefined"},
                        {Unset(), "undefined"},         {MethodValue(Nothing, false), "function"},
                        {NewStruct(), "object"},        {Null(), "object"},
                        {Bool(0), "boolean"},           {NewArray(), "[[unknown]]"},
                        {Pointer(nullptr), "[[unknown]]"}};
  for (const Case& c : cases) EXPECT_EQ(Call(F_Typeof, c.value), c.expected) << c.expected;
}

TEST(IntrinsicsTest, StructLiteralTakesNameValuePairsInOrder) {
  // Six arguments make three pairs, a=1, b=2 and a=3. The second "a" overwrites the first, so the
  // object ends with two members and a reads 3.
  RValue args[6]{};
  RValue_InitString(&args[0], "a");
  RValue_FromReal(&args[1], 1);
  RValue_InitString(&args[2], "b");
  RValue_FromReal(&args[3], 2);
  RValue_InitString(&args[4], "a");
  RValue_FromReal(&args[5], 3);
  Value result;
  F_NewObject(&result, nullptr, nullptr, 6, args);
  // The arguments are released before the object is examined, so the lookups below also show that
  // its member names do not depend on them.
  for (RValue& arg : args) RValue_FreeIfRef(&arg);
  KVObjectBase* object = result->obj;
  EXPECT_STREQ(object->className, "Object");
  EXPECT_EQ(object->prototype, nullptr);
  EXPECT_EQ(object->FindOwnMemberByName("a")->real, 3) << "a name given twice keeps the later value";
  EXPECT_EQ(object->FindOwnMemberByName("b")->real, 2);
  EXPECT_EQ(object->FindOwnMemberByName("b")->flags, 7u);
  EXPECT_EQ(object->members.Count(), 2);
}

TEST(IntrinsicsTest, AccessorPropertyHoldsGetterAndSetter) {
  RValue args[2]{};
  Value setter = MethodValue(Nothing, false);
  Value getter = MethodValue(Nothing, false);
  // The order turns round on the way in: the setter is the first argument but lands in slot 1, and
  // the getter is the second but lands in slot 0.
  args[0] = setter.v;
  args[1] = getter.v;
  Value result;
  F_NewProperty(&result, nullptr, nullptr, 2, args);
  KVObjectBase* accessor = result->obj;
  EXPECT_EQ(accessor->objectKind, OBJECT_KIND_ACCESSOR);
  EXPECT_EQ(RValue_Kind(accessor->FindOwnMember(0)), KIND_ACCESSOR);
  EXPECT_EQ(accessor->FindOwnMember(0)->obj, getter->obj);
  EXPECT_EQ(accessor->FindOwnMember(1)->obj, setter->obj);
}

TEST(IntrinsicsTest, InstanceofAndNewReportTheirMisuse) {
  ErrorCapture errors;
  Value plain = NewStruct();
  Value number = Number(1);
  struct Case {
    BuiltinFunctionHandler handler;
    Value first;
    Value second;
    const char* message;
  };
  const Case cases[] = {
      {F_InstanceOf, number, plain, "Trying to look for instances of something which isn't an object"},
      {F_InstanceOf, plain, plain, "Trying to find instances of something which isn't a function (2)"},
      {F_InstanceOf, Unset(), plain, "Unable to find a handler for exception \n\n"},
      {F_New, MethodValue(Nothing, false), Undefined(),
       "Trying to construct something that does not have a constructor"},
      {F_New, plain, Undefined(), "Trying to construct something that isn't a function"},
      {F_New, number, Undefined(), "Trying to construct something which isn't an object"},
      {F_NewKSLObject, number, Undefined(), "Trying to construct something that isn't a function"},
  };
  for (const Case& c : cases) {
    // Without this, a case that reported nothing would be compared with the message of the case
    // before it.
    errors.Clear();
    RValue args[2] = {c.first.v, c.second.v};
    Value result;
    c.handler(&result, nullptr, nullptr, 2, args);
    EXPECT_EQ(errors.Last(), c.message);
  }

  Value constructor = MethodValue(Nothing, false);
  // Slot 0 of the function holds the prototype its instances share. It must be filled before the
  // instance copies the pointer from it below, since instanceof is expected to find that same
  // object on the instance.
  RValue_FromObject(constructor->obj->SlotRef(0), Struct_Create());
  Value instance;
  JS_NewObject(&instance);
  instance->obj->prototype = constructor->obj->FindOwnMember(0)->obj;
  RValue args[2] = {constructor.v, instance.v};
  Value result;
  errors.Clear();
  F_InstanceOf(&result, nullptr, nullptr, 2, args);
  EXPECT_EQ(RValue_Kind(&result), KIND_BOOL);
  EXPECT_EQ(result->real, 1.0);
  EXPECT_EQ(errors.Count(), 0u);

  // The same empty function as in the failing F_New case, now made as a constructor. It never
  // touches its result, so the object checked here comes from F_New itself.
  Value made;
  RValue newArgs[1] = {MethodValue(Nothing, true).v};
  Value keep;
  keep.v = newArgs[0];
  F_New(&made, nullptr, nullptr, 1, newArgs);
  EXPECT_STREQ(made->obj->className, "Object");
}

TEST(IntrinsicsTest, NewOnAScriptConstructorCallsItWithTheNewObject) {
  ErrorCapture errors;
  Value constructor = MethodValue(Constructor, false);
  KVObjectBase* statics = Struct_Create();
  static_cast<CScriptRef*>(constructor->obj)->statics = statics;
  // The method was made with constructor false, so this flag alone is what lets F_NewKSLObject
  // accept it.
  constructor->obj->flags |= OBJECT_FLAG_CONSTRUCTOR;
  // The first argument is the constructor and is not passed on: two arguments here reach it as an
  // argc of 1. Its statics object becomes the new object's prototype.
  RValue args[2] = {constructor.v, Number(4).v};
  Value result;
  g_ConstructedSelf = nullptr;
  F_NewKSLObject(&result, nullptr, nullptr, 2, args);
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_EQ(g_ConstructedSelf, result->obj);
  EXPECT_EQ(g_ConstructedArgc, 1);
  EXPECT_EQ(result->obj->prototype, statics);

  // With the flag gone the misuse is reported, but the object is still made and the function still
  // runs on it.
  constructor->obj->flags &= ~OBJECT_FLAG_CONSTRUCTOR;
  Value second;
  F_NewKSLObject(&second, nullptr, nullptr, 1, args);
  EXPECT_EQ(errors.Last(), "target function for 'new' must be a constructor");
  EXPECT_EQ(g_ConstructedSelf, second->obj) << "the call still runs after the report";
}

TEST(IntrinsicsTest, UnhandledHandlerSwapsAndReturnsThePrevious) {
  ErrorCapture errors;
  Value handler = MethodValue(Nothing, false);
  RValue args[1] = {handler.v};
  // Undefined is expected back because no handler is installed yet, so this test relies on earlier
  // ones leaving none behind.
  Value previous;
  F_ExceptionUnhandledHandler(&previous, nullptr, nullptr, 1, args);
  EXPECT_EQ(RValue_Kind(&previous), KIND_UNDEFINED);
  EXPECT_EQ(Intrinsics_UnhandledHandler()->obj, handler->obj);

  RValue none[1] = {Undefined().v};
  Value removed;
  F_ExceptionUnhandledHandler(&removed, nullptr, nullptr, 1, none);
  EXPECT_EQ(removed->obj, handler->obj);
  EXPECT_EQ(RValue_Kind(Intrinsics_UnhandledHandler()), KIND_UNDEFINED);

  // A number is taken as a script index and fails because no such script exists; a string is
  // refused as not callable at all. The two mistakes have different messages.
  RValue bad[1] = {Number(99999).v};
  Value ignored;
  F_ExceptionUnhandledHandler(&ignored, nullptr, nullptr, 1, bad);
  EXPECT_EQ(errors.Last(), "attempting to call invalid function with script index 99999");
  RValue text[1]{};
  Value keep = String("not callable");
  text[0] = keep.v;
  F_ExceptionUnhandledHandler(&ignored, nullptr, nullptr, 1, text);
  EXPECT_EQ(errors.Last(), "argument needs to be callable");
  // The handler outlives the test, so it is dropped here to keep later tests from starting with
  // one.
  Intrinsics_ResetUnhandledHandler();
}

TEST(IntrinsicsTest, FailRaisesTheTextAndFinishCatchClearsThePending) {
  ErrorCapture errors;
  // The percent sign shows that the text is passed on as it is: used as a format string, "% w"
  // would not come through unchanged.
  Value message = String("100% wrong");
  F_Fail(nullptr, nullptr, nullptr, 1, &message.v);
  EXPECT_EQ(errors.Last(), "100% wrong");

  Value result;
  RValue_InitUndefined(&result.v);
  F_FinishFinally(&result, nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(RValue_Kind(&result), KIND_UNDEFINED) << "nothing pending: nothing rethrown";
  F_FinishCatch(nullptr, nullptr, nullptr, 0, nullptr);
  EXPECT_FALSE(JS_IsExceptionPending());
}

namespace {

KVObjectBase* g_ScriptConstructorSelf = nullptr;
RValue* IntrinsicsConstructorScript(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  g_ScriptConstructorSelf = self;
  return result;
}
// The test finds the code index by this exact name. The global made for the script drops the
// "ksl_Script_" prefix and is called "intrinsics_test_ctor".
KV_REGISTER_COMPILED("ksl_Script_intrinsics_test_ctor", IntrinsicsConstructorScript, nullptr);

}  // namespace

TEST(IntrinsicsTest, NewOnAScriptIdMakesTheGlobalMethodOnceAndReusesIt) {
  ErrorCapture errors;
  CompiledGame_Create();
  const char* names[] = {nullptr, "ksl_Script_intrinsics_test_ctor"};
  int32_t index = CompiledGame_FindCodeIndex("ksl_Script_intrinsics_test_ctor");
  ASSERT_GE(index, 0);
  // Entry 0 stays empty, so the script under test has index 1. Its code entry is the compiled
  // index with the constructor bit set, which is how the table marks a script that new may call.
  int32_t codes[] = {0, index | SCRIPT_CONSTRUCTOR_BIT};
  ScriptTable_Define(2, names, codes);
  KVObjectBase* savedGlobal = g_GlobalObject;
  // A fresh global object has no member for the script yet, so the first call has to create the
  // method.
  g_GlobalObject = Struct_Create();

  RValue args[1]{};
  // A plain number is accepted here because it is the function id of script 1; the number 1 in the
  // misuse test is refused as not a function.
  RValue_FromReal(&args[0], FUNCTION_ID_SCRIPT_BASE + 1);
  Value first;
  F_NewKSLObject(&first, nullptr, nullptr, 1, args);
  EXPECT_EQ(errors.Count(), 0u) << errors.Last();
  EXPECT_EQ(g_ScriptConstructorSelf, first->obj);
  const RValue* global = g_GlobalObject->FindOwnMemberByName("intrinsics_test_ctor");
  ASSERT_NE(global, nullptr);
  ASSERT_EQ(RValue_Kind(global), KIND_STRUCT);
  // Kept to compare by address: if the second call made another method, the global would hold a
  // different pointer.
  KVObjectBase* method = global->obj;
  EXPECT_EQ(method->objectKind, OBJECT_KIND_METHOD);

  Value second;
  F_NewKSLObject(&second, nullptr, nullptr, 1, args);
  EXPECT_EQ(g_ScriptConstructorSelf, second->obj);
  EXPECT_EQ(g_GlobalObject->FindOwnMemberByName("intrinsics_test_ctor")->obj, method)
      << "the second call finds the global";
  // The global object is restored first, then the script table goes before the compiled code its
  // entries index into.
  g_GlobalObject = savedGlobal;
  Script_Free();
  CompiledGame_Free();
}
