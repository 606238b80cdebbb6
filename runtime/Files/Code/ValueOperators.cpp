// The arithmetic operators. Integer arithmetic wraps (done in unsigned form so that it is defined);
// the one overflowing division, the smallest integer by -1, gives that smallest integer and its
// remainder 0. After a reported error that returns (errors silenced) the left value is unchanged.
#include "runtime/Files/Code/ValueOperators.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueText.h"

// Starting tolerance for comparisons; the inline compare takes a difference up to and including it
// as equal, so 1.000005 equals 1. The arithmetic below does not use it, and its tests for a zero
// divisor are exact.
double g_CompareEpsilon = 0.00001;

namespace {

// R as a number: the payload of a number, the conversion of anything else.
double AsNumber(const RValue* value) {
  // A bool's payload comes back from RValue_ToReal unchanged. Strings are parsed there, and
  // structs are converted.
  return RValue_Kind(value) == KIND_NUMBER ? value->real : RValue_ToReal(value);
}

// INT32_MAX + 1 gives INT32_MIN. The other wrap helpers follow the same pattern at their own
// width.
int32_t WrapAdd32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapMul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int64_t WrapAdd64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t WrapSub64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t WrapMul64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
// Callers have rejected a zero divisor.
int32_t Divide32(int32_t a, int32_t b) { return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b; }
// Any integer is divisible by -1, so 0 is exact, and the shortcut also keeps INT32_MIN % -1, which
// overflows, from being evaluated. Otherwise the sign follows the left operand: -7 and 3 give -1,
// in agreement with std::fmod.
int32_t Remainder32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
// Quotients truncate toward zero, so -7 / 2 is -3. A 32-bit left operand widened for this call has
// room to spare: INT32_MIN by -1 gives 2147483648 here.
int64_t Divide64(int64_t a, int64_t b) { return (a == INT64_MIN && b == -1) ? INT64_MIN : a / b; }
int64_t Remainder64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// The value may still be a string, whose reference has to go before the payload is overwritten.
// Callers therefore finish reading the old text before they call.
void SetNumber(RValue* value, double number) {
  RValue_FreeIfRef(value);
  value->real = number;
  value->kind = KIND_NUMBER;
}
// Releases nothing, so it may be used only on a value that holds no reference. The callers here
// use it on int32 and int64 values.
void SetInt64(RValue* value, int64_t number) {
  value->i64 = number;
  value->kind = KIND_INT64;
}
void SetInt32(RValue* value, int32_t number) {
  // Clearing the wide payload first leaves no bits of an earlier value beside the 32-bit number.
  // In the other order the clear would wipe out the number.
  value->i64 = 0;
  value->i32 = number;
  value->kind = KIND_INT32;
}

const char* TextOf(const RValue* value) { return value->str ? value->str->text : nullptr; }

// The string becomes its text followed by `tail`.
void AppendToString(RValue* value, const char* tail) {
  // The new block is built before the old one is released, because the old text is an input. With
  // s += s the tail points into that same block too.
  CountedString* block = CountedString_Concat(TextOf(value), tail);
  if (value->str) CountedString_Release(value->str);
  value->str = block;
}

// The length of a string value's text as a C text reads it (up to a zero byte), and whether
// that is the whole string.
size_t TextLength(const RValue* value, bool* whole) {
  // The stored length carries a literal flag, which is masked off before comparing. A stored
  // length of 5 with a zero byte at index 2 gives 2 and not whole; a value without a block gives 0
  // and not whole.
  const char* text = TextOf(value);
  const size_t length = text ? strlen(text) : 0;
  *whole = text != nullptr && length == static_cast<size_t>(value->str->length & ~COUNTED_STRING_LITERAL);
  return length;
}

// string += string. A text a string's own text would not change (an empty tail), or an empty
// string given a whole one, takes no new string: the first is kept, the second shares the tail's
// (a string's text never changes in place). Building a text piece by piece from "" made a string
// for each of those steps.
void AddString(RValue* left, const RValue* right) {
  bool leftWhole = false, rightWhole = false;
  const size_t rightLength = TextLength(right, &rightWhole);
  // The comma expression calls TextLength just to fill leftWhole. A left value that has no block,
  // or that has text beyond a zero byte, is not kept as it is and goes on to the steps below.
  if (rightLength == 0 && (TextLength(left, &leftWhole), leftWhole)) return;
  // Sharing needs a whole right string, since otherwise the left would also receive the bytes
  // after the zero. So "" += "abc" shares the block of "abc", while "ab" += "c" builds a new one.
  if (rightWhole && TextLength(left, &leftWhole) == 0) {
    RValue held;
    RValue_CopyConstruct(&held, right);  // the reference is taken before the left lets go of its own
    if (left->str) CountedString_Release(left->str);
    // The reference taken by held passes to the left value here, so held is not released.
    left->str = held.str;
    return;
  }
  AppendToString(left, TextOf(right));
}

// A new text holding `text` repeated `times` times.
char* RepeatText(const char* text, int32_t times) {
  size_t length = text ? strlen(text) : 0;
  // A zero or negative count gives an empty text, not an error.
  if (times <= 0) length = 0;
  uint64_t total = static_cast<uint64_t>(length) * static_cast<uint64_t>(times > 0 ? times : 0);
  // The product is formed in 64 bits so that it can be tested before anything is allocated. The
  // limit also lets the caller pass the length as an int32_t. A text of 65536 characters repeated
  // 32768 times is 2^31 and is refused; if the report returns, the result is an empty text.
  if (total >= static_cast<uint64_t>(INT32_MAX)) {
    Error_Report("string repetition is too long");
    total = 0;
  }
  char* result = static_cast<char*>(KVC_Alloc(total + 1));
  // A zero length implies a zero total, so the loop cannot spin on a step of 0. For "abc" three
  // times the copies go to 0, 3 and 6, and the terminator to 9.
  for (uint64_t at = 0; at < total; at += length) memcpy(result + at, text, length);
  result[total] = '\0';
  return result;
}

bool IsNumberOrBool(uint32_t kind) { return kind == KIND_NUMBER || kind == KIND_BOOL; }

}  // namespace

