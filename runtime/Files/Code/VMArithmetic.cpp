// Addition (with the string join), subtraction and multiplication (with the string repeat).
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMOperators.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/VMStringConversion.h"

namespace {

// A joined or repeated text is checked against this limit as a 64-bit length, before it is
// narrowed to the int32 that CountedString_Adopt is given.
constexpr int64_t kLongestString = 0x7FFFFFFE;  // the length field holds 31 bits, the block one more

constexpr VMOperatorTexts kAdd{"DoAdd", ":1:", ":1:", false};
constexpr VMOperatorTexts kSub{"DoSub", ":1:", "::", true};
constexpr VMOperatorTexts kMul{"DoMul", nullptr, ":1:", false};

// Wrapping integer arithmetic, as two's complement.
inline int32_t Wrap32(uint32_t v) { return int32_t(v); }
// Signed overflow is undefined in C++, so the operators below compute on unsigned values and come
// back to signed through these two helpers.
inline int64_t Wrap64(uint64_t v) { return int64_t(v); }


// Left op right over double, int32 and int64 after the usual widening.
template <typename Real, typename Int32, typename Int64>
bool Numeric(const VMSide& l, const VMSide& r, VMResult* out, Real real, Int32 i32, Int64 i64) {
  // On a refusal *out is left untouched, so the caller can go on to its string cases or report.
  if (!VM_IsNumberType(l.type) || !VM_IsNumberType(r.type)) return false;
  // A double on either side makes the result a double. Two int32 stay int32 and wrap: 2147483647 +
  // 1 gives -2147483648. An int32 beside an int64 is widened first, so the same sum gives
  // 2147483648.
  if (l.type == VM_TYPE_DOUBLE || r.type == VM_TYPE_DOUBLE) *out = VM_Real(real(VM_SideReal(l), VM_SideReal(r)));
  else if (l.type == VM_TYPE_INT32 && r.type == VM_TYPE_INT32) *out = VM_Int32(i32(l.i, r.i));
  else *out = VM_Int64(i64(VM_SideInt64(l), VM_SideInt64(r)));
  return true;
}

// The most frequent typed operands, numbers in whole values with a whole value or an int32 on top,
// answered without the general reading: the result is the typed path's, a whole number in the
// lower entry's place (its flags word kept). Null when the operands are of another kind.
constexpr int32_t kBothWhole = VM_TYPE_VARIABLE | VM_TYPE_VARIABLE << 4;
// The low four bits hold the type of the top entry, which is the right operand, and the next four
// the type of the entry below it, the left one. Swapping them would describe a whole value lying
// on an int32.
constexpr int32_t kInt32OnWhole = VM_TYPE_INT32 | VM_TYPE_VARIABLE << 4;

// kBoth: two whole values; otherwise an int32 on a whole value.
template <bool kBoth, typename Real>
[[gnu::always_inline]] inline uint8_t* WholeOperands(uint8_t* top, Real real) {
  // The right value lies at top and the left at top + 16, each with its number at +0 and its kind
  // at +12. The kinds are compared without a mask, so a kind with further bits set goes the
  // general way. The result overwrites the left number, whose kind is already right, and returning
  // top + 16 pops the right entry.
  if constexpr (kBoth) {
    if (VM_Read<uint32_t>(top + 12) != KIND_NUMBER || VM_Read<uint32_t>(top + 28) != KIND_NUMBER) return nullptr;
    VM_Write<double>(top + 16, real(VM_Read<double>(top + 16), VM_Read<double>(top)));
    return top + 16;
  } else {
    // The int32 takes 4 bytes, so the left value starts at top + 4 and its kind is at top + 16.
    // That number is only 4-byte aligned if top is 8-byte aligned, hence the VM_Read and VM_Write
    // access.
    if (VM_Read<uint32_t>(top + 16) != KIND_NUMBER) return nullptr;
    VM_Write<double>(top + 4, real(VM_Read<double>(top + 4), double(VM_Read<int32_t>(top))));
    return top + 4;
  }
}
// Null means that nothing was written to the stack, so the caller may hand the same top to the
// typed path.
template <typename Real>
uint8_t* WholeNumbers(uint32_t word, uint8_t* top, Real real) {
  const int32_t types = VM_TypeByte(word);
  if (types == kBothWhole) return WholeOperands<true>(top, real);
  if (types == kInt32OnWhole) return WholeOperands<false>(top, real);
  return nullptr;
}

// A new string of `length` bytes; null after a report when it would pass the string limit.
char* NewText(int64_t length, const char* handler, VMExec* exec) {
  // Both lengths are int64, so the sum of two strings near the limit is still exact here and
  // cannot wrap to a small or negative size.
  if (length > kLongestString) {
    VM_Error(exec, "%s :: Execution Error - a string of %lld bytes is longer than strings may be", handler,
             static_cast<long long>(length));
    return nullptr;
  }
  // The extra byte is for the terminator, which the caller writes.
  return static_cast<char*>(KVC_Alloc(uint64_t(length) + 1));
}

// Copies by length, not up to a NUL, so zero bytes inside either text survive. The new block
// shares nothing with the operands, which may be released afterwards. Null means that NewText has
// already reported.
CountedString* Join(const char* left, int64_t leftLength, const char* right, int64_t rightLength, VMExec* exec) {
  char* text = NewText(leftLength + rightLength, "DoAdd", exec);
  if (text == nullptr) return nullptr;
  std::memcpy(text, left, size_t(leftLength));
  std::memcpy(text + leftLength, right, size_t(rightLength));
  text[leftLength + rightLength] = 0;
  return CountedString_Adopt(text, int32_t(leftLength + rightLength));
}

// A count of zero or less gives an empty string. An empty source makes the total 0 as well, so the
// loop below is not entered with a step of 0. For "ab" and 3 the total is 6, the copies start at
// 0, 2 and 4, and the terminator goes to 6.
CountedString* Repeat(const CountedString* block, int32_t count, VMExec* exec) {
  const char* source = VM_Text(block);
  const int64_t length = VM_TextLength(block);
  const int64_t total = count > 0 ? length * count : 0;
  char* text = NewText(total, "DoMul", exec);
  if (text == nullptr) return nullptr;
  for (int64_t at = 0; at < total; at += length) std::memcpy(text + at, source, size_t(length));
  text[total] = 0;
  return CountedString_Adopt(text, int32_t(total));
}

// The typed path's end: no operation reports, otherwise the result is placed; the operands are
// released either way.
uint8_t* Finish(VMHeldOperands* held, const VMTypedOperands& ops, bool done, const VMResult& result,
                const char* failure, VMExec* exec) {
  // Returning the end of the operands pops both and pushes no result.
  if (!done) {
    VM_Error(exec, "%s", failure);
    held->Release();
    return const_cast<uint8_t*>(ops.end);
  }
  held->Release();
  // A string result without a block means that its making failed and was reported there, so no
  // second report is made and nothing is pushed.
  if (result.type == VM_TYPE_STRING && result.str == nullptr) return const_cast<uint8_t*>(ops.end);
  return VM_PlaceResult(ops.placing, result, ops.end);
}

// Tries three ways in order: two numbers, a number with a string on its right, two strings. The
// second gives a number, not a joined text. A string on the left of a number matches none of them
// and ends in the report from Finish.
[[gnu::noinline]] uint8_t* AddTyped(uint32_t word, uint8_t* top, VMExec* exec) {
  VMHeldOperands held(word, top);
  VMTypedOperands ops;
  VM_TypedOperands(word, top, kAdd, exec, &ops);
  const VMSide& l = ops.left;
  const VMSide& r = ops.right;
  VMResult result{};
  bool done = Numeric(
      l, r, &result, [](double a, double b) { return a + b; },
      [](int32_t a, int32_t b) { return Wrap32(uint32_t(a) + uint32_t(b)); },
      [](int64_t a, int64_t b) { return Wrap64(uint64_t(a) + uint64_t(b)); });
  if (!done && r.type == VM_TYPE_STRING && VM_IsNumberType(l.type)) {
    bool failed = false;
    const char* text = VM_Text(r.str);
    if (l.type == VM_TYPE_DOUBLE) {
      result = VM_Real(l.d + VM_Trunc32(VM_StringToReal(text, true, &failed)));
    } else {
      const int64_t n = VM_StringToInt64(text, true, &failed);
      // The result keeps the type of the left side. For an int32 only the low 32 bits of the
      // parsed number count: 2 plus the text 4294967297 gives 3, while an int64 2 gives
      // 4294967299.
      result = l.type == VM_TYPE_INT32 ? VM_Int32(Wrap32(uint32_t(l.i) + uint32_t(n)))
                                       : VM_Int64(Wrap64(uint64_t(l.l) + uint64_t(n)));
    }
    done = true;
  } else if (!done && l.type == VM_TYPE_STRING && r.type == VM_TYPE_STRING) {
    // The type is set even if Join returns null, because Finish recognises a failed join by a
    // string type with a null block.
    result.type = VM_TYPE_STRING;
    result.str = Join(VM_Text(l.str), VM_TextLength(l.str), VM_Text(r.str), VM_TextLength(r.str), exec);
    done = true;
  }
  return Finish(&held, ops, done, result, "DoAdd :: Execution Error", exec);
}

// There is no string case here: whatever Numeric turns down after the operands are read ends in
// the report.
[[gnu::noinline]] uint8_t* SubTyped(uint32_t word, uint8_t* top, VMExec* exec) {
  VMHeldOperands held(word, top);
  VMTypedOperands ops;
  VM_TypedOperands(word, top, kSub, exec, &ops);
  VMResult result{};
  const bool done = Numeric(
      ops.left, ops.right, &result, [](double a, double b) { return a - b; },
      [](int32_t a, int32_t b) { return Wrap32(uint32_t(a) - uint32_t(b)); },
      [](int64_t a, int64_t b) { return Wrap64(uint64_t(a) - uint64_t(b)); });
  return Finish(&held, ops, done, result, "DoSub:: Execution Error", exec);
}

// Apart from two numbers, this takes a count on the left and a string on the right, so 3 * "ab"
// gives "ababab". The reverse order is reported as an error.
[[gnu::noinline]] uint8_t* MulTyped(uint32_t word, uint8_t* top, VMExec* exec) {
  VMHeldOperands held(word, top);
  VMTypedOperands ops;
  VM_TypedOperands(word, top, kMul, exec, &ops);
  const VMSide& l = ops.left;
  const VMSide& r = ops.right;
  VMResult result{};
  bool done = Numeric(
      l, r, &result, [](double a, double b) { return a * b; },
      [](int32_t a, int32_t b) { return Wrap32(uint32_t(a) * uint32_t(b)); },
      [](int64_t a, int64_t b) { return Wrap64(uint64_t(a) * uint64_t(b)); });
  if (!done && r.type == VM_TYPE_STRING && (l.type == VM_TYPE_DOUBLE || l.type == VM_TYPE_INT32)) {
    result.type = VM_TYPE_STRING;
    // The count is an int32 in either case; a double is brought to one by VM_Trunc32 first.
    result.str = Repeat(r.str, l.type == VM_TYPE_INT32 ? l.i : VM_Trunc32(l.d), exec);
    done = true;
  }
  return Finish(&held, ops, done, result, "DoMul :: Execution Error", exec);
}

// Generic addition: a string on either side after the primitive conversion joins the texts.
[[gnu::noinline]] uint8_t* AddGeneric(uint32_t word, uint8_t* top) {
  // These two receive the operands as loaded and are not freed below; the operands are let go
  // through held.
  RValue rhs, lhs;
  RValue_InitUnset(&rhs);
  RValue_InitUnset(&lhs);
  VMHeldOperands held(word, top);
  // The right operand is on top, so it is loaded first, and the left is read from where the right
  // one ended. The final end lies just past both and is what the result is placed against.
  const uint8_t* end = VM_LoadOperand(VM_LoadOperand(top, VM_FirstType(word), &rhs), VM_SecondType(word), &lhs);
  CountedString* joined = nullptr;
  bool isSum = false;
  double sum = 0;
  // These hold converted values. They start out unset so that the frees at the end are valid
  // however far the conversions got.
  RValue lp, rp, ls, rs;
  RValue_InitUnset(&lp);
  RValue_InitUnset(&rp);
  RValue_InitUnset(&ls);
  RValue_InitUnset(&rs);
  // The left side is tested first, so when both are unset the left one is named. After a throw the
  // code still runs through the release below and leaves undefined as the result.
  if ((lhs.kind & RVALUE_KIND_MASK) == KIND_UNSET) {
    JS_ThrowReferenceError("could not find variable before '+' operator");
  } else if ((rhs.kind & RVALUE_KIND_MASK) == KIND_UNSET) {
    JS_ThrowReferenceError("could not find variable after '+' operator");
  } else {
    // The left side is converted before the right, and the right only if the left succeeded. In
    // JavaScript such a conversion can run script methods, so the order is observable. Status 1 is
    // reported here; any other nonzero status just ends the addition.
    int32_t status = JS_ToPrimitive(&lp, &lhs, 0);
    if (status == 1) Error_ReportText("Could not convert left-hand-side of add operator to a primitive");
    if (status == 0) {
      status = JS_ToPrimitive(&rp, &rhs, 0);
      if (status == 1) Error_ReportText("Could not convert right-hand-side of add operator to a primitive");
    }
    // One string is enough, and the test comes after the primitive conversion, so an object that
    // turns into a string joins too: 1 + "2" gives "12", while 1 + 2 gives 3.
    if (status == 0 && ((lp.kind & RVALUE_KIND_MASK) == KIND_STRING || (rp.kind & RVALUE_KIND_MASK) == KIND_STRING)) {
      if (JS_ToString(&ls, &lp) == 0 && JS_ToString(&rs, &rp) == 0) {
        joined = Join(VM_Text(ls.str), VM_TextLength(ls.str), VM_Text(rs.str), VM_TextLength(rs.str), nullptr);
      }
    } else if (status == 0) {
      // ls and rs serve the string and the number branch alike, since only one of them runs.
      status = JS_ToNumber(&ls, &lp, false);
      if (status == 1) Error_ReportText("Could not convert left-hand-side of add operator to a number");
      if (status == 0) {
        status = JS_ToNumber(&rs, &rp, false);
        if (status == 1) Error_ReportText("Could not convert right-hand-side of add operator to a number");
      }
      if (status == 0) {
        isSum = true;
        sum = VM_NumberOf(&ls) + VM_NumberOf(&rs);
      }
    }
  }
  RValue_FreeIfRef(&lp);
  RValue_FreeIfRef(&rp);
  RValue_FreeIfRef(&ls);
  RValue_FreeIfRef(&rs);
  // The operands are released before the result overlaps them.
  held.Release();
  // A separate flag marks success because 0 is a valid sum. A null block stands for the failures
  // of both branches.
  if (isSum) return VM_PlaceReal(sum, end);
  if (joined == nullptr) return VM_PlaceUndefined(end);
  // The result is a 16-byte entry that ends where the operands ended. Two whole values give end =
  // top + 32 and a result at top + 16, the same place the whole-number way uses.
  uint8_t* result = const_cast<uint8_t*>(end) - 16;
  VM_Write<CountedString*>(result, joined);
  VM_Write<uint32_t>(result + 12, KIND_STRING);
  return result;
}

// Shared by the numeric operators that need no string case. The end is needed on failure too,
// since undefined then takes the place of the operands.
template <typename Op>
[[gnu::noinline]] uint8_t* Generic(uint32_t word, uint8_t* top, const VMGenericTexts& texts, Op op) {
  double left = 0, right = 0;
  const uint8_t* end = nullptr;
  if (!VM_GenericNumbers(word, top, texts, VM_ToNumber, &left, &right, &end)) return VM_PlaceUndefined(end);
  return VM_PlaceReal(op(left, right), end);
}

constexpr VMGenericTexts kAddNumbers{"could not find variable before '+'", "could not find variable after '+'",
                                     "Could not convert left-hand-side of add operator to a number # 2",
                                     "Could not convert right-hand-side of add operator to a number # 2"};
constexpr VMGenericTexts kSubGeneric{"could not find variable before '-'", "could not find variable after '-'",
                                     "Could not convert left-hand-side of subtraction operator to a number",
                                     "Could not convert right-hand-side of subtraction operator to a number"};
constexpr VMGenericTexts kMulGeneric{"could not find lhs variable on multiply", "could not find rhs variable on multiply",
                                     "Could not convert left-hand-side of '*' operator to a number",
                                     "Could not convert right-hand-side of '*' operator to a number"};

}  // namespace

