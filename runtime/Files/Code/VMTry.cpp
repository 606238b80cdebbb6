// The try records of interpreted code and the delivery of a script exception to the nearest one:
// frames without a record are popped, invocation by invocation from the innermost outward, and
// the invocation that holds the record resumes at its catch (or finally) position with the thrown
// value on its stack.
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/VMAbandonedEntries.h"
#include "runtime/Files/Code/VMFramePop.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMWatchdog.h"
#include "runtime/Files/Code/VM_Exec.h"

namespace {

uint8_t* TopOf(const VMExec* e) { return e->stack + e->stackSize; }

bool Active(const TryRecord* record) {
  return record != nullptr && (record->catchPos != -1 || record->finallyPos != -1);
}

}  // namespace

const uint8_t* VM_TryPlaceOf(const VMExec* e, const VMFrame* frame) {
  const TryRecord* record = frame != nullptr ? frame->tryRecords : nullptr;
  return Active(record) ? TopOf(e) - record->stackOffset : nullptr;
}

bool VM_InTryBlock() {
  if (!VM_WatchdogCatchesLeft()) return false;  // a raise loop: no handler takes it any more
  for (const VMExec* e = g_CurrentVMExec; e != nullptr; e = e->outer) {
    const VMFrame* frame = e->frame;
    if (frame == nullptr) continue;
    for (int32_t walked = 0; walked < e->depth && frame->tryRecords == nullptr && frame->caller != nullptr; ++walked) {
      frame = frame->caller;
    }
    if (Active(frame->tryRecords)) return true;
  }
  return false;
}

void VM_ThrowValue(const RValue* value) {
  RValue_FreeIfRef(&g_VMPendingException);
  RValue_StoreWhole(&g_VMPendingException, 0, 0, KIND_UNDEFINED);
  RValue_CopyConstruct(&g_VMPendingException, value);
  VM_UnwindToHandler();
}

void VM_UnwindToHandler() {
  for (VMExec* e = g_CurrentVMExec; e != nullptr; e = e->outer) {
    uint8_t* sp = reinterpret_cast<uint8_t*>(e->frame);
    // An outer invocation waits in the call the raise came through: its innermost entries go.
    if (e != g_CurrentVMExec) VM_ReleaseCalledOutEntries(e, VM_TryPlaceOf(e, e->frame));
    while (e->depth > 0 && e->frame->tryRecords == nullptr) {
      // The caller's entries the call left go, but those below the place its handler resumes at.
      const VMFrame* callee = e->frame;
      VM_ReleaseCallerEntries(e, callee, e->argCount, VM_TryPlaceOf(e, callee->caller));
      sp = VM_PopFrame(sp, e);
    }
    g_VMExceptionPending = true;
    TryRecord* record = e->frame->tryRecords;
    if (!Active(record)) continue;
    VM_WatchdogCaught();
    // Each position serves one delivery, so that a throw inside the catch goes on outward.
    int32_t* position = record->catchPos != -1 ? &record->catchPos : &record->finallyPos;
    e->pc = *position;
    *position = -1;
    e->threadIndex = VM_ThreadIndexOf(e->pc, e);
    g_VMExceptionTarget = e;
    g_VMExceptionStackTop = TopOf(e) - record->stackOffset;
    // The handler runs as its try began: a with-statement the throw left is over.
    VM_ReleaseWithRecords(e, g_VMExceptionStackTop);
    e->self = record->self;
    e->other = record->other;
    g_VMExceptionArgs = reinterpret_cast<RValue*>(TopOf(e) - record->argsOffset);
    g_VMExceptionArgCount = record->argCount;
    return;
  }
  // No interpreted try anywhere: the value leaves as a native exception for the caller's boundary.
  g_VMExceptionPending = false;
  g_VMExceptionTarget = nullptr;
  RValue thrown = g_VMPendingException;
  RValue_StoreWhole(&g_VMPendingException, 0, 0, KIND_UNDEFINED);
  KVKSLException exception(&thrown);
  RValue_FreeIfRef(&thrown);
  throw exception;
}

void VM_PushTryRecord(int32_t catchPos, int32_t finallyPos, const uint8_t* stackPosition) {
  VMExec* e = g_CurrentVMExec;
  if (e == nullptr || e->frame == nullptr) return;
  // A handler resumes on an instruction of the running code, never inside an operand.
  const auto onInstruction = [e](int32_t pos) {
    const VMBuffer* buffer = e->buffer;
    return pos == -1 || (pos >= 0 && pos < buffer->codeSize && pos % 4 == 0 && buffer->indexTable != nullptr &&
                         buffer->indexTable[pos / 4] >= 0);
  };
  if (!onInstruction(catchPos) || !onInstruction(finallyPos)) {
    Error_Report("A try block's handler at %d is not an instruction of %s", onInstruction(catchPos) ? finallyPos : catchPos,
                 VM_NameOf(e));
    return;
  }
  const uint8_t* top = TopOf(e);
  auto* record = new TryRecord;
  record->previous = e->frame->tryRecords;
  record->self = e->self;
  record->other = e->other;
  record->stackOffset = int32_t(top - stackPosition);
  record->catchPos = catchPos;
  record->finallyPos = finallyPos;
  record->argCount = e->argCount;
  record->argsOffset = int32_t(top - reinterpret_cast<const uint8_t*>(e->args));
  e->frame->tryRecords = record;
  // Its records are given back by the full return, which then reads a constructor's self too.
  if ((e->frame->marker & VM_FRAME_MARK_FULL) == 0) e->frame->constructed = nullptr;
  e->frame->marker |= VM_FRAME_MARK_FULL;
}

void VM_PopTryRecord() {
  VMExec* e = g_CurrentVMExec;
  if (e == nullptr || e->frame == nullptr || e->frame->tryRecords == nullptr) return;
  TryRecord* record = e->frame->tryRecords;
  e->frame->tryRecords = record->previous;
  e->self = record->self;
  e->other = record->other;
  delete record;
}
