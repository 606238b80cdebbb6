// Addition, subtraction, multiplication, division, remainder and modulo: the typed combination
// matrix with each result's width and bytes, string joins and repeats with their references,
// the division thresholds, the defined integer overflows, the generic paths and the messages.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandler.h"
#include "tests/runtime/Files/Code/Bytecode/VMOperatorStack.h"
#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"

namespace {

using vmops::OpStack;
using vmops::Word;

// Runs one operator instruction per case on a fresh OpStack and compares what it leaves there with
// an expected width, kind and value, or with the reported error text. The left operand is pushed
// first and the right one second, so the right one lies on top, and the word built by Word names
// the right operand's type before the left's. Check serves the table of typed results and Failure
// turns a refused instruction into its message. String cases hold a reference of their own,
// because the handler drops the one that was pushed and the block is inspected afterwards.
constexpr int32_t kMul = 8, kDiv = 9, kRem = 10, kMod = 11, kAdd = 12, kSub = 13;

// An operand: a raw entry of `type`, or for type 5 a variable of `kind`.
struct Operand {
  // Used twice: Push takes the entry's width from it, and the tests put it into the instruction
  // word. Keeping both on one field stops the stack layout and the word from disagreeing.
  int32_t type;
  // Payload of doubles and floats, and of variables of KIND_NUMBER or KIND_BOOL.
  double d;
  // Payload of int32, bool and int64 entries and of variables of the remaining kinds.
  int64_t l = 0;
  // Read only for variables; raw entries leave it 0.
  uint32_t kind = 0;
};
Operand D(double d) { return {VM_TYPE_DOUBLE, d}; }
Operand I(int32_t i) { return {VM_TYPE_INT32, 0, i}; }
Operand L(int64_t l) { return {VM_TYPE_INT64, 0, l}; }
// Has the same four bytes on the stack as I(b). Only the type named in the word makes it a bool.
Operand B(int32_t b) { return {VM_TYPE_BOOL, 0, b}; }
// Passes through a double and is narrowed again by Push. A double holds any float exactly, so no
// bits are lost on the way.
Operand F(float f) { return {VM_TYPE_FLOAT, f}; }
// The payload stays a real when kind is KIND_BOOL, so a true variable carries 1.0 and not the
// integer 1.
Operand VD(double d, uint32_t kind = KIND_NUMBER) { return {VM_TYPE_VARIABLE, d, 0, kind}; }
Operand VI(int32_t i) { return {VM_TYPE_VARIABLE, 0, i, KIND_INT32}; }
Operand VL(int64_t l) { return {VM_TYPE_VARIABLE, 0, l, KIND_INT64}; }
// The payload is zero, so a case built with this depends on the kind alone.
Operand VK(uint32_t kind) { return {VM_TYPE_VARIABLE, 0, 0, kind}; }

// Writes 4 bytes for int32, bool and float, 8 for double and int64, and 16 for a variable. The
// casts matter because the argument's type decides the width of the entry.
void Push(OpStack* s, const Operand& o) {
  switch (o.type) {
    case VM_TYPE_DOUBLE: s->Push(o.d); break;
    // Without the cast the operand would go in as an 8-byte double under a word that announces a
    // 4-byte float.
    case VM_TYPE_FLOAT: s->Push(float(o.d)); break;
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: s->Push(int32_t(o.l)); break;
    case VM_TYPE_INT64: s->Push(o.l); break;
    default:
      // Number and bool variables carry a real payload, the other kinds 64 integer bits. VI(-1)
      // therefore arrives sign-extended, with its upper half filled as well.
      if (o.kind == KIND_NUMBER || o.kind == KIND_BOOL) s->PushReal(o.d, o.kind);
      else s->PushValue(uint64_t(o.l), o.kind);
  }
}

// What a result should be: its width and, by the width, its bytes.
struct Expect {
  // In bytes: 4, 8 or 16. Check compares it first, since it tells how much may be read back.
  int64_t width;
  int32_t type;  // of a raw result, or the operand type the whole value's kind stands for
  // NaN here accepts any NaN, and a zero is compared together with its sign.
  double d;
  // An int32 expectation is stored widened to 64 bits, which keeps its value.
  int64_t l;
  uint32_t kind;  // 16-byte results
};
// The kind is a filler in raw expectations, as Check looks at it only when the width is 16.
Expect RawD(double d) { return {8, VM_TYPE_DOUBLE, d, 0, 0}; }
Expect RawI(int32_t i) { return {4, VM_TYPE_INT32, 0, i, 0}; }
Expect RawL(int64_t l) { return {8, VM_TYPE_INT64, 0, l, 0}; }
Expect WholeD(double d) { return {16, VM_TYPE_DOUBLE, d, 0, KIND_NUMBER}; }
// The whole value takes 16 bytes, but the int32 type makes Check read just four bytes of payload
// and ignore the rest.
Expect WholeI(int32_t i) { return {16, VM_TYPE_INT32, 0, i, KIND_INT32}; }
Expect WholeL(int64_t l) { return {16, VM_TYPE_INT64, 0, l, KIND_INT64}; }

struct Case {
  int32_t operation;
  Operand left;
  Operand right;
  Expect want;
};

// Compares width, then kind, then value. The order counts: reading a value from a result of the
// wrong width would only produce a misleading second failure.
void Check(const Case& c, size_t row) {
  OpStack s;
  Push(&s, c.left);
  Push(&s, c.right);
  // The top entry's type comes first in the word, so right precedes left here although left was
  // pushed first.
  s.Run(Word(c.operation, c.right.type, c.left.type), nullptr);
  ASSERT_EQ(s.Width(), c.want.width) << "row " << row;
  if (c.want.width == 16) {
    EXPECT_EQ(s.Kind(), c.want.kind) << "row " << row;
  }
  if (c.want.type == VM_TYPE_DOUBLE) {
    const double got = s.Read<double>();
    // NaN is unequal to itself, so an equality check could not succeed for a NaN expectation.
    if (std::isnan(c.want.d)) {
      EXPECT_TRUE(std::isnan(got)) << "row " << row;
    } else {
      EXPECT_EQ(got, c.want.d) << "row " << row;
    }
    // 0.0 and -0.0 compare equal, and only the sign bit tells them apart.
    if (c.want.d == 0) {
      EXPECT_EQ(std::signbit(got), std::signbit(c.want.d)) << "row " << row;
    }
  } else if (c.want.type == VM_TYPE_INT32) {
    EXPECT_EQ(s.Read<int32_t>(), c.want.l) << "row " << row;
  } else {
    EXPECT_EQ(s.Read<int64_t>(), c.want.l) << "row " << row;
  }
}

// Two int32s give 4 bytes, an int64 beside an int32 gives an int64, and a variable on either side
// gives a 16-byte value. A double usually makes the result a double; the exception is kRem with a
// double on the left and an int64 on the right, which yields an int64.
TEST(VMArithmetic, TypedMatrixGivesEachCombinationsTypeWidthAndValue) {
  vmtest::ErrorCapture capture;
  const double inf = INFINITY;
  // kRem is the whole quotient and kMod the remainder. kRem cuts the divisor to an integer first:
  // 9 by 2.9 becomes 9 by 2 and gives 4, while 9 / 2.9 cut afterwards would give 3. kMod takes the
  // sign of the left operand, so -7 by 3 is -1 and 7 by -3 is 1. In kMul, 0x10000 squared is 2^32,
  // which leaves 0 in 32 bits.
  const std::vector<Case> cases = {
      {kAdd, D(1.5), D(2), RawD(3.5)},
      {kAdd, D(1.5), I(2), RawD(3.5)},
      {kAdd, D(1.5), L(2), RawD(3.5)},
      {kAdd, I(2), D(0.5), RawD(2.5)},
      {kAdd, I(INT32_MAX), I(1), RawI(INT32_MIN)},
      {kAdd, I(-1), L(int64_t(1) << 40), RawL((int64_t(1) << 40) - 1)},
      {kAdd, L(INT64_MAX), L(1), RawL(INT64_MIN)},
      {kAdd, L(5), I(-7), RawL(-2)},
      {kAdd, VI(3), I(4), WholeI(7)},
      {kAdd, I(4), VL(5), WholeL(9)},
      {kAdd, VD(1, KIND_BOOL), D(2), WholeD(3)},  // a bool variable counts as a double
      {kAdd, VD(1.25), VD(1.25), WholeD(2.5)},
      {kAdd, VD(1.5), I(-2), WholeD(-0.5)},  // the usual loop step: a number and an int32
      {kAdd, VD(1.25), VI(2), WholeD(3.25)},
      {kSub, VD(1.5), I(2), WholeD(-0.5)},
      {kSub, VD(0.5), VD(2), WholeD(-1.5)},
      {kSub, VD(inf), VD(inf), WholeD(NAN)},
      {kSub, D(1), D(2.5), RawD(-1.5)},
      {kSub, I(INT32_MIN), I(1), RawI(INT32_MAX)},
      {kSub, I(1), L(3), RawL(-2)},
      {kSub, L(1), D(0.5), RawD(0.5)},
      {kSub, VI(10), VI(4), WholeI(6)},
      {kMul, I(2), I(3), RawI(6)},
      {kMul, I(0x10000), I(0x10000), RawI(0)},
      {kMul, I(3), D(0.5), RawD(1.5)},
      {kMul, L(3), I(-4), RawL(-12)},
      {kMul, I(2), VI(21), WholeI(42)},
      {kMul, VD(1, KIND_BOOL), I(5), WholeD(5)},
      {kDiv, I(7), I(2), RawI(3)},
      {kDiv, I(-7), I(2), RawI(-3)},
      {kDiv, D(1), D(0), RawD(inf)},
      {kDiv, D(0), D(0), RawD(NAN)},
      {kDiv, D(5), I(0), RawD(inf)},
      {kDiv, I(INT32_MIN), I(-1), RawI(INT32_MIN)},  // defined: the minimum again
      {kDiv, L(INT64_MIN), I(-1), RawL(INT64_MIN)},
      {kDiv, I(7), L(2), RawL(3)},
      {kDiv, VD(1, KIND_BOOL), I(2), WholeD(0.5)},
      {kRem, D(7.9), D(2.5), RawD(3)},
      {kRem, D(-7.9), D(2), RawD(-3)},
      {kRem, D(7.9), D(1), RawD(7)},
      {kRem, D(9), L(2), RawL(4)},
      {kRem, I(9), D(2.9), RawD(4)},
      {kRem, L(9), D(2.9), RawD(4)},
      {kRem, L(9), I(2), RawL(4)},
      {kRem, I(INT32_MIN), I(-1), RawI(INT32_MIN)},
      {kMod, I(-7), I(3), RawI(-1)},
      {kMod, I(7), I(-3), RawI(1)},
      {kMod, D(5.5), D(2), RawD(1.5)},
      {kMod, D(5), D(1e-10), RawD(std::fmod(5.0, 1e-10))},
      {kMod, I(INT32_MIN), I(-1), RawI(0)},  // defined: remainder 0
      {kMod, L(INT64_MIN), L(-1), RawL(0)},
      {kMod, L(7), I(4), RawL(3)},
      {kMod, VI(7), VI(4), WholeI(3)},
      {kMod, VL(7), I(4), WholeL(3)},
      {kMod, VD(7), I(4), WholeD(3)},
  };
  // A failed ASSERT in Check returns from Check alone, so a row with the wrong width does not stop
  // the rows after it.
  for (size_t i = 0; i < cases.size(); ++i) Check(cases[i], i);
}

// The block starts with one reference, which goes to the stack entry when the caller pushes it.
// With the default the count is 2 before the run and 1 after it, and the caller drops that last
// one with CountedString_Release.
CountedString* Text(const char* text, int32_t extraRefs = 1) {
  CountedString* block = CountedString_Create(text);
  block->refCount += extraRefs;  // the test keeps a reference to watch the handler's release
  return block;
}

// Each block reads the result pointer straight from the stack, which makes the test responsible
// for releasing it.
TEST(VMArithmetic, StringOperandsConvertOrJoinAndRepeatReleasingTheirReferences) {
  vmtest::ErrorCapture capture;
  {  // typed join of two string entries: a new string, both operands lose their reference
    CountedString* a = Text("ab");
    CountedString* b = Text("cde");
    OpStack s;
    s.Push(a);
    s.Push(b);
    s.Run(Word(kAdd, VM_TYPE_STRING, VM_TYPE_STRING), nullptr);
    ASSERT_EQ(s.Width(), 8);
    CountedString* joined = s.Read<CountedString*>();
    EXPECT_STREQ(joined->text, "abcde");
    EXPECT_EQ(joined->length, 5);
    // A single reference, the one that belonged to the result entry. The release below gives it
    // back.
    EXPECT_EQ(joined->refCount, 1);
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(b->refCount, 1);
    CountedString_Release(joined);
    CountedString_Release(a);
    CountedString_Release(b);
  }
  {  // a variable string with a string entry: a whole string value
    CountedString* a = Text("x");
    CountedString* b = Text("y");
    OpStack s;
    uint64_t bits;
    // PushValue takes the payload as 64 bits, so the pointer's bytes are copied over unchanged.
    // This relies on pointers being 8 bytes wide.
    std::memcpy(&bits, &a, 8);
    s.PushValue(bits, KIND_STRING);
    s.Push(b);
    // The string entry was pushed last and is named first; the variable below it comes second.
    s.Run(Word(kAdd, VM_TYPE_STRING, VM_TYPE_VARIABLE), nullptr);
    ASSERT_EQ(s.Width(), 16);
    EXPECT_EQ(s.Kind(), uint32_t(KIND_STRING));
    CountedString* joined = s.Read<CountedString*>();
    EXPECT_STREQ(joined->text, "xy");
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(b->refCount, 1);
    CountedString_Release(joined);
    CountedString_Release(a);
    CountedString_Release(b);
  }
  {  // repeat: a double count truncates, zero or below is the empty string
    // 3.9 is cut to 3, which gives "ab" three times. NaN falls in with the counts that produce no
    // text.
    const std::vector<std::pair<double, const char*>> counts = {{3.9, "ababab"}, {0, ""}, {-2, ""}, {NAN, ""}};
    for (const auto& [count, want] : counts) {
      CountedString* a = Text("ab");
      OpStack s;
      // The count is the left operand and the string the right one, so the word below names the
      // string first.
      s.Push(count);
      s.Push(a);
      s.Run(Word(kMul, VM_TYPE_STRING, VM_TYPE_DOUBLE), nullptr);
      ASSERT_EQ(s.Width(), 8);
      CountedString* r = s.Read<CountedString*>();
      EXPECT_STREQ(r->text, want) << count;
      EXPECT_EQ(a->refCount, 1);
      // An empty result is a counted block too and has to be released like the others.
      CountedString_Release(r);
      CountedString_Release(a);
    }
  }
  {  // a number with a string: addition reads the text, subtraction and division as reals
    // The text is the right operand in these rows, so only the left one needs a full Operand.
    struct Row {
      int32_t operation;
      Operand left;
      const char* text;
      Expect want;
    };
    // Addition keeps the left operand's type: int32 1 with "41abc" is int32 42, and double 1 with
    // "2.9" adds 2 and not 2.9. The other operations work on reals even beside an int32, as in 10
    // - "ref 5" = 5.0. Reading skips leading text such as "ref " and stops at trailing text such
    // as "abc".
    const std::vector<Row> rows = {
        {kAdd, D(1), "2.9", RawD(3)},          // the text's real truncated to an int32
        {kAdd, I(1), "41abc", RawI(42)},
        {kAdd, L(1), "-3", RawL(-2)},
        {kSub, D(10), "12abc", RawD(-2)},
        {kSub, I(10), "ref 5", RawD(5)},
        {kDiv, D(10), "  4", RawD(2.5)},
        {kMod, D(10), "4", RawD(2)},
        {kRem, D(10), "4", RawD(2)},
        {kSub, VI(10), "4", WholeD(6)},  // a variable beside a converted string: a whole value
    };
    for (size_t i = 0; i < rows.size(); ++i) {
      CountedString* t = Text(rows[i].text);
      OpStack s;
      Push(&s, rows[i].left);
      s.Push(t);
      s.Run(Word(rows[i].operation, VM_TYPE_STRING, rows[i].left.type), nullptr);
      ASSERT_EQ(s.Width(), rows[i].want.width) << i;
      if (rows[i].want.type == VM_TYPE_DOUBLE) EXPECT_EQ(s.Read<double>(), rows[i].want.d) << i;
      else if (rows[i].want.type == VM_TYPE_INT32) EXPECT_EQ(s.Read<int32_t>(), rows[i].want.l) << i;
      else EXPECT_EQ(s.Read<int64_t>(), rows[i].want.l) << i;
      // Conversion to a number consumes the entry just as a join does, so the count falls from 2
      // to 1.
      EXPECT_EQ(t->refCount, 1) << i;
      CountedString_Release(t);
    }
  }
}

// The product 4 * 2^30 is 2^32, which a 32-bit multiplication would turn into 0 and so into a
// seemingly valid empty string. The length therefore has to be checked in wider arithmetic.
TEST(VMArithmetic, AStringPastTheLimitIsRefusedBeforeAnythingIsAllocated) {
  vmtest::ErrorCapture capture;
  CountedString* a = Text("abcd");
  OpStack s;
  s.Push(int32_t(1) << 30);  // 4 bytes times 2^30 passes the 31-bit length
  s.Push(a);
  EXPECT_THROW(s.Run(Word(kMul, VM_TYPE_STRING, VM_TYPE_INT32), nullptr), std::runtime_error);
  EXPECT_NE(vmtest::ErrorCapture::text.find("DoMul :: Execution Error"), std::string::npos) << vmtest::ErrorCapture::text;
  EXPECT_EQ(a->refCount, 1);  // the refused operand was released on the report's way out
  CountedString_Release(a);
}

// Runs one instruction that is expected to be refused and returns the captured message, or an
// empty string if nothing was reported. When rightText is given it replaces right, which is then
// ignored.
std::string Failure(uint32_t word, const Operand& left, const Operand& right, const char* rightText = nullptr) {
  // The captured text is shared by all runs. Without clearing it, an instruction that reports
  // nothing would return the message of the run before.
  vmtest::ErrorCapture::text.clear();
  OpStack s;
  Push(&s, left);
  CountedString* t = nullptr;
  if (rightText != nullptr) {
    t = Text(rightText);
    s.Push(t);
  } else {
    Push(&s, right);
  }
  // Both ways out are accepted, since a silenced error may return normally. Exceptions of another
  // type are not caught and fail the test.
  try {
    s.Run(word, nullptr);
  } catch (const std::runtime_error&) {
  }
  if (t != nullptr) {
    // Released by the handler, whether its report returned or left it by an exception.
    EXPECT_EQ(t->refCount, 1) << vmtest::ErrorCapture::text;
    CountedString_Release(t);
  }
  return vmtest::ErrorCapture::text;
}

TEST(VMArithmetic, EveryRefusalReportsItsHandlersText) {
  vmtest::ErrorCapture capture;
  struct Row {
    int32_t operation;
    Operand left;
    Operand right;
    const char* want;
  };
  // The digit after the handler's name tells which operand was refused: 1 for the right, 2 for the
  // left. The kMul texts for variables carry no digit. kRem refuses 0.5 and -0.9 because both are
  // cut to 0. kMod refuses 1e-11, whereas the typed matrix above divides by 1e-10 successfully.
  const std::vector<Row> rows = {
      {kAdd, I(1), VK(KIND_ARRAY), "DoAdd :1: illegal array use"},
      {kAdd, VK(KIND_PTR), I(1), "DoAdd :2: illegal pointer use"},
      {kAdd, I(1), VK(KIND_UNSET), "DoAdd :1: Malformed variable"},
      {kAdd, I(1), VK(KIND_UNDEFINED), "DoAdd :1: undefined value"},
      {kAdd, B(1), B(1), "DoAdd :: Execution Error"},
      {kSub, VK(KIND_STRUCT), I(1), "DoSub :2: Malformed variable"},
      {kSub, F(1), I(1), "DoSub:: Execution Error"},
      {kMul, I(1), VK(KIND_ARRAY), "illegal array use"},
      {kMul, VK(KIND_STRUCT), I(1), "Variable is malformed"},
      {kMul, L(1), F(1), "DoMul :: Execution Error"},
      {kDiv, I(5), I(0), "DoDiv :: Divide by zero"},
      {kDiv, I(5), VK(KIND_ARRAY), "DoDiv :1: illegal array use"},
      {kRem, D(5), D(0.5), "DoRem :: Divide by zero"},
      {kRem, D(5), D(-0.9), "DoRem :: Divide by zero"},
      {kRem, D(5), I(0), "DoRem :: Divide by zero"},
      {kMod, D(5), D(1e-11), "DoMod :: Divide by zero"},
      {kMod, L(5), L(0), "DoMod :: Divide by zero"},
      {kMod, D(5), I(0), "DoMod :: Divide by zero"},
      {kMod, B(1), I(2), "DoMod :: Execution Error"},
      {kRem, VK(KIND_UNDEFINED), I(2), "DoRem :2: undefined value"},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(Failure(Word(rows[i].operation, rows[i].right.type, rows[i].left.type), rows[i].left, rows[i].right),
              rows[i].want)
        << i;
  }
  // A text that holds no number is reported by the reader, then by the handler.
  EXPECT_EQ(Failure(Word(kSub, VM_TYPE_STRING, VM_TYPE_INT32), I(1), {}, "abc"), "unable to convert string \"abc\" to float");
  // While silenced, the same unreadable text leaves no message, yet Failure still checks that the
  // string's reference was dropped.
  g_ErrorSilenced = true;
  EXPECT_EQ(Failure(Word(kDiv, VM_TYPE_STRING, VM_TYPE_INT32), I(1), {}, "abc"), "");
  // The flag is global, so leaving it set would mute the errors that the following tests wait for.
  g_ErrorSilenced = false;
}

// A nonzero mode in the word selects these paths. Here 7 by 2 is 3.5, while the typed int32
// division gives 3, and two int32 variables add up to a real value.
TEST(VMArithmetic, GenericPathsComputeRealsWithScriptConversions) {
  vmtest::ErrorCapture capture;
  struct Row {
    int32_t operation;
    int32_t mode;
    Operand left;
    Operand right;
    double want;
  };
  // The remainder keeps the dividend's sign, so 5.5 by -2 is 1.5, and a finite number by infinity
  // comes back unchanged.
  const std::vector<Row> rows = {
      {kAdd, 1, VD(1, KIND_BOOL), D(1), 2},
      {kAdd, 2, VI(2), VI(3), 5},
      {kSub, 1, I(7), I(2), 5},
      {kMul, 1, I(7), I(2), 14},
      {kDiv, 1, I(7), I(2), 3.5},
      {kMod, 1, D(5.5), D(-2), 1.5},
      {kMod, 1, D(5), D(INFINITY), 5},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    OpStack s;
    Push(&s, rows[i].left);
    Push(&s, rows[i].right);
    // Only used in the failure message. Two int32s take 8 bytes and the result 16, so in those
    // rows the stack grows although two operands were consumed.
    const int64_t before = s.Width();
    s.Run(Word(rows[i].operation, rows[i].right.type, rows[i].left.type, rows[i].mode), nullptr);
    ASSERT_EQ(s.Width(), 16) << i << " from " << before;
    EXPECT_EQ(s.Kind(), uint32_t(KIND_NUMBER)) << i;
    EXPECT_EQ(s.Read<double>(), rows[i].want) << i;
  }
  // Script '%': 5 by 0 is NaN with every bit but the sign set; -0 by 5 keeps the sign.
  OpStack z;
  z.Push(5.0);
  z.Push(0.0);
  z.Run(Word(kMod, VM_TYPE_DOUBLE, VM_TYPE_DOUBLE, 1), nullptr);
  // Compared as bits, because a NaN never equals another and isnan would not show the sign or the
  // payload.
  EXPECT_EQ(z.Read<uint64_t>(), 0x7FFFFFFFFFFFFFFFull);
  OpStack n;
  n.Push(-0.0);
  n.Push(5.0);
  n.Run(Word(kMod, VM_TYPE_DOUBLE, VM_TYPE_DOUBLE, 1), nullptr);
  EXPECT_TRUE(std::signbit(n.Read<double>()));
  // Generic joins: a string on either side after the primitive conversion.
  CountedString* one = Text("1");
  OpStack j;
  uint64_t bits;
  std::memcpy(&bits, &one, 8);
  j.PushValue(bits, KIND_STRING);
  j.Push(2.0);
  j.Run(Word(kAdd, VM_TYPE_DOUBLE, VM_TYPE_VARIABLE, 1), nullptr);
  // Checked before the read, since the payload of a number must not be followed as a string
  // pointer.
  ASSERT_EQ(j.Kind(), uint32_t(KIND_STRING));
  CountedString* joined = j.Read<CountedString*>();
  // The 2.0 is turned into "2" and appended; an addition of numbers would have given 3.
  EXPECT_STREQ(joined->text, "12");
  EXPECT_EQ(one->refCount, 1);
  CountedString_Release(joined);
  CountedString_Release(one);
  // A missing operand raises a script exception instead of an interpreter error.
  for (int32_t operation : {kMul, kSub, kAdd, kDiv, kMod}) {
    const std::string got = Failure(Word(operation, VM_TYPE_VARIABLE, VM_TYPE_INT32, 1), I(1), VK(KIND_UNSET));
    // rfind with position 0 is a prefix test, so the rest of the message may vary.
    EXPECT_EQ(got.rfind("Unable to find a handler for exception", 0), 0u) << got;
  }
}

}  // namespace
