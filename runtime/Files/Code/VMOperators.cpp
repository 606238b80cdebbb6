/*
 * Reads the two operands of an operator from the value stack and writes the result back so that it
 * finishes where they ended. On the typed path, VM_TypedOperands reads the right operand from the
 * top and the left from below it, and hands on their end and a placing byte, from which
 * VM_PlaceResult chooses a packed entry or a whole 16-byte value. That path leaves the references
 * in the entries alone; VM_ReleaseEntry gives them up separately. VM_GenericNumbers is the slower
 * path: it loads both sides as whole values, converts them with the caller's routine and releases
 * the held operands itself.
 */
#include "runtime/Files/Code/VMOperators.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMStringConversion.h"

namespace {

// Reads one operand entry; a refused variable keeps type 5.
const uint8_t* ReadSide(const uint8_t* at, int32_t type, int32_t side, const VMOperatorTexts& texts, VMExec* exec,
                        VMSide* out, bool* readAsReal) {
  out->type = type;
  out->l = 0;
  out->str = nullptr;
  *readAsReal = false;
  bool variableText = false;
  switch (type) {
    case VM_TYPE_DOUBLE: out->d = VM_Read<double>(at); return at + 8;
    case VM_TYPE_FLOAT: out->f = VM_Read<float>(at); return at + 4;
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: out->i = VM_Read<int32_t>(at); return at + 4;
    case VM_TYPE_INT64: out->l = VM_Read<int64_t>(at); return at + 8;
    case VM_TYPE_STRING: out->str = VM_Read<CountedString*>(at); break;
    case VM_TYPE_VARIABLE: {
      const char* error = nullptr;
      const int32_t narrowed = VM_NarrowKind(VM_Read<uint32_t>(at + 12), &error);
      if (narrowed < 0) {
        if (texts.rightTag == nullptr) {  // multiplication's refusals carry no handler name
          VM_Error(exec, "%s", std::strcmp(error, "Malformed variable") == 0 ? "Variable is malformed" : error);
        } else {
          VM_Error(exec, "%s %s %s", texts.name, side == 0 ? texts.rightTag : ":2:", error);
        }
        // A refusal still steps over the whole value, so that the left operand below is read from
        // its own place.
        return at + 16;
      }
      out->type = narrowed;
      if (narrowed == VM_TYPE_INT32) out->i = VM_Read<int32_t>(at);
      else if (narrowed == VM_TYPE_STRING) out->str = VM_Read<CountedString*>(at);
      else out->l = VM_Read<int64_t>(at);
      if (narrowed != VM_TYPE_STRING) return at + 16;
      variableText = true;
      break;
    }
    default: return at + VM_StackEntrySize(type);
  }
  if (texts.stringsToReal) {
    bool failed = false;
    const double number = VM_StringToReal(VM_Text(out->str), true, &failed);
    if (failed) {
      const char* tag = variableText && side == 0 ? texts.rightVarText : "::";
      VM_Error(exec, "%s %s Execution Engine - Cannot operate on string type", texts.name, tag);
    } else {
      // A converted string entry now counts as a double for placing. Text from a variable does not
      // set readAsReal, because its side must still ask for a whole value.
      out->type = VM_TYPE_DOUBLE;
      out->d = number;
      *readAsReal = !variableText;
    }
  }
  // The step follows the entry as it lies on the stack, a pointer or a whole value, even when the
  // text became a number.
  return at + (variableText ? 16 : 8);
}

}  // namespace

const char* VM_Text(const CountedString* block) { return block != nullptr && block->text != nullptr ? block->text : ""; }

// Counts to the first zero byte, so anything after an embedded zero is left out.
int64_t VM_TextLength(const CountedString* block) {
  return block != nullptr && block->text != nullptr ? int64_t(std::strlen(block->text)) : 0;
}

void VM_TypedOperands(uint32_t word, const uint8_t* top, const VMOperatorTexts& texts, VMExec* exec,
                      VMTypedOperands* out) {
  bool rightReal = false, leftReal = false;
  const uint8_t* below = ReadSide(top, VM_FirstType(word), 0, texts, exec, &out->right, &rightReal);
  out->end = ReadSide(below, VM_SecondType(word), 1, texts, exec, &out->left, &leftReal);
  int32_t placing = VM_TypeByte(word);
  // The low half of the byte is the right operand's type and the high half the left's. For 0x56, a
  // variable on the left and a string on the right, a converted string gives 0x50: a double beside
  // a variable.
  if (rightReal) placing &= 0xF0;
  if (leftReal) placing &= 0x0F;
  out->placing = placing;
}

// Only strings and variables give up a reference here; other types, and a null string block, are
// left as they are.
void VM_ReleaseEntry(const uint8_t* at, int32_t type) {
  if (type == VM_TYPE_STRING) {
    if (CountedString* block = VM_Read<CountedString*>(at)) CountedString_Release(block);
  } else if (type == VM_TYPE_VARIABLE) {
    RValue value;
    std::memcpy(static_cast<void*>(&value), at, sizeof value);
    RValue_FreeIfRef(&value);
  }
}

