// The variable built-ins called through the registry: reads, writes and existence by target (a
// struct value, or a target id resolved to instances), the writes that answer a value, member
// lists and removal, the global forms with built-in variables, and static structs.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Function/FunctionEvent.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Function/FunctionVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Script/ScriptTableSeam.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"

namespace {

using value_test::ErrorCapture;
using value_test::Number;
using value_test::String;
using value_test::Value;

RValue* ConstructorScript(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return result; }
KV_REGISTER_COMPILED("ksl_Script_vb_constructor", ConstructorScript, nullptr);

constexpr int32_t kThing = 0;
constexpr int32_t kKid = 1;  // child of kThing
constexpr int32_t kEmpty = 2;
constexpr int32_t kFirstId = 100001;
constexpr int32_t kSecondId = 100002;
constexpr int32_t kConstructorId = 100000;

Value Struct(KVObjectBase* object) {
  Value value;
  RValue_FromObject(&value.v, object);
  return value;
}

std::string Describe(const Value& value) {
  switch (RValue_Kind(&value.v)) {
    case KIND_UNDEFINED: return "undefined";
    case KIND_UNSET: return "unset";
    case KIND_STRING: return "\"" + value_test::TextOf(&value.v) + "\"";
    case KIND_BOOL: return value.v.real != 0 ? "true" : "false";
    case KIND_NUMBER: return std::to_string(static_cast<int64_t>(value.v.real));
    default: return "kind " + std::to_string(RValue_Kind(&value.v));
  }
}

// A room with one instance of kThing and one of its child kKid; a fresh global object; the
// built-in variables registered as at start-up.
class VariableBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    Variable_BuiltIn_Init();
    Variable_InitNameTables(4, 4);
    savedGlobal_ = g_GlobalObject;
    g_GlobalObject = Struct_Create();
    InstanceSeam_Reset();
    InstanceSeam_DefineObject(kThing, "obj_vb_thing", -1);
    InstanceSeam_DefineObject(kKid, "obj_vb_kid", kThing);
    InstanceSeam_DefineObject(kEmpty, "obj_vb_empty", -1);
    InstanceSeam_StartRoom();
    first_ = Spawn(kFirstId, kThing, 10);
    second_ = Spawn(kSecondId, kKid, 20);
    FunctionEvent_Register();
    FunctionVariable_Register();
  }
  void TearDown() override {
    if (CRoom* room = Run_CurrentRoom) {
      for (CInstance** list : {&room->activeFirst, &room->deactivatedFirst}) {
        while (CInstance* instance = *list) {
          room->RemoveInstance(instance);
          delete instance;
        }
      }
    }
    InstanceSeam_Reset();
    Script_Free();
    CompiledGame_Free();
    KVC_ForgetCaches();
    g_GlobalObject = savedGlobal_;
    Variable_ResetGameState();
    registry_test::ResetRuntimeNames();
  }

  static CInstance* Spawn(int32_t id, int32_t object, float x) {
    auto* instance = new CInstance(x, 0, id, object);
    InstanceSeam_AddToRoom(instance);
    return instance;
  }

  // Calls the built-in for self first_ and other second_.
  Value Call(const char* name, std::initializer_list<Value> arguments) {
    return call_test::CallByName(first_, second_, name, arguments);
  }
  std::string Get(const Value& target, const char* name) {
    return Describe(Call("variable_instance_get", {target, String(name)}));
  }
  bool Exists(const Value& target, const char* name, const char* builtin = "variable_instance_exists") {
    Value answer = Call(builtin, {target, String(name)});
    EXPECT_EQ(RValue_Kind(&answer.v), KIND_BOOL);
    return answer.v.real != 0;
  }
  void Set(const Value& target, const char* name, const Value& value) {
    Call("variable_instance_set", {target, String(name), value});
  }
  std::vector<std::string> Names(const Value& target) {
    Value names = Call("variable_struct_get_names", {target});
    EXPECT_EQ(RValue_Kind(&names.v), KIND_ARRAY);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < names.v.arr->Length(); ++i) texts.push_back(value_test::TextOf(names.v.arr->ElementAt(i)));
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  double Count(const Value& target) { return Call("variable_struct_names_count", {target}).v.real; }

  ErrorCapture errors_;
  KVObjectBase* savedGlobal_ = nullptr;
  CInstance* first_ = nullptr;
  CInstance* second_ = nullptr;
};

