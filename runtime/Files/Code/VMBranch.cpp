// Branches, which pump the window messages every 4,096th time, and the duplication and swapping
// of stack entries.
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/VMVerifier.h"
#include "runtime/Files/Code/VMWatchdog.h"
#include "runtime/Platform/MessagePump.h"

int32_t g_VMBranchCount = 0;

void VM_BranchCountReached(VMExec* exec) {
  ProcessMessages();  // a no-op off the main thread
  if ((g_VMBranchCount & 0xFFFF) == 0) VM_WatchdogCheck(exec);
}

uint8_t* VM_BranchCountReachedAt(uint32_t, uint8_t* top, const uint8_t*, VMExec* exec) {
  VM_BranchCountReached(exec);
  return top;
}

namespace {

// A branch on the bool entry on top.
uint8_t* Conditional(uint32_t word, uint8_t* top, VMExec* exec, bool onTrue) {
  if (!VM_HasEntries(exec, top, 4, onTrue ? "DoBT" : "DoBF")) return top;
  const bool truth = VM_Read<int32_t>(top) != 0;
  if (truth == onTrue) VM_TakeBranch(word, exec);
  return VM_CountBranchAt(top + 4, exec);
}

// The forms the translation installs for a branch word without an operand, whose size it knows.
// Its target was checked to lie on an instruction or at the code's end, which has an index entry
// (the end's number, whose join byte holds none): the table is read without the bounds.
[[gnu::always_inline]] inline void TakeCheckedBranch(uint32_t word, VMExec* exec) {
  const int32_t pc = int32_t(VM_BranchTarget(exec->pc - 4, word));
  exec->pc = pc;
  exec->threadIndex = VM_IndexTable(exec)[uint32_t(pc) / 4];
}
// The branch counted; what follows at once unless the count reached its turn (messages, the
// watchdog), which leaves it to the run loop.
[[gnu::always_inline]] inline uint8_t* CountThenGoOn(uint8_t* top, VMExec* exec) {
  if (VM_CountBranchQuietly()) return VM_GoOn<VMStep::kTook>(top, exec);
  return VM_BranchCountReachedAt(0, top, nullptr, exec);
}
uint8_t* PlainBranch(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  TakeCheckedBranch(word, exec);
  return CountThenGoOn(top, exec);
}
// kVerified: the code passed the stack check, which made sure the bool lies above the frame.
template <bool kOnTrue, bool kVerified>
uint8_t* PlainConditional(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  if (!kVerified && !VM_HasEntries(exec, top, 4, kOnTrue ? "DoBT" : "DoBF")) return top;
  if ((VM_Read<int32_t>(top) != 0) == kOnTrue) TakeCheckedBranch(word, exec);
  return CountThenGoOn(top + 4, exec);
}

// Their register forms.
uint8_t* PlainBranchOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  return VM_GoToTarget(top, e, at, slot);
}
template <bool kOnTrue, bool kVerified>
uint8_t* PlainConditionalOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const uint8_t* frame = reinterpret_cast<const uint8_t*>(e->frame);
  if (!kVerified && frame != nullptr && frame - top < 4) {
    return VM_RunPlain<PlainConditional<kOnTrue, false>, 4>(top, e, at, slot);
  }
  if ((VM_Read<int32_t>(top) != 0) == kOnTrue) return VM_GoToTarget(top + 4, e, at, slot);
  if (VM_CountBranchQuietly()) return VM_Next<4, VMStep::kTook>(top + 4, e, at, slot);
  return VM_BranchTurn(top + 4, e, at, at + 4, slot + 1);
}

