#include "runtime/Files/Code/VMAbandonedEntries.h"

#include <vector>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFramePop.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMInstruction.h"
#include "runtime/Files/Code/VMVerifier.h"
#include "runtime/Files/Code/VM_Exec.h"

namespace {

constexpr int32_t kReturnOperation = 28;
constexpr int32_t kExitOperation = 29;

int32_t AbandonedEntryBytes(uint8_t kind, const uint8_t* at) {
  switch (kind) {
    case VM_ENTRY_NUM4: return 4;
    case VM_ENTRY_NUM8:
    case VM_ENTRY_TEXT: return 8;
    case VM_ENTRY_VALUE: return 16;
    case VM_ENTRY_WITH: return VM_WithRecordBytes(at);
    default: return 0;
  }
}

// The first `laid` kinds of the shape lie from `top` (the last of them) up to `bottom`; the whole
// values and strings among the first `released` below `keepFrom` are freed, when the kinds fill the
// place exactly.
void ReleaseLaidEntries(const VMStackShape& shape, size_t laid, size_t released, uint8_t* top, const uint8_t* bottom,
                        const uint8_t* keepFrom) {
  if (laid > shape.kinds.size() || top == nullptr || top > bottom) return;
  std::vector<uint8_t*> places(laid);
  uint8_t* at = top;
  for (size_t i = laid; i-- > 0;) {
    // A with-statement record's size is read from its entries, which must lie in the place.
    if (shape.kinds[i] == VM_ENTRY_WITH && bottom - at < 24) return;
    const int32_t bytes = AbandonedEntryBytes(shape.kinds[i], at);
    if (bytes <= 0 || bottom - at < bytes) return;
    places[i] = at;
    at += bytes;
  }
  if (at != bottom) return;
  for (size_t i = 0; i < released && i < laid; ++i) {
    if (keepFrom != nullptr && places[i] >= keepFrom) continue;
    if (shape.kinds[i] == VM_ENTRY_VALUE) {
      VM_ReleaseEntryToUndefined(places[i]);
    } else if (shape.kinds[i] == VM_ENTRY_TEXT) {
      // A string entry owns its block (a push, a conversion or a copy made it).
      if (CountedString* block = VM_Read<CountedString*>(places[i])) CountedString_Release(block);
      VM_Write<CountedString*>(places[i], nullptr);
    }
  }
}

// The start of the instruction before `pc` in `buffer` (the call a frame returns past), or -1.
int32_t InstructionBefore(const VMBuffer* buffer, int32_t pc) {
  if (buffer == nullptr || buffer->indexTable == nullptr || pc <= 0 || pc > buffer->codeSize) return -1;
  for (int32_t off = (pc - 4) & ~3; off >= 0; off -= 4) {
    if (buffer->indexTable[off / 4] >= 0) return off;
  }
  return -1;
}

// Operations whose handlers leave their operands in place until they are done with them, so that
// a raise out of one leaves them for the raise to release: variable pushes and pops, conversions,
// negation and not. Others (operators, calls, returns) release their own on the way out.
bool LeavesOperandsOnARaise(uint32_t word) {
  if (VM_IsBreak(word)) return false;
  switch (VM_Operation(word)) {
    case 0: case 1: case 2: case 3: case 5: case 7: case 17: case 18: return true;
    default: return false;
  }
}

bool InBlock(const VMExec* e, const void* p) {
  return p >= static_cast<const void*>(e->stack) && p < static_cast<const void*>(e->stack + e->stackSize);
}

// The raise's entries laid down from the frame by the shape at the running instruction (instrPc):
// the raise came from it, whichever run it is in (the run loop's turn may have gone on into runs
// in other frames, past calls and returns), and its stack is that shape. A fused run that named an
// inner instruction has not written that instruction's operands, which lie above the others; an
// instruction that releases its own operands before a raise leaves only those below them. False
// when the shape holds a with-statement record, whose size is read at its top.
bool ReleaseFromFrame(VMExec* e, const uint8_t* keepFrom) {
  if (e->instrPc < 0 || e->instrPc >= VM_CodeSize(e)) return false;
  VMStackShape shape;
  if (!VM_StackShapeAt(*e->buffer, e->instrPc, &shape)) return false;
  int64_t bytes = 0;
  for (const uint8_t kind : shape.kinds) {
    if (kind == VM_ENTRY_WITH) return false;
    bytes += AbandonedEntryBytes(kind, nullptr);
  }
  uint8_t* const frame = reinterpret_cast<uint8_t*>(e->frame);
  if (bytes > frame - e->stack) return false;
  const bool own = LeavesOperandsOnARaise(VM_Read<uint32_t>(VM_CodeWords(e) + e->instrPc));
  ReleaseLaidEntries(shape, shape.kinds.size(), own ? shape.kinds.size() : shape.kept, frame - bytes, frame, keepFrom);
  return true;
}

}  // namespace

