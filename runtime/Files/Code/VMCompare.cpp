// The comparison instruction: six typed kinds that compare numbers with the compare epsilon, and
// the script kinds (relational, in, equality, strict equality). The result is a 4-byte bool.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMNumberCompare.h"
#include "runtime/Files/Code/VMOperators.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/VMStringConversion.h"

namespace {

// The values equal the instruction's modes 1 to 6, because Typed casts the mode straight to Kind
// and VM_CompareRunOnOf loops from kLess to kGreater. Reordering them changes what bytecode means.
enum Kind { kNone = 0, kLess, kLessEqual, kEqual, kNotEqual, kGreaterEqual, kGreater };
// The order matters: Compare tests a <= cBool to find the operands that can be set against text,
// so a category that is no number must stay after cBool.
enum Category { cDouble, cFloat, cInt32, cInt64, cBool, cString, cReference, cUndefined, cNone };

// A decoded view of one stack entry. The string pointer is borrowed from the entry, so an Operand
// must not be used after the operands are released.
struct Operand {
  Category category = cNone;
  bool array = false;
  bool variable = false;
  double d = 0;
  int64_t l = 0;  // int32, int64, bool, a reference's address, undefined's low payload
  const CountedString* str = nullptr;
};

// Returns the address just past the entry, so feeding the result into a second call reads the
// operand beneath. side serves the error text alone: 0 prints as operand 1.
const uint8_t* Read(const uint8_t* at, int32_t type, int32_t side, VMExec* exec, Operand* out) {
  switch (type) {
    case VM_TYPE_DOUBLE: out->category = cDouble; out->d = VM_Read<double>(at); return at + 8;
    case VM_TYPE_FLOAT: out->category = cFloat; out->d = VM_Read<float>(at); return at + 4;
    case VM_TYPE_INT32: out->category = cInt32; out->l = VM_Read<int32_t>(at); return at + 4;
    case VM_TYPE_BOOL: out->category = cBool; out->l = VM_Read<int32_t>(at); return at + 4;
    case VM_TYPE_INT64: out->category = cInt64; out->l = VM_Read<int64_t>(at); return at + 8;
    case VM_TYPE_STRING: out->category = cString; out->str = VM_Read<CountedString*>(at); return at + 8;
    case VM_TYPE_VARIABLE: break;
    // The category stays cNone, but the entry's size is still skipped so that the next operand is
    // found.
    default: return at + VM_StackEntrySize(type);
  }
  out->variable = true;
  const uint32_t kind = VM_Read<uint32_t>(at + 12);
  switch (kind) {
    // A bool inside a variable has a double payload, unlike the 4-byte typed bool, so it compares
    // as a number with the epsilon and does not become cBool.
    case KIND_NUMBER:
    case KIND_BOOL: out->category = cDouble; out->d = VM_Read<double>(at); break;
    case KIND_STRING: out->category = cString; out->str = VM_Read<CountedString*>(at); break;
    case KIND_INT32:
    case KIND_REF: out->category = cInt32; out->l = VM_Read<int32_t>(at); break;
    case KIND_INT64: out->category = cInt64; out->l = VM_Read<int64_t>(at); break;
    // Arrays compare by address like the other references; the flag lets TypedInFull refuse them
    // in ordering comparisons.
    case KIND_ARRAY: out->array = true; [[fallthrough]];
    case KIND_PTR:
    case KIND_STRUCT: out->category = cReference; out->l = VM_Read<int64_t>(at); break;
    case KIND_UNDEFINED: out->category = cUndefined; out->l = VM_Read<int32_t>(at); break;
    default: VM_Error(exec, "DoSet :%d: Malformed variable", side + 1); break;
  }
  return at + 16;
}

bool ByDifference(Kind kind, double d, double e) { return VM_CompareByDifference(kind, d, e); }

template <typename T>
bool ByOrder(Kind kind, T a, T b) {
  // Exact comparison without the epsilon, used for integers, addresses and the sign of a text
  // order.
  switch (kind) {
    case kLess: return a < b;
    case kLessEqual: return a <= b;
    case kEqual: return a == b;
    case kNotEqual: return a != b;
    case kGreaterEqual: return a >= b;
    case kGreater: return a > b;
    default: return false;
  }
}

double RealDifference(double a, double b, double e) { return VM_RealDifference(a, b, e); }

// The low four bits hold the type of the top entry, which is the right operand, and the next four
// the type of the left one beneath it.
constexpr int32_t kBothWhole = VM_TYPE_VARIABLE | VM_TYPE_VARIABLE << 4;
constexpr int32_t kInt32OnWhole = VM_TYPE_INT32 | VM_TYPE_VARIABLE << 4;

// A whole number against a whole number (kBoth) or an int32 on top, a loop's usual test, answered
// as the typed path answers it without its general reading; false when the operands are of
// another kind.
template <bool kBoth>
[[gnu::always_inline]] inline bool CompareWholes(Kind kind, uint8_t* top, uint8_t** placed) {
  const double e = g_CompareEpsilon;
  if constexpr (kBoth) {
    // Variables take 16 bytes with the kind at offset 12, so the right kind is at 12 and the left
    // at 16 + 12 = 28. Both are checked before anything is written, so a false return leaves the
    // stack intact for the general path.
    if (VM_Read<uint32_t>(top + 12) != KIND_NUMBER || VM_Read<uint32_t>(top + 28) != KIND_NUMBER) return false;
    *placed = VM_PlaceBool(ByDifference(kind, RealDifference(VM_Read<double>(top + 16), VM_Read<double>(top), e), e),
                           top + 32);
  } else {
    // The int32 takes 4 bytes, so the left variable starts at 4, its kind is at 4 + 12 = 16 and
    // the operands end at 20. With 10 on top of 3.0 the difference is 3 - 10 = -7, left minus
    // right.
    if (VM_Read<uint32_t>(top + 16) != KIND_NUMBER) return false;
    *placed = VM_PlaceBool(ByDifference(kind, VM_Read<double>(top + 4) - double(VM_Read<int32_t>(top)), e), top + 20);
  }
  return true;
}
bool WholeNumbers(Kind kind, uint32_t word, uint8_t* top, uint8_t** placed) {
  const int32_t types = VM_TypeByte(word);
  if (types == kBothWhole) return CompareWholes<true>(kind, top, placed);
  if (types == kInt32OnWhole) return CompareWholes<false>(kind, top, placed);
  return false;
}

// The form the translation installs for a typed comparison of those operands, its kind and types
// known when the code is prepared; other operands go the whole way.
// Its common way: the placed bool, or null for other operands.
template <Kind kKind, bool kBoth>
[[gnu::always_inline]] inline uint8_t* CompareNumbers(uint32_t, uint8_t* top, const uint8_t*, VMExec*) {
  uint8_t* placed = nullptr;
  return CompareWholes<kBoth>(kKind, top, &placed) ? placed : nullptr;
}
template <Kind kKind, bool kBoth>
uint8_t* FastCompare(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  // The type byte is fixed in the instruction, but a variable's kind can change from run to run,
  // so it is tested each time. On null the stack is untouched and VM_DoSet can start afresh from
  // the same top.
  uint8_t* const placed = CompareNumbers<kKind, kBoth>(word, top, operand, exec);
  if (placed != nullptr) return VM_GoOn<VMStep::kTook>(placed, exec);
  return VM_DoSet(word, top, operand, exec);
}
// The handler form of that comparison, or its register form (kRunOn).
template <bool kBoth, bool kRunOn = false>
auto FastCompareOf(int32_t mode) {
  using Form = std::conditional_t<kRunOn, VMRunOn, VMHandler>;
  // Takes the kind as an integral_constant, so that a mode known at run time can select a template
  // instance through the switch below.
  const auto pick = [](auto kind) -> Form {
    constexpr Kind k = decltype(kind)::value;
    if constexpr (kRunOn) {
      return VM_RunOnForm<CompareNumbers<k, kBoth>, VM_DoSet, 4, VMStep::kTook>;
    } else {
      return FastCompare<k, kBoth>;
    }
  };
  switch (mode) {
    case kLess: return pick(std::integral_constant<Kind, kLess>{});
    case kLessEqual: return pick(std::integral_constant<Kind, kLessEqual>{});
    case kEqual: return pick(std::integral_constant<Kind, kEqual>{});
    case kNotEqual: return pick(std::integral_constant<Kind, kNotEqual>{});
    case kGreaterEqual: return pick(std::integral_constant<Kind, kGreaterEqual>{});
    case kGreater: return pick(std::integral_constant<Kind, kGreater>{});
    // Mode 0 and the script modes have no fast form; callers receive null.
    default: return Form{nullptr};
  }
}

// Bools count as integers here, so a typed true against an int32 2 compares 1 with 2 exactly.
bool IsInteger(Category c) { return c == cInt32 || c == cInt64 || c == cBool; }

// A number against a string: the text is read the way the number's category asks. A text that
// gives nothing makes equal false and not equal true; the ordering kinds go on with the
// converter's value after its report.
bool AgainstText(Kind kind, const Operand& number, const char* text, bool textOnLeft, bool* decided) {
  const bool quiet = kind == kEqual || kind == kNotEqual;
  bool failed = false;
  *decided = false;
  bool result = false;
  if (number.category == cDouble || number.category == cFloat) {
    const double value = VM_StringToReal(text, !quiet, &failed);
    // The difference is left minus right whichever side the text is on: text "5" against 3 gives 2
    // with the text on the left and -2 with it on the right.
    double d = textOnLeft ? value - number.d : number.d - value;
    // Two infinities of the same sign subtract to NaN; zero makes them equal. Opposite signs give
    // an infinite difference and don't come here.
    if (std::isnan(d) && number.category == cDouble && std::isinf(value) && std::isinf(number.d)) d = 0;
    result = ByDifference(kind, d, g_CompareEpsilon);
  } else if (number.category == cBool) {
    const int64_t value = VM_StringToBool(text, !quiet, &failed) ? 1 : 0;
    result = textOnLeft ? ByOrder(kind, value, number.l) : ByOrder(kind, number.l, value);
  } else {
    // The text is read as an int64 and the order is exact, with no epsilon.
    const int64_t value = VM_StringToInt64(text, !quiet, &failed);
    result = textOnLeft ? ByOrder(kind, value, number.l) : ByOrder(kind, number.l, value);
  }
  // Text that can't be read, set against 5, answers false for equal and true for not equal.
  if (failed && quiet) return kind == kNotEqual;
  *decided = true;
  return result;
}

// Orders by unsigned bytes up to the first zero byte, so bytes above 127 sort after ASCII. "ab"
// against "abc" ends at 0 - 99 = -99, which places the shorter text first.
int32_t TextOrder(const CountedString* a, const CountedString* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(VM_Text(a));
  const unsigned char* y = reinterpret_cast<const unsigned char*>(VM_Text(b));
  while (*x != 0 && *x == *y) ++x, ++y;
  return int32_t(*x) - int32_t(*y);
}

// Tries the category pairs from the most specific down; a pair that matches none reaches the last
// line. The operands must still be held, since strings are read through their pointers.
bool Compare(Kind kind, const Operand& l, const Operand& r) {
  const double e = g_CompareEpsilon;
  // A float is read exactly into a double: it compares as a number like one.
  const Category a = l.category == cFloat ? cDouble : l.category;
  const Category b = r.category == cFloat ? cDouble : r.category;
  if (a == cDouble && b == cDouble) return ByDifference(kind, RealDifference(l.d, r.d, e), e);
  if ((a == cDouble && (b == cInt32 || b == cInt64)) || ((a == cInt32 || a == cInt64) && b == cDouble)) {
    // An int64 beyond 2^53 may be rounded when it becomes a double, so such mixed comparisons
    // aren't exact.
    const double x = a == cDouble ? l.d : double(l.l);
    const double y = b == cDouble ? r.d : double(r.l);
    return ByDifference(kind, x - y, e);
  }
  if ((a == cDouble && b == cBool) || (a == cBool && b == cDouble)) {
    const double x = a == cDouble ? l.d : double(l.l);
    const double y = b == cDouble ? r.d : double(r.l);
    // Against a bool the fraction of the difference is dropped before the test: 1.5 against true
    // gives 0.5, which becomes 0 and counts as equal.
    return ByDifference(kind, VM_Trunc32(x - y), e);
  }
  if (IsInteger(a) && IsInteger(b)) return ByOrder(kind, l.l, r.l);
  if (a == cString && b == cString) return ByOrder(kind, TextOrder(l.str, r.str), 0);
  bool decided = false;
  // AgainstText takes the number first, so the flag tells it which side the text was on and keeps
  // the sense of less and greater.
  if (b == cString && (a <= cBool)) return AgainstText(kind, l, VM_Text(r.str), false, &decided);
  if (a == cString && (b <= cBool)) return AgainstText(kind, r, VM_Text(l.str), true, &decided);
  if (a == cReference && b == cReference) return ByOrder(kind, l.l, r.l);
  // Undefined values are ordered by their low 32 payload bits, so two of them can differ.
  if (a == cUndefined && b == cUndefined) return ByOrder(kind, int32_t(l.l), int32_t(r.l));
  // Unlike categories are unequal and unordered. Two cNone operands land here too, so not equal is
  // true for them and equal is false.
  return kind == kNotEqual;
}

// The typed comparison of anything but two whole numbers. Apart, so that theirs saves no registers.
[[gnu::noinline]] uint8_t* TypedInFull(uint32_t word, uint8_t* top, VMExec* exec) {
  const Kind kind = Kind(VM_Mode(word));
  VMHeldOperands held(word, top);
  Operand right, left;
  // The top entry is the right operand, pushed last; the left one lies beneath it. end is the
  // address past both, against which the result is placed.
  const uint8_t* below = Read(top, VM_FirstType(word), 0, exec, &right);
  const uint8_t* end = Read(below, VM_SecondType(word), 1, exec, &left);
  const bool ordering = kind != kEqual && kind != kNotEqual;
  auto arrayOrUndefined = [](const Operand& o) { return o.variable && (o.array || o.category == cUndefined); };
  // Ordering an array is accepted when the other side is an array or undefined. An array < 5
  // raises, array < array compares addresses, and array < undefined goes on to give false.
  // Equality tests skip this check.
  if (ordering && ((left.array && !arrayOrUndefined(right)) || (right.array && !arrayOrUndefined(left)))) {
    VM_Error(exec, "illegal array use");
  }
  // Mode 0 names no comparison: it gives false.
  const bool result = kind != kNone && Compare(kind, left, right);
  // Must come after Compare, which reads the strings, and before the bool is written, which lands
  // on the operands' own bytes.
  held.Release();
  return VM_PlaceBool(result, end);
}

uint8_t* Typed(uint32_t word, uint8_t* top, VMExec* exec) {
  const Kind kind = Kind(VM_Mode(word));
  uint8_t* placed = nullptr;
  // A false answer has written nothing, so the full path can read the same operands again. Mode 0
  // goes there as well, because its operands still have to be released.
  if (kind != kNone && WholeNumbers(kind, word, top, &placed)) return placed;
  return TypedInFull(word, top, exec);
}

// The mask strips bits outside the kind before the test.
bool IsUnset(const RValue& v) { return (v.kind & RVALUE_KIND_MASK) == KIND_UNSET; }

// The script kinds; false when nothing is to be pushed.
bool Script(int32_t mode, const RValue& left, const RValue& right, bool* result) {
  static const char* const kUnset[][2] = {
      {"could not find lhs variable on assignment", "could not find lhs variable on assignment"},
      {"could not find variable before 'in'", "could not find variable after 'in'"},
      {"could not find variable before comparison", "could not find variable after comparison"},
      {"could not find variable before '==='/'!=='", "could not find variable after '==='/'!=='"}};
  // Picks the message row: modes 7 to 10 use row 0, 11 row 1, 12 and 13 row 2, the rest row 3. The
  // column is 0 for the left operand, which is also the one reported if both are unset.
  const int32_t group = mode <= 10 ? 0 : mode == 11 ? 1 : mode <= 13 ? 2 : 3;
  if (IsUnset(left) || IsUnset(right)) {
    JS_ThrowReferenceError(kUnset[group][IsUnset(left) ? 0 : 1]);
    return false;
  }
  RValue out;
  RValue_InitUndefined(&out);
  switch (mode) {
    case 7:
    case 8:
    case 9:
    case 10: {
      // One less-than serves four modes. Modes 7 and 10 ask left < right; 8 and 9 swap the
      // operands and pass false, so that the left operand is still converted first.
      const bool leftFirst = mode == 7 || mode == 10;
      const int32_t status = leftFirst ? JS_LessThan(&out, &left, &right, true) : JS_LessThan(&out, &right, &left, false);
      if (status != 0) return false;
      // An undefined answer means a NaN took part, and makes all four modes false. Otherwise 7 and
      // 8 take the answer as is, while 9 and 10 negate it: for 3 <= 3, 3 < 3 is 0, so mode 9 gives
      // true.
      const bool defined = (out.kind & RVALUE_KIND_MASK) != KIND_UNDEFINED;
      *result = defined && (mode <= 8 ? out.real != 0.0 : out.real != 1.0);
      return true;
    }
    case 11: {
      if ((right.kind & RVALUE_KIND_MASK) != KIND_STRUCT || right.obj == nullptr) {
        Error_ReportText("right-hand side of in operator must be an object");
        return false;
      }
      RValue name;
      RValue_InitUnset(&name);
      const int32_t status = JS_ToString(&name, &left);
      // Status 1 is reported here; another nonzero status just ends the comparison.
      if (status == 1) Error_ReportText("could not convert left-hand side of in operator to a string");
      if (status != 0) return false;
      *result = JS_HasProperty(right.obj, VM_Text(name.str));
      // The property lookup borrows the name's text, so the name is released after it.
      RValue_FreeIfRef(&name);
      return true;
    }
    case 12:
    case 13: {
      // out holds the equality answer as a number; mode 12 takes it and mode 13 inverts it.
      if (JS_AbstractEquals(&out, &left, &right) != 0) return false;
      *result = (out.real != 0.0) == (mode == 12);
      return true;
    }
    // Mode 14 is strict equality; the modes after it give the inverse.
    default:
      *result = JS_StrictEquals(&left, &right) == (mode == 14);
      return true;
  }
}

}  // namespace

