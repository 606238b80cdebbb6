// The operands of a fused run (a push of a local, an argument or a constant, read where it lies
// instead of pushed): where each comes from, the bytes its push takes, and its reads. Shared by
// the fused handlers and their register forms.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandler.h"
#include "runtime/Files/Code/VMHandlers.h"

namespace vm_fused {

// Where an operand comes from: a local, an argument variable, a constant in the word, an int32
// constant after it.
enum Source { kLocal, kArgument, kImmediate, kInt32 };

constexpr int32_t SizeOf(Source source) { return source == kImmediate ? 4 : 8; }
constexpr bool IsWhole(Source source) { return source == kLocal || source == kArgument; }

// The argument a plain argument variable names; false when the general read must answer (no
// passed argument of that number, "argument" itself, which takes an index, or names changed).
[[gnu::always_inline]] inline bool ArgumentOf(uint32_t reference, const VMExec* e, const RValue** out) {
  const uint32_t number = (reference & VM_REF_SLOT_MASK) - VM_CachedArgumentZero();
  if (number >= uint32_t(e->argCount)) return false;
  *out = &e->args[number];  // a run with arguments always has their array
  return true;
}

// The whole number the push at `at` pushes, where it lies; null when it is no number or the
// locals' object is made (which leaves the frame array no cells, so the bound check turns it away).
template <Source kSource>
[[gnu::always_inline]] inline const RValue* NumberAt(const uint8_t* at, const VMExec* e) {
  const uint32_t reference = VM_Read<uint32_t>(at + 4);
  const RValue* value = nullptr;
  if constexpr (kSource == kLocal) {
    const VMLocalsState& locals = e->locals;
    const uint32_t slot = reference & VM_REF_SLOT_MASK;
    if (slot >= uint32_t(locals.slotCount)) return nullptr;
    value = &locals.slots[slot];
  } else {
    if (!ArgumentOf(reference, e, &value)) return nullptr;
  }
  return RValue_Kind(value) == KIND_NUMBER ? value : nullptr;
}

// The same, copied out; false where NumberAt answers null.
template <Source kSource>
[[gnu::always_inline]] inline bool ReadNumber(const uint8_t* at, const VMExec* e, RValue* out) {
  const RValue* value = NumberAt<kSource>(at, e);
  if (value == nullptr) return false;
  *out = *value;
  return true;
}

// The real the push at `at` pushes as a right operand; false where a whole value is no number.
template <Source kSource>
[[gnu::always_inline]] inline bool ReadRight(const uint8_t* at, const VMExec* e, double* out) {
  if constexpr (IsWhole(kSource)) {
    const RValue* value = NumberAt<kSource>(at, e);
    if (value == nullptr) return false;
    *out = value->real;
  } else if constexpr (kSource == kImmediate) {
    *out = double(VM_Immediate(VM_Read<uint32_t>(at)));
  } else {
    *out = double(VM_Read<int32_t>(at + 4));
  }
  return true;
}

}  // namespace vm_fused
