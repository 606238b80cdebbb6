// The extended instructions: words whose top byte is 0xFF, chosen by the signed low 16 bits.
// 0 is the debugger's trap; -1 .. -10 serve array element access with copy-on-write ownership,
// the one-time set-up of a function's statics and the undefined-or-null test.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/VMHandler.h"

// The statics member that marks a code entry's static variables as set up.
constexpr int32_t VM_STATICS_INIT_SLOT = 99999;
constexpr int32_t VM_ARRAY_INDEX_LIMIT = 32000;
// The value flag of a reference pushac makes to an array element. Only such a pointer value is
// read or stored through as an element; any other (ptr() makes them from numbers) names nothing
// the array breaks may touch.
constexpr uint32_t VM_ELEMENT_REFERENCE_FLAG = 16;

class RefDynamicArrayOfRValue;
// The array whose element pushac last made a reference, and savearef's copy of it.
extern RefDynamicArrayOfRValue* g_SavedArrayRef;
extern RefDynamicArrayOfRValue* g_SavedArrayRefCopy;

uint8_t* VM_DoBreak(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec, bool rewind);