// The left kind selects the branch and the right kind then decides whether the result widens. A
// real right operand turns an integer left into a number, and an int64 widens an int32. A bool on
// the left keeps its kind while its payload takes the sum.
RValue* RValue_AddAssign(RValue* left, const RValue* right) {
  uint32_t rightKind = RValue_Kind(right);
  switch (RValue_Kind(left)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      left->real += AsNumber(right);
      break;
    case KIND_STRING:
      if (rightKind == KIND_STRING) {
        AddString(left, right);
      } else {
        // Text is not converted in either direction when the left is a string: "5" += 1 is an
        // error here, although -= and /= parse the left text.
        Error_Report("unable to add a number to string");
      }
      break;
    case KIND_INT32:
      if (rightKind == KIND_NUMBER) {
        SetNumber(left, static_cast<double>(left->i32) + right->real);
      } else if (rightKind == KIND_INT64) {
        // The left operand is widened before the addition, so int32 2147483647 plus int64 1 gives
        // 2147483648 without wrapping.
        SetInt64(left, WrapAdd64(left->i32, right->i64));
      } else {
        // Bools and strings on the right are brought to int32 as well, so the result stays int32:
        // 5 += true gives 6, and 5 += "7" gives 12.
        SetInt32(left, WrapAdd32(left->i32, RValue_ToInt32(right)));
      }
      break;
    case KIND_INT64:
      if (rightKind == KIND_NUMBER) {
        SetNumber(left, static_cast<double>(left->i64) + right->real);
      } else {
        SetInt64(left, WrapAdd64(left->i64, RValue_ToInt64(right)));
      }
      break;
    default:
      RValue_ReportTypeError("+=", left, right);
      break;
  }
  return left;
}

