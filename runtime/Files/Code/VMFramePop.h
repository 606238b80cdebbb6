// The way back from a script call: the callee's locals, try records and arguments are given
// back and the caller's state comes back from its frame. Inline, so that the return instruction
// runs it without a call; VM_PopFrame is the same for everything else.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Platform/ProfilerSections.h"

// Out of line: the rare and the long ways.
[[noreturn]] void VM_AbortLostMarker();
void VM_FreeLocalsObject(KVObjectBase* object, bool keepSmallMap);
void VM_FreeTryRecords(VMFrame* frame);
// Gives back the with-statements' lists of gathered instances open at `at` (a frame, or a try's
// stack position) or below it.
void VM_ReleaseWithRecords(const VMExec* exec, const void* at);
// The bytes of the with-statement record whose last entry lies at `top` (read from its entries),
// 0 when the entries there are not a record's.
int32_t VM_WithRecordBytes(const uint8_t* top);

// The running function's own locals object (if it was made) and its frame array are given back.
inline void VM_FreeOwnedLocals(VMExec* e, bool keepSmallMap) {
  VMLocalsState& locals = e->locals;
  if (locals.borrowed == 0 && locals.object != nullptr) VM_FreeLocalsObject(locals.object, keepSmallMap);
  VM_ReleaseLocalSlots(locals);
  locals = VMLocalsState{};
}

// The caller's state back from `frame`, read whole before any of it is stored: stores into the
// invocation would otherwise make every later read of the frame wait for them. kPrepare: the
// caller's code may still need its tables (a plain return has checked that it does not).
// kPosition: its position and handler number too (a plain return stores them itself, once:
// where the caller's next run follows at once, that run's own).
// Answers the caller's frame, read before the stores, so that the caller's arguments need not read
// it again.
template <bool kPrepare, bool kPosition = true>
[[gnu::always_inline]] inline VMFrame* VM_TakeCallerState(VMExec* e, const VMFrame* frame) {
  CCode* const code = frame->code;
  VMBuffer* const buffer = frame->buffer;
  VMFrame* const caller = frame->caller;
  if constexpr (kPrepare) {
    // Prepared when it was entered.
    if (buffer->handlers == nullptr) buffer->PrepareThreadedCode(code != nullptr ? code->name : nullptr);
  }
  e->self = frame->self;
  e->other = frame->other;
  e->code = code;
  if constexpr (kPosition) {
    e->pc = frame->pc;
    e->threadIndex = frame->threadIndex;
  }
  e->locals = frame->locals;
  // Alone: packed into one vector store, the two would take more instructions.
  VM_StoreAlone(e->buffer, buffer);
  VM_StoreAlone(e->frame, caller);  // only the base frame has none
  return caller;
}

// The caller's arguments become the running ones again: they lie above `caller`, the frame's caller.
inline void VM_TakeCallerArguments(VMExec* e, const VMFrame* frame, const VMFrame* caller) {
  RValue* const callerArgs = VM_ArgumentsAbove(caller);
  e->args = callerArgs;
  e->argCount = frame->argCount;
  g_ScriptArguments.values = callerArgs;
  g_ScriptArguments.count = frame->argCount;
  g_CurrentArrayOwner = reinterpret_cast<uintptr_t>(e->self);
}

// Pops the running function's frame; answers the caller's stack position just above the callee's
// arguments.
[[gnu::always_inline]] inline uint8_t* VM_PopFrameInline(VMExec* e) {
  if (g_ProfilerActive) Profiler::EndMarker();
  VMFrame* frame = e->frame;
  const uint32_t marker = frame->marker;
  if (!VM_FrameMarkerIntact(marker)) VM_AbortLostMarker();
  --e->depth;
  uint8_t* const at = reinterpret_cast<uint8_t*>(frame);
  if (frame->buffer == nullptr) return at + sizeof(VMFrame);
  if (VM_FrameGathered(marker)) VM_ReleaseWithRecords(e, frame);
  const int32_t returningArgs = e->argCount;
  if ((marker & VM_FRAME_MARK_FULL) != 0 && frame->constructed != nullptr) {
    frame->constructed->prototype = frame->savedPrototype;
  }
  VM_FreeOwnedLocals(e, false);
  const VMFrame* const caller = VM_TakeCallerState<true>(e, frame);
  if (frame->tryRecords != nullptr) VM_FreeTryRecords(frame);
  RValue* const returningValues = g_ScriptArguments.values;
  const int32_t returningCount = g_ScriptArguments.count;
  for (int32_t i = 0; i < returningCount; ++i) {
    RValue_FreeIfRef(&returningValues[i]);
    RValue_StoreWhole(&returningValues[i], 0, 0, KIND_UNDEFINED);
  }
  VM_TakeCallerArguments(e, frame, caller);
  return at + sizeof(VMFrame) + 16 * size_t(returningArgs) + VM_FrameShift(marker);
}

// A return that gives back nothing but scalars and the frame array (asked within a call, whose
// frame is never null and holds its caller's buffer): a called function's intact frame that no
// with-statement gathered instances in, no try block was entered in, no constructor's call
// pushed and no call moved (the plain marker says all four), no locals object or profiler, and
// arguments that hold no references. Its pop calls nothing. The caller's code is prepared: it
// was running, and a buffer keeps its tables until it is destroyed.
inline bool VM_IsPlainReturn(const VMExec* e) {
  const VMFrame* frame = e->frame;
  if (frame->marker != VM_FRAME_MARKER || g_ProfilerActive) return false;
  // The object first: a function whose locals object was never made is the usual one.
  if (e->locals.object != nullptr && e->locals.borrowed == 0) return false;
  // The first two arguments looked at without the loop, which the usual call never enters.
  const RValue* const values = g_ScriptArguments.values;
  const int32_t count = g_ScriptArguments.count;
  if (count > 0 && RValue_IsRefKind(values[0].kind)) return false;
  if (count > 1 && RValue_IsRefKind(values[1].kind)) return false;
  for (int32_t i = 2; i < count; ++i) {
    if (RValue_IsRefKind(values[i].kind)) return false;
  }
  return true;
}

// VM_PopFrameInline for a plain return, but for the caller's position and handler number, which
// the caller stores. Its arguments hold no references, so they are left as they are: they lie
// below the caller's stack position from here on.
[[gnu::always_inline]] inline uint8_t* VM_PopPlainFrameInline(VMExec* e) {
  VMFrame* const frame = e->frame;
  --e->depth;
  const int32_t returningArgs = e->argCount;
  VM_ReleaseLocalSlots(e->locals);
  VM_TakeCallerArguments(e, frame, VM_TakeCallerState<false, false>(e, frame));
  return reinterpret_cast<uint8_t*>(frame) + sizeof(VMFrame) + 16 * size_t(returningArgs);
}
