// The script language's arithmetic and comparison operators on values of mixed kinds. The pair of
// kinds decides the result's kind, the conversions made and the errors raised; the rules are what
// a script observes. Every comparison goes through RValue_Compare with the runtime's epsilon;
// two plain numbers take an inline path with the same result.
#pragma once
#include <cmath>
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// The comparison epsilon, changed by the maths built-ins.
extern double g_CompareEpsilon;

// Compare results: -1 below, 0 equal, 1 above (also unequal where no order exists), -2 unordered.
constexpr int RVALUE_COMPARE_UNORDERED = -2;

int RValue_Compare(const RValue* left, const RValue* right, double epsilon, bool ordering);
void RValue_ReportTypeError(const char* op, const RValue* left, const RValue* right);

// Compound assignments: the left value is changed in place and returned.
RValue* RValue_AddAssign(RValue* left, const RValue* right);
RValue* RValue_AddAssignInt(RValue* left, int32_t right);
RValue* RValue_AddAssignReal(RValue* left, double right);
RValue* RValue_SubAssign(RValue* left, const RValue* right);
RValue* RValue_MulAssign(RValue* left, const RValue* right);
RValue* RValue_DivAssign(RValue* left, const RValue* right);
RValue* RValue_ModAssign(RValue* left, const RValue* right);
RValue* RValue_Increment(RValue* value);
RValue* RValue_Decrement(RValue* value);

// Two-operand forms: `result` is fresh storage (distinct from the operands) that receives a new
// value; when the operation raises an error the partly built result is released.
RValue* RValue_Add(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_Sub(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_Mul(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_Div(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_Mod(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_AddInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_AddReal(RValue* result, const RValue* left, double right);
RValue* RValue_SubInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_MulInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_ModInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_SubReal(RValue* result, const RValue* left, double right);
RValue* RValue_MulReal(RValue* result, const RValue* left, double right);
RValue* RValue_DivReal(RValue* result, const RValue* left, double right);
RValue* RValue_IntAdd(RValue* result, int32_t left, const RValue* right);
RValue* RValue_IntSub(RValue* result, int32_t left, const RValue* right);
RValue* RValue_IntMul(RValue* result, int32_t left, const RValue* right);
RValue* RValue_RealSub(RValue* result, double left, const RValue* right);
RValue* RValue_RealMul(RValue* result, double left, const RValue* right);
RValue* RValue_RealDiv(RValue* result, double left, const RValue* right);
// `result` receives a copy of the old value; then the variable is incremented.
RValue* RValue_PostIncrement(RValue* result, RValue* variable);

// Both plain numbers: the epsilon rule on the difference (NaN difference: 0 for two infinities,
// else twice epsilon). Answers false when the pair needs the general compare.
inline bool RValue_CompareNumbers(const RValue* left, const RValue* right, int* result) {
  if ((left->kind & RVALUE_KIND_MASK) != KIND_NUMBER ||
      (right->kind & RVALUE_KIND_MASK) != KIND_NUMBER) {
    return false;
  }
  double epsilon = g_CompareEpsilon;
  double difference = left->real - right->real;
  if (std::isnan(difference)) {
    difference = std::isinf(left->real) && std::isinf(right->real) ? 0.0 : 2.0 * epsilon;
  }
  *result = std::fabs(difference) <= epsilon ? 0 : (difference < 0.0 ? -1 : 1);
  return true;
}

inline int RValue_CompareFor(const RValue* left, const RValue* right, bool ordering) {
  int result;
  if (RValue_CompareNumbers(left, right, &result)) return result;
  return RValue_Compare(left, right, g_CompareEpsilon, ordering);
}

inline bool RValue_Equal(const RValue* a, const RValue* b) { return RValue_CompareFor(a, b, false) == 0; }
inline bool RValue_NotEqual(const RValue* a, const RValue* b) { return RValue_CompareFor(a, b, false) != 0; }
inline bool RValue_Less(const RValue* a, const RValue* b) { return RValue_CompareFor(a, b, true) == -1; }
inline bool RValue_LessEqual(const RValue* a, const RValue* b) {
  int result = RValue_CompareFor(a, b, true);
  return result == -1 || result == 0;
}
inline bool RValue_Greater(const RValue* a, const RValue* b) { return RValue_CompareFor(a, b, true) == 1; }
inline bool RValue_GreaterEqual(const RValue* a, const RValue* b) {
  int result = RValue_CompareFor(a, b, true);
  return result == 0 || result == 1;
}

// The forms with a plain number (kind 0) or an int64 on the right.
inline RValue RValue_MakeNumber(double number) {
  RValue value;
  value.real = number;
  value.flags = 0;
  value.kind = KIND_NUMBER;
  return value;
}
inline RValue RValue_MakeInt64(int64_t number) {
  RValue value;
  value.i64 = number;
  value.flags = 0;
  value.kind = KIND_INT64;
  return value;
}

inline bool RValue_EqualInt(const RValue* a, int32_t b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_Equal(a, &r);
}
inline bool RValue_EqualReal(const RValue* a, double b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_Equal(a, &r);
}
inline bool RValue_EqualInt64(const RValue* a, int64_t b) {
  RValue r = RValue_MakeInt64(b);
  return RValue_Equal(a, &r);
}
inline bool RValue_NotEqualInt(const RValue* a, int32_t b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_NotEqual(a, &r);
}
inline bool RValue_NotEqualInt64(const RValue* a, int64_t b) {
  RValue r = RValue_MakeInt64(b);
  return RValue_NotEqual(a, &r);
}
inline bool RValue_LessInt(const RValue* a, int32_t b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_Less(a, &r);
}
inline bool RValue_LessReal(const RValue* a, double b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_Less(a, &r);
}
inline bool RValue_LessInt64(const RValue* a, int64_t b) {
  RValue r = RValue_MakeInt64(b);
  return RValue_Less(a, &r);
}
inline bool RValue_LessEqualInt(const RValue* a, int32_t b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_LessEqual(a, &r);
}
inline bool RValue_LessEqualReal(const RValue* a, double b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_LessEqual(a, &r);
}
inline bool RValue_LessEqualInt64(const RValue* a, int64_t b) {
  RValue r = RValue_MakeInt64(b);
  return RValue_LessEqual(a, &r);
}
inline bool RValue_GreaterInt(const RValue* a, int32_t b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_Greater(a, &r);
}
inline bool RValue_GreaterReal(const RValue* a, double b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_Greater(a, &r);
}
inline bool RValue_GreaterEqualInt(const RValue* a, int32_t b) {
  RValue r = RValue_MakeNumber(b);
  return RValue_GreaterEqual(a, &r);
}
inline bool RValue_GreaterEqualInt64Four(const RValue* a) {
  RValue r = RValue_MakeInt64(4);
  return RValue_GreaterEqual(a, &r);
}
