// The instruction handlers of the fixed table slots (pushes, pops, duplication, operators,
// comparison, branches, calls, with-statements, return and exit) and what they share: the variable reference of variable
// pushes and pops, and the checks that keep untrusted bytecode inside its own stack entries.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMHandler.h"

struct RValue;

// Slot handlers (VMHandler form).
uint8_t* VM_DoPush(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoPushLocal(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoPushGlobal(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoPushBuiltin(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoPushI(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoPop(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoPopNull(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoDup(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoConv(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoMul(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoDiv(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoRem(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoMod(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoAdd(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoSub(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoAnd(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoOr(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoXor(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoNeg(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoNot(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoShl(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoShr(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoSet(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoB(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoBT(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoBF(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoCall(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoPushEnv(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoPopEnv(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoRet(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
uint8_t* VM_DoExit(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);

// Instance scopes of a variable reference beyond those of VariableAccess.h.
constexpr int32_t VM_SCOPE_BUILTIN = -6;
constexpr int32_t VM_SCOPE_LOCAL = -7;
constexpr int32_t VM_SCOPE_LOCAL_SELF = -8;
constexpr int32_t VM_SCOPE_STACKTOP = -9;
constexpr int32_t VM_SCOPE_KEYED = -10;
constexpr int32_t VM_SCOPE_ENCLOSING_ARG = -13;
constexpr int32_t VM_SCOPE_UNSET = -14;
constexpr int32_t VM_SCOPE_ARG = -15;
constexpr int32_t VM_SCOPE_STATIC = -16;

constexpr int32_t VM_NO_INDEX = int32_t(0x80000000u);
constexpr uint32_t VM_REF_MAKE_ARRAY = 0x10000000u;
constexpr uint32_t VM_REF_SCOPE_IN_WORD = 0x20000000u;
constexpr uint32_t VM_REF_INSTANCE_ID = 0x40000000u;
constexpr uint32_t VM_REF_NO_INDEX = 0x80000000u;
constexpr uint32_t VM_REF_SLOT_MASK = 0x07FFFFFFu;

// A decoded variable reference and the entries it took from the stack.
struct VMVarRef {
  int32_t slot;
  int32_t scope;
  int32_t index;  // VM_NO_INDEX: the whole value
  bool make;
  bool grow;
  uint8_t* rest;  // the stack after the index and the scope
};

// The kind of a variable reference's target value as the stack-top and keyed scopes take it: a
// pointer that is not null (a native handle, an array cell) names no object, so it counts as
// undefined, which cannot be resolved.
inline uint32_t VM_TargetKind(const RValue* target) {
  const uint32_t kind = RValue_Kind(target);
  return kind == KIND_PTR && target->ptr != nullptr ? uint32_t(KIND_UNDEFINED) : kind;
}

// Decodes the reference of a variable push (`forPop` false) or pop. An index is taken when bit
// 31 is clear, and for a push also when bits 31 and 28 are both set. Answers false after a report
// when the entries it needs are not on the stack.
bool VM_DecodeVarRef(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec, bool forPop,
                     VMVarRef* ref);

// True when `bytes` of entries lie on the stack of the running function (between `top` and its
// frame); otherwise the refusal is reported through VM_Error naming the handler and the entry.
// Out of line, and the refusal answered here, so that a handler keeps nothing across the report.
[[gnu::noinline, gnu::cold]] void VM_ReportMissingEntries(VMExec* exec, const uint8_t* top, int64_t bytes,
                                                          const char* handler);
inline bool VM_HasEntries(VMExec* exec, const uint8_t* top, int64_t bytes, const char* handler) {
  const uint8_t* end = reinterpret_cast<const uint8_t*>(exec->frame);
  if (end == nullptr || (end - top) >= bytes) return true;
  VM_ReportMissingEntries(exec, top, bytes, handler);
  return false;
}
// True when `bytes` may be pushed below `top`; grows the block when they may not. `*top` (and
// every stack position the frames keep) moves with the growth.
bool VM_MakeRoom(VMExec* exec, uint8_t** top, int64_t bytes);

// The name of a variable for messages ("<unknown variable>" when it has none).
const char* VM_VariableName(int32_t slot);
// The index of the built-in "argument_relative" (the first global built-in), or -1. Every
// argument read asks: it is looked up again only after the names changed.
extern int32_t g_VMArgumentRelative;
extern uint32_t g_VMArgumentRelativeGeneration;  // the name generation it was found in; 0 none
int32_t VM_FindArgumentRelativeIndex();
inline int32_t VM_ArgumentRelativeIndex() {
  return g_VMArgumentRelativeGeneration == g_VariableNameGeneration ? g_VMArgumentRelative : VM_FindArgumentRelativeIndex();
}
// The same without the lookup: -1 while the names changed since it was found. For fast paths whose
// way out (the general read) looks it up again, so that they make no call and save no registers.
inline int32_t VM_CachedArgumentRelativeIndex() {
  return g_VMArgumentRelativeGeneration == g_VariableNameGeneration ? g_VMArgumentRelative : -1;
}
// The slot of "argument0" as the fast paths read it: an argument variable's number is its slot
// less this, taken unsigned, so that one comparison with the count refuses every slot that names
// no passed argument. 0x80000000 (above any count, whatever the slot) while the names changed
// since it was found (Variable_NamesChanged forgets it) or there is no "argument_relative".
extern uint32_t g_VMArgumentZero;
constexpr uint32_t VM_NO_ARGUMENT_ZERO = 0x80000000u;
inline uint32_t VM_CachedArgumentZero() { return g_VMArgumentZero; }
// The data file's text of string-table entry `index`, null when it has none; `*inside` false
// when the index lies outside the table.
const char* VM_DataString(int32_t index, bool* inside);

// A native call's result (a built-in's, an extension's, a native method's) into its stack slot,
// which may lie at an odd 4-byte step: read field by field, as the callee writes it (a payload and
// a kind over the undefined value), and written whole. A read of the whole would wait for those
// writes to reach the cache.
inline void VM_StoreCallResult(uint8_t* slot, const RValue& result) {
  RValue whole;
  RValue_StoreWhole(&whole, uint64_t(VM_LoadAlone(result.i64)), VM_LoadAlone(result.flags), VM_LoadAlone(result.kind));
  std::memcpy(slot, &whole, sizeof whole);
}

// Releases a value and makes it undefined.
void VM_ReleaseToUndefined(RValue* value);
// The same for the value entry at `at`, which may lie at an odd 4-byte step of the stack (it is
// read aligned).
void VM_ReleaseEntryToUndefined(uint8_t* at);
// The handler number of the instruction at byte offset `pc`; at the code's end the end's (whose
// join byte holds none), 0 outside the code. One unsigned comparison covers both bounds, and the
// offset is then known not to be negative.
inline int32_t VM_ThreadIndexOf(int32_t pc, const VMExec* exec) {
  const VMBuffer* buffer = exec->buffer;
  return uint32_t(pc) <= uint32_t(buffer->codeSize) && buffer->indexTable != nullptr
             ? buffer->indexTable[uint32_t(pc) / 4]
             : 0;
}
// Moves pc by the branch word's offset and keeps the handler index in step. pc is past the word
// and its operand here: the target counts from the word.
inline void VM_TakeBranch(uint32_t word, VMExec* exec) {
  const int32_t pc = int32_t(VM_BranchTarget(exec->pc - VM_InstructionSize(word), word));
  exec->pc = pc;
  exec->threadIndex = VM_ThreadIndexOf(pc, exec);
}

// Every branch is counted after it is taken (so that a watchdog report that ends the run is not
// undone): the window messages are pumped every 4,096th time, the watchdog asked every 65,536th.
extern int32_t g_VMBranchCount;
void VM_BranchCountReached(VMExec* exec);
inline void VM_CountBranch(VMExec* exec) {
  g_VMBranchCount = int32_t(uint32_t(g_VMBranchCount) + 1);
  if ((g_VMBranchCount & 0xFFF) == 0) VM_BranchCountReached(exec);
}
// VM_CountBranch for a handler that answers `top` next: the rare turn is a jump to an out-of-line
// form that answers it, so that the handler keeps nothing across the call. The form takes its
// arguments where a handler has them (the first and third unused), so the handler moves none.
[[gnu::noinline, gnu::cold]] uint8_t* VM_BranchCountReachedAt(uint32_t, uint8_t* top, const uint8_t*, VMExec* exec);
inline uint8_t* VM_CountBranchAt(uint8_t* top, VMExec* exec) {
  g_VMBranchCount = int32_t(uint32_t(g_VMBranchCount) + 1);
  if ((g_VMBranchCount & 0xFFF) == 0) return VM_BranchCountReachedAt(0, top, nullptr, exec);
  return top;
}
// The count alone; false when it reached the turn of VM_BranchCountReached, which the caller
// then calls.
inline bool VM_CountBranchQuietly() {
  g_VMBranchCount = int32_t(uint32_t(g_VMBranchCount) + 1);
  return (g_VMBranchCount & 0xFFF) != 0;
}

// Calls registered built-in `id` with the argc arguments on top; the result replaces them. An id
// the registry does not hold is refused through VM_Error.
uint8_t* VM_CallBuiltin(int32_t id, int32_t argc, uint8_t* top, VMExec* exec);

// The turn of a with-statement's pass to its next gathered instance, as its closing instruction
// (`word`, not the form that leaves the statement) takes it at `top`, the pass's record: true when
// the innermost record is the array's right there and an instance is left to visit, which becomes
// self; false leaves everything to the closing instruction.
bool VM_WithTurnToNext(uint32_t word, uint8_t* top, VMExec* exec);
// The same turn again, for a caller that took the last one at the same `top` and has run nothing
// since but in-place stores (which run no code): the record is still the one that turn checked,
// so only the pass's cursor is read.
bool VM_WithTurnAgain(uint8_t* top, VMExec* exec);
// Forgets the with-statements an ending invocation left open.
void VM_ForgetWithRecords(const VMExec* exec);
