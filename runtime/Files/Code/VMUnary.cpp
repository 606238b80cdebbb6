// Negation and not. The typed paths change the operand entry in place (a string entry becomes a
// whole real value); the generic paths push a whole real, or a bool for the logical not.
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMOperators.h"
#include "runtime/Files/Code/VMStringConversion.h"

namespace {

double Negate(double d) { return -d; }
// The real becomes a 64-bit integer first, as ~ does not exist for a double: 5.0 gives ~5, stored
// as -6.0.
double Invert(double d) { return double(~VM_Trunc64(d)); }

// The number of a string operand; reports and gives 0 when its text holds none.
double TextNumber(const CountedString* block, const char* handler, VMExec* exec) {
  bool failed = false;
  // Reporting is on, so a bad text goes through the conversion's own report before the handler's
  // error below; the 0 that comes back is still negated or inverted by the caller.
  const double number = VM_StringToReal(VM_Text(block), true, &failed);
  if (failed) VM_Error(exec, "%s :: Execution Engine - Cannot operate on string type", handler);
  return number;
}

// The typed path of both: `real` on reals (and a variable's bool), the integer forms on the rest.
template <typename Real, typename I32, typename I64, typename Flag>
uint8_t* Typed(uint32_t word, uint8_t* top, const char* handler, bool plainTags, Real real, I32 i32, I64 i64, Flag flag,
               VMExec* exec) {
  // Typed entries are rewritten where they lie, so `top` is returned unchanged in each case but
  // the string one, whose result is larger than its operand.
  switch (VM_FirstType(word)) {
    case VM_TYPE_DOUBLE: VM_Write<double>(top, real(VM_Read<double>(top))); return top;
    case VM_TYPE_FLOAT: {
      const float f = VM_Read<float>(top);
      // Not of a float works on its 32-bit truncation.
      VM_Write<float>(top, plainTags ? float(~VM_Trunc32(f)) : -f);
      return top;
    }
    case VM_TYPE_INT32: VM_Write<int32_t>(top, i32(VM_Read<int32_t>(top))); return top;
    case VM_TYPE_INT64: VM_Write<int64_t>(top, i64(VM_Read<int64_t>(top))); return top;
    case VM_TYPE_BOOL: VM_Write<int32_t>(top, flag(VM_Read<int32_t>(top))); return top;
    case VM_TYPE_STRING: {
      CountedString* block = VM_Read<CountedString*>(top);
      // The text is read before its block is released. The 8-byte string entry then gives way to a
      // 16-byte value that ends at the same place, top + 8, so the stack top moves 8 bytes down.
      const double number = real(TextNumber(block, handler, exec));
      if (block != nullptr) CountedString_Release(block);
      return VM_PlaceReal(number, top + 8);
    }
    case VM_TYPE_VARIABLE: break;
    default: return top;
  }
  // A value entry holds its kind 12 bytes in, behind the payload. The numeric cases rewrite the
  // payload alone and leave the kind as it is.
  const uint32_t kind = VM_Read<uint32_t>(top + 12);
  switch (kind) {
    case KIND_NUMBER:
    case KIND_BOOL: VM_Write<double>(top, real(VM_Read<double>(top))); return top;
    case KIND_INT32: VM_Write<int32_t>(top, i32(VM_Read<int32_t>(top))); return top;
    case KIND_INT64: VM_Write<int64_t>(top, i64(VM_Read<int64_t>(top))); return top;
    case KIND_STRING: {
      CountedString* block = VM_Read<CountedString*>(top);
      const double number = real(TextNumber(block, handler, exec));
      if (block != nullptr) CountedString_Release(block);
      VM_Write<double>(top, number);
      // The kind must change along with the payload, or a later release would take the bits of the
      // number for a string pointer.
      VM_Write<uint32_t>(top + 12, KIND_NUMBER);
      return top;
    }
    default: break;
  }
  const char* tag = plainTags ? "::" : ":1:";
  // When VM_Error returns, the entry is handed back as it was and stands as the result.
  if (kind == KIND_ARRAY) VM_Error(exec, "%s %s illegal array use", handler, tag);
  else if (kind == KIND_PTR && !plainTags) VM_Error(exec, "%s %s illegal pointer use", handler, tag);
  else if (kind == KIND_UNDEFINED && !plainTags) VM_Error(exec, "%s %s undefined value", handler, tag);
  else VM_Error(exec, "%s %s Malformed variable", handler, tag);
  return top;
}

// Loads the one operand of a generic path; false after the reference error of an unset one.
bool LoadOne(uint32_t word, const uint8_t* top, const char* unset, RValue* value, const uint8_t** end) {
  // Starting from unset lets the test below notice an operand that brought no value. `end` is
  // written on both outcomes, so the caller can place a result even after the reference error.
  RValue_InitUnset(value);
  *end = VM_LoadOperand(top, VM_FirstType(word), value);
  if ((value->kind & RVALUE_KIND_MASK) != KIND_UNSET) return true;
  JS_ThrowReferenceError(unset);
  return false;
}

}  // namespace