// Two int32 entries with an int32 result end at top + 8, and the result lies at top + 4. If the
// left one is a variable, the end is top + 20 and the whole value again starts at top + 4.
uint8_t* VM_PlaceResult(int32_t placing, const VMResult& result, const uint8_t* end) {
  const bool whole = (placing & 0xF) == VM_TYPE_VARIABLE || (placing >> 4) == VM_TYPE_VARIABLE;
  if (whole) {
    // Indexed by the result's type, which must therefore lie between 0 and 6 and not be 5, the
    // variable type, which has no kind of its own.
    static constexpr uint32_t kKinds[7] = {KIND_NUMBER, KIND_NUMBER, KIND_INT32, KIND_INT64, KIND_BOOL, 0, KIND_STRING};
    uint8_t* at = const_cast<uint8_t*>(end) - 16;
    uint64_t payload = 0;
    if (result.type == VM_TYPE_INT32) payload = uint32_t(result.i);
    else if (result.type == VM_TYPE_BOOL) {
      // Inside a whole value a bool's payload is a double, so 1 is stored as the bits of 1.0; a
      // packed bool stays a 4-byte integer.
      const double flag = result.i;
      std::memcpy(&payload, &flag, 8);
    } else std::memcpy(&payload, &result.l, 8);
    VM_Write<uint64_t>(at, payload);
    VM_Write<uint32_t>(at + 12, kKinds[result.type]);
    return at;
  }
  const int32_t width = result.type == VM_TYPE_INT32 || result.type == VM_TYPE_BOOL ? 4 : 8;
  uint8_t* at = const_cast<uint8_t*>(end) - width;
  if (width == 4) VM_Write<int32_t>(at, result.i);
  else VM_Write<int64_t>(at, result.l);
  return at;
}

uint8_t* VM_PlaceUndefined(const uint8_t* end) {
  auto* at = reinterpret_cast<RValue*>(const_cast<uint8_t*>(end) - 16);
  RValue_StoreWhole(at, 0, 0, KIND_UNDEFINED);
  return reinterpret_cast<uint8_t*>(at);
}

// Takes no placing byte and writes up to 16 bytes before end. After two 4-byte operands the result
// starts 8 bytes below the old top, so that room must exist.
uint8_t* VM_PlaceReal(double number, const uint8_t* end) {
  uint8_t* at = const_cast<uint8_t*>(end) - 16;
  VM_Write<double>(at, number);
  VM_Write<uint32_t>(at + 12, KIND_NUMBER);
  return at;
}

int32_t VM_Trunc32(double d) {
  // Both bounds are exclusive because the cast drops the fraction: -2147483648.9 still gives
  // INT32_MIN properly. NaN fails both comparisons and gives INT32_MIN as well.
  return d > -2147483649.0 && d < 2147483648.0 ? int32_t(d) : INT32_MIN;
}

int64_t VM_Trunc64(double d) {
  // The lower bound is inclusive here, since no double lies between it and the next one 2048
  // below. The upper bound, 2 to the power 63, is already one past INT64_MAX.
  return d >= -9223372036854775808.0 && d < 9223372036854775808.0 ? int64_t(d) : INT64_MIN;
}

double VM_NumberOf(const RValue* value) {
  // An int64 beyond 2 to the power 53 may be rounded. Other kinds are read as reals unchecked, so
  // the value must already be converted.
  return (value->kind & RVALUE_KIND_MASK) == KIND_INT64 ? double(value->i64) : value->real;
}

int32_t VM_ToNumber(RValue* out, const RValue* value) { return JS_ToNumber(out, value, false); }

// Writes left and right only when it answers true, but sets end in either case, so that a caller
// can place a result after a failure.
bool VM_GenericNumbers(uint32_t word, const uint8_t* top, const VMGenericTexts& texts, VMConvertRoutine convert,
                       double* left, double* right, const uint8_t** end) {
  RValue rhs, lhs;
  RValue_InitUnset(&rhs);
  RValue_InitUnset(&lhs);
  VMHeldOperands held(word, top);
  *end = VM_LoadOperand(VM_LoadOperand(top, VM_FirstType(word), &rhs), VM_SecondType(word), &lhs);
  bool ok = false;
  if ((lhs.kind & RVALUE_KIND_MASK) == KIND_UNSET) {
    JS_ThrowReferenceError(texts.unsetLeft);
  } else if ((rhs.kind & RVALUE_KIND_MASK) == KIND_UNSET) {
    JS_ThrowReferenceError(texts.unsetRight);
  } else {
    RValue l, r;
    RValue_InitUnset(&l);
    RValue_InitUnset(&r);
    // The left side is converted first, and the right not at all if that fails. Status 1 adds the
    // caller's text to the report; another nonzero status fails without one.
    int32_t status = convert(&l, &lhs);
    if (status == 1) Error_ReportText(texts.convertLeft);
    if (status == 0) {
      status = convert(&r, &rhs);
      if (status == 1) Error_ReportText(texts.convertRight);
    }
    if (status == 0) {
      *left = (l.kind & RVALUE_KIND_MASK) == KIND_UNSET ? 0.0 : VM_NumberOf(&l);
      *right = (r.kind & RVALUE_KIND_MASK) == KIND_UNSET ? 0.0 : VM_NumberOf(&r);
      ok = true;
    }
    // When the left conversion fails, r is still unset, which is why both were initialised before
    // the first conversion.
    RValue_FreeIfRef(&l);
    RValue_FreeIfRef(&r);
  }
  // Success and failure both come through here, after the last use of the loaded operands.
  held.Release();
  return ok;
}
