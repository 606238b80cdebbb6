// The frame array of a bytecode function's locals: one 16-byte cell per local slot, kept aside
// from the value stack (stack growth never moves it). While a function's locals object has not
// been made, its locals live here and the hot handlers index the array by slot. The array only
// ever holds plain scalars (numbers, 32/64-bit integers, bools, undefined; unset where nothing
// was stored), so the collector and the reference counts never need to see it. Anything else
// (a reference value, an index, a read through another scope, the debugger) makes the locals
// object from the array first; the object is then the only home of the locals until the
// function returns.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class KVObjectBase;

// How a pending locals object is made: the entry's form (VM_CreateLocals) or a called script's
// (fixed slots, no enclosing scope).
enum VMLocalsForm : int32_t { VM_LOCALS_ENTRY = 1, VM_LOCALS_CALL = 2 };

// The state of one function's locals, kept in the invocation and saved in each call frame. 32
// bytes: a call and a return copy it whole in two moves each.
struct VMLocalsState {
  KVObjectBase* object = nullptr;
  RValue* slots = nullptr;  // the frame array while the object is not made, else null
  int64_t mark = -1;        // the arena's top before this function's array; -1 when it took none
  int32_t slotCount = 0;    // 0 while slots is null
  int16_t borrowed = 0;     // 1: the object belongs to someone else
  int16_t form = 0;         // a VMLocalsForm while the object is pending, else 0
};
static_assert(sizeof(VMLocalsState) == 32);

// Kinds a frame-array cell may hold.
inline bool VM_IsFrameScalar(uint32_t kind) {
  return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL ||
         kind == KIND_UNDEFINED;
}

// Makes `state` a pending locals state of `count` cells of the form (the arena's cells, unset).
// Written in place: a returned copy would be read back before its stores settle. Even a function
// without locals makes its object on demand (names past the slots live in its member map); its
// array has no cells and takes none from the arena.
extern RValue g_VMNoLocalCells[1];
void VM_TakeLocalSlots(VMLocalsState* state, int32_t count);
inline void VM_PendingLocals(VMLocalsState* state, int32_t count, int32_t form) {
  state->object = nullptr;
  state->borrowed = 0;
  state->form = int16_t(form);
  if (count > 0) {
    VM_TakeLocalSlots(state, count);
    return;
  }
  state->slots = g_VMNoLocalCells;
  state->slotCount = 0;
  state->mark = -1;
}
// The arena's chunks (cells that never move), kept in step by the arena: a called function's
// cells are taken inline when the current chunk has them.
struct VMLocalChunk {
  RValue* cells;
  int32_t size;
};
extern const VMLocalChunk* g_VMLocalChunks;
extern int32_t g_VMLocalChunkCount;
extern int64_t g_VMLocalArenaTop;
[[gnu::always_inline]] inline bool VM_LocalCellsFit(int32_t count) {
  const int32_t chunk = int32_t(g_VMLocalArenaTop >> 32);
  return chunk < g_VMLocalChunkCount && g_VMLocalChunks[chunk].size - int32_t(uint32_t(g_VMLocalArenaTop)) >= count;
}
// VM_PendingLocals of a called function's `count` cells where VM_LocalCellsFit answered true.
[[gnu::always_inline]] inline void VM_PendingLocalsThatFit(VMLocalsState* state, int32_t count) {
  const int64_t top = g_VMLocalArenaTop;
  RValue* const cells = g_VMLocalChunks[int32_t(top >> 32)].cells + uint32_t(top);
  for (int32_t i = 0; i < count; ++i) RValue_StoreWhole(&cells[i], 0, 0, KIND_UNSET);
  g_VMLocalArenaTop = top + count;
  state->object = nullptr;
  state->borrowed = 0;
  state->slots = cells;
  state->slotCount = count;
  state->form = VM_LOCALS_CALL;
  state->mark = top;
}

// Gives the arena back to the state's mark (after its object, if any, was freed): the arena's
// top, as a mark, is all that moves.
inline void VM_GiveBackLocalSlots(int64_t mark) { g_VMLocalArenaTop = mark; }
inline void VM_ReleaseLocalSlots(const VMLocalsState& state) {
  if (state.mark >= 0) VM_GiveBackLocalSlots(state.mark);
}
// Makes the locals object from the frame array (once) and answers it; null when the function has
// none.
KVObjectBase* VM_MakeLocalsObject(VMLocalsState* state);