void VM_ReleaseRaisedEntries(VMExec* e, uint8_t* top, const uint8_t* at, const uint8_t* keepFrom) {
  if (e->buffer == nullptr || e->frame == nullptr) return;
  if (ReleaseFromFrame(e, keepFrom)) return;
  // A with-statement's record in the shape: laid up from the top the run loop's turn began with.
  if (!InBlock(e, top) || at < VM_CodeWords(e) || at >= VM_CodeWords(e) + VM_CodeSize(e)) return;
  const int32_t offset = int32_t(at - VM_CodeWords(e));
  VMStackShape shape;
  if (!VM_StackShapeAt(*e->buffer, offset, &shape)) return;
  // Its own operands too, when the raise came from its handler (not from a run after it).
  const bool own = e->instrPc == offset && LeavesOperandsOnARaise(VM_Read<uint32_t>(at));
  ReleaseLaidEntries(shape, shape.kinds.size(), own ? shape.kinds.size() : shape.kept, top,
                     reinterpret_cast<uint8_t*>(e->frame), keepFrom);
}

void VM_ReleaseCalledOutEntries(VMExec* e, const uint8_t* keepFrom) {
  if (e->buffer == nullptr || e->frame == nullptr || e->instrPc < 0 || e->instrPc >= VM_CodeSize(e)) return;
  VMStackShape shape;
  if (!VM_StackShapeAt(*e->buffer, e->instrPc, &shape)) return;
  // Laid from the frame down: a with-statement record's size is read at its top, unknown from here.
  uint8_t* const bottom = reinterpret_cast<uint8_t*>(e->frame);
  int64_t bytes = 0;
  for (size_t i = 0; i < shape.kept; ++i) {
    const int32_t size = shape.kinds[i] == VM_ENTRY_WITH ? 0 : AbandonedEntryBytes(shape.kinds[i], nullptr);
    if (size <= 0) return;
    bytes += size;
  }
  if (bytes > bottom - e->stack) return;
  ReleaseLaidEntries(shape, shape.kept, shape.kept, bottom - bytes, bottom, keepFrom);
}

void VM_ReleaseCallerEntries(VMExec* e, const VMFrame* callee, int32_t calleeArgs, const uint8_t* keepFrom) {
  if (callee == nullptr || callee->buffer == nullptr || !VM_FrameMarkerIntact(callee->marker) || calleeArgs < 0) return;
  const int32_t call = InstructionBefore(callee->buffer, callee->pc);
  const uint8_t* callerFrame = reinterpret_cast<const uint8_t*>(callee->caller);
  uint8_t* callerTop = reinterpret_cast<uint8_t*>(const_cast<VMFrame*>(callee)) + sizeof(VMFrame) + 16 * size_t(calleeArgs) +
                      VM_FrameShift(callee->marker);
  if (call < 0 || callerFrame == nullptr || !InBlock(e, callerFrame) || callerTop > callerFrame) return;
  VMStackShape shape;
  if (!VM_StackShapeAt(*callee->buffer, call, &shape)) return;
  ReleaseLaidEntries(shape, shape.kept, shape.kept, callerTop, callerFrame, keepFrom);
}

void VM_ReleaseAllEntries(VMExec* e, uint8_t* top, const uint8_t* at) {
  VM_ReleaseRaisedEntries(e, top, at, nullptr);
  const VMFrame* frame = e->frame;
  int32_t args = e->argCount;
  for (int32_t depth = e->depth; depth > 0 && frame != nullptr && frame->buffer != nullptr; --depth) {
    if (!VM_FrameMarkerIntact(frame->marker) || frame->caller == nullptr || !InBlock(e, frame->caller)) return;
    VM_ReleaseCallerEntries(e, frame, args, nullptr);
    args = frame->argCount;
    frame = frame->caller;
  }
}

void VM_ReleaseEndEntries(VMExec* e, uint8_t* top, bool resultTaken) {
  uint8_t* const frame = reinterpret_cast<uint8_t*>(e->frame);
  if (e->buffer == nullptr || frame == nullptr || top == nullptr || frame - top < (resultTaken ? 17 : 1)) return;
  // A return or exit ended the run with the shape before it; else the code ran off its end.
  int32_t offset = VM_CodeSize(e);
  if (e->instrPc >= 0 && e->instrPc < VM_CodeSize(e)) {
    const uint32_t word = VM_Read<uint32_t>(VM_CodeWords(e) + e->instrPc);
    const int32_t op = VM_Operation(word);
    if (!VM_IsBreak(word) && (op == kReturnOperation || op == kExitOperation)) offset = e->instrPc;
  }
  VMStackShape shape;
  if (!VM_StackShapeAt(*e->buffer, offset, &shape) || shape.kinds.empty()) return;
  const size_t count = shape.kinds.size();
  const bool keepTop = resultTaken && shape.kinds.back() == VM_ENTRY_VALUE;
  ReleaseLaidEntries(shape, count, keepTop ? count - 1 : count, top, frame, nullptr);
}
