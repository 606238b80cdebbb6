// Nested structures: a map value or list item whose kind word carries a mark names the id of a
// map (bit 31) or list (bit 30) that the holder owns and destroys with itself.
//
// Invariants:
// - Marking a value in a holder makes the holder the owner of the structure it names (the
//   latest mark wins). A mark copied into another structure, or a mark whose id now names a
//   different structure, confers nothing: a holder destroys only a structure it owns.
// - A map or list that is being cleared or torn down is busy and is never destroyed as nested
//   meanwhile, so a cycle of marks is walked once and nothing is freed twice.
// - Marks never reach a script: every value handed out has the top 8 bits of its kind cleared.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARK_LIST = 0x40000000u;
constexpr uint32_t DS_MARK_BITS = DS_MARK_MAP | DS_MARK_LIST;

// What a map or list keeps for nesting.
struct DSNestInfo {
  uint64_t serial = 0;     // this structure's serial (DS_NextSerial)
  uint64_t owner = 0;      // serial of the holder that owns it; 0 for none
  bool busy = false;       // being cleared or torn down
};

// The map mark when bit 31 is set, else the list mark when bit 30 is, else 0.
inline uint32_t DS_NestMarkOf(const RValue* value) {
  if (value->kind & DS_MARK_MAP) return DS_MARK_MAP;
  return value->kind & DS_MARK_LIST;
}

// Makes the holder the owner of the structure the marked value names (when the id is valid).
void DS_ClaimNested(const RValue* markedValue, uint64_t holderSerial);

// Destroys the structure the marked value names when the holder owns it and it is not busy;
// an unmarked value, an invalid id or a structure owned elsewhere is left alone.
void DS_DestroyNested(const RValue* value, uint64_t holderSerial);

// The id a marked value names; false when it does not read as an integer.
bool DS_NestedId(const RValue* value, int32_t* id);