// Mode 1 may join strings, mode 2 converts both sides to numbers and never joins, and other modes
// use the typed operands, with the whole-number shortcut tried first.
uint8_t* VM_DoAdd(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  switch (VM_Mode(word)) {
    case 1: return AddGeneric(word, top);
    case 2: return Generic(word, top, kAddNumbers, [](double a, double b) { return a + b; });
    default:
      if (uint8_t* sum = WholeNumbers(word, top, [](double a, double b) { return a + b; })) return sum;
      return AddTyped(word, top, exec);
  }
}

// Only mode 1 is generic for a subtraction; mode 2, which an addition treats apart, takes the
// typed way here.
uint8_t* VM_DoSub(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  if (VM_Mode(word) == 1) return Generic(word, top, kSubGeneric, [](double a, double b) { return a - b; });
  if (uint8_t* difference = WholeNumbers(word, top, [](double a, double b) { return a - b; })) return difference;
  return SubTyped(word, top, exec);
}

// Multiplication has no whole-number shortcut, so two whole values also go through MulTyped.
uint8_t* VM_DoMul(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  if (VM_Mode(word) == 1) return Generic(word, top, kMulGeneric, [](double a, double b) { return a * b; });
  return MulTyped(word, top, exec);
}

namespace {

// The forms the translation installs for an add or a sub whose mode takes the whole-number way,
// of those operands, the types known when the code is prepared; other operands go the whole way.
// Its common way: the result's place, or null for other operands.
template <bool kAdd, bool kBoth>
[[gnu::always_inline]] inline uint8_t* WholeArithmetic(uint32_t, uint8_t* top, const uint8_t*, VMExec*) {
  // Inside these templates kAdd is the bool parameter and hides the text table of the same name
  // above.
  return kAdd ? WholeOperands<kBoth>(top, [](double a, double b) { return a + b; })
              : WholeOperands<kBoth>(top, [](double a, double b) { return a - b; });
}
template <bool kAdd, bool kBoth>
uint8_t* FastWholeArithmetic(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  // A null result leaves the stack as it was, so the full handler can start over from the same
  // top.
  uint8_t* const result = WholeArithmetic<kAdd, kBoth>(word, top, operand, exec);
  if (result != nullptr) return VM_GoOn<VMStep::kTook>(result, exec);
  return kAdd ? VM_DoAdd(word, top, operand, exec) : VM_DoSub(word, top, operand, exec);
}
// The 4 is the instruction size that VM_ArithmeticRunOnOf requires before it hands out one of
// these forms.
template <bool kAdd, bool kBoth>
constexpr VMRunOn kWholeArithmeticRunOn =
    VM_RunOnForm<WholeArithmetic<kAdd, kBoth>, kAdd ? VM_DoAdd : VM_DoSub, 4, VMStep::kTook>;

}  // namespace

