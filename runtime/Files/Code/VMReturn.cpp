// Return and exit: the caller comes back from the call frame and the return value (or undefined)
// takes the place of the call's entries; in the code the run started, the run ends.
#include <cstring>
#include <initializer_list>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMFramePop.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMPlainCall.h"
#include "runtime/Files/Code/VM_Exec.h"

namespace {

// Bytes of the returned entry by the word's type byte: a table, not a switch, on every return.
constexpr auto kReturnWidths = [] {
  struct Widths {
    int8_t bytes[256] = {};
  } widths;
  for (const int32_t type : {0, 3, 6}) widths.bytes[type] = 8;
  for (const int32_t type : {1, 2, 4}) widths.bytes[type] = 4;
  for (const int32_t type : {5, 15}) widths.bytes[type] = 16;
  return widths;
}();
int32_t ReturnWidth(int32_t typeByte) { return kReturnWidths.bytes[typeByte & 0xFF]; }

uint8_t* EndRun(uint8_t* top, VMExec* e) {
  const int32_t end = VM_CodeEnd(e);
  e->pc = end;
  e->threadIndex = e->buffer != nullptr && e->buffer->indexTable != nullptr ? e->buffer->indexTable[end / 4] : 0;
  return top;
}

// A frame whose marker is gone means the stack was written past its entries: nothing the frames
// hold can be trusted, so the run goes back to its first frame (the calls' locals and arguments
// are left to the collector) and stops with the error.
bool ReportCorruptFrame(VMExec* e, uint8_t** top) {
  const char* name = VM_NameOf(e);
  e->frame = reinterpret_cast<VMFrame*>(e->stack + e->stackSize - e->baseFrameFromTop);
  e->depth = 0;
  *top = reinterpret_cast<uint8_t*>(e->frame);
  VM_Error(e, "DoRet :: Execution Error - the call frame of %s is corrupt", name);
  EndRun(*top, e);
  return false;
}
inline bool FrameIntact(VMExec* e, uint8_t** top) {
  return (e->frame != nullptr && VM_FrameMarkerIntact(e->frame->marker)) || ReportCorruptFrame(e, top);
}

}  // namespace

// Every return but the plain one: out of line, so that the plain one saves no registers.
template <bool kThenRun>
[[gnu::noinline]] uint8_t* VM_ReturnInFull(uint32_t word, uint8_t* top, VMExec* exec) {
  if (exec->depth == 0) return EndRun(top, exec);
  const int32_t type = VM_TypeByte(word);
  const int32_t width = ReturnWidth(type);
  if (type == VM_TYPE_INT16) {
    top -= 16;
    RValue_StoreWhole(reinterpret_cast<RValue*>(top), 0, 0, KIND_UNDEFINED);
  } else if (!VM_HasEntries(exec, top, width, "DoRet")) {
    return top;
  }
  if (!FrameIntact(exec, &top)) return top;
  // A whole 16-byte copy whatever the width: the frame lies above the entry, so the read stays in
  // the block, and the caller's slot is 16 bytes; bytes past the width are not the value's.
  const VMWholeHalves value = VM_ReadHalves(top);
  const bool first = exec->frame->buffer == nullptr;
  uint8_t* after = VM_PopFrameInline(exec);
  if (first) return after;
  return VM_DeliverToCaller<kThenRun>(after - 16, &value, exec, {exec->buffer, exec->pc, exec->threadIndex});
}
template uint8_t* VM_ReturnInFull<false>(uint32_t, uint8_t*, VMExec*);
template uint8_t* VM_ReturnInFull<true>(uint32_t, uint8_t*, VMExec*);

// A whole value returned from a call whose frame pops plainly (VM_IsPlainReturn): straight through,
// the caller's next instruction at once where it may. (A fused run that ends in a return takes
// VM_ReturnThenRun.)
uint8_t* VM_DoRet(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec) {
  const uint8_t* frame = reinterpret_cast<const uint8_t*>(exec->frame);
  // The marker first: the run's last return (its first frame's) goes the full way at once.
  if (exec->frame->marker != VM_FRAME_MARKER || VM_TypeByte(word) != VM_TYPE_VARIABLE || frame - top < 16 ||
      !VM_IsPlainReturn(exec)) {
    return VM_ReturnInFull<false>(word, top, exec);
  }
  // Only where no debugger asks before each instruction (the debug loop leaves no room).
  if (g_VMDebugHooks.shouldTrap == nullptr && VM_RoomToRunOn(exec)) return VM_ReturnPlainly<true>(VM_ReadHalves(top), exec);
  return VM_ReturnPlainly<false>(VM_ReadHalves(top), exec);
}

uint8_t* VM_DoExit(uint32_t, uint8_t* top, const uint8_t*, VMExec* exec) {
  if (exec->depth == 0) return EndRun(top, exec);
  if (!FrameIntact(exec, &top)) return top;
  uint8_t* slot = VM_PopFrame(top, exec) - 16;
  RValue_StoreWhole(reinterpret_cast<RValue*>(slot), 0, 0, KIND_UNDEFINED);
  return slot;
}