RValue* RValue_SubAssign(RValue* left, const RValue* right) {
  uint32_t rightKind = RValue_Kind(right);
  switch (RValue_Kind(left)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      left->real -= AsNumber(right);
      break;
    case KIND_STRING: {
      // Subtraction parses a string on the left: "10" -= 3 leaves the number 7. The work is done
      // in a local, so the text is still in place if converting the right operand raises an error.
      double number = RValue_ToReal(left);
      number -= AsNumber(right);
      SetNumber(left, number);
      break;
    }
    case KIND_INT32:
      if (rightKind == KIND_NUMBER) {
        SetNumber(left, static_cast<double>(left->i32) - right->real);
      } else if (rightKind == KIND_INT64) {
        SetInt64(left, WrapSub64(left->i32, right->i64));
      } else {
        SetInt32(left, WrapSub32(left->i32, RValue_ToInt32(right)));
      }
      break;
    case KIND_INT64:
      if (rightKind == KIND_NUMBER) {
        SetNumber(left, static_cast<double>(left->i64) - right->real);
      } else {
        SetInt64(left, WrapSub64(left->i64, RValue_ToInt64(right)));
      }
      break;
    default:
      RValue_ReportTypeError("-=", left, right);
      break;
  }
  return left;
}

RValue* RValue_MulAssign(RValue* left, const RValue* right) {
  uint32_t leftKind = RValue_Kind(left);
  uint32_t rightKind = RValue_Kind(right);
  bool numericLeft = IsNumberOrBool(leftKind) || leftKind == KIND_INT32 || leftKind == KIND_INT64;
  // Tested ahead of the switch, because the numeric branches would otherwise parse the text as a
  // number. 3 *= "ab" gives "ababab", and a real count is truncated, so 2.9 gives "abab". The
  // order of operands matters: a string on the left reaches the default case and is a type error.
  if (numericLeft && rightKind == KIND_STRING) {
    char* repeated = RepeatText(TextOf(right), RValue_ToInt32(left));
    // The left value was numeric and held no reference, so its payload is overwritten with nothing
    // to release. Its count has already been read by this point.
    left->str = CountedString_Adopt(repeated, static_cast<int32_t>(strlen(repeated)));
    left->kind = KIND_STRING;
    return left;
  }
  switch (leftKind) {
    case KIND_NUMBER:
    case KIND_BOOL:
      left->real *= AsNumber(right);
      break;
    case KIND_INT32:
      if (rightKind == KIND_INT32) {
        SetInt32(left, WrapMul32(left->i32, right->i32));
      } else if (rightKind == KIND_INT64) {
        SetInt64(left, WrapMul64(left->i32, right->i64));
      } else {
        // A bool or a struct on the right lands here, so int32 times bool gives a number, whereas
        // int32 plus bool stays int32.
        SetNumber(left, static_cast<double>(left->i32) * AsNumber(right));
      }
      break;
    case KIND_INT64:
      if (rightKind == KIND_INT32) {
        SetInt64(left, WrapMul64(left->i64, right->i32));
      } else if (rightKind == KIND_INT64) {
        SetInt64(left, WrapMul64(left->i64, right->i64));
      } else {
        SetNumber(left, static_cast<double>(left->i64) * AsNumber(right));
      }
      break;
    default:
      RValue_ReportTypeError("*=", left, right);
      break;
  }
  return left;
}

RValue* RValue_DivAssign(RValue* left, const RValue* right) {
  uint32_t rightKind = RValue_Kind(right);
  switch (RValue_Kind(left)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      // The pointer is refused before AsNumber, so the error names the operator and both operands
      // rather than a failed real conversion.
      if (rightKind == KIND_PTR) {
        RValue_ReportTypeError("/=", left, right);
      } else {
        // A zero divisor is not reported for reals; IEEE arithmetic yields an infinity, or NaN for
        // 0 / 0.
        left->real /= AsNumber(right);
      }
      break;
    case KIND_STRING: {
      double number = RValue_ToReal(left);
      number /= AsNumber(right);
      SetNumber(left, number);
      break;
    }
    case KIND_INT32:
      if (rightKind == KIND_INT32) {
        // Integer division by zero is undefined in C++, so it has to be caught before Divide32.
        // The left value then keeps its old contents.
        if (right->i32 == 0) {
          Error_Report("divide by zero");
        } else {
          SetInt32(left, Divide32(left->i32, right->i32));
        }
      } else if (rightKind == KIND_INT64) {
        if (right->i64 == 0) {
          Error_Report("divide by zero");
        } else {
          SetInt64(left, Divide64(left->i32, right->i64));
        }
      } else {
        // The right kind decides whether the fraction survives: int32 7 by the number 2 gives 3.5,
        // but by int32 2 it gives 3.
        SetNumber(left, static_cast<double>(left->i32) / AsNumber(right));
      }
      break;
    case KIND_INT64:
      if (rightKind == KIND_PTR) {
        RValue_ReportTypeError("/=", left, right);
      } else if (rightKind == KIND_INT32 || rightKind == KIND_INT64) {
        // Widening keeps the sign, so one zero test and one 64-bit division serve both integer
        // kinds.
        int64_t divisor = rightKind == KIND_INT32 ? right->i32 : right->i64;
        if (divisor == 0) {
          Error_Report("divide by zero");
        } else {
          SetInt64(left, Divide64(left->i64, divisor));
        }
      } else {
        SetNumber(left, static_cast<double>(left->i64) / AsNumber(right));
      }
      break;
    default:
      RValue_ReportTypeError("/=", left, right);
      break;
  }
  return left;
}

