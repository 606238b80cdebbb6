// The register contract of the forms that go on into the next instruction themselves: the single
// instructions' and the fused runs' (VMFusedRunOn.h). Such a form is entered with its place in registers: the stack top, the context, its
// instruction's address and its slot in the buffer's thread (one slot per handler number, in
// step with the handler table). On its common way it reads and stores nothing of the context's
// place (pc, handler number, running instruction): it hands the next instruction's address and
// slot on to that slot's form, so that a run of such forms keeps its place in registers from
// instruction to instruction. Every other way first stores the place as the run loop would have
// stored it before running the instruction, then takes the handler's own (VMHandler) form: so a
// report, the watchdog, a raise and the run loop see what they saw before.
//
// The slot type and the form's type are in VMHandler.h.
//
// A slot whose handler has no register form holds VM_RunJoined, which stores the place and runs
// the handler at once where its join byte lets it (as VM_GoOn did), else leaves it to the run
// loop, or VM_AtOnce for a handler that may always run at once. The run loop and the debug loop
// keep the handler contract; a fused handler, entered from them, hands its run to its form.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandler.h"
#include "runtime/Files/Code/VMHandlers.h"

// The slot form of a handler without a register form (and of the code's end).
uint8_t* VM_RunJoined(uint8_t* top, VMExec* exec, const uint8_t* at, const VMThreadSlot* slot);

// The register forms the handler files give for their handlers: the form of `handler` for an
// instruction of `size` bytes, or null.
VMRunOn VM_PushRunOnOf(VMHandler handler, int32_t size);
VMRunOn VM_FastRunOnOf(VMHandler handler, int32_t size);
VMRunOn VM_CompareRunOnOf(VMHandler handler, int32_t size);
VMRunOn VM_ArithmeticRunOnOf(VMHandler handler, int32_t size);
VMRunOn VM_BranchRunOnOf(VMHandler handler, int32_t size);
VMRunOn VM_FastPushRunOnOf(VMHandler handler, int32_t size);
// The register form of the fused run the translation chose for the instruction at byte `off` of
// `code` (its tables `index` and `table` filled), or null (VMFusedRunOn.h).
VMRunOn VM_FusedRunOnOf(const uint8_t* code, int32_t off, const int32_t* index, const VMHandler* table);
// The run at once (VM_AtOnce) of the other fused runs, or null.
VMRunOn VM_FusedAtOnceOf(VMHandler handler);

// Leaves the run to the run loop at the instruction at `at` (slot `slot`): its place stored as the
// place of the instruction to run next. Out of line in the register form, so that a form moves
// none of its arguments for it.
[[gnu::noinline, gnu::cold]] uint8_t* VM_LeaveAt(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot);

// The place the run loop stores before it runs the instruction at `at` (`size` bytes, slot
// `slot`): the running instruction, the position after it and the next handler number.
[[gnu::always_inline]] inline void VM_StorePlace(VMExec* e, const uint8_t* at, int32_t size, const VMThreadSlot* slot) {
  const VMBuffer* buffer = e->buffer;
  const int32_t pc = int32_t(at - buffer->codeWords);
  e->instrPc = pc;
  e->pc = pc + size;
  e->threadIndex = int32_t(slot - buffer->thread) + 1;
}

// A register form's other way: the place stored, then the handler's own form.
template <VMHandler kHandler, int32_t kSize>
[[gnu::always_inline]] inline uint8_t* VM_RunPlain(uint8_t* top, VMExec* e, const uint8_t* at,
                                                   const VMThreadSlot* slot) {
  VM_StorePlace(e, at, kSize, slot);
  return kHandler(VM_Read<uint32_t>(at), top, at + 4, e);
}

// The slot form of a handler without a register form that may be run at once (its join kind is
// one), `kSize` its instruction's bytes: as VM_RunJoined runs it, without the join byte and the
// handler table.
template <VMHandler kHandler, int32_t kSize>
uint8_t* VM_AtOnce(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  return VM_RunPlain<kHandler, kSize>(top, e, at, slot);
}

// Runs the instruction at `at` (slot `slot`) at once where the native stack has room; otherwise
// leaves it to the run loop. kStep as VM_GoOn's: after a push the value stack's headroom is asked.
template <VMStep kStep>
[[gnu::always_inline]] inline uint8_t* VM_RunOnAt(uint8_t* top, VMExec* e, const uint8_t* at,
                                                  const VMThreadSlot* slot) {
  // Going on is the usual way: laid out straight, so that it takes no branch but its jump.
  if (!VM_RoomToRunOn(e) || (kStep == VMStep::kPushed && VM_LacksHeadroom(top, e))) [[unlikely]] {
    return VM_LeaveAt(top, e, at, slot);
  }
  return slot->run(top, e, at, slot);
}

// After a register form's common way: the instruction after it (`kSize` bytes on) at once.
template <int32_t kSize, VMStep kStep = VMStep::kPushed>
[[gnu::always_inline]] inline uint8_t* VM_Next(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  return VM_RunOnAt<kStep>(top, e, at + kSize, slot + 1);
}

// A register form built from a handler's common way: `kWork` (word, top, operand, context) answers
// the new stack top, or null where the handler's own form must answer. It reads none of the
// context's place and reports nothing.
template <auto kWork, VMHandler kHandler, int32_t kSize, VMStep kStep>
uint8_t* VM_RunOnForm(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  if (uint8_t* result = kWork(VM_Read<uint32_t>(at), top, at + 4, e)) return VM_Next<kSize, kStep>(result, e, at, slot);
  return VM_RunPlain<kHandler, kSize>(top, e, at, slot);
}

// A branch's register form's way when the count reached its turn (the branch at `at` going on
// at `next`, slot `nextSlot`): the place the branch would have left stored, then the turn. Out of
// line in the register form, so that a form keeps nothing across it.
[[gnu::noinline, gnu::cold]] uint8_t* VM_BranchTurn(uint8_t* top, VMExec* e, const uint8_t* at, const uint8_t* next,
                                                    const VMThreadSlot* nextSlot);

// The branch at `at` (slot `slot`) to its target, counted: the target's run at once, or, when the
// count reached its turn, the place the branch would have left stored for the turn.
[[gnu::always_inline]] inline uint8_t* VM_GoToTarget(uint8_t* top, VMExec* e, const uint8_t* at,
                                                     const VMThreadSlot* slot) {
  const uint8_t* const target = VM_JumpCode(at, slot);
  const VMThreadSlot* const next = VM_JumpSlot(slot);
  if (!VM_CountBranchQuietly()) [[unlikely]] return VM_BranchTurn(top, e, at, target, next);
  return VM_RunOnAt<VMStep::kTook>(top, e, target, next);
}
