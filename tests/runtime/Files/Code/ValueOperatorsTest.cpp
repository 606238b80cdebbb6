/*
 * Checks arithmetic, increments and comparison on script values, mostly through tables with one
 * row per pair of operand kinds. Arithmetic rows run a function on two operands and hand the
 * result to a shared checker that looks at kind, payload and first report. Comparison rows run
 * twice, in equality mode and in ordering mode, because the two differ in what they report. The
 * left operand's kind largely decides the result, and failed arithmetic in the table usually
 * leaves the left value as the result. The comparison tolerance is a global, so the test that
 * changes it restores it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Files/Code/SharedStrings.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "ValueTestSupport.h"

using namespace value_test;

namespace {

using BinaryForm = RValue* (*)(RValue*, const RValue*, const RValue*);

// What a result should be: kind and payload (number kinds) or text (strings), and the report.
struct Expect {
  // Only the field that belongs to the kind is compared. For kinds such as undefined the payload
  // is ignored, and the kind and report are all that is checked.
  uint32_t kind;
  double number = 0;   // number and bool payloads
  int64_t integer = 0; // int32 and int64 payloads
  std::string text;    // string payload
  std::string error;   // the report, "" for none
};

void CheckResult(const RValue* result, const Expect& expect, const ErrorCapture& errors,
                 const std::string& label) {
  SCOPED_TRACE(label);
  EXPECT_EQ(RValue_Kind(result), expect.kind);
  switch (expect.kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
      EXPECT_DOUBLE_EQ(result->real, expect.number);
      break;
    case KIND_INT32:
      EXPECT_EQ(result->i32, expect.integer);
      break;
    case KIND_INT64:
      EXPECT_EQ(result->i64, expect.integer);
      break;
    case KIND_STRING:
      EXPECT_EQ(TextOf(result), expect.text);
      break;
    default:
      break;
  }
  if (expect.error.empty()) {
    EXPECT_EQ(errors.Count(), 0u) << errors.Last();
  } else {
    // ASSERT leaves this function when nothing was reported, so front() below is not called on an
    // empty list.
    ASSERT_GE(errors.Count(), 1u);
    // The first report is the one compared, so further reports from the same operation do not fail
    // the case.
    EXPECT_EQ(errors.All().front(), expect.error);
  }
}

struct BinaryCase {
  const char* label;
  BinaryForm form;
  Value left;
  Value right;
  Expect expect;
};

Expect Num(double n, std::string error = "") { return {KIND_NUMBER, n, 0, "", error}; }
Expect BoolOf(double n) { return {KIND_BOOL, n, 0, "", ""}; }
Expect I32(int64_t n, std::string error = "") { return {KIND_INT32, 0, n, "", error}; }
Expect I64(int64_t n) { return {KIND_INT64, 0, n, "", ""}; }
Expect Str(std::string text, std::string error = "") { return {KIND_STRING, 0, 0, text, error}; }

TEST(ValueOperators, BinaryOperatorsByPairOfKinds) {
  const int32_t kMin32 = std::numeric_limits<int32_t>::min();
  const int64_t kMin64 = std::numeric_limits<int64_t>::min();
  Value array = NewArray();
  std::vector<BinaryCase> cases;
  cases.push_back({"number + number", RValue_Add, Number(1.5), Number(2), Num(3.5)});
  // The left bool passes its kind on, so the result is a bool whose payload is 2, not limited to 0
  // or 1.
  cases.push_back({"bool + number stays bool", RValue_Add, Bool(1), Number(1), BoolOf(2)});
  // A number on the left parses the string on the right: 2 + "5" is 7. With the string on the
  // left, adding a number is an error and the string comes back as it was.
  cases.push_back({"number + string", RValue_Add, Number(2), String("5"), Num(7)});
  cases.push_back({"string + string", RValue_Add, String("ab"), String("cd"), Str("abcd")});
  cases.push_back({"string + number", RValue_Add, String("5"), Number(2),
                   Str("5", "unable to add a number to string")});
  cases.push_back({"int32 + number", RValue_Add, Int32(2), Number(0.5), Num(2.5)});
  cases.push_back({"int32 + int64", RValue_Add, Int32(-2), Int64(5), I64(3)});
  // 0x7FFFFFFF + 1 wraps to the smallest int32. Signed overflow is undefined in C++, so plain
  // int32 addition would not guarantee this.
  cases.push_back({"int32 + int32 wraps", RValue_Add, Int32(0x7FFFFFFF), Int32(1), I32(kMin32)});
  // The string is read as an integer here, so the result stays an int32: 2 + 40 = 42.
  cases.push_back({"int32 + string", RValue_Add, Int32(2), String("40"), I32(42)});
  cases.push_back({"int64 + number", RValue_Add, Int64(2), Number(0.5), Num(2.5)});
  cases.push_back({"int64 + int32", RValue_Add, Int64(2), Int32(3), I64(5)});
  // The report comes from converting the right side, which then counts as 0, so the result is 1 +
  // 0. With undefined on the left the operator itself reports and the result stays undefined.
  cases.push_back({"number + undefined", RValue_Add, Number(1), Undefined(),
                   Num(1, "REAL argument incorrect type undefined")});
  cases.push_back({"undefined + number", RValue_Add, Undefined(), Number(1),
                   {KIND_UNDEFINED, 0, 0, "", "invalid type for += lhs=undefined (type=5), rhs=1 (type=0)"}});

  // Subtraction, unlike addition, does read a string on the left as a number: "5" - 2 is 3.
  cases.push_back({"string - number", RValue_Sub, String("5"), Number(2), Num(3)});
  cases.push_back({"int32 - int64", RValue_Sub, Int32(1), Int64(3), I64(-2)});
  cases.push_back({"int32 - int32 wraps", RValue_Sub, Int32(kMin32), Int32(1), I32(0x7FFFFFFF)});

  // The repeat count must be on the left: 3 * "ab" is "ababab" and 0 gives an empty string. The
  // other way round is a type error that returns the string.
  cases.push_back({"number * string repeats", RValue_Mul, Number(3), String("ab"), Str("ababab")});
  cases.push_back({"int32 * string repeats", RValue_Mul, Int32(2), String("x"), Str("xx")});
  cases.push_back({"zero * string is empty", RValue_Mul, Number(0), String("ab"), Str("")});
  cases.push_back({"string * number", RValue_Mul, String("ab"), Number(3),
                   Str("ab", "invalid type for *= lhs=ab (type=1), rhs=3 (type=0)")});
  cases.push_back({"int32 * int32", RValue_Mul, Int32(-4), Int32(3), I32(-12)});
  cases.push_back({"int32 * int64", RValue_Mul, Int32(-1), Int64(3), I64(-3)});
  cases.push_back({"int32 * number", RValue_Mul, Int32(3), Number(0.5), Num(1.5)});
  // The true product is 2^63, one more than an int64 can hold, so it wraps back to the minimum.
  cases.push_back({"int64 * int64 wraps", RValue_Mul, Int64(kMin64), Int64(-1), I64(kMin64)});

  cases.push_back({"int32 / int32 truncates", RValue_Div, Int32(7), Int32(2), I32(3)});
  cases.push_back({"int32 / number", RValue_Div, Int32(7), Number(2), Num(3.5)});
  // Division by zero between reals follows IEEE and gives infinity without a report. Between
  // integers it reports and gives the left operand, as in the zero rows below.
  cases.push_back({"number / zero is IEEE", RValue_Div, Number(1), Number(0),
                   Num(std::numeric_limits<double>::infinity())});
  cases.push_back({"string / number", RValue_Div, String("9"), Number(3), Num(3)});
  cases.push_back({"int32 / zero", RValue_Div, Int32(7), Int32(0), I32(7, "divide by zero")});
  cases.push_back({"int64 / int32 zero", RValue_Div, Int64(7), Int32(0),
                   {KIND_INT64, 0, 7, "", "divide by zero"}});
  // The quotient 2147483648 does not fit in an int32. The C++ operator is undefined for this pair
  // and traps on some processors, so it needs handling apart from division by zero.
  cases.push_back({"int32 min / -1", RValue_Div, Int32(kMin32), Int32(-1), I32(kMin32)});
  cases.push_back({"int64 min / -1", RValue_Div, Int64(kMin64), Int64(-1), I64(kMin64)});
  cases.push_back({"int64 min / int32 -1", RValue_Div, Int64(kMin64), Int32(-1), I64(kMin64)});
  cases.push_back({"number / ptr", RValue_Div, Number(1), Pointer(nullptr),
                   Num(1, "invalid type for /= lhs=1 (type=0), rhs=null (type=3)")});

  // The remainder takes the sign of the left side: -7 is -2 * 3 - 1, so the result is -1 and not
  // 2.
  cases.push_back({"number % number", RValue_Mod, Number(-7), Number(3), Num(-1)});
  // A zero divisor is reported even for reals, where division would stay silent, and the left
  // value is the result.
  cases.push_back({"number % zero", RValue_Mod, Number(7), Number(0), Num(7, "unable to mod by 0")});
  cases.push_back({"int32 % int32", RValue_Mod, Int32(-7), Int32(3), I32(-1)});
  cases.push_back({"int32 % zero", RValue_Mod, Int32(7), Int32(0), I32(7, "unable to mod by 0")});
  // The remainder is 0, but computing it with the C++ operator has the same overflow as the
  // division above, so this pair needs its own path too.
  cases.push_back({"int32 min % -1", RValue_Mod, Int32(kMin32), Int32(-1), I32(0)});
  cases.push_back({"int64 min % -1", RValue_Mod, Int64(kMin64), Int64(-1), I64(0)});
  // The int32 is widened to a real: 7 - 2 * 2.5 = 2.
  cases.push_back({"int32 % number", RValue_Mod, Int32(7), Number(2.5), Num(2)});
  cases.push_back({"string % number", RValue_Mod, String("7"), Number(4), Num(3)});

  for (BinaryCase& test : cases) {
    // A new capture for each row, since CheckResult expects a count of zero when the row names no
    // error.
    ErrorCapture errors;
    Value result;
    test.form(&result, &test.left, &test.right);
    CheckResult(&result, test.expect, errors, test.label);
  }
}

TEST(ValueOperators, ArrayOperandIsATypeError) {
  ErrorCapture errors;
  Value array = NewArray();
  Value result;
  RValue_Add(&result, &array, &Number(1));
  ASSERT_EQ(errors.Count(), 1u);
  // The message prints the operands as text, and an empty array prints as brackets around two
  // spaces. What the result holds after the error is not checked.
  EXPECT_EQ(errors.Last(), "invalid type for += lhs=[  ] (type=2), rhs=1 (type=0)");
}

TEST(ValueOperators, IncrementsByKind) {
  struct Case {
    const char* label;
    Value value;
    bool up;
    Expect expect;
  };
  std::vector<Case> cases;
  cases.push_back({"++ number", Number(1), true, Num(2)});
  // Going up turns true into the number 2, while going down keeps the bool kind with 0. Adding 1
  // with += keeps the bool as well, so ++ and += 1 differ for bools.
  cases.push_back({"++ true becomes a number", Bool(1), true, Num(2)});
  cases.push_back({"-- true stays a bool", Bool(1), false, BoolOf(0)});
  // The string is replaced in place by a number, so the value changes kind from string to number.
  cases.push_back({"++ string", String("4"), true, Num(5)});
  cases.push_back({"-- string", String("4"), false, Num(3)});
  cases.push_back({"++ int32 wraps", Int32(0x7FFFFFFF), true, I32(std::numeric_limits<int32_t>::min())});
  cases.push_back({"-- int64", Int64(0), false, I64(-1)});
  cases.push_back({"++ undefined", Undefined(), true,
                   {KIND_UNDEFINED, 0, 0, "", "invalid type for ++ lhs=undefined (type=5), rhs=undefined (type=5)"}});
  for (Case& test : cases) {
    ErrorCapture errors;
    if (test.up) {
      RValue_Increment(&test.value);
    } else {
      RValue_Decrement(&test.value);
    }
    // The operators work in place, so the operand itself is checked as the result.
    CheckResult(&test.value.v, test.expect, errors, test.label);
  }
}

TEST(ValueOperators, CompoundAddKeepsBoolAndPostIncrementReturnsTheOldValue) {
  Value flag = Bool(1);
  RValue_AddAssign(&flag, &Number(1));
  EXPECT_EQ(flag->kind, KIND_BOOL);
  EXPECT_EQ(flag->real, 2.0);

  Value counter = Int32(5);
  Value old;
  // The old value must be taken before the counter moves: old keeps 5 and the counter becomes 6.
  RValue_PostIncrement(&old, &counter);
  EXPECT_EQ(old->i32, 5);
  EXPECT_EQ(counter->i32, 6);

  Value text = String("ab");
  // Both operands are the same value, so its text must still be readable while the joined text is
  // built.
  RValue_AddAssign(&text, &text);  // a += a
  EXPECT_EQ(TextOf(&text), "abab");
  // The joined text lives in the string's own block, as a text made from bytes does.
  EXPECT_NE(CountedString_Block(text->str), nullptr);
  Value empty = String("");
  // Remembered to show that appending nothing keeps the block, and that an empty string takes over
  // the other side's block instead of copying its text.
  const CountedString* before = text->str;
  RValue_AddAssign(&text, &empty);
  RValue_AddAssign(&empty, &text);
  EXPECT_EQ(TextOf(&text), "abab");
  EXPECT_EQ(TextOf(&empty), "abab");
  // No new string for either: the text keeps its own, the empty one takes it.
  EXPECT_EQ(text->str, before);
  EXPECT_EQ(empty->str, before);
  // A tail with a zero byte joins up to it, as before.
  Value start = String("");
  Value zeroByte;
  // Three bytes with a zero in the middle: the joined text is cut at that zero, so its length is 1
  // and the b is lost.
  RValue_SetShortBytes(&zeroByte.v, "a\0b", 3);
  RValue_AddAssign(&start, &zeroByte);
  EXPECT_EQ(TextOf(&start), "a");
  EXPECT_EQ(start->str->length, 1);
}

TEST(ValueOperators, ScalarFormsBuildFromNumbers) {
  Value result;
  // The plain integer on the left counts as a real, so 10 - 3 gives the number 7.0 even with an
  // int32 on the right. In RValue_AddInt the value is on the left and its int64 kind is kept.
  RValue_IntSub(&result, 10, &Int32(3));
  EXPECT_EQ(result->kind, KIND_NUMBER);
  EXPECT_EQ(result->real, 7.0);
  // The same result value is used again below, so a counted payload would have to be released
  // first. For number kinds this does nothing.
  RValue_FreeIfRef(&result);
  RValue_AddInt(&result, &Int64(1), 2);
  EXPECT_EQ(result->kind, KIND_INT64);
  EXPECT_EQ(result->i64, 3);
  RValue_FreeIfRef(&result);
  RValue_RealDiv(&result, 1.0, &Number(4));
  EXPECT_EQ(result->real, 0.25);
  RValue_FreeIfRef(&result);
  RValue_ModInt(&result, &Number(7), 4);
  EXPECT_EQ(result->real, 3.0);
}

// --- Comparison ------------------------------------------------------------------------------

struct CompareCase {
  const char* label;
  Value left;
  Value right;
  // The values used are -1, 0 and 1, plus -2 for pairs that have no order.
  int equality;  // RValue_Compare in equality mode
  int ordering;  // in ordering mode
  std::string orderingError;
};

TEST(ValueCompare, GeneralCompareByPairOfKinds) {
  const double inf = std::numeric_limits<double>::infinity();
  Value array = NewArray();
  Value other = NewArray();
  Value structA = NewStruct();
  std::vector<CompareCase> cases;
  // The sum is 0.30000000000000004, which is within the tolerance of 0.3. A gap of 0.00002, as in
  // the next row, is outside it.
  cases.push_back({"0.1+0.2 == 0.3", Number(0.1 + 0.2), Number(0.3), 0, 0, ""});
  cases.push_back({"1 vs 1.00002", Number(1), Number(1.00002), -1, -1, ""});
  // NaN has to come out as 1, because every direct comparison with it is false and could fall
  // through to equal.
  cases.push_back({"NaN vs number", Number(NAN), Number(1), 1, 1, ""});
  // Infinity minus infinity is NaN, so a test on the difference alone would not find these two
  // equal.
  cases.push_back({"inf vs inf", Number(inf), Number(inf), 0, 0, ""});
  cases.push_back({"bool vs number", Bool(1), Number(1), 0, 0, ""});
  // 16777217 is 2^24 + 1, which a float cannot hold. It rounds to 16777216 and so equals the
  // int32.
  cases.push_back({"number vs int32 in single precision", Number(16777217.0), Int32(16777216), 0, 0, ""});
  cases.push_back({"int32 vs number", Int32(2), Number(3), -1, -1, ""});
  cases.push_back({"number vs int64", Number(5), Int64(4), 1, 1, ""});
  cases.push_back({"number vs numeric string", Number(10), String("10"), 0, 0, ""});
  cases.push_back({"string vs number", String("10"), Number(11), -1, -1, ""});
  // Text that cannot be read compares as 1 in both modes, but only ordering mode reports it.
  cases.push_back({"text that is no number vs number", String("x"), Number(10), 1, 1,
                   "unable to convert string \"x\" to float"});
  cases.push_back({"strings", String("abc"), String("abd"), -1, -1, ""});
  cases.push_back({"equal strings", String("abc"), String("abc"), 0, 0, ""});
  cases.push_back({"missing vs empty string", String(nullptr), String(""), 0, 0, ""});
  // Missing text equals the empty string, yet against real text it gives 1 from either side.
  // Swapping the operands therefore does not flip the sign.
  cases.push_back({"missing vs text", String(nullptr), String("a"), 1, 1, ""});
  cases.push_back({"text vs missing", String("a"), String(nullptr), 1, 1, ""});
  cases.push_back({"string vs int32", String("7"), Int32(9), -1, -1, ""});
  cases.push_back({"int32 vs string", Int32(9), String("7"), 1, 1, ""});
  cases.push_back({"string vs int32, no number", String("q"), Int32(9), 1, 1,
                   "unable to convert string \"q\" to int64"});
  cases.push_back({"string vs int64", String("-5"), Int64(-5), 0, 0, ""});
  cases.push_back({"string vs bool", String("true"), Bool(1), 0, 0, ""});
  cases.push_back({"bool vs string, no bool", Bool(1), String("maybe"), 1, 1,
                   "unable to convert string \"maybe\" to bool"});
  cases.push_back({"int32 vs int32", Int32(-3), Int32(2), -1, -1, ""});
  cases.push_back({"int32 vs int64", Int32(-3), Int64(-3), 0, 0, ""});
  // Both hold 5, but an int32 and a ref do not match by number; two refs with the same number do.
  cases.push_back({"int32 vs ref never equal", Int32(5), Ref(5), 1, 1, ""});
  cases.push_back({"ref vs ref", Ref(5), Ref(5), 0, 0, ""});
  cases.push_back({"bool vs int32", Bool(1), Int32(1), 0, 0, ""});
  cases.push_back({"int64 vs bool", Int64(0), Bool(1), -1, -1, ""});
  cases.push_back({"array vs itself", array, array, 0, 0, ""});
  // Arrays are equal by identity and not by content, so two separate empty arrays differ.
  cases.push_back({"two arrays", array, other, 1, 1, ""});
  cases.push_back({"array vs undefined", array, Undefined(), 1, 1, ""});
  cases.push_back({"array vs number", array, Number(1), 1, 1, "Illegal array use"});
  cases.push_back({"struct vs itself", structA, structA, 0, 0, ""});
  cases.push_back({"undefined vs undefined", Undefined(), Undefined(), 0, 0, ""});
  // -2 marks a pair without an order, and it is neither equal nor less. Undefined against a string
  // gives 1 instead, as the last row shows.
  cases.push_back({"undefined vs number", Undefined(), Number(0), -2, -2, ""});
  cases.push_back({"struct vs undefined", structA, Undefined(), -2, -2, ""});
  // An unset operand reports in both modes and gives 0, the same number as equal, so the report is
  // what tells the two apart.
  cases.push_back({"unset vs number", Unset(), Number(0), 0, 0, "Cannot compare unset variables"});
  cases.push_back({"number vs ptr", Number(0), Pointer(nullptr), -1, -1, ""});
  cases.push_back({"undefined vs string", Undefined(), String("a"), 1, 1, ""});

  for (CompareCase& test : cases) {
    SCOPED_TRACE(test.label);
    {
      ErrorCapture errors;
      EXPECT_EQ(RValue_Compare(&test.left, &test.right, g_CompareEpsilon, false), test.equality);
      // In equality mode the unset row is the only one that may report, even where ordering mode
      // reports for the same pair.
      bool unsetCase = RValue_Kind(&test.left.v) == KIND_UNSET;
      EXPECT_EQ(errors.Count(), unsetCase ? 1u : 0u) << errors.Last();
    }
    {
      ErrorCapture errors;
      EXPECT_EQ(RValue_Compare(&test.left, &test.right, g_CompareEpsilon, true), test.ordering);
      if (test.orderingError.empty()) {
        EXPECT_EQ(errors.Count(), 0u) << errors.Last();
      } else {
        EXPECT_EQ(errors.Last(), test.orderingError);
      }
    }
  }
}

TEST(ValueCompare, PointerAndStructOrderIsReversedAddressOrder) {
  // Two cells of one array, so the address of the second is certain to be the higher one.
  int cells[2];
  Value low = Pointer(&cells[0]);
  Value high = Pointer(&cells[1]);
  // The lower address compares as greater, the opposite of what numbers do.
  EXPECT_EQ(RValue_Compare(&low, &high, g_CompareEpsilon, true), 1);
  EXPECT_EQ(RValue_Compare(&high, &low, g_CompareEpsilon, true), -1);
}

TEST(ValueCompare, OperatorsOverTheCompareResult) {
  ErrorCapture errors;
  Value undefined = Undefined();
  EXPECT_FALSE(RValue_EqualInt(&undefined, 0));
  EXPECT_TRUE(RValue_NotEqualInt(&undefined, 0));
  // The comparison gives -2 here, so "less" cannot be a plain test for a negative result. For the
  // same reason "not less" does not mean "greater or equal": both are false.
  EXPECT_FALSE(RValue_LessInt(&undefined, 0));
  EXPECT_FALSE(RValue_GreaterEqualInt(&undefined, 0));
  EXPECT_TRUE(RValue_Equal(&undefined, &undefined));

  Value x = String("x");
  EXPECT_FALSE(RValue_EqualInt(&x, 10));
  // Counted before the ordering call, to show that equality stays silent on text that is no
  // number.
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_FALSE(RValue_LessInt(&x, 10));
  EXPECT_EQ(errors.Last(), "unable to convert string \"x\" to float");

  Value five = Int64(5);
  EXPECT_TRUE(RValue_GreaterEqualInt64Four(&five));
  EXPECT_TRUE(RValue_LessEqualReal(&Number(2), 2.0));
  EXPECT_TRUE(RValue_GreaterReal(&Number(2), 1.5));
  EXPECT_TRUE(RValue_NotEqualInt64(&five, 4));
}

TEST(ValueCompare, EpsilonIsTheRuntimeSetting) {
  double saved = g_CompareEpsilon;
  g_CompareEpsilon = 0.5;
  // The gap of 0.4 is within 0.5, so the values are equal. With a tolerance of zero, a gap of
  // 0.0000001 is enough to make them differ.
  EXPECT_TRUE(RValue_EqualReal(&Number(1), 1.4));
  g_CompareEpsilon = 0.0;
  EXPECT_FALSE(RValue_EqualReal(&Number(1), 1.0000001));
  // The EXPECT checks above continue after a failure, so this line is still reached and later
  // comparisons get the usual tolerance.
  g_CompareEpsilon = saved;
}

}  // namespace