// The divisor of a real remainder; false after reporting a zero divisor.
static bool RealDivisor(const RValue* right, double* divisor) {
  *divisor = AsNumber(right);
  // Negative zero is rejected too, while a NaN divisor passes and makes std::fmod return NaN. Real
  // division has no such test, so only the remainder reports a zero real divisor.
  if (*divisor != 0.0) return true;
  Error_Report("unable to mod by 0");
  return false;
}

RValue* RValue_ModAssign(RValue* left, const RValue* right) {
  uint32_t rightKind = RValue_Kind(right);
  double divisor = 0.0;
  switch (RValue_Kind(left)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      if (rightKind == KIND_PTR) {
        RValue_ReportTypeError("%=", left, right);
      } else if (RealDivisor(right, &divisor)) {
        // The result takes the sign of the left operand and keeps its fraction: 5.5 and 2 give
        // 1.5, -7 and 3 give -1.
        left->real = std::fmod(left->real, divisor);
      }
      break;
    case KIND_STRING:
      // The divisor is checked before the left text is parsed or released, so a zero divisor
      // leaves the string as it was.
      if (RealDivisor(right, &divisor)) SetNumber(left, std::fmod(RValue_ToReal(left), divisor));
      break;
    case KIND_INT32:
      if (rightKind == KIND_PTR) {
        RValue_ReportTypeError("%=", left, right);
      } else if (rightKind == KIND_INT32) {
        if (right->i32 == 0) {
          Error_Report("unable to mod by 0");
        } else {
          SetInt32(left, Remainder32(left->i32, right->i32));
        }
      } else if (rightKind == KIND_INT64) {
        if (right->i64 == 0) {
          Error_Report("unable to mod by 0");
        } else {
          SetInt64(left, Remainder64(left->i32, right->i64));
        }
      } else if (RealDivisor(right, &divisor)) {
        SetNumber(left, std::fmod(static_cast<double>(left->i32), divisor));
      }
      break;
    case KIND_INT64:
      if (rightKind == KIND_PTR) {
        RValue_ReportTypeError("%=", left, right);
      } else if (rightKind == KIND_INT32 || rightKind == KIND_INT64) {
        // The divisor is widened as in the division above; the separate name keeps it apart from
        // the real divisor used by the last branch.
        int64_t divisor64 = rightKind == KIND_INT32 ? right->i32 : right->i64;
        if (divisor64 == 0) {
          Error_Report("unable to mod by 0");
        } else {
          SetInt64(left, Remainder64(left->i64, divisor64));
        }
      } else if (RealDivisor(right, &divisor)) {
        SetNumber(left, std::fmod(static_cast<double>(left->i64), divisor));
      }
      break;
    default:
      RValue_ReportTypeError("%=", left, right);
      break;
  }
  return left;
}

// Takes the integer unboxed, so an int32 or int64 on the left keeps its kind. Boxing it as a
// number and calling RValue_AddAssign would turn both into reals.
RValue* RValue_AddAssignInt(RValue* left, int32_t right) {
  switch (RValue_Kind(left)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      left->real += right;
      break;
    case KIND_INT32:
      SetInt32(left, WrapAdd32(left->i32, right));
      break;
    case KIND_INT64:
      SetInt64(left, WrapAdd64(left->i64, right));
      break;
    case KIND_STRING:
      Error_Report("unable to add a number to string");
      break;
    default: {
      // Boxed just for the error report, which expects two values.
      RValue number = RValue_MakeNumber(right);
      RValue_ReportTypeError("+=", left, &number);
      break;
    }
  }
  return left;
}

