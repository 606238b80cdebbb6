/*
 * Drives the object layer's property protocol from native code: defining, deleting, reading and
 * putting members, then arguments objects, accessors, arrays, instance checks and error objects.
 * Attributes travel in the low bits of a value's flags, so Descriptor builds a number that doubles
 * as a property descriptor, and Member reads a property back as a plain double. NewAccessor wraps
 * the recording Getter and Setter, whose globals show what they were called with. Tests that
 * expect error texts create an ErrorCapture first and read the reported text from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Code/VariableNameSeam.h"

using namespace value_test;

namespace {

// The low three bits are the attributes, as the refused cases below spell out: 1 enumerable, 2
// configurable, 4 writable. Flags of 7 make an open property, 4 one that can be written but not
// deleted, and 0 a constant.
Value Descriptor(double number, uint32_t flags) {
  Value value = Number(number);
  value.v.flags = flags;
  return value;
}

// Gives -999 when the lookup leaves the result unset, so an absent property differs from one
// holding 0. An undefined value is not caught here; tests that expect one check the kind
// themselves.
double Member(KVObjectBase* object, const char* name) {
  Value out;
  JS_GetValue(object, &out, name);
  return RValue_Kind(&out) == KIND_UNSET ? -999 : RValue_ToReal(&out);
}

// Getter and setter recording what they see.
double g_SetterSaw = 0;
// Keeps its value between reads, so a test clears it before the call it wants to observe.
KVObjectBase* g_GetterSelf = nullptr;
void Getter(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  g_GetterSelf = self;
  RValue_FromReal(result, 77);
}
// Records -1 when called without an argument, which cannot be confused with the 0 a test resets to
// or the 9 it puts.
void Setter(RValue*, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  g_SetterSaw = argc > 0 ? args[0].real : -1;
}

// Slot 0 takes the getter and slot 1 the setter. A null handler leaves its slot as allocated,
// which makes the property write-only or read-only.
Value NewAccessor(BuiltinFunctionHandler getter, BuiltinFunctionHandler setter) {
  Value accessor;
  KVObjectBase* object = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_ACCESSOR, false);
  RValue_FromObject(&accessor.v, object);
  if (getter) {
    RValue* cell = object->SlotRef(0);
    cell->obj = Function_CreateNative(getter, 0, false);
    cell->kind = KIND_ACCESSOR;
  }
  if (setter) {
    RValue* cell = object->SlotRef(1);
    cell->obj = Function_CreateNative(setter, 1, false);
    cell->kind = KIND_ACCESSOR;
  }
  // 6 is configurable plus writable, without enumerable. A getter-only accessor gets the same
  // bits, so JS_CanPut can refuse it only by looking at the setter, not at the writable bit.
  accessor.v.flags = 6;
  return accessor;
}

}  // namespace

// The result is 1 when the definition is accepted, 0 when it is refused, and 2 when it is refused
// with the last argument true.
TEST(ProtocolObjectsTest, DefineOwnPropertyFollowsTheFlags) {
  Value holder;
  JS_NewObject(&holder);
  KVObjectBase* object = holder->obj;

  Value fixed = Descriptor(5, 0);  // not configurable, not writable
  EXPECT_EQ(JS_DefaultDefineOwnProperty(object, "fixed", &fixed, false), 1);
  EXPECT_EQ(Member(object, "fixed"), 5);
  Value same = Descriptor(5, 0);
  EXPECT_EQ(JS_DefaultDefineOwnProperty(object, "fixed", &same, true), 1) << "same value and flags";
  struct Case {
    const char* label;
    double value;
    uint32_t flags;
  };
  // Each row differs from the stored 5 with flags 0 in one respect only, so a refusal can be
  // pinned on that difference.
  const Case refused[] = {{"other value", 6, 0}, {"asks writable", 5, 4}, {"asks configurable", 5, 2},
                          {"asks enumerable", 5, 1}};
  for (const Case& c : refused) {
    Value desc = Descriptor(c.value, c.flags);
    EXPECT_EQ(JS_DefaultDefineOwnProperty(object, "fixed", &desc, false), 0) << c.label;
    EXPECT_EQ(JS_DefaultDefineOwnProperty(object, "fixed", &desc, true), 2) << c.label;
    EXPECT_EQ(Member(object, "fixed"), 5) << c.label;
  }

  // With configurable and writable set, a second definition replaces 1 by 2 instead of being
  // refused.
  Value open = Descriptor(1, 7);
  EXPECT_EQ(JS_DefaultDefineOwnProperty(object, "open", &open, false), 1);
  Value changed = Descriptor(2, 7);
  EXPECT_EQ(JS_DefaultDefineOwnProperty(object, "open", &changed, false), 1);
  EXPECT_EQ(Member(object, "open"), 2);

  // Clearing the bit stops new names only: "missing" is refused and leaves no trace, while "open"
  // is still found.
  object->flags &= ~OBJECT_FLAG_EXTENSIBLE;
  Value fresh = Descriptor(3, 7);
  EXPECT_EQ(JS_DefaultDefineOwnProperty(object, "missing", &fresh, false), 0);
  EXPECT_EQ(Member(object, "missing"), -999);
  EXPECT_FALSE(JS_HasProperty(object, "missing"));
  EXPECT_TRUE(JS_HasProperty(object, "open"));
}

TEST(ProtocolObjectsTest, DeleteHonoursConfigurable) {
  ErrorCapture errors;
  Value holder;
  JS_NewObject(&holder);
  KVObjectBase* object = holder->obj;
  Value sealed = Descriptor(1, 4);
  Value loose = Descriptor(2, 7);
  JS_DefaultDefineOwnProperty(object, "sealed", &sealed, false);
  JS_DefaultDefineOwnProperty(object, "loose", &loose, false);

  Value result;
  JS_DefaultDeleteProperty(object, &result, "loose", true);
  EXPECT_EQ(result->real, 1.0);
  EXPECT_FALSE(JS_HasProperty(object, "loose"));
  // With the last argument false a refusal is silent: the result is 0 and no error is counted.
  // With true the same refusal reports the strict mode error, and the member survives both
  // attempts.
  JS_DefaultDeleteProperty(object, &result, "sealed", false);
  EXPECT_EQ(result->real, 0.0);
  EXPECT_EQ(errors.Count(), 0u);
  JS_DefaultDeleteProperty(object, &result, "sealed", true);
  EXPECT_EQ(errors.Last(), "Trying to delete a non-configurable variable in a strict mode script.");
  EXPECT_EQ(Member(object, "sealed"), 1);
  // Deleting a name the object does not have counts as success, even in strict mode.
  JS_DefaultDeleteProperty(object, &result, "neverNamedAnywhere", true);
  EXPECT_EQ(result->real, 1.0);
}

TEST(ProtocolObjectsTest, ArgumentsObjectKeepsItsLengthWhenAnElementIsDeleted) {
  RValue args[3]{};
  RValue_FromReal(&args[0], 10);
  RValue_FromReal(&args[1], 20);
  RValue_FromReal(&args[2], 30);
  Value function;
  // Declares five parameters but gets three arguments below, so the element holder has the larger
  // count of 5 slots while "length" is 3.
  RValue_FromObject(&function.v, Function_CreateNative(Getter, 5, false));
  Value arguments;
  JS_CreateArguments(&arguments, function->obj, 3, args, false);
  KVObjectBase* object = arguments->obj;
  EXPECT_EQ(Member(object, "1"), 20);
  EXPECT_EQ(Member(object, "length"), 3);
  EXPECT_EQ(JS_ElementHolder(object)->slotCount, 5) << "the declared count when larger";

  Value callee;
  JS_GetValue(object, &callee, "callee");
  EXPECT_EQ(callee->obj, function->obj);

  Value result;
  // Deletion leaves undefined in the slot and does not close the gap; if the elements moved down,
  // "1" would read 30.
  JS_DefaultDeleteProperty(object, &result, "1", false);
  EXPECT_EQ(result->real, 1.0);
  Value element;
  JS_GetValue(object, &element, "1");
  EXPECT_EQ(RValue_Kind(&element), KIND_UNDEFINED);
  EXPECT_EQ(Member(object, "length"), 3);
  // Index 9 lies beyond the five slots and answers 0, unlike an absent name on a plain object.
  JS_DefaultDeleteProperty(object, &result, "9", false);
  EXPECT_EQ(result->real, 0.0) << "outside the holder";

  Value seven = Number(7);
  JS_Put(object, &seven, "0", false);
  EXPECT_EQ(Member(object, "0"), 7);
}

TEST(ProtocolObjectsTest, AccessorsRunTheirGetterAndSetter) {
  Value holder;
  JS_NewObject(&holder);
  KVObjectBase* object = holder->obj;
  Value both = NewAccessor(Getter, Setter);
  JS_DefaultDefineOwnProperty(object, "both", &both, false);
  Value getterOnly = NewAccessor(Getter, nullptr);
  JS_DefaultDefineOwnProperty(object, "readOnly", &getterOnly, false);
  Value setterOnly = NewAccessor(nullptr, Setter);
  JS_DefaultDefineOwnProperty(object, "writeOnly", &setterOnly, false);

  g_GetterSelf = nullptr;
  EXPECT_EQ(Member(object, "both"), 77);
  EXPECT_EQ(g_GetterSelf, object);
  // An accessor without a getter reads as undefined, not as unset: the property exists but has no
  // value to give.
  Value missing;
  JS_GetValue(object, &missing, "writeOnly");
  EXPECT_EQ(RValue_Kind(&missing), KIND_UNDEFINED);

  EXPECT_TRUE(JS_CanPut(object, "both"));
  EXPECT_FALSE(JS_CanPut(object, "readOnly"));
  Value nine = Number(9);
  g_SetterSaw = 0;
  JS_Put(object, &nine, "both", false);
  EXPECT_EQ(g_SetterSaw, 9);
  EXPECT_EQ(Member(object, "both"), 77) << "the setter stored nothing itself";
}

TEST(ProtocolObjectsTest, PutDefinesThroughThePrototypeChain) {
  ErrorCapture errors;
  Value parentHolder, childHolder;
  JS_NewObject(&parentHolder);
  JS_NewObject(&childHolder);
  KVObjectBase* parent = parentHolder->obj;
  KVObjectBase* child = childHolder->obj;
  child->prototype = parent;
  Value readOnly = Descriptor(1, 0);
  JS_DefaultDefineOwnProperty(parent, "constant", &readOnly, false);
  Value writable = Descriptor(2, 7);
  JS_DefaultDefineOwnProperty(parent, "shared", &writable, false);

  EXPECT_FALSE(JS_CanPut(child, "constant"));
  Value five = Number(5);
  // The inherited constant blocks the put although the child has no such member of its own. With
  // the last argument true the refusal is also reported.
  JS_Put(child, &five, "constant", true);
  EXPECT_EQ(errors.Last(), "NoMessage");
  EXPECT_EQ(Member(child, "constant"), 1);

  JS_Put(child, &five, "shared", false);
  EXPECT_EQ(Member(child, "shared"), 5);
  EXPECT_EQ(Member(parent, "shared"), 2) << "the child got its own member";
  Value own;
  JS_GetOwnProperty(child, &own, "shared");
  EXPECT_EQ(own->flags & 7, 7u);
}

TEST(ProtocolObjectsTest, ArrayObjectsGrowTheirHolderOnPut) {
  Value arrayHolder;
  JS_NewObject(&arrayHolder);
  KVObjectBase* array = arrayHolder->obj;
  // The class name together with the holder in slot 1 makes this plain object act as an array, so
  // a put on an index name lands in the holder.
  array->className = "Array";
  KVObjectBase* elements = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
  RValue* cell = array->SlotRef(1);
  RValue_FromObject(cell, elements);
  Value zero = Descriptor(0, 7);
  JS_DefaultDefineOwnProperty(array, "3", &zero, false);  // an own data property named "3"

  Value value = Number(8);
  // Index 3 needs 3 + 1 = 4 slots, so the empty holder grows and the skipped slot 0 must read
  // undefined. Capacity may exceed the count, hence the looser check on it.
  JS_Put(array, &value, "3", false);
  EXPECT_EQ(elements->slotCount, 4);
  EXPECT_GE(elements->slotCapacity, 4);
  EXPECT_EQ(RValue_Kind(&elements->slots[0]), KIND_UNDEFINED);
  EXPECT_EQ(elements->slots[3].real, 8);
  EXPECT_EQ(elements->slots[3].flags, 6u);

  Value out;
  Value key = Number(3);
  ASSERT_TRUE(JS_GetIndexedOrNamed(&arrayHolder, &key, &out));
  EXPECT_EQ(out->real, 8);
  // Reading past the holder still succeeds and gives undefined; false is the answer for a
  // container that is a plain number.
  Value far = Number(50);
  Value beyond;
  ASSERT_TRUE(JS_GetIndexedOrNamed(&arrayHolder, &far, &beyond));
  EXPECT_EQ(RValue_Kind(&beyond), KIND_UNDEFINED);
  Value notStruct = Number(1);
  EXPECT_FALSE(JS_GetIndexedOrNamed(&notStruct, &key, &out));
}

// Answers are 1 for an instance, 0 for none, and 2 when the constructor's slot 0 holds no
// prototype object to compare with.
TEST(ProtocolObjectsTest, HasInstanceWalksThePrototypeChain) {
  Value function;
  RValue_FromObject(&function.v, Function_CreateNative(Getter, 0, true));
  KVObjectBase* constructor = function->obj;
  Value missing = NewStruct();
  EXPECT_EQ(Function_HasInstance(constructor, &missing), 2) << "no prototype object held";

  KVObjectBase* prototype = Struct_Create();
  RValue* slot = constructor->SlotRef(0);
  RValue_FromObject(slot, prototype);
  Value instance;
  JS_NewObject(&instance);
  EXPECT_EQ(Function_HasInstance(constructor, &instance), 0);
  // Puts a step between instance and prototype, so comparing the direct link alone would not find
  // the match.
  KVObjectBase* middle = Struct_Create();
  middle->prototype = prototype;
  instance->obj->prototype = middle;
  EXPECT_EQ(Function_HasInstance(constructor, &instance), 1);
  Value number = Number(1);
  EXPECT_EQ(Function_HasInstance(constructor, &number), 0);
  EXPECT_NE(static_cast<CScriptRef*>(constructor)->construct, nullptr);
}

TEST(ProtocolObjectsTest, ErrorObjectsAndUnhandledThrows) {
  ErrorCapture errors;
  RValue message{};
  message.flags = 0;
  RValue_InitString(&message, "it broke");
  Value error;
  JS_NewError("TypeError", nullptr, &error, 1, &message);
  // Released before the error is read back, so finding "it broke" below also shows that the error
  // keeps the text alive itself.
  RValue_FreeIfRef(&message);
  KVObjectBase* object = error->obj;
  EXPECT_STREQ(object->className, "Error");
  Value name, text;
  JS_GetValue(object, &name, "name");
  JS_GetValue(object, &text, "message");
  EXPECT_EQ(TextOf(&name), "TypeError");
  EXPECT_EQ(TextOf(&text), "it broke");
  const RValue* constructorHolder = object->FindOwnMember(0);
  ASSERT_NE(constructorHolder, nullptr);
  Value back;
  JS_GetValue(constructorHolder->obj, &back, "constructor");
  EXPECT_EQ(back->obj, object);

  Value empty;
  JS_NewError("Error", nullptr, &empty, 0, nullptr);
  Value emptyText;
  JS_GetValue(empty->obj, &emptyText, "message");
  EXPECT_EQ(TextOf(&emptyText), "");

  Value thrown = String("boom");
  // Nothing catches the value, so the throw turns into an error report at once and must leave no
  // exception pending for later calls.
  JS_ThrowValue(&thrown);
  EXPECT_EQ(errors.Last(), "Unable to find a handler for exception boom\n");
  EXPECT_FALSE(JS_IsExceptionPending());
  JS_ThrowReferenceError("no such thing");
  EXPECT_EQ(errors.Last(), "Unable to find a handler for exception \n\n")
      << "an error object without toString has no primitive form";
}