// Mode 1 converts the operand to a number and negates it, mode 2 only converts it: a value 3 gives
// -3 and 3. Both leave a whole value. The other modes take the typed path.
uint8_t* VM_DoNeg(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  const int32_t mode = VM_Mode(word);
  if (mode == 1 || mode == 2) {
    RValue value;
    const uint8_t* end = nullptr;
    if (!LoadOne(word, top, mode == 1 ? "could not find lhs variable in unary-" : "could not find lhs variable in unary - #2",
                 &value, &end)) {
      VM_ReleaseEntry(top, VM_FirstType(word));
      return VM_PlaceUndefined(end);
    }
    RValue number;
    RValue_InitUnset(&number);
    const int32_t status = JS_ToNumber(&number, &value, false);
    // Status 1 is reported here, but every nonzero status gives undefined as the result.
    if (status == 1) Error_ReportText("Unary - could not convert expr to a number");
    // The operand is released only after the conversion has read it, and before the result is
    // written over its place.
    VM_ReleaseEntry(top, VM_FirstType(word));
    if (status != 0) return VM_PlaceUndefined(end);
    const double n = VM_NumberOf(&number);
    return VM_PlaceReal(mode == 1 ? -n : n, end);
  }
  // Subtracting in unsigned arithmetic avoids signed overflow: the lowest int32, 0x80000000, gives
  // itself back. A typed bool is negated as an integer, so 1 becomes -1.
  return Typed(
      word, top, "DoNeg", false, Negate, [](int32_t v) { return int32_t(0u - uint32_t(v)); },
      [](int64_t v) { return int64_t(0ull - uint64_t(v)); }, [](int32_t v) { return int32_t(0u - uint32_t(v)); }, exec);
}

// Mode 1 is the logical not and leaves a bool, which is false after the reference error too. Mode
// 2 is the bitwise not through int32 and leaves a real, 5 giving -6. The result sizes must agree
// with what Checker::Unary in the verifier expects.
uint8_t* VM_DoNot(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  const int32_t mode = VM_Mode(word);
  if (mode == 1 || mode == 2) {
    RValue value;
    const uint8_t* end = nullptr;
    if (!LoadOne(word, top, mode == 1 ? "could not find lhs variable in logical not" : "could not find lhs variable in binary not",
                 &value, &end)) {
      VM_ReleaseEntry(top, VM_FirstType(word));
      return mode == 1 ? VM_PlaceBool(false, end) : VM_PlaceUndefined(end);
    }
    if (mode == 1) {
      const bool truth = JS_ToBoolean(&value);
      VM_ReleaseEntry(top, VM_FirstType(word));
      return VM_PlaceBool(!truth, end);
    }
    RValue number;
    RValue_InitUnset(&number);
    const int32_t status = JS_ToInt32(&number, &value);
    if (status == 1) Error_ReportText("Unary ~ could not convert expr to a number");
    VM_ReleaseEntry(top, VM_FirstType(word));
    if (status != 0) return VM_PlaceUndefined(end);
    return VM_PlaceReal(double(~int32_t(VM_NumberOf(&number))), end);
  }
  // Only a typed bool entry is inverted logically here, 0 to 1 and anything else to 0; an int32 0
  // becomes -1.
  return Typed(
      word, top, "DoNot", true, Invert, [](int32_t v) { return ~v; }, [](int64_t v) { return ~v; },
      [](int32_t v) { return v == 0 ? 1 : 0; }, exec);
}