RValue* RValue_AddAssignReal(RValue* left, double right) {
  switch (RValue_Kind(left)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      left->real += right;
      break;
    case KIND_INT32:
      SetNumber(left, static_cast<double>(left->i32) + right);
      break;
    case KIND_INT64:
      // The int64 is rounded to a double first, so above 2^53 the sum can lose low digits.
      SetNumber(left, static_cast<double>(left->i64) + right);
      break;
    case KIND_STRING:
      Error_Report("unable to add a number to string");
      break;
    default: {
      RValue number = RValue_MakeNumber(right);
      RValue_ReportTypeError("+=", left, &number);
      break;
    }
  }
  return left;
}

// ++ and -- differ on bool: ++ makes a number, -- keeps the bool.
static RValue* Step(RValue* value, int32_t delta, const char* op) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
      value->real += delta;
      break;
    case KIND_BOOL:
      value->real += delta;
      // The payload moves by one either way; just the kind depends on the direction. A true value
      // becomes the number 2 under ++ and a bool with payload 0 under --.
      if (delta > 0) value->kind = KIND_NUMBER;
      break;
    case KIND_STRING:
      // The argument is computed before SetNumber releases the text, so "5" becomes 6 under ++.
      SetNumber(value, RValue_ToReal(value) + delta);
      break;
    case KIND_INT32:
      SetInt32(value, WrapAdd32(value->i32, delta));
      break;
    case KIND_INT64:
      SetInt64(value, WrapAdd64(value->i64, delta));
      break;
    default:
      // There is a single operand, so it fills both places in the report.
      RValue_ReportTypeError(op, value, value);
      break;
  }
  return value;
}

RValue* RValue_Increment(RValue* value) { return Step(value, 1, "++"); }
RValue* RValue_Decrement(RValue* value) { return Step(value, -1, "--"); }

// --- Two-operand forms -------------------------------------------------------------------------

namespace {

using CompoundAssign = RValue* (*)(RValue*, const RValue*);

// Applies the compound assignment to the result that already holds the left operand; the result is
// released again when the assignment raises an error.
RValue* ApplyTo(RValue* result, const RValue* right, CompoundAssign assign) {
  try {
    return assign(result, right);
  } catch (...) {
    RValue_FreeIfRef(result);
    // Marking the storage undefined keeps a later release of the result from dropping the same
    // reference twice. The exception then continues to the caller.
    RValue_InitUndefined(result);
    throw;
  }
}

// The result must not be the right operand, because the copy would overwrite it before the
// assignment reads it. Earlier contents of the result are not released, so it must hold no
// reference on entry.
RValue* CopyThenApply(RValue* result, const RValue* left, const RValue* right,
                      CompoundAssign assign) {
  result->flags = 0;
  RValue_CopyConstruct(result, left);
  // Cleared again because the copy may have set flags of its own, and the result is to start
  // without them.
  result->flags = 0;
  return ApplyTo(result, right, assign);
}

RValue* NumberThenApply(RValue* result, double left, const RValue* right, CompoundAssign assign) {
  *result = RValue_MakeNumber(left);
  // With a number on the left the branch for reals is taken, so 2 plus int64 3 gives the number 5
  // and not an int64.
  return ApplyTo(result, right, assign);
}

}  // namespace

RValue* RValue_Add(RValue* result, const RValue* left, const RValue* right) {
  return CopyThenApply(result, left, right, RValue_AddAssign);
}
RValue* RValue_Sub(RValue* result, const RValue* left, const RValue* right) {
  return CopyThenApply(result, left, right, RValue_SubAssign);
}
RValue* RValue_Mul(RValue* result, const RValue* left, const RValue* right) {
  return CopyThenApply(result, left, right, RValue_MulAssign);
}
RValue* RValue_Div(RValue* result, const RValue* left, const RValue* right) {
  return CopyThenApply(result, left, right, RValue_DivAssign);
}
RValue* RValue_Mod(RValue* result, const RValue* left, const RValue* right) {
  return CopyThenApply(result, left, right, RValue_ModAssign);
}

