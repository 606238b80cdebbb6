// The general compare of two values of any kinds, and the operators' type error. The pair of kinds
// picks the rule; ordering mode reports the failures that equality mode keeps silent.
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMStringConversion.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Code/ValueText.h"

namespace {

// The bound is inclusive, so an epsilon of 0.0 accepts only an exact zero difference. A NaN
// difference fails both tests and comes out as 1: unequal, without a meaningful order.
int EpsilonRule(double difference, double epsilon) {
  if (std::fabs(difference) <= epsilon) return 0;
  return difference < 0.0 ? -1 : 1;
}

// Both arguments must deduce to one T, so a caller whose sides may differ in width names int64_t
// itself.
template <typename T>
int Order(T left, T right) {
  return left < right ? -1 : (left > right ? 1 : 0);
}

// Null stands for a string value without a payload. CompareStrings tests for it before strcmp; the
// conversion helpers receive it as it is.
const char* TextOf(const RValue* value) { return value->str ? value->str->text : nullptr; }

// Refs count as integers here, so each caller that must keep a ref apart from an int32 tests for
// that itself.
bool IsIntegerKind(uint32_t kind) {
  return kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_REF;
}
// The kinds that undefined cannot be ordered against, that an array cannot be compared with, and
// (with array and unset) that an unset value cannot be compared with.
bool IsScalarOrStruct(uint32_t kind) {
  return kind == KIND_NUMBER || kind == KIND_BOOL || kind == KIND_INT32 || kind == KIND_INT64 ||
         kind == KIND_REF || kind == KIND_STRUCT;
}

// A 32- or 64-bit integer side widened to 64 bits; ref against ref uses the whole payloads.
int64_t Widened(const RValue* value) {
  // The i32 read sign-extends: an int32 of -1 stays -1 beside an int64.
  return RValue_Kind(value) == KIND_INT64 ? value->i64 : static_cast<int64_t>(value->i32);
}

int CompareStrings(const RValue* left, const RValue* right) {
  const char* a = TextOf(left);
  const char* b = TextOf(right);
  bool aEmpty = !a || !*a;
  bool bEmpty = !b || !*b;
  // A missing text equals an empty one; against any other text the answer is 1 from either side,
  // so swapping the operands does not flip the sign.
  if (!a || !b) return (aEmpty && bEmpty) ? 0 : 1;
  int order = strcmp(a, b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// A string against a number: the text read as a double, compared exactly.
int CompareTextWithNumber(const RValue* text, double number, bool textOnLeft, bool ordering) {
  bool failed = false;
  double parsed = VM_StringToReal(TextOf(text), ordering, &failed);
  // Text that fails to convert gives 1 whichever side it stands on: never equal, and not an order.
  if (failed) return 1;
  // The caller's epsilon plays no part. With the text on the left, a parsed 10 against 9.5 leaves
  // 0.5 and gives 1; with the sides swapped, -0.5 gives -1.
  return EpsilonRule(textOnLeft ? parsed - number : number - parsed, 0.0);
}

// A string against an int32 or ref (32 bits) or an int64.
int CompareTextWithInteger(const RValue* text, const RValue* integer, bool textOnLeft,
                           bool ordering) {
  bool failed = false;
  int64_t parsed = VM_StringToInt64(TextOf(text), ordering, &failed);
  if (failed) return 1;
  int64_t other;
  if (RValue_Kind(integer) == KIND_INT64) {
    other = integer->i64;
  } else {
    // The text is cut to the width of the other side, so a parsed 4294967297 becomes 1 and equals
    // an int32 of 1.
    parsed = static_cast<int32_t>(parsed);
    other = integer->i32;
  }
  return textOnLeft ? Order(parsed, other) : Order(other, parsed);
}

int CompareTextWithBool(const RValue* text, const RValue* flag, bool textOnLeft, bool ordering) {
  bool failed = false;
  int64_t parsed = VM_StringToBool(TextOf(text), ordering, &failed) ? 1 : 0;
  if (failed) return 1;
  // A bool keeps its value in the real field. The text side is reduced to 0 or 1, while this side
  // is only truncated.
  int64_t other = Real_TruncateToInt64(flag->real);
  return textOnLeft ? Order(parsed, other) : Order(other, parsed);
}

}  // namespace

// The tests run in order and later ones rely on earlier returns: real pairs, then number against
// integer, then strings, are settled before the rest. Epsilon matters only where a number or bool
// meets a number or bool, or a number meets an integer.
int RValue_Compare(const RValue* left, const RValue* right, double epsilon, bool ordering) {
  const uint32_t lk = RValue_Kind(left);
  const uint32_t rk = RValue_Kind(right);
  const bool leftReal = lk == KIND_NUMBER || lk == KIND_BOOL;
  const bool rightReal = rk == KIND_NUMBER || rk == KIND_BOOL;

  if (leftReal && rightReal) {
    double difference = left->real - right->real;
    if (std::isnan(difference)) {
      // Infinities of the same sign subtract to NaN yet count as equal. Any other NaN becomes
      // twice epsilon, which lies outside a positive epsilon and so gives 1.
      difference = std::isinf(left->real) && std::isinf(right->real) ? 0.0 : 2.0 * epsilon;
    }
    return EpsilonRule(difference, epsilon);
  }
  if (lk == KIND_NUMBER && (rk == KIND_INT32 || rk == KIND_REF)) {
    // Both sides are rounded to float before subtracting, so integers beyond 24 bits can merge:
    // 16777217 becomes 16777216 and equals that number.
    float difference = static_cast<float>(left->real) - static_cast<float>(right->i32);
    return EpsilonRule(difference, epsilon);
  }
  if ((lk == KIND_INT32 || lk == KIND_REF) && rk == KIND_NUMBER) {
    float difference = static_cast<float>(left->i32) - static_cast<float>(right->real);
    return EpsilonRule(difference, epsilon);
  }
  if (lk == KIND_NUMBER && rk == KIND_INT64) {
    // An int64 is compared as a double, which is exact only up to 53 bits: 9007199254740993 rounds
    // to 9007199254740992.
    return EpsilonRule(left->real - static_cast<double>(right->i64), epsilon);
  }
  if (lk == KIND_INT64 && rk == KIND_NUMBER) {
    return EpsilonRule(static_cast<double>(left->i64) - right->real, epsilon);
  }

  // A string against a kind not named below, such as undefined or an array, gives 1 from either
  // side.
  if (lk == KIND_STRING || rk == KIND_STRING) {
    if (lk == KIND_STRING && rk == KIND_STRING) return CompareStrings(left, right);
    if (lk == KIND_NUMBER) return CompareTextWithNumber(right, left->real, false, ordering);
    if (rk == KIND_NUMBER) return CompareTextWithNumber(left, right->real, true, ordering);
    if (IsIntegerKind(lk)) return CompareTextWithInteger(right, left, false, ordering);
    if (IsIntegerKind(rk)) return CompareTextWithInteger(left, right, true, ordering);
    if (lk == KIND_BOOL) return CompareTextWithBool(right, left, false, ordering);
    if (rk == KIND_BOOL) return CompareTextWithBool(left, right, true, ordering);
    return lk == KIND_NUMBER ? -1 : 1;
  }

  if (lk == KIND_INT32 && rk == KIND_INT32) return Order(left->i32, right->i32);
  if (IsIntegerKind(lk) && IsIntegerKind(rk)) {
    // An int32 and a ref are never equal, even with the same bits, and the answer is 1 in both
    // directions.
    if ((lk == KIND_INT32 && rk == KIND_REF) || (lk == KIND_REF && rk == KIND_INT32)) return 1;
    if (lk == KIND_REF && rk == KIND_REF) return Order(left->i64, right->i64);
    // At least one side is an int64 here; a ref facing it takes part with its low 32 bits only.
    return Order(Widened(left), Widened(right));
  }
  if (lk == KIND_BOOL && IsIntegerKind(rk)) {
    if (rk == KIND_INT64) return Order(Real_TruncateToInt64(left->real), right->i64);
    return Order<int64_t>(Real_TruncateToInt32(left->real), right->i32);
  }
  if (IsIntegerKind(lk) && rk == KIND_BOOL) {
    if (lk == KIND_INT64) return Order(left->i64, Real_TruncateToInt64(right->real));
    return Order<int64_t>(left->i32, Real_TruncateToInt32(right->real));
  }

  if (lk == KIND_ARRAY || rk == KIND_ARRAY) {
    // Arrays compare by identity, not by contents, and two null arrays are unequal.
    if (lk == KIND_ARRAY && rk == KIND_ARRAY) return (left->arr && left->arr == right->arr) ? 0 : 1;
    // Undefined equals an array value only when that value holds no array.
    if (lk == KIND_UNDEFINED) return right->arr ? 1 : 0;
    if (rk == KIND_UNDEFINED) return left->arr ? 1 : 0;
    if (IsScalarOrStruct(lk) || IsScalarOrStruct(rk)) {
      if (ordering) Error_Report("Illegal array use");
      return 1;
    }
  }
  if ((lk == KIND_PTR && rk == KIND_PTR) || (lk == KIND_STRUCT && rk == KIND_STRUCT)) {
    if (left->ptr == right->ptr) return 0;
    // The lower address on the left gives 1, the reverse of what Order answers for integers.
    return reinterpret_cast<uintptr_t>(left->ptr) < reinterpret_cast<uintptr_t>(right->ptr) ? 1
                                                                                            : -1;
  }
  if (lk == KIND_UNDEFINED && rk == KIND_UNDEFINED) return 0;
  if ((lk == KIND_UNDEFINED && IsScalarOrStruct(rk)) ||
      (rk == KIND_UNDEFINED && IsScalarOrStruct(lk))) {
    // Returned in both modes and without a report, so the caller has to handle this result.
    return RVALUE_COMPARE_UNORDERED;
  }
  if (lk == KIND_UNSET || rk == KIND_UNSET) {
    uint32_t other = lk == KIND_UNSET ? rk : lk;
    if (other == KIND_UNSET || other == KIND_ARRAY || IsScalarOrStruct(other)) {
      // Reported in equality mode too, and the answer is then 0. Unset against undefined or a
      // pointer passes on to the last line.
      Error_Report("Cannot compare unset variables");
      return 0;
    }
  }
  // Of the pairs left, a number on the left gives -1, as against a struct or pointer; the others
  // give 1, so undefined against a pointer is 1 either way round.
  return lk == KIND_NUMBER ? -1 : 1;
}

// Each operand gets its own builder, since both texts must stay alive until the single report has
// been formatted.
void RValue_ReportTypeError(const char* op, const RValue* left, const RValue* right) {
  TextBuilder leftText;
  TextBuilder rightText;
  leftText.Reserve(256);
  rightText.Reserve(256);
  leftText.AppendValue(left);
  rightText.AppendValue(right);
  Error_Report("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, leftText.Text(),
               static_cast<int>(RValue_Kind(left)), rightText.Text(),
               static_cast<int>(RValue_Kind(right)));
}
