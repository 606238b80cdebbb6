/*
 * Replaces seven entries of VMHandlerTable with minimal handlers and restores the table on
 * destruction. Each handler gets the stack top and returns the new one; the stack grows downwards
 * in 16-byte values, so a push subtracts 16.
 */
#include "tests/support/bytecode/TestHandlers.h"

#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VM_Exec.h"

namespace bytecode {
namespace {

RValue* Top(uint8_t* top) { return reinterpret_cast<RValue*>(top); }

uint8_t* PushReal(uint32_t word, uint8_t* top, const uint8_t*, VMExec*) {
  top -= 16;
  RValue_StoreWholeReal(Top(top), VM_Immediate(word), KIND_NUMBER);
  return top;
}

uint8_t* Add(uint32_t, uint8_t* top, const uint8_t*, VMExec*) {
  const double sum = Top(top)->real + Top(top + 16)->real;
  top += 16;
  RValue_StoreWholeReal(Top(top), sum, KIND_NUMBER);
  return top;
}

uint8_t* PushArgument(uint32_t word, uint8_t* top, const uint8_t*, VMExec*) {
  top -= 16;
  RValue_CopyConstruct(Top(top), &g_ScriptArguments.values[word & 0xFFFF]);
  return top;
}

// The old argument is released first; the raw copy then moves the stack value, reference included,
// so the popped slot must not be freed.
uint8_t* PopArgument(uint32_t word, uint8_t* top, const uint8_t*, VMExec*) {
  RValue* argument = &g_ScriptArguments.values[word & 0xFFFF];
  RValue_FreeIfRef(argument);
  std::memcpy(static_cast<void*>(argument), top, 16);
  return top + 16;
}

// The -4 is there because pc already stands past the branch word: a branch at 8 with offset 3 has
// pc 12 and lands on 20. threadIndex has to follow each change of pc.
uint8_t* Jump(uint32_t word, uint8_t* top, VMExec* exec) {
  exec->pc += 4 * VM_BranchOffset(word) - 4;
  exec->threadIndex = VM_IndexTable(exec)[exec->pc / 4];
  return top;
}

uint8_t* Branch(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) { return Jump(word, top, exec); }

uint8_t* BranchFalse(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  const bool zero = Top(top)->real == 0.0;
  top += 16;
  return zero ? Jump(word, top, exec) : top;
}

// The value is copied out before the frame is popped, then stored in a new slot below the restored
// top.
uint8_t* Return(uint32_t, uint8_t* top, const uint8_t*, VMExec* exec) {
  if (exec->depth == 0) {
    exec->pc = VM_CodeSize(exec);
    return top;
  }
  RValue value{};
  std::memcpy(static_cast<void*>(&value), top, 16);
  uint8_t* slot = VM_PopFrame(top, exec) - 16;
  std::memcpy(slot, &value, 16);
  return slot;
}

}  // namespace

TestHandlers::TestHandlers() {
  // Slots are the low five bits of the opcode byte: 0x84 uses 4, 0xB8 uses 24.
  std::memcpy(saved_, VMHandlerTable, sizeof saved_);
  VMHandlerTable[4] = PushReal;
  VMHandlerTable[6] = PushArgument;
  VMHandlerTable[12] = Add;
  VMHandlerTable[21] = PopArgument;
  VMHandlerTable[22] = Branch;
  VMHandlerTable[24] = BranchFalse;
  VMHandlerTable[28] = Return;
}
TestHandlers::~TestHandlers() { std::memcpy(VMHandlerTable, saved_, sizeof saved_); }

}  // namespace bytecode
