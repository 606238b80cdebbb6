// Division, remainder of the truncating division ("rem") and modulo. Integer divisions define
// what hardware traps on: the minimum divided by -1 is the minimum again, its remainder 0.
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMOperators.h"

namespace {

constexpr VMOperatorTexts kDiv{"DoDiv", ":1:", ":1:", true};
constexpr VMOperatorTexts kRem{"DoRem", ":1:", ":1:", true};
constexpr VMOperatorTexts kMod{"DoMod", ":1:", "::", true};

// Needs b != 0. Dividing by -1 is a negation in unsigned arithmetic, where it wraps: for int32, 0
// - 0x80000000 is 0x80000000 again, so the minimum stays itself instead of overflowing.
template <typename T>
T Quotient(T a, T b) {
  return b == -1 ? T(typename std::make_unsigned<T>::type(0) - typename std::make_unsigned<T>::type(a)) : a / b;
}
template <typename T>
T Remainder(T a, T b) {
  // Every integer is a multiple of -1, so 0 is answered without running %, which overflows for the
  // minimum just as / does.
  return b == -1 ? T(0) : a % b;
}


enum class Outcome { kDone, kByZero, kNoOperation };

Outcome Divide(const VMSide& l, const VMSide& r, VMResult* out) {
  if (!VM_IsNumberType(l.type) || !VM_IsNumberType(r.type)) return Outcome::kNoOperation;
  // This test comes before the zero test, so 1.0 over an int32 0 gives infinity, while int32 1
  // over int32 0 answers kByZero.
  if (l.type == VM_TYPE_DOUBLE || r.type == VM_TYPE_DOUBLE) {
    *out = VM_Real(VM_SideReal(l) / VM_SideReal(r));
    return Outcome::kDone;
  }
  if (VM_SideInt64(r) == 0) return Outcome::kByZero;
  if (l.type == VM_TYPE_INT32 && r.type == VM_TYPE_INT32) *out = VM_Int32(Quotient(l.i, r.i));
  else *out = VM_Int64(Quotient(VM_SideInt64(l), VM_SideInt64(r)));
  return Outcome::kDone;
}

// Stores the truncated quotient, not what is left over: 7 and 2 give 3.
Outcome Rem(const VMSide& l, const VMSide& r, VMResult* out) {
  if (!VM_IsNumberType(l.type) || !VM_IsNumberType(r.type)) return Outcome::kNoOperation;
  // A double divisor between -1 and 1 would be cut to 0 below, so 0.5 already counts as zero here.
  if (r.type == VM_TYPE_DOUBLE ? std::fabs(r.d) < 1.0 : VM_SideInt64(r) == 0) return Outcome::kByZero;
  if (l.type == VM_TYPE_INT32 && r.type == VM_TYPE_DOUBLE) {
    *out = VM_Real(Quotient(l.i, VM_Trunc32(r.d)));
  } else if (l.type == VM_TYPE_INT32 && r.type == VM_TYPE_INT32) {
    *out = VM_Int32(Quotient(l.i, r.i));
  } else {
    // Each side is cut before dividing: 7.9 over an int32 2 becomes 7 / 2 and is stored as the
    // real 3.0, over an int64 2 as the int64 3.
    const int64_t a = l.type == VM_TYPE_DOUBLE ? VM_Trunc64(l.d) : VM_SideInt64(l);
    const int64_t b = r.type == VM_TYPE_DOUBLE ? VM_Trunc64(r.d) : VM_SideInt64(r);
    const int64_t q = Quotient(a, b);
    // Integer over integer stays an integer, and so does a double over an int64.
    const bool wide = r.type == VM_TYPE_INT64 || (l.type == VM_TYPE_INT64 && r.type == VM_TYPE_INT32);
    *out = wide ? VM_Int64(q) : VM_Real(double(q));
  }
  return Outcome::kDone;
}

Outcome Mod(const VMSide& l, const VMSide& r, VMResult* out) {
  if (!VM_IsNumberType(l.type) || !VM_IsNumberType(r.type)) return Outcome::kNoOperation;
  // Fractional divisors are allowed here, unlike in Rem: 5.5 by 0.75 leaves 0.25. The result takes
  // the left side's sign, so -7 by 3 gives -1.
  if (r.type == VM_TYPE_DOUBLE ? std::fabs(r.d) < 1e-10 : VM_SideInt64(r) == 0) return Outcome::kByZero;
  if (l.type == VM_TYPE_DOUBLE || r.type == VM_TYPE_DOUBLE) *out = VM_Real(std::fmod(VM_SideReal(l), VM_SideReal(r)));
  else if (l.type == VM_TYPE_INT32 && r.type == VM_TYPE_INT32) *out = VM_Int32(Remainder(l.i, r.i));
  else *out = VM_Int64(Remainder(VM_SideInt64(l), VM_SideInt64(r)));
  return Outcome::kDone;
}

// The operation only fills `result` and reports an outcome; the stack and the errors are dealt
// with here. The operands stay held until the operation has read them, and a result is placed only
// for kDone.
template <typename Operation>
uint8_t* Typed(uint32_t word, uint8_t* top, const VMOperatorTexts& texts, Operation operation, VMExec* exec) {
  VMHeldOperands held(word, top);
  VMTypedOperands ops;
  VM_TypedOperands(word, top, texts, exec, &ops);
  VMResult result{};
  const Outcome outcome = operation(ops.left, ops.right, &result);
  held.Release();
  if (outcome == Outcome::kDone) return VM_PlaceResult(ops.placing, result, ops.end);
  VM_Error(exec, "%s :: %s", texts.name, outcome == Outcome::kByZero ? "Divide by zero" : "Execution Error");
  return const_cast<uint8_t*>(ops.end);
}

constexpr VMGenericTexts kDivGeneric{"could not find lhs variable on div", "could not find lhs variable on div",
                                     "DoDiv - could not convert lhs expr to a number",
                                     "DoDiv - could not convert rhs expr to a number"};
constexpr VMGenericTexts kModGeneric{"could not find lhs variable on mod", "could not find lhs variable on mod",
                                     "Could not convert left-hand-side of '%' operator to a number",
                                     "Could not convert right-hand-side of '%' operator to a number"};

// The remainder of the script '%' on numbers.
double ScriptModulo(double left, double right) {
  // These cases come first so that they all answer one fixed NaN bit pattern, not whatever NaN an
  // operand carried.
  if (std::isnan(right) || std::isnan(left) || std::isinf(left) || right == 0.0) {
    double nan;
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    std::memcpy(&nan, &bits, 8);
    return nan;
  }
  // 5 by infinity is 5, and a zero left side comes back with its sign.
  if (std::isinf(right) || left == 0.0) return left;
  return std::fmod(left, right);
}

}  // namespace

uint8_t* VM_DoDiv(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  // In mode 1 a zero divisor is no error: 1 by 0 gives infinity and 0 by 0 gives NaN. If the
  // operands give no numbers, undefined is placed instead.
  if (VM_Mode(word) == 1) {
    double left = 0, right = 0;
    const uint8_t* end = nullptr;
    if (!VM_GenericNumbers(word, top, kDivGeneric, VM_ToNumber, &left, &right, &end)) return VM_PlaceUndefined(end);
    return VM_PlaceReal(left / right, end);
  }
  return Typed(word, top, kDiv, Divide, exec);
}

uint8_t* VM_DoRem(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) { return Typed(word, top, kRem, Rem, exec); }

uint8_t* VM_DoMod(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  // A zero divisor gives ScriptModulo's NaN in mode 1, but the "Divide by zero" error on the typed
  // path.
  if (VM_Mode(word) == 1) {
    double left = 0, right = 0;
    const uint8_t* end = nullptr;
    if (!VM_GenericNumbers(word, top, kModGeneric, VM_ToNumber, &left, &right, &end)) return VM_PlaceUndefined(end);
    return VM_PlaceReal(ScriptModulo(left, right), end);
  }
  return Typed(word, top, kMod, Mod, exec);
}