TEST_F(VariableBuiltinsTest, ReadsAndWritesReachTheFirstObjectOfTheTarget) {
  Set(Number(TARGET_SELF), "hp", Number(1));
  Set(Number(kSecondId), "hp", Number(2));
  Set(Number(kThing), "hp", Number(7));  // only the oldest instance of the object or its children
  KVObjectBase* plain = Struct_Create();
  Set(Struct(plain), "hp", Number(9));
  struct Case {
    Value target;
    const char* name;
    const char* read;
  };
  const Case cases[] = {
      {Number(TARGET_SELF), "hp", "7"},
      {Number(TARGET_OTHER), "hp", "2"},
      {Number(TARGET_ALL), "hp", "7"},
      {Number(kThing), "hp", "7"},
      {Number(kKid), "hp", "2"},
      {Number(kSecondId), "hp", "2"},
      {Struct(plain), "hp", "9"},
      {Number(TARGET_NOONE), "hp", "undefined"},
      {Number(kEmpty), "hp", "undefined"},
      {Number(100099), "hp", "undefined"},
      {Number(TARGET_GLOBAL), "hp", "undefined"},
      {Number(TARGET_SELF), "x", "10"},  // built-in getters run on instances
      {Number(TARGET_OTHER), "x", "20"},
      {Number(TARGET_SELF), "never_seen", "undefined"},
      {Struct(plain), "x", "undefined"},  // a plain member key on a struct
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Get(c.target, c.name), c.read) << Describe(c.target) << " " << c.name;
  }

  // Built-in setters take the write; a read-only one is refused with the runtime's message.
  Set(Number(TARGET_SELF), "x", Number(33));
  EXPECT_EQ(first_->x, 33);
  Set(Number(TARGET_SELF), "id", Number(5));
  EXPECT_EQ(errors_.Last(), "unable to set built in variable id\n");
  EXPECT_EQ(first_->id, kFirstId);

  // The direct entry point is the same write.
  Value target = Number(kSecondId), name = String("hp"), value = String("kvc");
  KVC_VariableInstanceSet(first_, second_, &target.v, &name.v, &value.v);
  EXPECT_EQ(Get(Number(kSecondId), "hp"), "\"kvc\"");
}

TEST_F(VariableBuiltinsTest, AMemberSetAgainThroughAStructValueKeepsTheWritesRules) {
  // An instance given as a struct value: a built-in name still reaches its setter, every time.
  for (double x : {44.0, 45.0}) {
    Set(Struct(first_), "x", Number(x));
    EXPECT_EQ(first_->x, x);
  }

  // A plain member set again over numbers and strings: a string stored is held once, and let go
  // when a number takes its place.
  KVObjectBase* plain = Struct_Create();
  Value text = String("kept");
  Set(Struct(plain), "hp", Number(1));
  Set(Struct(plain), "hp", Number(2));
  Set(Struct(plain), "hp", text);
  EXPECT_EQ(text.v.str->refCount, 2);
  Set(Struct(plain), "hp", Number(3));
  EXPECT_EQ(text.v.str->refCount, 1);
  EXPECT_EQ(Get(Struct(plain), "hp"), "3");
  Set(Struct(plain), "hp", text);
  Set(Struct(plain), "hp", text);
  EXPECT_EQ(text.v.str->refCount, 2);
  EXPECT_EQ(Get(Struct(plain), "hp"), "\"kept\"");

  // A struct with a prototype: its own member is made, then set again; the prototype's stays.
  KVObjectBase* base = Struct_Create();
  Set(Struct(base), "hp", Number(5));
  KVObjectBase* derived = Struct_Create();
  derived->prototype = base;
  EXPECT_EQ(Get(Struct(derived), "hp"), "5");
  Set(Struct(derived), "hp", Number(6));
  Set(Struct(derived), "hp", Number(7));
  EXPECT_EQ(Get(Struct(derived), "hp"), "7");
  EXPECT_EQ(Get(Struct(base), "hp"), "5");
  derived->prototype = nullptr;
}

