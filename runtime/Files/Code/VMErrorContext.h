// The running bytecode's place for runtime error texts.
#pragma once
#include <cstdint>

// Writes " at <function> (line <n>) - <source line>\n" (with debug information) or
// "at <function>\n" into the buffer; nothing (answer 0) while no bytecode runs.
int32_t VM_ErrorContext(char* buffer, int32_t size);
// The running bytecode function's name, or null.
const char* VM_RunningName();
