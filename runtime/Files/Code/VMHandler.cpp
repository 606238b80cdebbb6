/*
 * Binds operation numbers to handlers and gives those handlers their shared slow-path work: typed
 * operand loading, narrowing of variable operands and error reports. An operator's handler can
 * pass its word and stack top to the narrowing routine, which asks for each variable entry's
 * computing type and sends refusals to the error routine. That routine may return, so its callers
 * must cope with an operand left unnarrowed.
 */
#include "runtime/Files/Code/VMHandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandlers.h"

namespace {

// Index for index the same order as VMHandlerTable; a change to one needs the same change in the
// other, or reports name the wrong handler.
constexpr const char* kHandlerNames[32] = {
    "DoPush", "DoPushLocal", "DoPushGlobal", "DoPushBuiltin", "DoPushI", "DoPop",  "DoDup",
    "DoConv", "DoMul",       "DoDiv",        "DoRem",         "DoMod",   "DoAdd",  "DoSub",
    "DoAnd",  "DoOr",        "DoXor",        "DoNeg",         "DoNot",   "DoShl",  "DoShr",
    "DoSet",  "DoB",         "DoBT",         "DoBF",          "DoCall",  "DoPushEnv", "DoPopEnv",
    "DoRet",  "DoExit",      "DoPopNull",    "DoPopNull"};

}  // namespace

VMHandler VMHandlerTable[32] = {
    VM_DoPush,   VM_DoPushLocal, VM_DoPushGlobal, VM_DoPushBuiltin, VM_DoPushI, VM_DoPop,      VM_DoDup,
    VM_DoConv,   VM_DoMul,       VM_DoDiv,        VM_DoRem,         VM_DoMod,   VM_DoAdd,      VM_DoSub,
    VM_DoAnd,    VM_DoOr,        VM_DoXor,        VM_DoNeg,         VM_DoNot,   VM_DoShl,      VM_DoShr,
    VM_DoSet,    VM_DoB,         VM_DoBT,         VM_DoBF,          VM_DoCall,  VM_DoPushEnv,  VM_DoPopEnv,
    VM_DoRet,    VM_DoExit,      VM_DoPopNull,    VM_DoPopNull};

// The mask keeps the index within 0..31 whatever the number: 33 answers the name of operation 1.
const char* VM_HandlerName(int32_t operation) { return kHandlerNames[operation & 0x1F]; }

void VM_Error(VMExec* exec, const char* format, ...) {
  // Set before the silenced check, so that a suppressed error still leaves its mark.
  g_SilencedErrorOccurred = true;
  if (g_ErrorSilenced) {
    if (exec != nullptr) {
      exec->pc = VM_CodeEnd(exec);
      exec->depth = 0;
    }
    return;
  }
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The text is data from here on: it may hold '%' (operator names, data-file names).
  Error_ReportText(text);
  // Read again, since the flag may have changed during the report; only with it still clear does
  // the process end.
  if (g_ErrorSilenced) return;
  std::exit(-1);
}

const uint8_t* VM_LoadOperand(const uint8_t* at, int32_t type, RValue* out) {
  switch (type & 0xF) {
    case VM_TYPE_DOUBLE:
      RValue_StoreWholeReal(out, VM_Read<double>(at), KIND_NUMBER);
      return at + 8;
    case VM_TYPE_FLOAT:
      RValue_StoreWholeReal(out, VM_Read<float>(at), KIND_NUMBER);
      return at + 4;
    case VM_TYPE_INT32:
      RValue_StoreWholeReal(out, VM_Read<int32_t>(at), KIND_NUMBER);
      return at + 4;
    case VM_TYPE_INT64:
      // Above 2^53 the real can't hold each integer: 2^53 + 1 loads as 2^53.
      RValue_StoreWholeReal(out, double(VM_Read<int64_t>(at)), KIND_NUMBER);
      return at + 8;
    case VM_TYPE_BOOL:
      RValue_StoreWholeReal(out, VM_Read<int32_t>(at), KIND_BOOL);
      return at + 4;
    case VM_TYPE_VARIABLE:
      // The whole value as it lies, its flags and kind words included.
      std::memcpy(static_cast<void*>(out), at, 16);
      return at + 16;
    case VM_TYPE_STRING:
      RValue_StoreWhole(out, VM_Read<uint64_t>(at), 0, KIND_STRING);
      return at + 8;
    case VM_TYPE_UNDEFINED:
      RValue_StoreWhole(out, 0, 0, KIND_UNDEFINED);
      return at;
    default:
      return at;
  }
}

int32_t VM_NarrowKind(uint32_t kindWord, const char** error) {
  // The whole word is compared, unmasked, so a known kind with extra bits set counts as malformed.
  switch (kindWord) {
    case KIND_NUMBER:
    case KIND_BOOL: return VM_TYPE_DOUBLE;
    case KIND_INT32: return VM_TYPE_INT32;
    case KIND_INT64: return VM_TYPE_INT64;
    case KIND_STRING: return VM_TYPE_STRING;
    case KIND_ARRAY: *error = "illegal array use"; return -1;
    case KIND_PTR: *error = "illegal pointer use"; return -1;
    case KIND_UNDEFINED: *error = "undefined value"; return -1;
    default: *error = "Malformed variable"; return -1;
  }
}

VMOperands VM_NarrowOperands(uint32_t word, const uint8_t* top, const char* handler, VMExec* exec) {
  VMOperands operands;
  operands.narrowed = VM_TypeByte(word);
  operands.right = top;
  // Entry sizes come from the word's types, not the narrowed ones: a variable holding a number
  // still takes 16 bytes, so two variables give left = top + 16 and end = top + 32.
  operands.left = top + VM_StackEntrySize(VM_FirstType(word));
  operands.end = operands.left + VM_StackEntrySize(VM_SecondType(word));
  const uint8_t* entries[2] = {operands.right, operands.left};
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t shift = side * 4;
    if ((operands.narrowed >> shift & 0xF) != VM_TYPE_VARIABLE) continue;
    const char* error = nullptr;
    // The kind is the last four bytes of the 16-byte value.
    const int32_t type = VM_NarrowKind(VM_Read<uint32_t>(entries[side] + 12), &error);
    if (type < 0) {
      VM_Error(exec, "%s :%d: %s", handler, side + 1, error);
      continue;  // errors silenced: the operand stays a variable and selects no operation
    }
    // Replaces this side's nibble alone: the left operand (side 1, shift 4) clears 0xF0 and keeps
    // the right's low nibble.
    operands.narrowed = (operands.narrowed & ~(0xF << shift)) | type << shift;
  }
  return operands;
}
