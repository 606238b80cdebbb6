// Bitwise and, or and xor, and the shifts. The typed paths compute in 64 bits on truncated
// doubles, in 32 bits on two int32s; the generic paths in 32 bits with script conversions.
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMOperators.h"

namespace {

// The values index kTexts and kGeneric, so the enum and both tables must keep the same order.
enum Op { kAnd, kOr, kXor };

constexpr VMOperatorTexts kTexts[3] = {{"DoAnd", ":1:", "::", true}, {"DoOr", ":1:", "::", true}, {"DoXor", ":1:", "::", true}};
constexpr VMGenericTexts kGeneric[3] = {
    {"could not find variable before '&'", "could not find variable after '&'",
     "DoAnd - could not convert lhs expr to a number", "DoAnd - could not convert rhs expr to a number"},
    {"could not find variable before '|'", "could not find variable after '|'",
     "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"},
    {"could not find variable before '^'", "could not find variable after '^'",
     "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"}};

// Any op other than kAnd and kOr falls through to xor. T sets the width: int32_t for two int32s
// and for the generic path, int64_t for the rest.
template <typename T>
T Apply(Op op, T a, T b) {
  return op == kAnd ? (a & b) : op == kOr ? (a | b) : (a ^ b);
}

// A side as the 64-bit operand of a mixed operation.
int64_t Wide(const VMSide& s) {
  return s.type == VM_TYPE_DOUBLE ? VM_Trunc64(s.d) : s.type == VM_TYPE_INT64 ? s.l : int64_t(s.i);
}

// Returns false, leaving *out untouched, for a pair of types it does not handle; Handle turns that
// into the execution error.
bool Bitwise(Op op, const VMSide& l, const VMSide& r, VMResult* out) {
  const int32_t a = l.type, b = r.type;
  const bool numberL = a == VM_TYPE_DOUBLE || a == VM_TYPE_INT32 || a == VM_TYPE_INT64;
  const bool numberR = b == VM_TYPE_DOUBLE || b == VM_TYPE_INT32 || b == VM_TYPE_INT64;
  if (numberL && numberR) {
    // The result type follows the operands: two int32s stay int32, a double on either side gives a
    // real, and the remaining int64 mixes give an int64. For example 5.9 | 2 truncates to 5 | 2
    // and yields 7.0.
    if (a == VM_TYPE_INT32 && b == VM_TYPE_INT32) *out = VM_Int32(Apply(op, l.i, r.i));
    else if (a == VM_TYPE_DOUBLE || b == VM_TYPE_DOUBLE) *out = VM_Real(double(Apply(op, Wide(l), Wide(r))));
    else *out = VM_Int64(Apply(op, Wide(l), Wide(r)));
    return true;
  }
  if (a == VM_TYPE_BOOL && b == VM_TYPE_BOOL) {
    // Both sides are reduced to truth values first, so flags holding 2 and 1 count as equal and
    // their xor is false.
    const bool x = l.i != 0, y = r.i != 0;
    *out = VM_Bool(op == kAnd ? (x && y) : op == kOr ? (x || y) : (x != y));
    return true;
  }
  const bool doubleBool = (a == VM_TYPE_DOUBLE && b == VM_TYPE_BOOL) || (a == VM_TYPE_BOOL && b == VM_TYPE_DOUBLE);
  // A bool pairs with a double for and and or only; xor, and a bool beside an int32 or int64, are
  // refused.
  if (!doubleBool || op == kXor) return false;
  const VMSide& number = a == VM_TYPE_DOUBLE ? l : r;
  const VMSide& flag = a == VM_TYPE_BOOL ? l : r;
  // And uses the flag's stored integer as its mask, while or contributes bit 0 only when the flag
  // is exactly 1.
  const int64_t bits = op == kAnd ? int64_t(flag.i) : (flag.i == 1 ? 1 : 0);
  *out = VM_Real(double(Apply(op, VM_Trunc64(number.d), bits)));
  return true;
}

uint8_t* Handle(Op op, uint32_t word, uint8_t* top, VMExec* exec) {
  if (VM_Mode(word) != 0) {
    double left = 0, right = 0;
    const uint8_t* end = nullptr;
    // JS_ToInt32 is the conversion for both sides, which is what lets the next line narrow the
    // doubles to int32_t. If an operand can't be had, undefined takes the result's place at end.
    if (!VM_GenericNumbers(word, top, kGeneric[op], JS_ToInt32, &left, &right, &end)) return VM_PlaceUndefined(end);
    return VM_PlaceReal(double(Apply(op, int32_t(left), int32_t(right))), end);
  }
  VMHeldOperands held(word, top);
  VMTypedOperands ops;
  VM_TypedOperands(word, top, kTexts[op], exec, &ops);
  VMResult result{};
  const bool done = Bitwise(op, ops.left, ops.right, &result);
  // Release comes after the last read of the two sides and before either way out, so the error
  // path has it behind it too.
  held.Release();
  if (done) return VM_PlaceResult(ops.placing, result, ops.end);
  VM_Error(exec, "%s :: Execution Error", kTexts[op].name);
  return const_cast<uint8_t*>(ops.end);
}

constexpr VMOperatorTexts kShl{"DoShl", "::", "::", true};
constexpr VMOperatorTexts kShr{"DoShr", ":1:", "::", true};
// This bit of the instruction word picks the logical right shift; HandleShift ignores it for a
// left shift.
constexpr uint32_t kUnsignedShift = 0x8000u;

// One shift: `right` set shifts right (logical when `logical`), else left.
bool Shift(bool right, bool logical, const VMSide& l, const VMSide& r, VMResult* out) {
  const auto number = [](int32_t t) { return t == VM_TYPE_DOUBLE || t == VM_TYPE_INT32 || t == VM_TYPE_INT64; };
  if (!number(l.type) || !number(r.type)) return false;
  // The count is not range-checked: only its low 5 or 6 bits are used below. A count of 33 shifts
  // a narrow value by 1, and -1 shifts it by 31.
  const int64_t count = r.type == VM_TYPE_DOUBLE ? VM_Trunc64(r.d) : r.type == VM_TYPE_INT64 ? r.l : int64_t(r.i);
  // An int64 count widens an int32 value. So 1 << 40 is 256 with an int32 count (40 & 31 is 8) but
  // 2^40 with an int64 one.
  const bool narrow = l.type == VM_TYPE_INT32 && r.type != VM_TYPE_INT64;
  if (narrow) {
    const uint32_t v = uint32_t(l.i);
    const uint32_t n = uint32_t(count) & 31;
    // The left and logical shifts work on the unsigned copy; the arithmetic one needs the signed
    // l.i to carry the sign down. With n = 1, -8 gives -4 arithmetically and 2147483644 logically.
    const uint32_t bits = !right ? v << n : logical ? v >> n : uint32_t(l.i >> n);
    // A real can show a logical result as unsigned, so -1 shifted by 0.0 becomes 4294967295.0;
    // with an int32 count the same bits are stored as int32 -1.
    if (r.type == VM_TYPE_DOUBLE) *out = VM_Real(logical ? double(bits) : double(int32_t(bits)));
    else *out = VM_Int32(int32_t(bits));
    return true;
  }
  const int64_t a = l.type == VM_TYPE_DOUBLE ? VM_Trunc64(l.d) : l.type == VM_TYPE_INT64 ? l.l : int64_t(l.i);
  const uint32_t n = uint32_t(count) & 63;
  // Same scheme as the narrow case, with a signed so that its plain right shift keeps the sign.
  const uint64_t bits = !right ? uint64_t(a) << n : logical ? uint64_t(a) >> n : uint64_t(a >> n);
  if (l.type == VM_TYPE_DOUBLE || r.type == VM_TYPE_DOUBLE) {
    *out = VM_Real(logical ? double(bits) : double(int64_t(bits)));
  } else {
    *out = VM_Int64(int64_t(bits));
  }
  return true;
}

uint8_t* HandleShift(bool right, uint32_t word, uint8_t* top, VMExec* exec) {
  const bool logical = right && (word & kUnsignedShift) != 0;
  if (VM_Mode(word) != 0) {
    static constexpr VMGenericTexts kShlGeneric{"could not find variable before '<<'", "could not find variable after '<<'",
                                                "DoShl - could not convert lhs expr to a number",
                                                "DoShl - could not convert rhs expr to a number"};
    static constexpr VMGenericTexts kShrGeneric{"could not find variable before '>>'", "could not find variable after '>>'",
                                                "DoShr - could not convert lhs expr to a number",
                                                "DoShr - could not convert rhs expr to a number"};
    double left = 0, count = 0;
    const uint8_t* end = nullptr;
    // A 32-bit integer and an unsigned one share their low bits: one conversion serves both.
    if (!VM_GenericNumbers(word, top, right ? kShrGeneric : kShlGeneric, JS_ToInt32, &left, &count, &end)) {
      return VM_PlaceUndefined(end);
    }
    // The value returns through int32_t before becoming unsigned, since converting a negative
    // double straight to uint32_t is undefined.
    const uint32_t v = uint32_t(int32_t(left));
    const uint32_t n = uint32_t(int32_t(count)) & 31;
    // Only the logical shift gives an unsigned value: 1 << 31 is placed as -2147483648.0, while -1
    // shifted logically by 0 is 4294967295.0.
    const double result = !right ? double(int32_t(v << n)) : logical ? double(v >> n) : double(int32_t(v) >> n);
    return VM_PlaceReal(result, end);
  }
  VMHeldOperands held(word, top);
  VMTypedOperands ops;
  VM_TypedOperands(word, top, right ? kShr : kShl, exec, &ops);
  VMResult result{};
  const bool done = Shift(right, logical, ops.left, ops.right, &result);
  held.Release();
  if (done) return VM_PlaceResult(ops.placing, result, ops.end);
  VM_Error(exec, "%s :: Execution Error", right ? "DoShr" : "DoShl");
  // After the error no result is placed; the stack continues at the end of the operands.
  return const_cast<uint8_t*>(ops.end);
}

}  // namespace

// The unnamed third parameter keeps the common handler signature; these five handlers take nothing
// from it.
uint8_t* VM_DoAnd(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) { return Handle(kAnd, word, top, exec); }
uint8_t* VM_DoOr(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) { return Handle(kOr, word, top, exec); }
uint8_t* VM_DoXor(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) { return Handle(kXor, word, top, exec); }
uint8_t* VM_DoShl(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) { return HandleShift(false, word, top, exec); }
uint8_t* VM_DoShr(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) { return HandleShift(true, word, top, exec); }
