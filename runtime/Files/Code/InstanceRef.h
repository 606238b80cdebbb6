// The one form of an instance reference value (kind 15): the instance id in the low 32 bits of the
// payload and the reference tag 0x7FF80000 in the high 32 bits. Every maker of a reference uses it,
// so two references to one instance compare equal and hash alike as map keys.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

constexpr uint64_t RVALUE_REF_TAG = 0x7FF8000000000000ull;

inline void RValue_SetInstanceRef(RValue* out, int32_t id) {
  out->i64 = static_cast<int64_t>(RVALUE_REF_TAG | static_cast<uint32_t>(id));
  out->flags = 0;
  out->kind = KIND_REF;
}
