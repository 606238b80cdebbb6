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

// The running function's own locals object (if it was made) and its frame array are given back.
inline void VM_FreeOwnedLocals(VMExec* e, bool keepSmallMap) {
  VMLocalsState& locals = e->locals;
  if (locals.borrowed == 0 && locals.object != nullptr) VM_FreeLocalsObject(locals.object, keepSmallMap);
  VM_ReleaseLocalSlots(locals);
  locals = VMLocalsState{};
}

// Pops the running function's frame; answers the caller's stack position just above the callee's
// arguments.
[[gnu::always_inline]] inline uint8_t* VM_PopFrameInline(VMExec* e) {
  if (g_ProfilerActive) Profiler::EndMarker();
  VMFrame* frame = e->frame;
  if (frame->marker != VM_FRAME_MARKER) VM_AbortLostMarker();
  --e->depth;
  uint8_t* const at = reinterpret_cast<uint8_t*>(frame);
  if (frame->buffer == nullptr) return at + sizeof(VMFrame);
  const int32_t returningArgs = e->argCount;
  if (e->code != nullptr && e->code->IsConstructor() && e->self != nullptr) {
    e->self->prototype = frame->savedPrototype;
  }
  VM_FreeOwnedLocals(e, false);
  // The caller's state is read whole before any of it is stored: stores into the invocation
  // would otherwise make every later read of the frame wait for them.
  uint8_t* const top = e->stack + e->stackSize;
  CCode* const code = frame->code;
  VMBuffer* const buffer = frame->buffer;
  const int32_t frameOffset = frame->frameOffset;
  const int32_t callerArgCount = frame->argCount;
  RValue* const callerArgs = reinterpret_cast<RValue*>(top - frame->argsOffset);
  if (buffer->handlers == nullptr) buffer->PrepareThreadedCode(frame->name);  // prepared when it was entered
  e->self = frame->self;
  e->other = frame->other;
  e->code = code;
  e->pc = frame->pc;
  e->threadIndex = frame->threadIndex;
  e->name = frame->name;
  e->locals = frame->locals;
  e->buffer = buffer;
  e->frame = frameOffset < 0 ? nullptr : reinterpret_cast<VMFrame*>(top - frameOffset);
  e->codeWords = buffer->codeWords;
  e->codeSize = buffer->codeSize;
  e->handlers = buffer->handlers;
  e->indexTable = buffer->indexTable;
  if (frame->tryRecords != nullptr) VM_FreeTryRecords(frame);
  RValue* const returningValues = g_ScriptArguments.values;
  const int32_t returningCount = g_ScriptArguments.count;
  for (int32_t i = 0; i < returningCount; ++i) {
    RValue_FreeIfRef(&returningValues[i]);
    RValue_StoreWhole(&returningValues[i], 0, 0, KIND_UNDEFINED);
  }
  e->args = callerArgs;
  e->argCount = callerArgCount;
  g_ScriptArguments.values = callerArgs;
  g_ScriptArguments.count = callerArgCount;
  g_CurrentArrayOwner = reinterpret_cast<uintptr_t>(e->self);
  return at + sizeof(VMFrame) + 16 * size_t(returningArgs);
}
