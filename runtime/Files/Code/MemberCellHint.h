// A struct member written by a string key, remembered in the key string's block (the key hint of
// CountedStringBlock) so that the next write of that key into that struct reaches the value cell
// straight after the string, with no probe of the member map. With many members and keys in no
// order each of those loads misses the cache, one after the other: the string, the map's cell,
// the value; the hint leaves two.
//
// Invariants:
// - A stamp (KVObjectBase::memberStamp) is given out once in the whole run, never again: 0 means
//   none, and when the 2^32 - 1 stamps are spent no object gets one (writes go the long way).
// - An object keeps its stamp only while each member cell it had when stamped is still its own
//   under the same id: the member map moves only pointers to the cells, which stay where they are,
//   and every removal of a cell (a member removed, FreeMembers) clears the stamp. Only objects
//   without fixed slots are stamped or take hints.
// - A hint is written only for the id the string remembers for the current generation of the
//   name tables, and the string drops it whenever it looks its id up again
//   (Variable_SlotForWriteOfStringLooked).
// So a hint wearing an object's stamp names that object's own cell for the string's id.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Code/RValuePool.h"

// A new stamp, 0 once they are spent.
uint32_t MemberHint_NewStamp();

// The object's cell of the string's id when the string's hint names it, else null. The caller
// has found the id beside the hint to be of the current generation (Variable_RememberedSlot).
[[gnu::always_inline]] inline RValue* MemberHint_Find(const KVObjectBase* object, const CountedStringBlock* block) {
  const uint64_t hint = __atomic_load_n(&block->keyHint, __ATOMIC_RELAXED);
  const uint32_t stamp = object->memberStamp;
  if (static_cast<uint32_t>(hint >> 32) != stamp || stamp == 0 || object->slots != nullptr) return nullptr;
  return RValuePool_CellOfNumber(static_cast<uint32_t>(hint));
}

// Remembers that the object's cell of the string's id (its map member) is `cell`; the id is the
// one the string remembers for the current generation.
inline void MemberHint_Remember(KVObjectBase* object, CountedStringBlock* block, const RValue* cell) {
  uint32_t number = 0;
  if (object->slots != nullptr || !RValuePool_CellNumber(cell, &number)) return;
  uint32_t stamp = object->memberStamp;
  if (stamp == 0) [[unlikely]] {
    stamp = MemberHint_NewStamp();
    if (stamp == 0) return;
    object->memberStamp = stamp;
  }
  __atomic_store_n(&block->keyHint, uint64_t{stamp} << 32 | number, __ATOMIC_RELAXED);
}

// Drops a struct's hint from the string (a map's stays): its id is being looked up again.
inline void MemberHint_Forget(CountedStringBlock* block) {
  if ((__atomic_load_n(&block->keyHint, __ATOMIC_RELAXED) >> 32) != 0) {
    __atomic_store_n(&block->keyHint, uint64_t{0}, __ATOMIC_RELAXED);
  }
}