uint8_t* Duplicate(uint32_t word, uint8_t* top, VMExec* exec) {
  const int32_t type = VM_TypeByte(word);
  int32_t width = 0;
  switch (type) {
    case 0: case 3: case 6: width = 8; break;
    case 1: case 2: case 4: width = 4; break;
    case 5: width = 16; break;
    default: return top;
  }
  const int64_t count = int64_t(word & 0x7FFF) + 1;
  const int64_t bytes = count * width;
  if (!VM_HasEntries(exec, top, bytes, "DoDup")) return top;
  if (!VM_MakeRoom(exec, &top, bytes)) return top;
  uint8_t* copy = top - bytes;
  if (type == VM_TYPE_VARIABLE) {
    // Through aligned values: the stack's values lie at 4-byte steps.
    for (int64_t i = 0; i < count; ++i) {
      const RValue from = VM_Read<RValue>(top + 16 * i);
      RValue to;
      RValue_CopyConstruct(&to, &from);
      std::memcpy(copy + 16 * i, &to, 16);
    }
  } else if (type == VM_TYPE_STRING) {
    for (int64_t i = 0; i < count; ++i) {
      const CountedString* source = VM_Read<CountedString*>(top + 8 * i);
      // A null entry stays null; a text is copied into a block of its own.
      CountedString* block = source != nullptr ? CountedString_Create(source->text != nullptr ? source->text : "")
                                               : nullptr;
      VM_Write<CountedString*>(copy + 8 * i, block);
    }
  } else {
    std::memcpy(copy, top, size_t(bytes));
  }
  return copy;
}

uint8_t* Swap(uint32_t word, uint8_t* top, VMExec* exec) {
  const int32_t type = VM_TypeByte(word);
  int32_t unit = 0;
  if (type == VM_TYPE_INT32) {
    unit = 4;
  } else if (type == VM_TYPE_VARIABLE) {
    unit = 16;
  } else {
    if (type <= VM_TYPE_STRING) Error_Report("Argument type %d currently unhandled by DoDup swap mode", type);
    return top;
  }
  const int32_t a = int32_t(word & 0x7FF) * unit;
  const int32_t b = int32_t(word >> 11 & 0xF) * unit;
  if (!VM_HasEntries(exec, top, int64_t(a) + b, "DoDup")) return top;
  uint8_t aside[0x7FF * 16];
  std::memcpy(aside, top, size_t(a));
  std::memmove(top, top + a, size_t(b));
  std::memcpy(top + b, aside, size_t(a));
  return top;
}

}  // namespace

uint8_t* VM_BranchTurn(uint8_t* top, VMExec* e, const uint8_t* at, const uint8_t* next, const VMThreadSlot* nextSlot) {
  const VMBuffer* buffer = e->buffer;
  VM_StoreBranchPlace(e, int32_t(at - buffer->codeWords), int32_t(next - buffer->codeWords),
                      int32_t(nextSlot - buffer->thread));
  return VM_BranchCountReachedAt(0, top, nullptr, e);
}

uint8_t* VM_DoB(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  VM_TakeBranch(word, exec);
  return VM_CountBranchAt(top, exec);
}

uint8_t* VM_DoBT(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  return Conditional(word, top, exec, true);
}

uint8_t* VM_DoBF(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  return Conditional(word, top, exec, false);
}

uint8_t* VM_DoDup(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  return (word & 0x8000) != 0 ? Swap(word, top, exec) : Duplicate(word, top, exec);
}

VMHandler VM_ChooseFastBranch(uint32_t word) {
  constexpr int32_t kOpBranch = 22, kOpBranchTrue = 23, kOpBranchFalse = 24;
  if (VM_IsBreak(word) || VM_HasOperand(word)) return nullptr;
  const int32_t op = VM_Operation(word);
  if (op == kOpBranch && VMHandlerTable[op] == VM_DoB) return PlainBranch;
  const bool verified = VM_StackVerifierOn();
  if (op == kOpBranchTrue && VMHandlerTable[op] == VM_DoBT) {
    return verified ? PlainConditional<true, true> : PlainConditional<true, false>;
  }
  if (op == kOpBranchFalse && VMHandlerTable[op] == VM_DoBF) {
    return verified ? PlainConditional<false, true> : PlainConditional<false, false>;
  }
  return nullptr;
}

VMRunOn VM_BranchRunOnOf(VMHandler handler, int32_t size) {
  if (size != 4) return nullptr;
  if (handler == PlainBranch) return PlainBranchOn;
  if (handler == PlainConditional<true, true>) return PlainConditionalOn<true, true>;
  if (handler == PlainConditional<true, false>) return PlainConditionalOn<true, false>;
  if (handler == PlainConditional<false, true>) return PlainConditionalOn<false, true>;
  if (handler == PlainConditional<false, false>) return PlainConditionalOn<false, false>;
  return nullptr;
}