// One key string set again and again, as a program's constant key is: the member it last reached
// is remembered in the string, and a write must still land in its own struct's member whatever
// happened since (other structs, a member removed, a struct freed and made again, the name tables
// changed, the same string used as a map key).
TEST_F(VariableBuiltinsTest, AKeySetAgainReachesOnlyItsOwnStructsMember) {
  const Value key = String("hp");
  auto setKey = [&](KVObjectBase* object, double number) {
    Call("variable_struct_set", {Struct(object), key, Number(number)});
  };
  KVObjectBase* a = Struct_Create();
  KVObjectBase* b = Struct_Create();
  for (double n : {1.0, 2.0}) setKey(a, n);
  setKey(b, 3);
  setKey(a, 4);
  setKey(b, 5);
  EXPECT_EQ(Get(Struct(a), "hp"), "4");
  EXPECT_EQ(Get(Struct(b), "hp"), "5");

  // The removed member's cell goes to the next member made, here in another struct.
  Call("variable_struct_remove", {Struct(a), String("hp")});
  KVObjectBase* c = Struct_Create();
  Set(Struct(c), "mp", Number(6));
  setKey(a, 7);
  EXPECT_EQ(Get(Struct(a), "hp"), "7");
  EXPECT_EQ(Get(Struct(c), "mp"), "6");

  // b freed and made again from the pool, its old cell taken by its first new member.
  setKey(b, 8);
  KVObjectBase::FreeAndPool(b, true);
  KVObjectBase* d = Struct_Create();
  EXPECT_EQ(d, b);
  Set(Struct(d), "mp", Number(9));
  setKey(d, 10);
  EXPECT_EQ(Get(Struct(d), "mp"), "9");
  EXPECT_EQ(Get(Struct(d), "hp"), "10");

  // The name given another id: the write goes to the new id's member.
  const int32_t oldId = Variable_FindSlot("hp");
  ASSERT_GE(oldId, VARIABLE_USER_BASE);
  const int32_t newId = Variable_GetSlotForName("vb_other_name");
  Variable_RegisterName("hp", newId);
  setKey(a, 11);
  ASSERT_NE(a->FindOwnMember(newId), nullptr);
  EXPECT_EQ(a->FindOwnMember(newId)->real, 11);
  EXPECT_EQ(a->FindOwnMember(oldId)->real, 7);

  // The same string as a map key in turns with the struct writes.
  CDS_Map map;
  for (double n : {12.0, 14.0}) {
    const Value number = Number(n);
    map.Set(&key.v, &number.v, nullptr);
    setKey(a, n + 1);
    EXPECT_EQ(map.Find(&key.v)->value.real, n);
    EXPECT_EQ(a->FindOwnMember(newId)->real, n + 1);
  }
  EXPECT_TRUE(errors_.All().empty()) << errors_.Last();
}

