// The data file's script chunk (SCPT) and global-code chunk (GLOB): filling the script table,
// binding scripts to their code, the global initialisation run and runs by id.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Code/ScriptTable.h"

struct WadChunk;

// Empties the table before the chunks of a data file are read.
void Script_Init();
// Fills the table from the script chunk; false when the chunk is bad (reported).
bool Script_Load(const WadChunk& chunk);
// Keeps the global-code chunk's list; false when it is bad (reported).
bool Script_LoadGlobalInit(const WadChunk& chunk);
// Releases the table and the global-code list at shutdown.
void Script_Free();
// Deletes the code entries that Script_Prepare made for the global-code list.
void Script_FreeGlobalInitCode();
// Code index j of the global-code list (the caller keeps j below globalInitCount).
int32_t Script_GlobalInitIndex(uint32_t j);

// Compiles every script, then runs the global initialisation code once (with the global object
// as self and other). False when a script cannot be compiled (reported).
bool Script_Prepare();

// A method value's name in its text form: its script's name (as Script_GetName gives it) or its
// built-in's name; null for other methods. The script table installs it as the value protocol's
// method name when a data file's scripts are read.
const char* Script_MethodName(KVObjectBase* method);

// The argument list of Script_Perform: `count` consecutive values from `values`.
struct ScriptArgumentList {
  int32_t count;
  RValue* values;
};
// Runs a script by id or slot. False when the script does not exist (result untouched) or its
// code entry failed; errors of a native script travel as script exceptions to the caller.
bool Script_Perform(int32_t idOrSlot, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                    RValue* result, const ScriptArgumentList* arguments);
