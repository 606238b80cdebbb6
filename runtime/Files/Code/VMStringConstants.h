// The string table's constants as bytecode pushes them: an index's string is made on its first
// push and shared by every later one, so a push costs no allocation and no copy. The table holds
// one reference of each string and lets go of them all when the data file's string table changes
// (a load, an unload, or a table set by hand), so a string still held by a value outlives it.
// Main thread only, as the interpreter is.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// The shared string of constant `index` (inside the table), whose text is `text`, with a
// reference taken for the caller.
CountedString* VM_TakeStringConstant(int32_t index, const char* text);

// Lets go of every constant's string (each is freed once no value holds it).
void VM_ForgetStringConstants();
