/*
 * Checks the script comparison functions: strict equality, same value, abstract equality and
 * less-than. Tables pair two values with the expected outcome, and a label names the failing row.
 * Strict equality and same value return a plain bool, while the other two write into a result
 * value and return a status, because they may have to convert an object to a primitive and that
 * can fail. Objects with a native valueOf drive the conversion, and ErrorCapture collects the
 * messages of failed ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ValueTestSupport.h"

using namespace value_test;

namespace {

// Clears the whole 64-bit payload before setting the kind, so no stale bits remain behind the
// null.
Value Null() {
  Value value;
  value.v.i64 = 0;
  value.v.kind = KIND_NULL;
  return value;
}

void ReturnsTwelve(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_FromReal(result, 12.0);
}

// Has a valueOf but no toString, so a conversion to a primitive has to get its 12 from that
// method.
Value ObjectValuedTwelve() {
  Value object;
  JS_NewObject(&object);
  object->obj->SetMemberObject("valueOf", Function_CreateNative(ReturnsTwelve, 0, false), 6);
  return object;
}

struct PairCase {
  const char* label;
  Value a;
  Value b;
  bool expected;
};

}  // namespace

TEST(ProtocolCompareTest, StrictEquals) {
  Value object = NewStruct();
  // The copy refers to the same struct, which makes the identity row below true, while a new
  // struct with equal content compares unequal.
  Value sameObject = object;
  // The kind on the left decides how the pair is compared, so the outcome is not symmetric: a real
  // 5 equals an int32 5 on its right, but an int32 5 on the left equals nothing, not even another
  // int32 5.
  const PairCase cases[] = {
      {"1 === true", Number(1), Bool(1), true},
      {"1 === '1'", Number(1), String("1"), false},
      {"int32 left never equal", Int32(5), Int32(5), false},
      {"real left, int32 right", Number(5), Int32(5), true},
      {"int64 left never equal", Int64(5), Number(5), false},
      {"NaN", Number(NAN), Number(NAN), false},
      {"0 and -0", Number(0.0), Number(-0.0), true},
      {"texts", String("ab"), String("ab"), true},
      {"different texts", String("ab"), String("ac"), false},
      {"undefined", Undefined(), Undefined(), true},
      {"null", Null(), Null(), true},
      {"null and undefined", Null(), Undefined(), false},
      {"same struct", object, sameObject, true},
      {"other struct", object, NewStruct(), false},
  };
  for (const PairCase& c : cases) EXPECT_EQ(JS_StrictEquals(&c.a.v, &c.b.v), c.expected) << c.label;
}

TEST(ProtocolCompareTest, SameValue) {
  // Unlike strict equality, differing kinds are unequal here even when the numbers match, as with
  // 1 and true, and two int32 values of 3 are equal. NaN still differs from itself.
  const PairCase cases[] = {
      {"equal numbers", Number(2), Number(2), true},
      {"NaN", Number(NAN), Number(NAN), false},
      {"number and bool differ in kind", Number(1), Bool(1), false},
      {"int32", Int32(3), Int32(3), true},
      {"texts", String("x"), String("x"), true},
      {"undefined", Undefined(), Undefined(), true},
  };
  for (const PairCase& c : cases) EXPECT_EQ(JS_SameValue(&c.a.v, &c.b.v), c.expected) << c.label;
}

TEST(ProtocolCompareTest, AbstractEquals) {
  ErrorCapture errors;
  Value twelve = ObjectValuedTwelve();
  // Texts become numbers when the other side is one, so " 12 " gives 12 and "0x10" gives 16. A
  // struct facing a number or a text is converted first, but two structs are compared by identity
  // with no conversion. Null equals undefined but not 0.
  const PairCase cases[] = {
      {"number == numeric text", Number(12), String(" 12 "), true},
      {"text == number", String("0x10"), Number(16), true},
      {"bool == number", Bool(1), Number(1), true},
      {"number == bool", Number(0), Bool(0), true},
      {"bool == text", Bool(1), String("1"), true},
      {"undefined == null", Undefined(), Null(), true},
      {"null == 0", Null(), Number(0), false},
      {"NaN == NaN", Number(NAN), Number(NAN), false},
      {"-0 == 0", Number(-0.0), Number(0.0), true},
      {"int32 pair unequal", Int32(4), Int32(4), false},
      {"struct == number", twelve, Number(12), true},
      {"text == struct", String("12"), twelve, true},
      {"struct == struct by identity", twelve, twelve, true},
      {"text == text", String("a"), String("b"), false},
  };
  for (const PairCase& c : cases) {
    Value out;
    ASSERT_EQ(JS_AbstractEquals(&out, &c.a.v, &c.b.v), JS_CONVERT_OK) << c.label;
    // The answer is written as the number 1 or 0, not as a bool, in contrast to less-than further
    // down.
    EXPECT_EQ(RValue_Kind(&out), KIND_NUMBER) << c.label;
    EXPECT_EQ(out->real, c.expected ? 1.0 : 0.0) << c.label;
  }
  // Checked ahead of the failing conversions, since those do report.
  EXPECT_EQ(errors.Count(), 0u);

  Value bare;
  JS_NewObject(&bare);  // no valueOf and no toString: no primitive
  Value out;
  Value number = Number(1);
  // The bare object is tried on each side in turn because the message names the operand that could
  // not be converted.
  EXPECT_EQ(JS_AbstractEquals(&out, &bare, &number), JS_CONVERT_FAILED);
  EXPECT_EQ(errors.Last(), "Failed to convert left-hand-side of == to a primitive.");
  EXPECT_EQ(JS_AbstractEquals(&out, &number, &bare), JS_CONVERT_FAILED);
  EXPECT_EQ(errors.Last(), "Failed to convert right-hand-side of == to a primitive.");
}

TEST(ProtocolCompareTest, LessThan) {
  struct Case {
    const char* label;
    Value x;
    Value y;
    int expected;  // 1 true, 0 false, -1 undefined
  };
  // Two texts are compared by their characters, so the two-byte letter U+00E9, 233, is not below
  // "z", 122. With a number on either side the comparison is numeric: "10" against 9 gives false,
  // though "1" sorts before "9". NaN on either side leaves the answer undefined instead of false.
  const Case cases[] = {
      {"prefix is smaller", String("ab"), String("abc"), 1},
      {"equal texts", String("abc"), String("abc"), 0},
      {"code-point order", String("\xC3\xA9"), String("z"), 0},
      {"numbers", Number(1), Number(2), 1},
      {"equal numbers", Number(2), Number(2), 0},
      {"zero and minus zero", Number(-0.0), Number(0.0), 0},
      {"NaN", Number(NAN), Number(1), -1},
      {"undefined is NaN", Undefined(), Number(1), -1},
      {"+inf left", Number(INFINITY), Number(1e308), 0},
      {"+inf right", Number(1e308), Number(INFINITY), 1},
      {"-inf right", Number(-1e308), Number(-INFINITY), 0},
      {"-inf left", Number(-INFINITY), Number(-1e308), 1},
      {"text and number", String("10"), Number(9), 0},
      {"number and struct", Number(11), ObjectValuedTwelve(), 1},
  };
  for (const Case& c : cases) {
    // The flag must not change the outcome for any row, so both settings are run against the same
    // expectation.
    for (bool leftFirst : {true, false}) {
      Value out;
      ASSERT_EQ(JS_LessThan(&out, &c.x.v, &c.y.v, leftFirst), JS_CONVERT_OK) << c.label;
      if (c.expected < 0) {
        EXPECT_EQ(RValue_Kind(&out), KIND_UNDEFINED) << c.label;
      } else {
        EXPECT_EQ(RValue_Kind(&out), KIND_BOOL) << c.label;
        EXPECT_EQ(out->real, c.expected ? 1.0 : 0.0) << c.label;
      }
    }
  }
}
