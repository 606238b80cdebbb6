// The comparison (epsilon, NaN and infinities, integers compared exactly, texts, references,
// the script kinds), the conversion matrix with its printing, and the bitwise, shift and unary
// operators.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Code/VMHandler.h"
#include "tests/runtime/Files/Code/Bytecode/VMOperatorStack.h"
#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"

namespace {

using vmops::OpStack;
using vmops::Word;

// Lays operands on a fresh OpStack, runs one instruction and reads the answer from the top. Kinds
// runs the six typed comparisons on a pair of doubles, Typed returns the 0 or 1 of a single
// comparison, and Binary hands back the whole stack so that width and kind can be checked too. In
// words with two operands the first type belongs to the entry pushed last; for kConv the first is
// the source and the second the target. A run uses up the reference of a string it consumes, so
// tests that look at the block later raise its count beforehand.
constexpr int32_t kConv = 7, kAnd = 14, kOr = 15, kXor = 16, kNeg = 17, kNot = 18, kShl = 19, kShr = 20, kSet = 21;
// Mode numbers that go into the word. Kinds loops from kLt to kGt and joins the answers in this
// order, so the values must stay contiguous. Zero is left free, as a comparison with mode 0 gives
// false.
enum { kLt = 1, kLe, kEq, kNe, kGe, kGt };

// The six typed kinds of two doubles, as a string of 0 and 1 (lt le eq ne ge gt); the same
// numbers in whole values must give the same string.
std::string Kinds(double left, double right) {
  // Index 0 collects the answers for raw doubles and index 1 those for whole values.
  std::string out[2];
  for (int32_t whole = 0; whole < 2; ++whole) {
    const int32_t type = whole ? VM_TYPE_VARIABLE : VM_TYPE_DOUBLE;
    for (int32_t mode = kLt; mode <= kGt; ++mode) {
      OpStack s;
      if (whole) {
        s.PushReal(left);
        s.PushReal(right);
      } else {
        s.Push(left);
        s.Push(right);
      }
      s.Run(Word(kSet, type, type, mode), nullptr);
      EXPECT_EQ(s.Width(), 4);
      // An answer other than 0 or 1 would appear as a different character and fail the string
      // comparison.
      out[whole] += char('0' + s.Read<int32_t>());
    }
  }
  EXPECT_EQ(out[0], out[1]) << left << " against " << right;
  return out[0];
}

// "011010" has le, eq and ge set and so means equal; "000111" has ne, ge and gt set and means
// greater. A difference of 0.000001 still counts as equal, while 0.00002 does not.
TEST(VMCompare, TypedKindsUseTheEpsilonAndDefineNaNAndInfinities) {
  vmtest::ErrorCapture capture;
  EXPECT_EQ(Kinds(1.000001, 1), "011010");
  EXPECT_EQ(Kinds(1.000001, 1.000002), "011010");
  EXPECT_EQ(Kinds(1.00002, 1), "000111");
  // Against a number NaN makes all six kinds false, even ne, so eq and ne are not opposites here.
  EXPECT_EQ(Kinds(NAN, 1), "000000");
  // Two NaNs are treated as left greater than right, unlike NaN against a number.
  EXPECT_EQ(Kinds(NAN, NAN), "000111");
  // Infinity minus infinity is NaN, so testing the difference against the epsilon could not find
  // these equal; they need handling of their own.
  EXPECT_EQ(Kinds(INFINITY, INFINITY), "011010");
  EXPECT_EQ(Kinds(INFINITY, -INFINITY), "000111");
  // The epsilon is a global that scripts' comparisons share, so it is restored after 1.05 and 1
  // have been found equal under 0.1.
  const double saved = g_CompareEpsilon;
  g_CompareEpsilon = 0.1;
  EXPECT_EQ(Kinds(1.05, 1), "011010");
  g_CompareEpsilon = saved;
}

// One typed comparison of mixed entries; `push` lays out the operands.
template <typename Push>
int32_t Typed(int32_t first, int32_t second, int32_t mode, Push push) {
  OpStack s;
  push(&s);
  s.Run(Word(kSet, first, second, mode), nullptr);
  EXPECT_EQ(s.Width(), 4);
  return s.Read<int32_t>();
}

TEST(VMCompare, MixedPairsCompareExactlyOrByTextAndModeZeroIsFalse) {
  vmtest::ErrorCapture capture;
  // From 2^53 on a double no longer holds every integer: 2^53 + 1 would round to 2^53, and a
  // comparison through doubles would miss that it is greater.
  const int64_t big = int64_t(1) << 53;
  EXPECT_EQ(Typed(VM_TYPE_INT64, VM_TYPE_INT64, kGt, [&](OpStack* s) { s->Push(big + 1); s->Push(big); }), 1);
  // Subtracting -1 from INT64_MAX overflows to a negative number, so a comparison by the sign of
  // the difference would give the wrong order.
  EXPECT_EQ(Typed(VM_TYPE_INT64, VM_TYPE_INT64, kGt, [&](OpStack* s) { s->Push(INT64_MAX); s->Push(int64_t(-1)); }), 1);
  // Against true, 0.7 and 1.9 are equal but 2.0 is not. Neither plain numeric equality nor a
  // simple test for nonzero would give these three answers.
  EXPECT_EQ(Typed(VM_TYPE_BOOL, VM_TYPE_DOUBLE, kEq, [](OpStack* s) { s->Push(0.7); s->Push(int32_t(1)); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_BOOL, VM_TYPE_DOUBLE, kEq, [](OpStack* s) { s->Push(1.9); s->Push(int32_t(1)); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_BOOL, VM_TYPE_DOUBLE, kEq, [](OpStack* s) { s->Push(2.0); s->Push(int32_t(1)); }), 0);
  // Floats compare as numbers, with each other and with the other kinds.
  EXPECT_EQ(Typed(VM_TYPE_FLOAT, VM_TYPE_FLOAT, kEq, [](OpStack* s) { s->Push(1.5f); s->Push(1.5f); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_FLOAT, VM_TYPE_FLOAT, kNe, [](OpStack* s) { s->Push(1.5f); s->Push(1.5f); }), 0);
  EXPECT_EQ(Typed(VM_TYPE_FLOAT, VM_TYPE_FLOAT, kLt, [](OpStack* s) { s->Push(1.5f); s->Push(2.5f); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_FLOAT, VM_TYPE_DOUBLE, kEq, [](OpStack* s) { s->Push(0.25); s->Push(0.25f); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_INT32, VM_TYPE_FLOAT, kLt, [](OpStack* s) { s->Push(2.0f); s->Push(int32_t(3)); }), 1);
  // Equal operands are used on purpose: mode 0 is false whatever the values are.
  EXPECT_EQ(Typed(VM_TYPE_INT32, VM_TYPE_INT32, 0, [](OpStack* s) { s->Push(int32_t(1)); s->Push(int32_t(1)); }), 0);
  // A whole number against an int32, with the epsilon; mode 0 still gives false.
  EXPECT_EQ(Typed(VM_TYPE_INT32, VM_TYPE_VARIABLE, kLt, [](OpStack* s) { s->PushReal(1.5); s->Push(int32_t(2)); }), 1);
  // The difference of 0.0000001 lies within the epsilon, so eq holds and gt, in the next check,
  // does not.
  EXPECT_EQ(Typed(VM_TYPE_INT32, VM_TYPE_VARIABLE, kEq, [](OpStack* s) { s->PushReal(2.0000001); s->Push(int32_t(2)); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_INT32, VM_TYPE_VARIABLE, kGt, [](OpStack* s) { s->PushReal(2.0000001); s->Push(int32_t(2)); }), 0);
  EXPECT_EQ(Typed(VM_TYPE_INT32, VM_TYPE_VARIABLE, 0, [](OpStack* s) { s->PushReal(3); s->Push(int32_t(2)); }), 0);
  CountedString* ten = CountedString_Create("10");
  CountedString* nine = CountedString_Create("9");
  // Each string is consumed by two of the comparisons below, taking its count from 4 to 2.
  ten->refCount += 3;
  nine->refCount += 3;
  // Two strings compare as text, and "10" comes before "9" because '1' sorts before '9'. Beside a
  // number the text is read as a number, so 10.0 is greater than "9".
  EXPECT_EQ(Typed(VM_TYPE_STRING, VM_TYPE_STRING, kLt, [&](OpStack* s) { s->Push(ten); s->Push(nine); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_STRING, VM_TYPE_DOUBLE, kGt, [&](OpStack* s) { s->Push(10.0); s->Push(nine); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_STRING, VM_TYPE_INT32, kEq, [&](OpStack* s) { s->Push(int32_t(10)); s->Push(ten); }), 1);
  EXPECT_EQ(ten->refCount, 2);  // each comparison released the entry it consumed
  EXPECT_EQ(nine->refCount, 2);
  CountedString* abc = CountedString_Create("abc");
  abc->refCount += 3;
  // A text that holds no number is simply unequal: eq gives 0 and ne gives 1 without a report.
  // Only an ordering such as lt is refused.
  EXPECT_EQ(Typed(VM_TYPE_STRING, VM_TYPE_DOUBLE, kEq, [&](OpStack* s) { s->Push(0.0); s->Push(abc); }), 0);
  EXPECT_EQ(Typed(VM_TYPE_STRING, VM_TYPE_DOUBLE, kNe, [&](OpStack* s) { s->Push(0.0); s->Push(abc); }), 1);
  EXPECT_THROW(Typed(VM_TYPE_STRING, VM_TYPE_DOUBLE, kLt, [&](OpStack* s) { s->Push(0.0); s->Push(abc); }),
               std::runtime_error);
  EXPECT_EQ(vmtest::ErrorCapture::text, "unable to convert string \"abc\" to float");
  // Three comparisons, the refused one among them, bring the count from 4 down to 1.
  EXPECT_EQ(abc->refCount, 1);  // the refused one too, on the report's way out
  // Two undefined variables are equal; a null one is malformed.
  EXPECT_EQ(Typed(VM_TYPE_VARIABLE, VM_TYPE_VARIABLE, kEq,
                  [](OpStack* s) { s->PushValue(0, KIND_UNDEFINED); s->PushValue(0, KIND_UNDEFINED); }),
            1);
  // The null variable is pushed last and is the right operand, hence the 1 in the message.
  EXPECT_THROW(Typed(VM_TYPE_VARIABLE, VM_TYPE_INT32, kEq, [](OpStack* s) { s->Push(int32_t(0)); s->PushValue(0, KIND_NULL); }),
               std::runtime_error);
  EXPECT_EQ(vmtest::ErrorCapture::text, "DoSet :1: Malformed variable");
  // Two references remain on each block, so each is released twice.
  for (CountedString* b : {ten, nine}) {
    CountedString_Release(b);
    CountedString_Release(b);
  }
  CountedString_Release(abc);
}

TEST(VMCompare, ScriptKindsHandTheValuesToTheScriptRules) {
  vmtest::ErrorCapture capture;
  CountedString* one = CountedString_Create("1");
  // One reference for each of the two comparisons and one for the test.
  one->refCount += 2;
  uint64_t bits;
  std::memcpy(&bits, &one, 8);
  // For the number 1 and the text "1", mode 12 converts and finds them equal, while mode 14 gives
  // 0 because the kinds differ.
  EXPECT_EQ(Typed(VM_TYPE_VARIABLE, VM_TYPE_DOUBLE, 12, [&](OpStack* s) { s->Push(1.0); s->PushValue(bits, KIND_STRING); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_VARIABLE, VM_TYPE_DOUBLE, 14, [&](OpStack* s) { s->Push(1.0); s->PushValue(bits, KIND_STRING); }), 0);
  EXPECT_EQ(one->refCount, 1);
  CountedString_Release(one);
  EXPECT_EQ(Typed(VM_TYPE_DOUBLE, VM_TYPE_DOUBLE, 7, [](OpStack* s) { s->Push(1.0); s->Push(2.0); }), 1);
  EXPECT_EQ(Typed(VM_TYPE_DOUBLE, VM_TYPE_DOUBLE, 10, [](OpStack* s) { s->Push(1.0); s->Push(2.0); }), 0);
  // Modes 7 to 10 are the script orderings, and NaN on the left makes each of them false.
  for (int32_t mode = 7; mode <= 10; ++mode) {
    EXPECT_EQ(Typed(VM_TYPE_DOUBLE, VM_TYPE_DOUBLE, mode, [](OpStack* s) { s->Push(std::nan("")); s->Push(1.0); }), 0) << mode;
  }
  // `in` wants a struct on the right.
  EXPECT_THROW(Typed(VM_TYPE_VARIABLE, VM_TYPE_DOUBLE, 11, [](OpStack* s) { s->Push(1.0); s->PushValue(0, KIND_ARRAY); }),
               std::runtime_error);
  EXPECT_EQ(vmtest::ErrorCapture::text, "right-hand side of in operator must be an object");
}

TEST(VMConv, TypedMatrixConvertsAndPrints) {
  vmtest::ErrorCapture capture;
  struct ToInt {
    double from;
    int32_t want;
  };
  // Fractions are cut towards zero, so -2.7 becomes -2. For 1e20 and NaN a plain C++ cast would be
  // undefined, which is why a fixed INT32_MIN is expected.
  for (const ToInt& c : std::vector<ToInt>{{2.7, 2}, {-2.7, -2}, {1e20, INT32_MIN}, {NAN, INT32_MIN}}) {
    OpStack s;
    s.Push(c.from);
    s.Run(Word(kConv, VM_TYPE_DOUBLE, VM_TYPE_INT32), nullptr);
    ASSERT_EQ(s.Width(), 4);
    EXPECT_EQ(s.Read<int32_t>(), c.want) << c.from;
  }
  struct Printed {
    int32_t from;
    double d;
    int64_t l;
    const char* want;
  };
  // Doubles print with six significant digits: 100000 just fits, 1234567 switches to an exponent,
  // and 3.14159265 loses its tail.
  const std::vector<Printed> printed = {{VM_TYPE_DOUBLE, 0.1, 0, "0.1"},       {VM_TYPE_DOUBLE, 100000, 0, "100000"},
                                        {VM_TYPE_DOUBLE, 1234567, 0, "1.23457e+06"}, {VM_TYPE_DOUBLE, 3.14159265, 0, "3.14159"},
                                        {VM_TYPE_INT32, 0, -12, "-12"},       {VM_TYPE_INT64, 0, -5, "-5"},
                                        {VM_TYPE_BOOL, 0, 1, "true"},         {VM_TYPE_BOOL, 0, 0, "false"}};
  for (const Printed& p : printed) {
    OpStack s;
    if (p.from == VM_TYPE_DOUBLE) s.Push(p.d);
    else if (p.from == VM_TYPE_INT64) s.Push(p.l);
    else s.Push(int32_t(p.l));
    s.Run(Word(kConv, p.from, VM_TYPE_STRING), nullptr);
    ASSERT_EQ(s.Width(), 8);
    CountedString* text = s.Read<CountedString*>();
    EXPECT_STREQ(text->text, p.want);
    EXPECT_EQ(text->refCount, 1);
    CountedString_Release(text);
  }
  {  // a float widens exactly
    OpStack s;
    s.Push(1.75f);
    s.Run(Word(kConv, VM_TYPE_FLOAT, VM_TYPE_DOUBLE), nullptr);
    EXPECT_EQ(s.Read<double>(), 1.75);
  }
  {  // an int32 becomes a real value, an int64 keeps its kind
    OpStack s;
    s.Push(int32_t(7));
    s.Run(Word(kConv, VM_TYPE_INT32, VM_TYPE_VARIABLE), nullptr);
    ASSERT_EQ(s.Width(), 16);
    EXPECT_EQ(s.Kind(), uint32_t(KIND_NUMBER));
    EXPECT_EQ(s.Read<double>(), 7);
    OpStack w;
    w.Push(int64_t(7));
    w.Run(Word(kConv, VM_TYPE_INT64, VM_TYPE_VARIABLE), nullptr);
    EXPECT_EQ(w.Kind(), uint32_t(KIND_INT64));
  }
  struct ToBool {
    double from;
    int32_t want;
  };
  // True means greater than one half and not merely nonzero: 0.5 and -3 are false. NaN fails the
  // comparison and is false as well.
  for (const ToBool& c : std::vector<ToBool>{{0.5, 0}, {0.51, 1}, {-3, 0}, {NAN, 0}}) {
    OpStack s;
    s.Push(c.from);
    s.Run(Word(kConv, VM_TYPE_DOUBLE, VM_TYPE_BOOL), nullptr);
    EXPECT_EQ(s.Read<int32_t>(), c.want) << c.from;
  }
  {  // a text to an int64 reads its leading digits and releases the string
    // The leading space is skipped and reading stops at the 'a', which leaves 42.
    CountedString* t = CountedString_Create(" 42abc");
    // The second reference keeps the block alive once the conversion has consumed the pushed one.
    t->refCount += 1;
    OpStack s;
    s.Push(t);
    s.Run(Word(kConv, VM_TYPE_STRING, VM_TYPE_INT64), nullptr);
    EXPECT_EQ(s.Read<int64_t>(), 42);
    EXPECT_EQ(t->refCount, 1);
    CountedString_Release(t);
  }
  {  // undefined to bool is false; to a double it is refused
    OpStack s;
    s.PushValue(0, KIND_UNDEFINED);
    s.Run(Word(kConv, VM_TYPE_VARIABLE, VM_TYPE_BOOL), nullptr);
    ASSERT_EQ(s.Width(), 4);
    EXPECT_EQ(s.Read<int32_t>(), 0);
    OpStack r;
    r.PushValue(0, KIND_UNDEFINED);
    EXPECT_THROW(r.Run(Word(kConv, VM_TYPE_VARIABLE, VM_TYPE_DOUBLE), nullptr), std::runtime_error);
    EXPECT_EQ(vmtest::ErrorCapture::text, "DoConv :1: illegal undefined/null use");
  }
}

// Takes the finished word and not its parts, so callers can add bits such as 0x8000. The unary
// tests use it too, with a push that lays down a single operand.
template <typename Push>
OpStack Binary(uint32_t word, Push push) {
  OpStack s;
  push(&s);
  s.Run(word, nullptr);
  return s;
}

TEST(VMBitwise, TypedAndGenericOperationsAndShiftCounts) {
  vmtest::ErrorCapture capture;
  // 2^32 + 5 does not fit an int32. Its low 32 bits are 5, so and with 7 gives 5; a conversion
  // that clamped to INT32_MAX would give 7.
  const double two32p5 = 4294967301.0;
  // Typed: 64-bit on doubles, 32-bit on two int32s, logical on two bools.
  EXPECT_EQ(Binary(Word(kAnd, VM_TYPE_INT32, VM_TYPE_DOUBLE), [&](OpStack* s) { s->Push(two32p5); s->Push(int32_t(7)); })
                .Read<double>(),
            5);
  // The fraction is dropped first: 5.9 becomes 5, and 5 & 3 is 1.
  EXPECT_EQ(Binary(Word(kAnd, VM_TYPE_INT32, VM_TYPE_DOUBLE), [](OpStack* s) { s->Push(5.9); s->Push(int32_t(3)); }).Read<double>(), 1);
  OpStack b = Binary(Word(kXor, VM_TYPE_BOOL, VM_TYPE_BOOL), [](OpStack* s) { s->Push(int32_t(1)); s->Push(int32_t(1)); });
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.Read<int32_t>(), 0);
  // An int32 inside a variable does not make the result an integer: 6 & 3 comes back as the real
  // 2.
  OpStack v = Binary(Word(kAnd, VM_TYPE_VARIABLE, VM_TYPE_VARIABLE), [](OpStack* s) { s->PushReal(6); s->PushValue(3, KIND_INT32); });
  EXPECT_EQ(v.Kind(), uint32_t(KIND_NUMBER));
  EXPECT_EQ(v.Read<double>(), 2);
  // A variable with a bool is accepted by kOr, but the same pair is refused by kXor just below.
  OpStack w = Binary(Word(kOr, VM_TYPE_BOOL, VM_TYPE_VARIABLE), [](OpStack* s) { s->PushReal(4); s->Push(int32_t(1)); });
  EXPECT_EQ(w.Read<double>(), 5);
  EXPECT_THROW(Binary(Word(kXor, VM_TYPE_BOOL, VM_TYPE_VARIABLE), [](OpStack* s) { s->PushReal(4); s->Push(int32_t(1)); }),
               std::runtime_error);
  EXPECT_EQ(vmtest::ErrorCapture::text, "DoXor :: Execution Error");
  // Generic: 32-bit with script conversions.
  EXPECT_EQ(Binary(Word(kAnd, VM_TYPE_DOUBLE, VM_TYPE_DOUBLE, 1), [&](OpStack* s) { s->Push(two32p5); s->Push(7.0); }).Read<double>(), 5);
  // Shifts: counts masked to the operation's width.
  struct Shift {
    uint32_t word;
    int64_t left;
    int64_t count;
    int64_t want;
  };
  // Without the 0x8000 bit kShr keeps the sign; with it zeros move in from the left.
  const uint32_t ii = Word(kShl, VM_TYPE_INT32, VM_TYPE_INT32);
  const uint32_t ri = Word(kShr, VM_TYPE_INT32, VM_TYPE_INT32);
  // A count of 32 is masked to 0 and leaves 1 unchanged. For -8 by 1 the signed shift gives -4,
  // while the zero-filling one turns 0xFFFFFFF8 into 0x7FFFFFFC, which is 2147483644.
  for (const Shift& c : std::vector<Shift>{{ii, 1, 32, 1}, {ii, 1, 31, INT32_MIN}, {ri, -8, 1, -4}, {ri | 0x8000u, -8, 1, 2147483644},
                                           {ri | 0x8000u, -8, 2, 1073741822}}) {
    OpStack s = Binary(c.word, [&](OpStack* st) { st->Push(int32_t(c.left)); st->Push(int32_t(c.count)); });
    EXPECT_EQ(s.Width(), 4);
    EXPECT_EQ(s.Read<int32_t>(), c.want) << c.left << " " << c.count;
  }
  // The left operand sets the width. An int64 allows a count of 63, although the count itself is
  // an int32 and would be cut to 31 in a 32-bit shift.
  OpStack l = Binary(Word(kShl, VM_TYPE_INT32, VM_TYPE_INT64), [](OpStack* s) { s->Push(int64_t(1)); s->Push(int32_t(63)); });
  EXPECT_EQ(l.Read<int64_t>(), INT64_MIN);
  // A typed shift of a double works on 64 bits: -1 has all of them set, and a zero-filling shift
  // by 60 leaves the top four, which is 15.
  OpStack d = Binary(Word(kShr, VM_TYPE_INT32, VM_TYPE_DOUBLE) | 0x8000u, [](OpStack* s) { s->Push(-1.0); s->Push(int32_t(60)); });
  EXPECT_EQ(d.Read<double>(), 15);
  // The generic path works on 32 bits, so -1 shifted by 0 comes out as 2^32 - 1.
  OpStack g = Binary(Word(kShr, VM_TYPE_DOUBLE, VM_TYPE_DOUBLE, 1) | 0x8000u, [](OpStack* s) { s->Push(-1.0); s->Push(0.0); });
  EXPECT_EQ(g.Read<double>(), 4294967295.0);
  EXPECT_THROW(Binary(Word(kShl, VM_TYPE_FLOAT, VM_TYPE_INT32), [](OpStack* s) { s->Push(int32_t(1)); s->Push(1.0f); }),
               std::runtime_error);
  EXPECT_EQ(vmtest::ErrorCapture::text, "DoShl :: Execution Error");
}

TEST(VMUnary, NegationAndNotInPlaceAndGeneric) {
  vmtest::ErrorCapture capture;
  // The sign has to flip even for zero; computing 0 - x would give +0.0.
  OpStack z = Binary(Word(kNeg, VM_TYPE_DOUBLE, 0), [](OpStack* s) { s->Push(0.0); });
  EXPECT_TRUE(std::signbit(z.Read<double>()));
  // The positive counterpart does not fit an int32, so negating the minimum yields the minimum
  // again.
  EXPECT_EQ(Binary(Word(kNeg, VM_TYPE_INT32, 0), [](OpStack* s) { s->Push(INT32_MIN); }).Read<int32_t>(), INT32_MIN);
  EXPECT_EQ(Binary(Word(kNeg, VM_TYPE_BOOL, 0), [](OpStack* s) { s->Push(int32_t(1)); }).Read<int32_t>(), -1);
  // The kind is left alone while the payload changes, so a bool variable ends up holding -1.
  OpStack vb = Binary(Word(kNeg, VM_TYPE_VARIABLE, 0), [](OpStack* s) { s->PushReal(1, KIND_BOOL); });
  EXPECT_EQ(vb.Kind(), uint32_t(KIND_BOOL));
  EXPECT_EQ(vb.Read<double>(), -1);
  // No extra reference is taken, because the block is not looked at after the run has consumed it.
  CountedString* seven = CountedString_Create("ref 7");
  OpStack st = Binary(Word(kNeg, VM_TYPE_STRING, 0), [&](OpStack* s) { s->Push(seven); });
  // The 8-byte string entry is replaced by a 16-byte value, so the stack grows here.
  EXPECT_EQ(st.Width(), 16);
  EXPECT_EQ(st.Read<double>(), -7);
  // Bitwise: 2.7 is cut to 2, and the complement of 2 is -3.
  EXPECT_EQ(Binary(Word(kNot, VM_TYPE_DOUBLE, 0), [](OpStack* s) { s->Push(2.7); }).Read<double>(), -3);
  // NaN converts to INT64_MIN, whose complement is INT64_MAX. As a double that rounds up to 2^63.
  EXPECT_EQ(Binary(Word(kNot, VM_TYPE_DOUBLE, 0), [](OpStack* s) { s->Push(std::nan("")); }).Read<double>(), 9223372036854775808.0);
  // A float goes through 32 bits: 1e10 is out of range and becomes INT32_MIN, the complement is
  // INT32_MAX, and that rounds to 2^31 as a float.
  EXPECT_EQ(Binary(Word(kNot, VM_TYPE_FLOAT, 0), [](OpStack* s) { s->Push(1e10f); }).Read<float>(), 2147483648.0f);
  // On a bool the operator is logical, so 5 counts as true and gives 0; a bitwise complement would
  // be -6.
  EXPECT_EQ(Binary(Word(kNot, VM_TYPE_BOOL, 0), [](OpStack* s) { s->Push(int32_t(5)); }).Read<int32_t>(), 0);
  // Mode 1 is the logical not with a 4-byte answer. Mode 2, tested below, is the bitwise one and
  // returns a real.
  OpStack logical = Binary(Word(kNot, VM_TYPE_DOUBLE, 0, 1), [](OpStack* s) { s->Push(0.0); });
  EXPECT_EQ(logical.Width(), 4);
  EXPECT_EQ(logical.Read<int32_t>(), 1);
  EXPECT_EQ(Binary(Word(kNot, VM_TYPE_DOUBLE, 0, 2), [](OpStack* s) { s->Push(5.0); }).Read<double>(), -6);
  EXPECT_THROW(Binary(Word(kNot, VM_TYPE_VARIABLE, 0), [](OpStack* s) { s->PushValue(0, KIND_UNDEFINED); }), std::runtime_error);
  EXPECT_EQ(vmtest::ErrorCapture::text, "DoNot :: Malformed variable");
  EXPECT_THROW(Binary(Word(kNeg, VM_TYPE_VARIABLE, 0), [](OpStack* s) { s->PushValue(0, KIND_ARRAY); }), std::runtime_error);
  EXPECT_EQ(vmtest::ErrorCapture::text, "DoNeg :1: illegal array use");
}

}  // namespace
