// Filling the script table without a data file: the slots a script chunk would give, each bound
// at once to its compiled function. Tests and tools that have compiled functions but no data
// file use it; the loader fills the table from the script chunk.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Script/ScriptChunk.h"

// Empties the table (Script_Init) and fills it: slot i holds names[i] (null: an empty slot) with
// codeIndexes[i], bound to its code with CScript::Compile.
void ScriptTable_Define(int32_t count, const char* const* names, const int32_t* codeIndexes);
