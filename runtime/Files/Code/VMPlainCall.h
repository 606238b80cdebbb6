// The plain script call by id and the plain return, inline both in their own handlers and in the
// fused runs that end in them. A run hands the call the caller's place in registers (the position
// after the call and its next handler number), which go straight into the new frame, and the
// return the value it returns, which goes straight into the caller's slot: neither is stored in
// the invocation first. A report, the watchdog, a raise or the debugger reads the caller's place
// from the frame once the call has pushed it; every other way first stores the place as the run
// loop would have stored it (and the value on the stack), then takes the instruction's own way.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/ScriptTable.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFramePop.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Platform/ProfilerSections.h"

// Every call by id but the plain one, and the plain call of a callee with locals cells (VMCall.cpp);
// both read the caller's place from the invocation. kAtOnce as VM_PlainScriptCall's.
template <bool kAtOnce>
uint8_t* VM_CallInFull(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
template <bool kAtOnce>
uint8_t* VM_CallWithCells(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec, CCode* callee,
                          VMBuffer* buffer);
// Every return but the plain one (VMReturn.cpp), its value on top.
template <bool kThenRun>
uint8_t* VM_ReturnInFull(uint32_t word, uint8_t* top, VMExec* exec);

// The caller's place a call keeps: its position after the call and its next handler number.
struct VMCallPlace {
  int32_t pc;
  int32_t next;
};

// The caller's state into `frame`, just below the callee's arguments at sp (`shift` bytes moved
// down), the caller at the place `place` answers; the callee's code and arguments into
// the invocation (VM_EnterCallee sets its position). Its locals, self's prototype and the depth
// are the caller's. What only a full return reads (a constructor's self) is written by the call
// that sets the full mark.
// `place` answers the caller's place: read first, so that it need not be held in registers before.
template <typename Place>
[[gnu::always_inline]] inline VMFrame* VM_PushFrameAt(CCode* callee, VMBuffer* buffer, int32_t argc, uint8_t* sp,
                                                      uint32_t shift, VMExec* e, Place place) {
  const VMCallPlace caller = place();
  g_ScriptArguments.values = reinterpret_cast<RValue*>(sp);
  VMFrame* frame = reinterpret_cast<VMFrame*>(sp) - 1;
  // The 4-byte fields one by one: packed into wider stores they would take more instructions.
  frame->marker = VM_FRAME_MARKER ^ shift;  // the shift clears VM_FRAME_MARK_UNSHIFTED
  VM_StoreAlone(frame->pc, caller.pc);
  VM_StoreAlone(frame->threadIndex, caller.next);
  VM_StoreAlone(frame->argCount, g_ScriptArguments.count);
  // The caller's arguments lie above its frame: the pointer to it tells both.
  frame->caller = e->frame;  // a run always has one
  frame->self = e->self;
  frame->other = e->other;
  frame->code = e->code;
  frame->buffer = e->buffer;
  frame->tryRecords = nullptr;
  frame->locals = e->locals;

  // Alone too: packed in pairs into vector stores, they would take more instructions.
  VM_StoreAlone(e->code, callee);
  VM_StoreAlone(e->buffer, buffer);
  VM_StoreAlone(e->frame, frame);
  VM_StoreAlone(e->args, reinterpret_cast<RValue*>(sp));
  e->argCount = argc;
  g_ScriptArguments.count = argc;
  g_CurrentArrayOwner = reinterpret_cast<uintptr_t>(e->self);
  return frame;
}

// The callee's position: its first instruction, number 0 of its translation, which follows in the
// same turn by its thread slot (VM_RunAtOnce) where it is joined: a run that starts a call itself
// only with room on the native stack. kAtOnce: the call of a fused run; kGoOn: the plain call's own
// forms. Without either (a call from the run loop's ways) the run loop takes it.
template <bool kAtOnce, bool kGoOn = false>
[[gnu::always_inline]] inline uint8_t* VM_EnterCallee(VMFrame* frame, const VMBuffer* buffer, VMExec* e) {
  if constexpr (kAtOnce || kGoOn) {
    const uint8_t join = buffer->joins[0];
    const VMJoin kind = VM_JoinKind(join);
    if (kind != VM_JOIN_NONE && (kind != VM_JOIN_CALLS || VM_RoomToRunOn(e))) {
      return VM_RunAtOnce(reinterpret_cast<uint8_t*>(frame), e, buffer, 0, 0, join);
    }
  }
  VM_StoreAlone(e->pc, 0);
  VM_StoreAlone(e->threadIndex, 0);
  return reinterpret_cast<uint8_t*>(frame);
}

// The plain call of the script the call word (`word`, operand at `operand`) names, the caller at
// the place `place` answers (VMCallPlace): the script's code prepared, every argument it
// declares passed and lying aligned, no locals cells to take (a callee with cells, whose cells fit,
// goes on in VM_CallWithCells), no constructor, trace or profiler, and room for the frame. The
// first three the buffer's set-up tells (the first call, a full one, made it). kAtOnce: the call
// of a fused run, installed only in code the verifier checked, whose calls find their arguments
// above the frame. `store` stores the caller's place in the invocation before any other way.
template <bool kAtOnce, typename Place, typename StorePlace>
[[gnu::always_inline]] inline uint8_t* VM_PlainScriptCall(uint32_t word, uint8_t* top, const uint8_t* operand,
                                                          VMExec* exec, Place place, StorePlace store) {
  const int32_t argc = int32_t(word & 0xFFFF);
  const CScript* script = Script_Get(VM_Read<int32_t>(operand) - SCRIPT_ID_BASE);
  CCode* callee = script != nullptr ? script->GetCode() : nullptr;
  VMBuffer* buffer = callee != nullptr ? callee->code : nullptr;
  const uint8_t* frameAt = reinterpret_cast<const uint8_t*>(exec->frame);
  if (buffer == nullptr || argc < buffer->plainCallArgs || g_ScriptCallTrace || g_ProfilerActive ||
      reinterpret_cast<uintptr_t>(top) - (sizeof(VMFrame) + VM_STACK_HEADROOM) < reinterpret_cast<uintptr_t>(exec->stack) ||
      (!kAtOnce && frameAt - top < int64_t(argc) * 16) || (reinterpret_cast<uintptr_t>(top) & 7) != 0) {
    store();
    return VM_CallInFull<kAtOnce>(word, top, operand, exec);
  }
  const int32_t cells = buffer->plainCallCells;
  if (cells > 0) {
    store();
    return VM_CallWithCells<kAtOnce>(word, top, operand, exec, callee, buffer);
  }
  VMFrame* frame = VM_PushFrameAt(callee, buffer, argc, top, 0, exec, place);
  // VM_PendingLocals of no cells, or none at all: either state whole from a constant.
  static constexpr VMLocalsState kNone{.object = nullptr, .borrowed = 1};
  static constexpr VMLocalsState kEmpty{
      .object = nullptr, .slots = g_VMNoLocalCells, .mark = -1, .slotCount = 0, .borrowed = 0, .form = VM_LOCALS_CALL};
  exec->locals = cells == VM_PLAIN_NO_LOCALS ? kNone : kEmpty;
  ++exec->depth;
  return VM_EnterCallee<kAtOnce, !kAtOnce>(frame, buffer, exec);
}

// Where the caller goes on: its buffer, position and handler number, read from its frame before
// the pop (or from the invocation after the full one).
struct VMCallerPlace {
  const VMBuffer* buffer;
  int32_t pc;
  int32_t next;
};

// The returned value into the caller's slot; kThenRun: the caller's next run follows in the same
// turn, when it is a plain one or (with room on the native stack) one that goes on further, and
// any other next instruction by its thread slot (VM_GoOn) where the native stack has room.
// kPlace: the caller's position and handler number are stored here (a plain pop leaves them).
// `value` null: the value lies in the slot already.
template <bool kThenRun, bool kPlace = false>
[[gnu::always_inline]] inline uint8_t* VM_DeliverToCaller(uint8_t* slot, const VMWholeHalves* value, VMExec* exec,
                                                          const VMCallerPlace& caller) {
  if constexpr (kThenRun) {
    const uint8_t join = caller.buffer->joins[caller.next];
    const VMJoin kind = VM_JoinKind(join);
    if (kind != VM_JOIN_NONE && (kind == VM_JOIN_PLAIN || VM_RoomToRunOn(exec))) {
      return VM_RunAtOnce(slot, exec, caller.buffer, caller.pc, caller.next, join, value);
    }
  }
  if constexpr (kPlace) {
    VM_StoreAlone(exec->pc, caller.pc);
    VM_StoreAlone(exec->threadIndex, caller.next);
  }
  if (value != nullptr) VM_WriteHalves(slot, *value);
  if constexpr (kThenRun) return VM_GoOn(slot, exec);
  return slot;
}

// The plain return of `value` from a called function whose frame pops plainly (VM_IsPlainReturn):
// the value into the caller's slot, the frame popped, the caller's next run at once where it may
// (kThenRun). The value goes into the slot before the caller's state is read, so that it is not
// held across the pop (which would keep registers that the pop then has to save). The slot lies
// past what a plain pop reads of the frame: above it, or over the last fields that only the full
// return reads.
template <bool kThenRun>
[[gnu::always_inline]] inline uint8_t* VM_ReturnPlainly(VMWholeHalves value, VMExec* exec) {
  const VMFrame* frame = exec->frame;
  uint8_t* const slot = reinterpret_cast<uint8_t*>(exec->frame) + sizeof(VMFrame) + 16 * size_t(exec->argCount) - 16;
  VM_WriteHalves(slot, value);
  const VMCallerPlace caller{frame->buffer, frame->pc, frame->threadIndex};
  VM_PopPlainFrameInline(exec);
  return VM_DeliverToCaller<kThenRun, true>(slot, nullptr, exec, caller);
}

// The return of `value` for a fused run that has made sure its return's word is that of a whole
// value: plainly where the frame pops plainly; otherwise the value goes on the stack below `top`
// and `store` stores the return's place, then the full return. A run's first frame never pops
// plainly (its marker is the full one), so a plain return is always a called function's, whose
// frame is never null.
// The value is taken by value: a reference to the caller's temporary would keep that alive across
// the full return, which then could not be a jump.
template <typename StorePlace>
[[gnu::always_inline]] inline uint8_t* VM_ReturnThenRun(uint32_t word, VMWholeHalves value, uint8_t* top, VMExec* exec,
                                                        StorePlace store) {
  // The marker first: the run's last return (its first frame's) goes the full way at once.
  if (exec->frame->marker != VM_FRAME_MARKER || !VM_IsPlainReturn(exec)) {
    VM_WriteHalves(top - 16, value);
    store();
    return VM_ReturnInFull<true>(word, top - 16, exec);
  }
  return VM_ReturnPlainly<true>(value, exec);
}