RValue* RValue_AddInt(RValue* result, const RValue* left, int32_t right) {
  result->flags = 0;
  RValue_CopyConstruct(result, left);
  result->flags = 0;
  // The same steps as CopyThenApply and ApplyTo, written out because RValue_AddAssignInt takes a
  // plain integer and does not fit the CompoundAssign signature.
  try {
    return RValue_AddAssignInt(result, right);
  } catch (...) {
    RValue_FreeIfRef(result);
    RValue_InitUndefined(result);
    throw;
  }
}

RValue* RValue_AddReal(RValue* result, const RValue* left, double right) {
  result->flags = 0;
  RValue_CopyConstruct(result, left);
  result->flags = 0;
  try {
    return RValue_AddAssignReal(result, right);
  } catch (...) {
    RValue_FreeIfRef(result);
    RValue_InitUndefined(result);
    throw;
  }
}

RValue* RValue_SubInt(RValue* result, const RValue* left, int32_t right) {
  // The integer is boxed as a number, so an int32 on the left yields a real here: 5 minus 2 is the
  // number 3, while RValue_AddInt keeps int32.
  RValue number = RValue_MakeNumber(right);
  return CopyThenApply(result, left, &number, RValue_SubAssign);
}
RValue* RValue_MulInt(RValue* result, const RValue* left, int32_t right) {
  RValue number = RValue_MakeNumber(right);
  return CopyThenApply(result, left, &number, RValue_MulAssign);
}
RValue* RValue_ModInt(RValue* result, const RValue* left, int32_t right) {
  RValue number = RValue_MakeNumber(right);
  return CopyThenApply(result, left, &number, RValue_ModAssign);
}
RValue* RValue_SubReal(RValue* result, const RValue* left, double right) {
  RValue number = RValue_MakeNumber(right);
  return CopyThenApply(result, left, &number, RValue_SubAssign);
}
RValue* RValue_MulReal(RValue* result, const RValue* left, double right) {
  RValue number = RValue_MakeNumber(right);
  return CopyThenApply(result, left, &number, RValue_MulAssign);
}
RValue* RValue_DivReal(RValue* result, const RValue* left, double right) {
  RValue number = RValue_MakeNumber(right);
  // The divisor is a number, so an integer left operand also takes the real path: 7 by 0 gives an
  // infinity and no divide by zero report.
  return CopyThenApply(result, left, &number, RValue_DivAssign);
}
RValue* RValue_IntAdd(RValue* result, int32_t left, const RValue* right) {
  return NumberThenApply(result, left, right, RValue_AddAssign);
}
RValue* RValue_IntSub(RValue* result, int32_t left, const RValue* right) {
  return NumberThenApply(result, left, right, RValue_SubAssign);
}
RValue* RValue_IntMul(RValue* result, int32_t left, const RValue* right) {
  // The left is numeric, so a string on the right is repeated: 3 and "ab" give "ababab".
  return NumberThenApply(result, left, right, RValue_MulAssign);
}
RValue* RValue_RealSub(RValue* result, double left, const RValue* right) {
  return NumberThenApply(result, left, right, RValue_SubAssign);
}
RValue* RValue_RealMul(RValue* result, double left, const RValue* right) {
  return NumberThenApply(result, left, right, RValue_MulAssign);
}
RValue* RValue_RealDiv(RValue* result, double left, const RValue* right) {
  // A real left operand skips the integer zero tests, so even an int32 0 on the right gives an
  // infinity or NaN without a report.
  return NumberThenApply(result, left, right, RValue_DivAssign);
}

RValue* RValue_PostIncrement(RValue* result, RValue* variable) {
  result->flags = 0;
  // The copy takes its own hold on a string before the increment releases the variable's. For "5"
  // the result keeps the text, and the variable becomes the number 6.
  RValue_CopyConstruct(result, variable);
  result->flags = 0;
  RValue_Increment(variable);
  return result;
}