// A member of compiled code kept across reads and writes (ksl::Member remembers its cell): each
// read and write still reaches its own struct's member whatever happened since (the map grown,
// the member removed and its cell given to another struct, the struct freed and made again).
TEST_F(VariableBuiltinsTest, AMemberKeptAcrossReadsReachesOnlyItsOwnStructsMember) {
  KVObjectBase* a = Struct_Create();
  const int32_t hp = Variable_GetSlotForName("kept_hp");
  ksl::Member kept(a, hp);
  auto expectReads = [&](const char* what, const char* general) {
    SCOPED_TRACE(what);
    Value read;
    RValue_CopyConstruct(&read.v, kept.Get().Raw());
    EXPECT_EQ(Describe(read), general);
    EXPECT_EQ(Get(Struct(a), "kept_hp"), general);
  };
  kept = 1;
  expectReads("set", "1");
  kept = kept + 1;
  expectReads("set from its own read", "2");

  for (int32_t i = 0; i < 200; ++i) Set(Struct(a), ("kept_other" + std::to_string(i)).c_str(), Number(i));
  expectReads("the map grown", "2");
  kept = 3;
  expectReads("set after the map grew", "3");

  Call("variable_struct_remove", {Struct(a), String("kept_hp")});
  KVObjectBase* b = Struct_Create();
  Set(Struct(b), "kept_mp", Number(6));
  expectReads("removed", "undefined");
  kept = 4;
  expectReads("made again", "4");
  EXPECT_EQ(Get(Struct(b), "kept_mp"), "6");

  KVObjectBase::FreeAndPool(a, true);
  KVObjectBase* c = Struct_Create();
  ASSERT_EQ(c, a);
  Set(Struct(c), "kept_mp", Number(9));
  expectReads("the struct made again", "undefined");
  kept = 10;
  expectReads("set in the new struct", "10");
  EXPECT_EQ(Get(Struct(c), "kept_mp"), "9");
  EXPECT_TRUE(errors_.All().empty()) << errors_.Last();
}

TEST_F(VariableBuiltinsTest, InternalNamesAreRefusedEvenWithoutAnObject) {
  for (const char* builtin : {"variable_instance_set", "variable_struct_set", "variable_struct_set_pre",
                              "variable_struct_set_post"}) {
    for (double target : {static_cast<double>(TARGET_SELF), static_cast<double>(TARGET_NOONE)}) {
      errors_.Clear();
      Value answer = Call(builtin, {Number(target), String("@@Dispose@@"), Number(1)});
      ASSERT_EQ(errors_.Count(), 1u) << builtin;
      EXPECT_EQ(errors_.Last(), "illegal to use internal names (names that start with @@)");
      EXPECT_EQ(RValue_Kind(&answer.v), KIND_UNDEFINED);
    }
  }
  EXPECT_EQ(first_->members.Count(), 0);
  // A struct target is refused the same and gets no member.
  KVObjectBase* plain = Struct_Create();
  for (const char* builtin : {"variable_struct_set", "variable_struct_set_pre", "variable_struct_set_post"}) {
    errors_.Clear();
    Call(builtin, {Struct(plain), String("@@Dispose@@"), Number(1)});
    ASSERT_EQ(errors_.Count(), 1u) << builtin;
    EXPECT_EQ(errors_.Last(), "illegal to use internal names (names that start with @@)");
  }
  EXPECT_EQ(plain->members.Count(), 0);
  // A single "@" is an ordinary name.
  Set(Number(TARGET_SELF), "@tag", Number(4));
  EXPECT_EQ(Get(Number(TARGET_SELF), "@tag"), "4");
}

TEST_F(VariableBuiltinsTest, ExistsLooksAtEveryLiveObjectOfTheTargetAndAlongPrototypes) {
  Set(Number(kSecondId), "mark", Number(1));
  EXPECT_EQ(Get(Number(kThing), "mark"), "undefined");  // the first instance lacks it
  EXPECT_TRUE(Exists(Number(kThing), "mark"));         // another instance has it
  EXPECT_TRUE(Exists(Number(TARGET_ALL), "mark"));
  EXPECT_FALSE(Exists(Number(TARGET_SELF), "mark"));
  EXPECT_TRUE(Exists(Number(TARGET_SELF), "x"));        // built-ins exist on instances
  EXPECT_FALSE(Exists(Number(TARGET_SELF), "never_seen"));
  EXPECT_FALSE(Exists(Number(TARGET_NOONE), "mark"));

  for (uint32_t flag : {INSTANCE_DESTROYED, INSTANCE_DEACTIVATED, INSTANCE_DESTROY_DEFERRED}) {
    second_->instanceFlags |= flag;
    EXPECT_FALSE(Exists(Number(kThing), "mark")) << flag;
    second_->instanceFlags &= ~flag;
  }

  // A struct made by a constructor: its static struct's members count, unset cells do not.
  KVObjectBase* statics = Struct_Create();
  statics->SetMemberReal("shared", 1, 7);
  KVObjectBase* made = Struct_Create();
  made->prototype = statics;
  made->SetMemberReal("own", 2, 7);
  const int32_t ghost = Variable_GetSlotForName("ghost");
  made->SlotRef(ghost);  // what a read that found nothing leaves behind
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {{"own", true}, {"shared", true}, {"ghost", false}, {"hp_unseen", false}, {"x", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Exists(Struct(made), c.name, "variable_struct_exists"), c.exists) << c.name;
  }
  EXPECT_EQ(Names(Struct(made)), (std::vector<std::string>{"own"}));
  EXPECT_EQ(Count(Struct(made)), 1);
  EXPECT_TRUE(errors_.All().empty()) << errors_.Last();
}