namespace {

// The script comparisons (modes from 7), apart from the typed ones.
[[gnu::noinline]] uint8_t* ScriptComparison(uint32_t word, uint8_t* top, int32_t mode) {
  RValue right, left;
  RValue_InitUnset(&right);
  RValue_InitUnset(&left);
  VMHeldOperands held(word, top);
  // The inner call loads the right operand from the top and returns where the left one starts; the
  // outer call returns the end of both.
  const uint8_t* end = VM_LoadOperand(VM_LoadOperand(top, VM_FirstType(word), &right), VM_SecondType(word), &left);
  bool result = false;
  // When Script fails, a false is still placed, so the instruction leaves one bool on the stack
  // either way.
  const bool push = Script(mode, left, right, &result);
  held.Release();
  return VM_PlaceBool(push && result, end);
}

}  // namespace

// Modes 0 to 6 follow the operand types in the instruction word; higher modes use the script
// rules.
uint8_t* VM_DoSet(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  const int32_t mode = VM_Mode(word);
  if (mode <= 6) return Typed(word, top, exec);
  return ScriptComparison(word, top, mode);
}

VMHandler VM_ChooseFastCompare(uint32_t word) {
  constexpr int32_t kOpSet = 21;
  // The fast forms fall back to VM_DoSet by name, so they are refused when the table holds another
  // handler for this operation, which they would bypass. Break words are refused too.
  if (VM_IsBreak(word) || VM_Operation(word) != kOpSet || VMHandlerTable[kOpSet] != VM_DoSet) return nullptr;
  const int32_t types = VM_TypeByte(word);
  if (types == kBothWhole) return FastCompareOf<true>(VM_Mode(word));
  if (types == kInt32OnWhole) return FastCompareOf<false>(VM_Mode(word));
  return nullptr;
}

// Finds the register form by comparing the handler's address with each fast form, since the mode
// can't be read from a function pointer. The size must be 4, the value built into VM_RunOnForm
// above.
VMRunOn VM_CompareRunOnOf(VMHandler handler, int32_t size) {
  if (size != 4) return nullptr;
  for (int32_t mode = kLess; mode <= kGreater; ++mode) {
    if (handler == FastCompareOf<true>(mode)) return FastCompareOf<true, true>(mode);
    if (handler == FastCompareOf<false>(mode)) return FastCompareOf<false, true>(mode);
  }
  return nullptr;
}
