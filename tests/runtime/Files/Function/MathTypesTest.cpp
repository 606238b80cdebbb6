/*
 * Tests the built-ins that ask for a value's kind or class, convert between kinds, and turn
 * character codes into text and back. Small builders make values of each kind, and one shared
 * table of kinds drives both the kind tests and typeof. Handlers are called directly through
 * math_test::Call, while the fixture captures reports so that a test can demand either silence or
 * an exact message. The class tests add a second fixture that fills the global script, object and
 * built-in name tables before each test and empties them afterwards, because is_instanceof
 * resolves its constructor through those names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Code/WeakRef.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/MathTestSupport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Script/ScriptTableSeam.h"

using namespace math_builtins;
using math_test::Call;
using math_test::Infinity;
using math_test::Nan;
using math_test::NumberOf;
using value_test::ErrorCapture;
using value_test::Value;
namespace vt = value_test;

namespace {

// Stamps the kind word by hand for kinds that are built here without content. The payload is
// zeroed first so that it holds no leftover bits.
Value OfKind(uint32_t kind) {
  Value value;
  value.v.i64 = 0;
  value.v.kind = kind;
  return value;
}

// A null object is allowed: the instanceof test passes one and expects undefined.
Value ObjectValue(KVObjectBase* object) {
  Value value;
  RValue_FromObject(&value.v, object);
  return value;
}

// The reference has no script attached yet. MethodOfScript adds one, and the bare form is itself a
// case: is_instanceof must answer false for it.
Value Method() {
  Value value;
  RValue_FromObject(&value.v, ScriptRef_Create());
  return value;
}

// Elements are 0 to count - 1, each a plain number, so a count of 16 gives the smallest array that
// is_matrix accepts.
Value NumberArray(int32_t count) {
  Value array = vt::NewArray();
  for (int32_t i = 0; i < count; ++i) {
    Value element = vt::Number(i);
    Array_SetValue(&array.v, &element.v, nullptr, i);
  }
  return array;
}

std::string Text(const Value& value) { return vt::TextOf(&value.v); }

// The value kinds the tests walk, each with what every kind test answers for it.
struct KindCase {
  // Also the key that the kind tests look up in their trueFor lists, so renaming one here means
  // renaming it there.
  const char* label;
  Value value;
  const char* typeName;  // typeof; null: reported as unset
};

// A kind added here is at once run through every kind test, which expects 0 for it unless its
// label is listed, and through typeof, which expects typeName.
std::vector<KindCase> EveryKind() {
  std::vector<KindCase> cases;
  cases.push_back({"number", vt::Number(1.5), "number"});
  cases.push_back({"string", vt::String("x"), "string"});
  cases.push_back({"array", vt::NewArray(), "array"});
  cases.push_back({"ptr", vt::Pointer(nullptr), "ptr"});
  cases.push_back({"vec3", OfKind(KIND_VEC3), "vec3"});
  cases.push_back({"undefined", vt::Undefined(), "undefined"});
  cases.push_back({"struct", vt::NewStruct(), "struct"});
  cases.push_back({"method", Method(), "method"});
  cases.push_back({"int32", vt::Int32(3), "int32"});
  cases.push_back({"vec4", OfKind(KIND_VEC4), "vec4"});
  cases.push_back({"vec44", OfKind(KIND_VEC44), "vec44"});
  cases.push_back({"int64", vt::Int64(3), "int64"});
  cases.push_back({"accessor", OfKind(KIND_ACCESSOR), "accessor"});
  cases.push_back({"null", OfKind(KIND_NULL), "null"});
  cases.push_back({"bool", vt::Bool(1), "bool"});
  cases.push_back({"iterator", OfKind(KIND_ITERATOR), "iterator"});
  cases.push_back({"ref", vt::Ref(100001), "ref"});
  cases.push_back({"unset", vt::Unset(), nullptr});
  return cases;
}

class MathTypesTest : public ::testing::Test {
 protected:
  // A member, so each test starts with an empty capture: gtest builds a new fixture object per
  // test. It also spans SetUp and TearDown.
  ErrorCapture errors;
};

// Runs all 14 handlers over all 18 kinds, so each one is checked for what it must refuse as well
// as for what it accepts.
TEST_F(MathTypesTest, KindTestsAnswerNumbersForEveryKind) {
  struct Test {
    BuiltinFunctionHandler handler;
    const char* name;
    std::vector<std::string> trueFor;
  };
  // Some answers reach past the name: is_numeric takes bools and refs but not strings, is_struct
  // also takes methods, and is_undefined refuses an unset value. The array in the table is empty,
  // so is_matrix accepts only vec44 here.
  const Test tests[] = {
      {F_IsReal, "is_real", {"number"}},
      {F_IsString, "is_string", {"string"}},
      {F_IsArray, "is_array", {"array"}},
      {F_IsPtr, "is_ptr", {"ptr"}},
      {F_IsVec3, "is_vec3", {"vec3"}},
      {F_IsUndefined, "is_undefined", {"undefined"}},
      {F_IsInt32, "is_int32", {"int32"}},
      {F_IsVec4, "is_vec4", {"vec4"}},
      {F_IsInt64, "is_int64", {"int64"}},
      {F_IsBool, "is_bool", {"bool"}},
      {F_IsNumeric, "is_numeric", {"number", "int32", "int64", "bool", "ref"}},
      {F_IsStruct, "is_struct", {"struct", "method"}},
      {F_IsMethod, "is_method", {"method"}},
      {F_IsMatrix, "is_matrix", {"vec44"}},
  };
  std::vector<KindCase> kinds = EveryKind();
  for (const Test& test : tests) {
    for (const KindCase& kind : kinds) {
      Value result = Call(test.handler, test.name, {kind.value});
      bool expected = std::find(test.trueFor.begin(), test.trueFor.end(), kind.label) != test.trueFor.end();
      // The raw kind word is compared, so the answer must be a plain number with no extra bits; a
      // bool would fail. is_instanceof differs and does return a bool.
      EXPECT_EQ(result.v.kind, uint32_t(KIND_NUMBER)) << test.name << " of " << kind.label;
      EXPECT_EQ(NumberOf(result), expected ? 1.0 : 0.0) << test.name << " of " << kind.label;
    }
  }
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathTypesTest, OneKindTestsCompareTheWholeKindWord) {
  Value flagged = vt::Number(1);
  // Sets bit 24, the first one above the bits that hold the kind. The value is still the number 1,
  // but its kind word no longer equals KIND_NUMBER.
  flagged.v.kind |= 0x1000000;
  EXPECT_EQ(NumberOf(Call(F_IsReal, "is_real", {flagged})), 0.0);
  EXPECT_EQ(NumberOf(Call(F_IsNumeric, "is_numeric", {flagged})), 1.0);  // low 24 bits only
}

TEST_F(MathTypesTest, TypeofNamesEveryKindAndReportsUnset) {
  for (const KindCase& kind : EveryKind()) {
    // Cleared on each round so that the count and the last message belong to this kind alone.
    errors.Clear();
    Value result = Call(F_Typeof, "typeof", {kind.value});
    if (kind.typeName == nullptr) {
      EXPECT_EQ(errors.Last(), "typeof : argument is unset");
      EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
    } else {
      EXPECT_EQ(Text(result), kind.typeName) << kind.label;
      EXPECT_EQ(errors.Count(), 0u) << kind.label;
    }
  }
}

// An array passes only with exactly 16 elements, each of a number kind. Int32 and int64 elements
// may be mixed with plain numbers.
TEST_F(MathTypesTest, MatrixTestNeedsSixteenNumbers) {
  EXPECT_EQ(NumberOf(Call(F_IsMatrix, "is_matrix", {NumberArray(16)})), 1.0);
  EXPECT_EQ(NumberOf(Call(F_IsMatrix, "is_matrix", {NumberArray(15)})), 0.0);
  EXPECT_EQ(NumberOf(Call(F_IsMatrix, "is_matrix", {NumberArray(17)})), 0.0);
  // A single wrong element is enough to fail, even the string "1", which looks like a number:
  // elements are judged by kind and not converted.
  Value mixed = NumberArray(16);
  Value text = vt::String("1");
  Array_SetValue(&mixed.v, &text.v, nullptr, 7);
  EXPECT_EQ(NumberOf(Call(F_IsMatrix, "is_matrix", {mixed})), 0.0);
  Value integers = NumberArray(16);
  Value big = vt::Int64(5), small = vt::Int32(6);
  Array_SetValue(&integers.v, &big.v, nullptr, 0);
  Array_SetValue(&integers.v, &small.v, nullptr, 1);
  EXPECT_EQ(NumberOf(Call(F_IsMatrix, "is_matrix", {integers})), 1.0);
}

// Strings, undefined and arrays answer 0 to both questions without a report. Infinity of either
// sign counts as infinite, and NaN does not.
TEST_F(MathTypesTest, NanAndInfinityTestsNeverReport) {
  struct Case {
    Value value;
    double nan, infinity;
  };
  const Case cases[] = {{Nan(), 1, 0},          {Infinity(), 0, 1},      {Infinity(-1), 0, 1},
                        {vt::Number(3), 0, 0},   {vt::String("abc"), 0, 0}, {vt::Undefined(), 0, 0},
                        {vt::NewArray(), 0, 0}};
  // Lowered first, since the flag is global and an earlier test may have left it up. Both flags
  // must be down at the end, so the handlers may neither leave silencing switched on nor leave the
  // trace of a swallowed error.
  g_SilencedErrorOccurred = false;
  for (const Case& c : cases) {
    EXPECT_EQ(NumberOf(Call(F_IsNan, "is_nan", {c.value})), c.nan);
    EXPECT_EQ(NumberOf(Call(F_IsInfinity, "is_infinity", {c.value})), c.infinity);
  }
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_FALSE(g_ErrorSilenced);
  EXPECT_FALSE(g_SilencedErrorOccurred);
}

TEST_F(MathTypesTest, InstanceofNamesTheClassOfScriptObjects) {
  KVObjectBase* constructed = vt::NewStruct().v.obj;
  constructed->className = "ksl_Script_Vector2";
  KVObjectBase* anonymous = vt::NewStruct().v.obj;
  anonymous->className = "___struct___12";
  KVObjectBase* nameless = vt::NewStruct().v.obj;
  nameless->className = nullptr;
  KVObjectBase* plain = vt::NewStruct().v.obj;
  plain->className = "Vector3";
  KVObjectBase* bare = vt::NewStruct().v.obj;
  bare->className = "ksl_Script";  // too short to drop the whole prefix
  struct Case {
    Value value;
    const char* expected;  // null: undefined
  };
  // The 11 characters of "ksl_Script_" are cut off, leaving "Vector2". "ksl_Script" has only 10,
  // one short of the prefix, and gives an empty name. Any other class name comes back as it is,
  // apart from the anonymous form, which becomes "struct". Weak references and methods answer with
  // a fixed word, and values that are not objects give undefined.
  const Case cases[] = {
      {ObjectValue(constructed), "Vector2"},
      {ObjectValue(anonymous), "struct"},
      {ObjectValue(nameless), "<unknown>"},
      {ObjectValue(plain), "Vector3"},
      {ObjectValue(bare), ""},
      {ObjectValue(WeakRef_Create(plain)), "weakref"},
      {Method(), "function"},
      {vt::NewArray(), nullptr},
      {vt::Number(1), nullptr},
      {ObjectValue(nullptr), nullptr},
  };
  for (const Case& c : cases) {
    Value result = Call(F_Instanceof, "instanceof", {c.value});
    if (c.expected == nullptr) {
      EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
    } else {
      EXPECT_EQ(Text(result), c.expected);
    }
  }
  EXPECT_EQ(errors.Count(), 0u);
  KVObjectBase* saved = g_GlobalObject;
  // Uses the object without a class name, which has just answered "<unknown>": the check for the
  // global object must therefore come before the class name is looked at.
  g_GlobalObject = nameless;
  EXPECT_EQ(Text(Call(F_Instanceof, "instanceof", {ObjectValue(nameless)})), "global");
  g_GlobalObject = saved;
  Call(F_Instanceof, "instanceof", {ObjectValue(plain), vt::Number(1)});
  EXPECT_EQ(errors.Last(), "too many arguments to instanceof");
}

class MathClassTest : public MathTypesTest {
 protected:
  void SetUp() override {
    // Must come before the registration: array_length then becomes the first built-in and gets id
    // 0, which a later test passes as a constructor.
    registry_test::ResetRuntimeNames();
    Function_Register("array_length", registry_test::Nothing, 1);
    const char* names[] = {"Vector2", "Animal"};
    const int32_t codes[] = {0, 1};
    // The order of the names fixes the slots: Vector2 is 0 and Animal is 1, the numbers that
    // MethodOfScript takes.
    ScriptTable_Define(2, names, codes);
    InstanceSeam_Reset();
    // Index 3 is the object index given to the CInstance created further down, which ties that
    // instance to the name "obj_player".
    InstanceSeam_DefineObject(3, "obj_player", -1);
  }
  // The tables are global, so they are emptied again to keep these names out of other tests.
  void TearDown() override {
    ScriptTable_Define(0, nullptr, nullptr);
    InstanceSeam_Reset();
    registry_test::ResetRuntimeNames();
  }
  // Checks the kind on every use, then reads the truth from the real field, where a bool keeps it.
  static bool IsInstanceof(const Value& value, const Value& constructor) {
    Value result = Call(F_IsInstanceof, "is_instanceof", {value, constructor});
    EXPECT_EQ(RValue_Kind(&result.v), KIND_BOOL);
    return result.v.real != 0.0;
  }
  // The cast holds because Method builds its object with ScriptRef_Create. The slot must exist in
  // the script table as it stands at the time of the call.
  static Value MethodOfScript(int32_t slot) {
    Value method = Method();
    static_cast<CScriptRef*>(method.v.obj)->script = Script_Get(slot);
    return method;
  }
};

// The constructor is reduced to a name, which is then compared with the class names along the
// prototype chain. The walk starts at the prototype: the Vector2 struct is an instance of Animal,
// its prototype's class, but not of Vector2, its own className. Constructors that lead to no name,
// and values that are not objects, give false without a report.
TEST_F(MathClassTest, IsInstanceofWalksThePrototypeChainByConstructorName) {
  KVObjectBase* animal = vt::NewStruct().v.obj;
  animal->className = "Animal";
  KVObjectBase* vector = vt::NewStruct().v.obj;
  vector->className = "Vector2";
  vector->prototype = animal;
  Value value = ObjectValue(vector);
  EXPECT_TRUE(IsInstanceof(value, MethodOfScript(1)));              // its prototype's class
  EXPECT_FALSE(IsInstanceof(value, MethodOfScript(0)));             // not the struct itself
  EXPECT_TRUE(IsInstanceof(value, vt::Number(FUNCTION_ID_SCRIPT_BASE + 1)));  // by script id
  EXPECT_FALSE(IsInstanceof(value, vt::Number(-1)));
  EXPECT_FALSE(IsInstanceof(value, vt::Number(0x1000000 + 5)));     // bit 24 set
  EXPECT_FALSE(IsInstanceof(value, vt::Number(50)));                // no bytecode code entries
  EXPECT_FALSE(IsInstanceof(value, Method()));                      // a method with no script
  EXPECT_FALSE(IsInstanceof(vt::NewArray(), MethodOfScript(1)));
  EXPECT_FALSE(IsInstanceof(vt::Number(1), MethodOfScript(1)));
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathClassTest, IsInstanceofMatchesKindNamesObjectNamesAndBuiltinNames) {
  const char* names[] = {"obj_player", "function", "weakref", "accessor"};
  const int32_t codes[] = {0, 1, 2, 3};
  // Replaces the two scripts from SetUp, so in this test slots 0 to 3 mean these names. They equal
  // an object name and some kind names, which lets a script constructor match values that have no
  // such class in a prototype chain.
  ScriptTable_Define(4, names, codes);

  auto* instance = new CInstance(0, 0, 100001, 3);
  Value instanceValue = ObjectValue(instance);
  // Matches because the instance's object, index 3, is called "obj_player" like the script in slot
  // 0.
  EXPECT_TRUE(IsInstanceof(instanceValue, MethodOfScript(0)));
  EXPECT_FALSE(IsInstanceof(instanceValue, MethodOfScript(1)));
  EXPECT_EQ(NumberOf(Call(F_IsStruct, "is_struct", {instanceValue})), 0.0);
  EXPECT_EQ(Text(Call(F_Instanceof, "instanceof", {instanceValue})), "instance");

  EXPECT_TRUE(IsInstanceof(Method(), MethodOfScript(1)));
  EXPECT_FALSE(IsInstanceof(Method(), MethodOfScript(2)));
  KVObjectBase* target = vt::NewStruct().v.obj;
  EXPECT_TRUE(IsInstanceof(ObjectValue(WeakRef_Create(target)), MethodOfScript(2)));

  // A built-in id names the built-in ("array_length" is id 0).
  KVObjectBase* lengthClass = vt::NewStruct().v.obj;
  lengthClass->className = "array_length";
  KVObjectBase* derived = vt::NewStruct().v.obj;
  // The match has to come from the prototype, since the built-in's name is set as className there
  // and not on the derived struct.
  derived->prototype = lengthClass;
  EXPECT_TRUE(IsInstanceof(ObjectValue(derived), vt::Number(0)));
  EXPECT_EQ(errors.Count(), 0u);
}

// Each conversion must give its own kind as well as the right value. A bool is not a plain test
// for non-zero, as 0.2 becomes false; int64 drops the fraction, 3.9 to 3; and ptr reads a string
// as hexadecimal, so "ff" is 15 * 16 + 15 = 255.
TEST_F(MathTypesTest, ConversionsGiveTheirKind) {
  Value real = Call(F_Real, "real", {vt::String("2.5")});
  EXPECT_EQ(real.v.kind, uint32_t(KIND_NUMBER));
  EXPECT_EQ(real.v.real, 2.5);
  Value same = Call(F_Real, "real", {Nan()});
  EXPECT_TRUE(std::isnan(same.v.real));
  Value fromInt = Call(F_Real, "real", {vt::Int64(7)});
  EXPECT_EQ(fromInt.v.real, 7.0);

  Value truth = Call(F_Bool, "bool", {vt::Number(1)});
  EXPECT_EQ(truth.v.kind, uint32_t(KIND_BOOL));
  EXPECT_EQ(truth.v.real, 1.0);
  EXPECT_EQ(Text(Call(F_Typeof, "typeof", {truth})), "bool");
  EXPECT_EQ(Call(F_Bool, "bool", {vt::Number(0.2)}).v.real, 0.0);

  Value big = Call(F_Int64, "int64", {vt::Number(3.9)});
  EXPECT_EQ(big.v.kind, uint32_t(KIND_INT64));
  EXPECT_EQ(big.v.i64, 3);
  EXPECT_EQ(NumberOf(Call(F_IsReal, "is_real", {big})), 0.0);

  Value pointer = Call(F_Ptr, "ptr", {vt::String("ff")});
  EXPECT_EQ(pointer.v.kind, uint32_t(KIND_PTR));
  EXPECT_EQ(reinterpret_cast<intptr_t>(pointer.v.ptr), 255);
  // Checked before the next call, which reports on purpose.
  EXPECT_EQ(errors.Count(), 0u);

  Call(F_Ptr, "ptr", {vt::Undefined()});
  EXPECT_EQ(errors.Last(), "PTR argument is undefined");
}

TEST_F(MathTypesTest, CharacterCodesEncodeAndDecodeUtf8) {
  struct Case {
    double code;
    const char* bytes;
  };
  // 0xE9 needs two bytes: its top bits, 3, go into 0xC0 to give C3, and its low six, 0x29, into
  // 0x80 to give A9. Code 0 gives an empty text. For -1 the low 21 bits are all ones, so the lead
  // byte becomes F7 and the other three BF.
  const Case cases[] = {
      {65, "A"},
      {0, ""},
      {0xE9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD800, "\xED\xA0\x80"},                 // a surrogate is encoded as it is
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x110000, "\xF4\x90\x80\x80"},           // past the last code point: its low 21 bits
      {-1, "\xF7\xBF\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(Call(F_Chr, "chr", {vt::Number(c.code)})), c.bytes) << c.code;
  }
  // ansi_char keeps the low byte and writes it without UTF-8 encoding: 0x141 becomes 0x41, "A",
  // and 0xE9 stays one byte. 0x100 leaves 0, which gives an empty text.
  EXPECT_EQ(Text(Call(F_AnsiChar, "ansi_char", {vt::Number(0x141)})), "A");
  EXPECT_EQ(Text(Call(F_AnsiChar, "ansi_char", {vt::Number(0xE9)})), "\xE9");
  EXPECT_EQ(Text(Call(F_AnsiChar, "ansi_char", {vt::Number(0x100)})), "");

  struct OrdCase {
    Value text;
    double code;
  };
  // Only the first character is decoded, in full: E2 82 AC is 0x20AC, or 8364. An empty text gives
  // 0, and the number 7 is turned into text first, so the answer is the code of the digit, 55.
  const OrdCase ords[] = {{vt::String("\xE2\x82\xAC" "x"), 8364}, {vt::String(""), 0},
                          {vt::String("Az"), 65},                 {vt::Number(7), '7'}};
  for (const OrdCase& c : ords) EXPECT_EQ(NumberOf(Call(F_Ord, "ord", {c.text})), c.code);
  EXPECT_EQ(errors.Count(), 0u);
}

}  // namespace