TEST_F(VariableBuiltinsTest, SetPreAnswersTheNewValueAndSetPostTheOldOne) {
  KVObjectBase* plain = Struct_Create();
  struct Case {
    const char* builtin;
    Value target;
    const char* name;
    double value;
    const char* answer;
    const char* after;
  };
  const Case cases[] = {
      {"variable_struct_set_post", Struct(plain), "n", 1, "undefined", "1"},  // made by the write
      {"variable_struct_set_post", Struct(plain), "n", 2, "1", "2"},
      {"variable_struct_set_pre", Struct(plain), "n", 3, "3", "3"},
      {"variable_struct_set_pre", Struct(plain), "m", 4, "4", "4"},
      {"variable_struct_set_post", Number(TARGET_SELF), "x", 50, "10", "50"},  // through the built-in
      {"variable_struct_set_pre", Number(TARGET_SELF), "x", 60, "60", "60"},
      {"variable_struct_set_post", Number(TARGET_GLOBAL), "g", 5, "undefined", "5"},
      {"variable_struct_set_post", Number(TARGET_GLOBAL), "g", 6, "5", "6"},
      {"variable_struct_set_post", Number(TARGET_NOONE), "n", 6, "undefined", "undefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.builtin << " " << c.name << " " << c.value);
    EXPECT_EQ(Describe(Call(c.builtin, {c.target, String(c.name), Number(c.value)})), c.answer);
    EXPECT_EQ(Get(c.target, c.name), c.after);
  }
  EXPECT_EQ(first_->x, 60);
  EXPECT_TRUE(errors_.All().empty()) << errors_.Last();
}

TEST_F(VariableBuiltinsTest, NamesCountAndRemoveSeeOnlyTheObjectsOwnMembers) {
  KVObjectBase* plain = Struct_Create();
  EXPECT_EQ(Count(Struct(plain)), 0);  // no member map yet
  EXPECT_TRUE(Names(Struct(plain)).empty());
  EXPECT_EQ(Count(Number(TARGET_NOONE)), -1);
  EXPECT_TRUE(Names(Number(TARGET_NOONE)).empty());

  for (const char* name : {"a", "b", "c"}) Set(Struct(plain), name, String(name));
  EXPECT_EQ(Names(Struct(plain)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Count(Struct(plain)), 3);

  // Instances list their own variables only, never the built-ins.
  Set(Number(TARGET_SELF), "hp", Number(3));
  EXPECT_EQ(Names(Number(TARGET_SELF)), (std::vector<std::string>{"hp"}));
  EXPECT_EQ(Count(Number(kSecondId)), 0);

  struct Case {
    Value target;
    const char* name;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {Struct(plain), "b", {"a", "c"}},
      {Struct(plain), "b", {"a", "c"}},           // already gone
      {Struct(plain), "never_seen", {"a", "c"}},  // a name never seen
      {Struct(plain), "x", {"a", "c"}},           // a built-in name the struct lacks
      {Number(TARGET_NOONE), "a", {"a", "c"}},
      {Struct(plain), "a", {"c"}},
      {Struct(plain), "c", {}},
  };
  for (const Case& c : cases) {
    Call("variable_struct_remove", {c.target, String(c.name)});
    EXPECT_EQ(Names(Struct(plain)), c.left) << c.name;
  }
  EXPECT_EQ(Get(Struct(plain), "a"), "undefined");
  EXPECT_EQ(Count(Struct(plain)), 0);
  // A removed name can be made again.
  Set(Struct(plain), "b", Number(8));
  EXPECT_EQ(Get(Struct(plain), "b"), "8");
  EXPECT_TRUE(errors_.All().empty()) << errors_.Last();
}

TEST_F(VariableBuiltinsTest, GlobalFormsServeUserAndGlobalBuiltInVariablesButNoInstanceOnes) {
  Call("variable_global_set", {String("g_gold"), Number(5)});
  Call("variable_global_set", {String("score"), Number(12)});  // a global built-in: its setter
  Call("variable_global_set", {String("x"), Number(99)});      // an instance built-in: nothing
  EXPECT_EQ(g_VariableGameState.score, 12);
  EXPECT_EQ(first_->x, 10);
  const RValue* gold = g_GlobalObject->FindOwnMember(Variable_FindSlot("g_gold"));
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->flags, 7u);

  struct Case {
    const char* name;
    const char* read;
    bool exists;
  };
  const Case cases[] = {
      {"g_gold", "5", true},       {"score", "12", true},  // read through the getter
      {"x", "undefined", false},   {"never_seen", "undefined", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(Call("variable_global_get", {String(c.name)})), c.read) << c.name;
    EXPECT_EQ(Describe(Call("variable_global_exists", {String(c.name)})), c.exists ? "true" : "false") << c.name;
  }
  // The instance forms on the global object see the same user global.
  EXPECT_EQ(Get(Number(TARGET_GLOBAL), "g_gold"), "5");
  EXPECT_TRUE(errors_.All().empty()) << errors_.Last();

  Call("variable_global_set", {String("fps"), Number(1)});
  EXPECT_EQ(errors_.Last(), "unable to set built in variable fps\n");
}

TEST_F(VariableBuiltinsTest, StaticGetAndSetReachTheConstructorsStaticStruct) {
  CompiledGame_Create();
  const char* names[] = {"ksl_Script_vb_constructor"};
  const int32_t codes[] = {CompiledGame_FindCodeIndex("ksl_Script_vb_constructor")};
  ScriptTable_Define(1, names, codes);
  KVObjectBase* statics = KVC_GetStaticObject(kConstructorId);
  ASSERT_NE(statics, nullptr);
  KVObjectBase* made = Struct_Create();
  made->prototype = statics;

  EXPECT_EQ(Call("static_get", {Struct(made)}).v.obj, statics);
  EXPECT_EQ(Call("static_get", {Number(kConstructorId)}).v.obj, statics);
  EXPECT_EQ(Describe(Call("static_get", {Number(kConstructorId + 7)})), "undefined");
  EXPECT_EQ(Describe(Call("static_get", {Number(3)})), "undefined");  // below the script ids

  KVObjectBase* other = Struct_Create();
  Call("static_set", {Struct(made), Struct(other)});
  EXPECT_EQ(made->prototype, other);
  EXPECT_TRUE(errors_.All().empty()) << errors_.Last();

  // A struct never becomes its own prototype, directly or through its chain.
  Call("static_set", {Struct(other), Struct(made)});
  EXPECT_EQ(errors_.Last(), "static_set :: a struct cannot be its own static struct");
  EXPECT_EQ(other->prototype, nullptr);

  errors_.Clear();
  Call("static_set", {Number(1), Struct(other)});
  Call("static_set", {Struct(made), Number(1)});
  ASSERT_EQ(errors_.Count(), 2u);
  EXPECT_EQ(errors_.All()[0], "static_set argument 1 incorrect type (number) needs to be a struct");
  EXPECT_EQ(made->prototype, nullptr);  // the refused second argument reads as none
}

}  // namespace
