// The script lookups the compiled-code calls need beyond the script table itself
// (runtime/Files/Script/ScriptChunk.h), and a way to fill that table without a data file: the
// slots a script chunk would give, each bound at once to its compiled function. The scripts code
// takes these over with the rest of script preparation.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Script/ScriptChunk.h"

// Empties the table (Script_Init) and fills it: slot i holds names[i] (null: an empty slot) with
// codeIndexes[i], bound to the compiled function at that index.
void ScriptTable_Define(int32_t count, const char* const* names, const int32_t* codeIndexes);
// Takes the id (100000 + n) or the bare slot n.
bool Script_Exists(int32_t idOrSlot);
// The first script whose compiled function is `function`, or null.
CScript* Script_FindByNativeFunction(CompiledScriptFunction function);
