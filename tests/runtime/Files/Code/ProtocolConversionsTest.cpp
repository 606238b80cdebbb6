/*
 * Checks the conversions between script values: to number, 32-bit integers, text, boolean and
 * primitive, and the test for callable values. Primitives are checked through tables of inputs and
 * results. Objects are built with chosen native toString and valueOf methods, so a test can tell
 * from the result which method was asked and in what order. Failure is seen in two separate ways,
 * the returned status and the messages held by ErrorCapture, and a conversion may show one without
 * the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ValueTestSupport.h"

using namespace value_test;

namespace {

// The payload is zeroed as a whole before the kind is set, so nothing is left over from the
// default value.
Value Null() {
  Value value;
  value.v.i64 = 0;
  value.v.kind = KIND_NULL;
  return value;
}

// A plain protocol object whose "toString" and "valueOf" are native functions.
void ReturnsFortyTwo(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_FromReal(result, 42.0);
}
void ReturnsText(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_InitString(result, "seven");
}
// Gives an object where a primitive is wanted, which forces the conversion on to the next method.
void ReturnsObject(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  JS_NewObject(result);
}

// A null handler leaves that member out entirely, so a test can build an object with either
// method, both or neither.
Value ObjectWith(BuiltinFunctionHandler toString, BuiltinFunctionHandler valueOf) {
  Value object;
  JS_NewObject(&object);
  if (toString) object->obj->SetMemberObject("toString", Function_CreateNative(toString, 0, false), 6);
  if (valueOf) object->obj->SetMemberObject("valueOf", Function_CreateNative(valueOf, 0, false), 6);
  return object;
}

// Copies the bits out because NaN compares unequal to itself; comparing the patterns is the way to
// tell one NaN from another.
uint64_t BitsOf(double number) {
  uint64_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  return bits;
}

}  // namespace

TEST(ProtocolConversionsTest, ToNumberOfTextsFollowsTheScriptRules) {
  struct Case {
    const char* text;
    double expected;  // NaN: expect NaN
    bool wide;
    uint32_t kind;
  };
  // The whole trimmed text has to be a number, so "12abc" gives NaN, while an empty or blank text
  // gives 0. Hex text can come back as an int64: "0x10" does so when wide is set, and "0xFFFFFFFF"
  // does so without it. The no-break space literal is split in two because the digit 3 would
  // otherwise be read as part of the hex escape.
  const Case cases[] = {
      {" 0x1A ", 26, false, KIND_NUMBER},
      {"0x", NAN, false, KIND_NUMBER},
      {"0xG", NAN, false, KIND_NUMBER},
      {"12abc", NAN, false, KIND_NUMBER},
      {"", 0, false, KIND_NUMBER},
      {"  \t\n ", 0, false, KIND_NUMBER},
      {"-Infinity", -INFINITY, false, KIND_NUMBER},
      {"+Infinity", INFINITY, false, KIND_NUMBER},
      {" Infinity ", INFINITY, false, KIND_NUMBER},
      {"Infinityx", NAN, false, KIND_NUMBER},
      {"  -12.5e1 ", -125, false, KIND_NUMBER},
      {".5", 0.5, false, KIND_NUMBER},
      {"abc", NAN, false, KIND_NUMBER},
      {"\xC2\xA0" "3", 3, false, KIND_NUMBER},  // no-break space is white space
      {"0x10", 16, true, KIND_INT64},
      {"0xFFFFFFFF", 4294967295.0, false, KIND_INT64},
  };
  for (const Case& c : cases) {
    Value text = String(c.text);
    Value out;
    ASSERT_EQ(JS_ToNumber(&out, &text, c.wide), JS_CONVERT_OK) << c.text;
    ASSERT_EQ(RValue_Kind(&out), c.kind) << c.text;
    // The kind decides which field holds the result, so an int64 is read from i64 and then widened
    // for one common comparison.
    double number = c.kind == KIND_INT64 ? static_cast<double>(out->i64) : out->real;
    if (std::isnan(c.expected)) {
      // Asks for one exact pattern, each bit set but the sign; isnan would accept any other NaN
      // too.
      EXPECT_EQ(BitsOf(number), 0x7FFFFFFFFFFFFFFFull) << c.text;
    } else {
      EXPECT_EQ(number, c.expected) << c.text;
    }
  }
}

TEST(ProtocolConversionsTest, ToNumberOfOtherKinds) {
  struct Case {
    Value value;
    double expected;
  };
  // Null counts as 0 but undefined as NaN, and a reference converts to its own number.
  const Case cases[] = {{Number(2.5), 2.5}, {Bool(1), 1},         {Int32(-7), -7},
                        {Int64(1) , 1},     {Ref(100003), 100003}, {Null(), 0},
                        {Undefined(), NAN}};
  for (const Case& c : cases) {
    Value out;
    ASSERT_EQ(JS_ToNumber(&out, &c.value.v, false), JS_CONVERT_OK);
    EXPECT_EQ(RValue_Kind(&out), KIND_NUMBER);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(out->real));
    } else {
      EXPECT_EQ(out->real, c.expected);
    }
  }
  Value array = NewArray();
  // Preset to 5 so that a failed conversion which still wrote to the result would be noticed.
  Value out = Number(5);
  EXPECT_EQ(JS_ToNumber(&out, &array, false), JS_CONVERT_FAILED);
  EXPECT_EQ(out->real, 5) << "an array leaves the result unchanged";
}

TEST(ProtocolConversionsTest, ToInt32AndToUint32WrapModuloTwoToThe32) {
  struct Case {
    double input;
    double int32;
    double uint32;
  };
  // The fraction is dropped first, then the value wraps. 4294967295.5 becomes 4294967295, which
  // less 4294967296 is -1 as a signed result; -1.5 becomes -1 and wraps to 4294967295 as an
  // unsigned one. NaN and both infinities give 0.
  const Case cases[] = {{4294967295.5, -1, 4294967295.0}, {-1.5, -1, 4294967295.0},
                        {-1, -1, 4294967295.0},           {2147483648.0, -2147483648.0, 2147483648.0},
                        {NAN, 0, 0},                      {INFINITY, 0, 0},
                        {-INFINITY, 0, 0},                {3.99, 3, 3}};
  for (const Case& c : cases) {
    Value input = Number(c.input);
    Value asInt, asUint;
    ASSERT_EQ(JS_ToInt32(&asInt, &input), JS_CONVERT_OK);
    ASSERT_EQ(JS_ToUint32(&asUint, &input), JS_CONVERT_OK);
    // Both results are read from the real field, so even the full unsigned range is held exactly.
    EXPECT_EQ(asInt->real, c.int32) << c.input;
    EXPECT_EQ(asUint->real, c.uint32) << c.input;
  }
}

TEST(ProtocolConversionsTest, ToStringOfPrimitives) {
  struct Case {
    Value value;
    const char* expected;
  };
  // Minus zero loses its sign in the text. An array succeeds with a placeholder text, although its
  // conversion to a number fails.
  const Case cases[] = {{Number(NAN), "NaN"},          {Number(INFINITY), "Infinity"},
                        {Number(-INFINITY), "-Infinity"}, {Number(-0.0), "0"},
                        {Number(0.1), "0.1"},          {Number(1e21), "1e+21"},
                        {Int32(-12), "-12"},           {Int64(1234567890123LL), "1234567890123"},
                        {Bool(1), "true"},             {Bool(0), "false"},
                        {Undefined(), "undefined"},    {Null(), "null"},
                        {String("abc"), "abc"},        {NewArray(), "[[unknown]]"}};
  for (const Case& c : cases) {
    Value out;
    ASSERT_EQ(JS_ToString(&out, &c.value.v), JS_CONVERT_OK);
    EXPECT_EQ(TextOf(&out), c.expected);
  }
}

TEST(ProtocolConversionsTest, StructsConvertThroughTheirMethods) {
  ErrorCapture errors;
  Value numberToString = ObjectWith(ReturnsFortyTwo, nullptr);
  Value text;
  ASSERT_EQ(JS_ToString(&text, &numberToString), JS_CONVERT_OK);
  EXPECT_EQ(TextOf(&text), "42") << "a toString giving a number gives that number's text";

  // The number hint tries valueOf first; the string hint toString first.
  Value both = ObjectWith(ReturnsText, ReturnsFortyTwo);
  Value number;
  ASSERT_EQ(JS_ToNumber(&number, &both, false), JS_CONVERT_OK);
  EXPECT_EQ(number->real, 42);
  Value asText;
  ASSERT_EQ(JS_ToString(&asText, &both), JS_CONVERT_OK);
  EXPECT_EQ(TextOf(&asText), "seven");

  // valueOf giving an object falls back to toString.
  Value fallback = ObjectWith(ReturnsText, ReturnsObject);
  Value primitive;
  ASSERT_EQ(JS_ToPrimitive(&primitive, &fallback, KIND_NUMBER), JS_CONVERT_OK);
  EXPECT_EQ(TextOf(&primitive), "seven");

  Value neither = ObjectWith(nullptr, nullptr);
  Value none;
  // With neither method there is no primitive to be had. The status alone tells of the failure,
  // and the check below confirms that no message is reported at this level.
  EXPECT_EQ(JS_ToPrimitive(&none, &neither, KIND_NUMBER), JS_CONVERT_FAILED);
  EXPECT_EQ(errors.Count(), 0u);
}

TEST(ProtocolConversionsTest, ToBooleanAndIsCallable) {
  ErrorCapture errors;
  struct Case {
    Value value;
    bool expected;
  };
  // A text is false when it is empty and not by its numeric value, so "0" is true. Both zero and
  // NaN are false, and a struct is true even with no members.
  const Case cases[] = {{Number(0), false},  {Number(NAN), false}, {Number(-2), true},
                        {Int32(0), false},    {String(""), false},  {String("0"), true},
                        {Bool(1), true},      {Undefined(), false}, {Null(), false},
                        {NewStruct(), true}};
  for (const Case& c : cases) EXPECT_EQ(JS_ToBoolean(&c.value.v), c.expected);
  EXPECT_EQ(errors.Count(), 0u);

  // An array is a kind that neither check handles: each answers false and also reports a message,
  // so the table's error count is verified before this point.
  Value array = NewArray();
  EXPECT_FALSE(JS_ToBoolean(&array));
  EXPECT_EQ(errors.Last(), "unhandled type (2) for JS_ToBoolean");

  Value function;
  RValue_FromObject(&function.v, Function_CreateNative(ReturnsFortyTwo, 0, false));
  EXPECT_TRUE(JS_IsCallable(&function));
  Value plain = NewStruct();
  EXPECT_FALSE(JS_IsCallable(&plain));
  Value number = Number(3);
  EXPECT_FALSE(JS_IsCallable(&number));
  // Empties the capture so that the message below can come from the next call alone.
  errors.Clear();
  EXPECT_FALSE(JS_IsCallable(&array));
  EXPECT_EQ(errors.Last(), "unhandled type for JS_IsCallable 2");
}

TEST(ProtocolConversionsTest, AMemberThatIsNoMethodIsSkippedOrReported) {
  ErrorCapture errors;
  // Has a working toString but no valueOf yet; the test plants unsuitable values under that name
  // and expects the text each time.
  Value object = ObjectWith(ReturnsText, nullptr);
  object->obj->SetMemberReal("valueOf", 5, 6);  // a number: skipped without a report
  Value number;
  ASSERT_EQ(JS_ToPrimitive(&number, &object, KIND_NUMBER), JS_CONVERT_OK);
  EXPECT_EQ(TextOf(&number), "seven");
  EXPECT_EQ(errors.Count(), 0u);

  Value array = NewArray();
  // Replaces the number with an array. The conversion still succeeds through toString, but the
  // check for a callable value reports the kind it does not handle.
  object->obj->SetMemberValue("valueOf", &array, 6);
  Value again;
  ASSERT_EQ(JS_ToPrimitive(&again, &object, KIND_NUMBER), JS_CONVERT_OK);
  EXPECT_EQ(errors.Last(), "unhandled type for JS_IsCallable 2");
}
