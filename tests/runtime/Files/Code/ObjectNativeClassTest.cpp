/*
 * Checks that native objects and plain structs each share one prototype per class and that both
 * kinds turn into the expected text. A Panel keeps its width in a C++ field, and InitNativeClass
 * links it to a prototype whose width property calls the getter below. The holder pointer carries
 * that prototype from the first object's setup to the next. The text tests then cover member
 * order, separators, recursion, unset members and the empty struct.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/ObjectText.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

// A native object whose "width" lives in a C++ field.
struct Panel : KVObjectBase {
  Panel() : KVObjectBase(0, KIND_UNSET) { RegisterWithCollector(); }
  double width = 0;
};

RValue* GetWidth(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FromReal(result, static_cast<Panel*>(self)->width);
  return result;
}
RValue* SetWidth(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  // Reads the real field with no look at the kind, so the argument has to hold a number already.
  static_cast<Panel*>(self)->width = args[0]->real;
  return result;
}
const NativeAccessorEntry kPanelAccessors[] = {{"width", GetWidth, SetWidth}};

// Copies the characters into a std::string, so the result stays usable after the caller frees the
// value.
std::string TextOf(const RValue* value) {
  std::string text = RValue_AsStringOrEmpty(value);
  return text;
}

TEST(ObjectNativeClassTest, ObjectsOfOneClassShareAPrototypeOfPropertiesBuiltOnce) {
  KVObjectBase* holder = nullptr;
  Panel first;
  Panel second;
  // The holder is still null here, so this call builds the prototype and stores it there. The
  // second call finds it filled and has to reuse it, which the pointer comparison below confirms.
  first.InitNativeClass(&holder, "Panel", "PanelPrototype", kPanelAccessors, 1);
  KVObjectBase* built = holder;
  second.InitNativeClass(&holder, "Panel", "PanelPrototype", kPanelAccessors, 1);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(holder, built);
  EXPECT_EQ(first.prototype, built);
  EXPECT_EQ(second.prototype, built);
  EXPECT_STREQ(first.className, "Panel");
  EXPECT_STREQ(built->className, "PanelPrototype");
  EXPECT_TRUE(first.IsExtensible());

  const RValue* property = built->FindOwnMemberByName("width");
  ASSERT_TRUE(Value_IsNativeProperty(property));
  EXPECT_EQ(property->flags, 0u);
  first.width = 12.0;
  second.width = 30.0;
  // One name slot serves both objects. The lookup ends at the shared property, whose getter reads
  // the field of the object asked, hence 12 from one and 30 from the other.
  int32_t id = Variable_GetSlotForName("width");
  EXPECT_EQ(first.ResolveMember(id)->real, 12.0);
  EXPECT_EQ(second.ResolveMember(id)->real, 30.0);
  EXPECT_EQ(first.members.Count(), 0);  // read through the prototype, nothing added
}

TEST(ObjectNativeClassTest, TextFormListsTheObjectAndItsPrototypes) {
  KVObjectBase* holder = nullptr;
  Panel panel;
  panel.InitNativeClass(&holder, "Panel", "PanelPrototype", kPanelAccessors, 1);
  panel.width = 4.0;
  panel.SetMemberString("title", "main", 7);
  RValue text{};
  RValue_InitUndefined(&text);
  NativeClass_ToString(&text, &panel);
  // The object's own members come first; the prototype's follow in its own order.
  std::string shown = TextOf(&text);
  // rfind with position 0 can match at the very start alone, so this is a prefix test: the own
  // member title must precede what the prototype adds.
  EXPECT_EQ(shown.rfind("{ title : main, ", 0), 0u) << shown;
  EXPECT_NE(shown.find(", toString : function"), std::string::npos) << shown;
  EXPECT_NE(shown.find(", width : 4"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 2), " }") << shown;
  // A doubled separator would mean that some member was skipped after its comma had been written.
  EXPECT_EQ(shown.find(", , "), std::string::npos) << shown;
  RValue_FreeRef(&text);
}

TEST(ObjectNativeClassTest, StructTextFormShowsOwnMembersAndWarnsOnRecursion) {
  RValue value{};
  KVObjectBase* object = RValue_NewStruct(&value);
  Struct_InitPlainObject(&value);
  object->SetMemberReal("a", 1.0, 7);
  // The struct now holds itself, so writing it out has to stop at this member and put a warning
  // there instead of descending again.
  object->SetMemberObject("self", object, 7);
  RValue undefined{};
  RValue_InitUndefined(&undefined);
  object->SetMemberValue("u", &undefined, 7);
  RValue unset{};
  RValue_InitUnset(&unset);
  object->SetMemberValue("hidden", &unset, 7);

  // Members appear in the map's order; each fragment once, the unset one not at all.
  TextBuilder builder;
  builder.AppendValue(&value);
  std::string shown = builder.Text();
  EXPECT_EQ(shown.rfind("{ ", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 2), " }") << shown;
  for (const char* fragment :
       {"a : 1", "self : \"Warning: recursive struct found\"", "u : undefined"}) {
    EXPECT_NE(shown.find(fragment), std::string::npos) << fragment << " in " << shown;
  }
  EXPECT_EQ(shown.find("hidden"), std::string::npos) << shown;
  // The order of the fragments is left open, so comparing the total length is what rules out
  // repeated or extra text.
  EXPECT_EQ(shown.size(), std::string("{ a : 1, self : \"Warning: recursive struct found\", u : undefined }").size());

  RValue text{};
  RValue_InitUndefined(&text);
  Struct_DefaultToString(&text, Struct_Create());
  // Two spaces remain because the opening and closing parts each bring one and nothing stands
  // between them.
  EXPECT_EQ(TextOf(&text), "{  }");
  RValue_FreeRef(&text);
}

TEST(ObjectNativeClassTest, PlainStructsShareTheObjectPrototype) {
  RValue a{}, b{};
  RValue_NewStruct(&a);
  RValue_NewStruct(&b);
  Struct_InitPlainObject(&a);
  Struct_InitPlainObject(&b);
  KVObjectBase* prototype = Struct_SharedPrototype();
  EXPECT_EQ(a.obj->prototype, prototype);
  EXPECT_EQ(b.obj->prototype, prototype);
  EXPECT_STREQ(a.obj->className, "Object");
  EXPECT_STREQ(prototype->className, "[[Object]]");
  // The shared prototype ends the chain, so a lookup that misses there has nowhere further to go.
  EXPECT_EQ(prototype->prototype, nullptr);
  EXPECT_NE(a.obj->getOwnProperty, nullptr);
}

}  // namespace
