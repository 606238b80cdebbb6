#include "runtime/Files/Code/VMLocalSlots.h"

#include <vector>

#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// A stack of cells in chunks that never move; functions take and give back in call order. The
// top is a mark, (chunk << 32 | cells used in it), so that giving back is one store.
constexpr int32_t kChunkCells = 4096;

struct Arena {
  std::vector<VMLocalChunk> chunks;

  // The chunks live as long as the program; they go with it, not before.
  ~Arena() {
    for (const VMLocalChunk& c : chunks) KV_FREE(c.cells);
  }

  RValue* Take(int32_t count) {
    int32_t chunk = int32_t(g_VMLocalArenaTop >> 32);
    int32_t used = int32_t(uint32_t(g_VMLocalArenaTop));
    while (chunk < int32_t(chunks.size()) && chunks[size_t(chunk)].size - used < count) {
      ++chunk;
      used = 0;
    }
    if (chunk == int32_t(chunks.size())) {
      const int32_t size = count > kChunkCells ? count : kChunkCells;
      chunks.push_back(VMLocalChunk{static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * uint64_t(size))), size});
      g_VMLocalChunks = chunks.data();
      g_VMLocalChunkCount = int32_t(chunks.size());
      used = 0;
    }
    RValue* cells = chunks[size_t(chunk)].cells + used;
    g_VMLocalArenaTop = int64_t(chunk) << 32 | int64_t(uint32_t(used + count));
    return cells;
  }
};

// The interpreter runs on one thread at a time (its running invocation is one global).
Arena g_Arena;

}  // namespace

RValue g_VMNoLocalCells[1];
int64_t g_VMLocalArenaTop = 0;
const VMLocalChunk* g_VMLocalChunks = nullptr;
int32_t g_VMLocalChunkCount = 0;

void VM_TakeLocalSlots(VMLocalsState* state, int32_t count) {
  state->mark = g_VMLocalArenaTop;
  state->slots = g_Arena.Take(count);
  state->slotCount = count;
  for (int32_t i = 0; i < count; ++i) RValue_StoreWhole(&state->slots[i], 0, 0, KIND_UNSET);
}

KVObjectBase* VM_MakeLocalsObject(VMLocalsState* state) {
  if (state->slots == nullptr) return state->object;
  KVObjectBase* object = nullptr;
  if (state->form == VM_LOCALS_ENTRY) {
    object = VM_CreateLocals(state->slotCount);
  } else {
    object = KVObjectBase_Alloc(state->slotCount, KIND_UNSET, OBJECT_KIND_STRUCT, true);
    object->context = nullptr;
    object->className = "Locals";
  }
  // Only scalars are here: a whole copy into the slot (or member) the object keeps it in.
  for (int32_t i = 0; i < state->slotCount; ++i) {
    if (RValue_Kind(&state->slots[i]) != KIND_UNSET) *object->SlotRef(i) = state->slots[i];
  }
  state->object = object;
  state->borrowed = 0;
  state->slots = nullptr;
  state->slotCount = 0;  // no array, no cells: a slot's bound check alone turns a read away
  return object;
}