// Picks a form by the operand types in the instruction word, so the chosen handler has only the
// kinds of the values left to test at run time. Null means that no such form fits.
VMHandler VM_ChooseFastArithmetic(uint32_t word) {
  constexpr int32_t kOpAdd = 12, kOpSub = 13;
  if (VM_IsBreak(word)) return nullptr;
  const int32_t op = VM_Operation(word);
  const int32_t mode = VM_Mode(word);
  // Modes 1 and 2 of an add and mode 1 of a sub take other ways first.
  const bool add = op == kOpAdd && mode != 1 && mode != 2 && VMHandlerTable[op] == VM_DoAdd;
  // The table is indexed only once op is known to be an add or a sub. If it holds another handler
  // for that operation, no fast form is chosen, as the forms fall back on VM_DoAdd and VM_DoSub by
  // name.
  const bool sub = op == kOpSub && mode != 1 && VMHandlerTable[op] == VM_DoSub;
  const int32_t types = VM_TypeByte(word);
  if (!add && !sub) return nullptr;
  if (types == kBothWhole) return add ? FastWholeArithmetic<true, true> : FastWholeArithmetic<false, true>;
  if (types == kInt32OnWhole) return add ? FastWholeArithmetic<true, false> : FastWholeArithmetic<false, false>;
  return nullptr;
}

// Each pair of template arguments is a function of its own, so the handler's address tells which
// operation and operand types it serves. A new form in VM_ChooseFastArithmetic needs its line
// here, or this returns null for it.
VMRunOn VM_ArithmeticRunOnOf(VMHandler handler, int32_t size) {
  if (size != 4) return nullptr;
  if (handler == FastWholeArithmetic<true, true>) return kWholeArithmeticRunOn<true, true>;
  if (handler == FastWholeArithmetic<true, false>) return kWholeArithmeticRunOn<true, false>;
  if (handler == FastWholeArithmetic<false, true>) return kWholeArithmeticRunOn<false, true>;
  if (handler == FastWholeArithmetic<false, false>) return kWholeArithmeticRunOn<false, false>;
  return nullptr;
}
