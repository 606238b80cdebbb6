// Taking the reference of a value copied onto the VM stack or into a slot: the interpreter's form
// of RValue_AddRefCopy. Callers copy the kind and flags themselves, and the payload for kinds
// that hold no reference.
#pragma once

#include "runtime/Files/Code/RValue.h"

// Strings, arrays and structs: the payload is copied and its reference taken (an array gets the
// current owner when it has none; arrays and structs are recorded from the GC context's top).
// Any other kind: nothing is written.
inline void VM_AddRefCopy(RValue* destination, const RValue* source) {
  const uint32_t kind = source->kind & RVALUE_KIND_MASK;
  if (kind < 32 && ((1u << kind) & 0x46u) != 0) RValue_AddRefCopy(destination, source);
}
