// Bound native functions: the list of functions defined in native libraries (a record's position
// is its DLL function index) and calls through it.
//
// Invariants:
// - Native libraries load only from the program's own folder: a library name is a bare file
//   name, resolved against that folder; a name holding a path separator or naming "." or ".."
//   is refused. Nothing resolves against the save area, the working folder or the system search.
// - A record is called only with the declared number of arguments; every argument is a number or
//   a text as declared, never a value of an unchecked signature.
// - Records are never removed; freeing a library only clears their module.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

constexpr int32_t DLL_MAX_ARGUMENTS = 16;
constexpr int32_t DLL_MAX_MIXED_ARGUMENTS = 4;  // beyond this every argument is a number

// Defines `symbol` of `library` with argCount arguments (argIsString[i] 1 for a text, 0 for a
// number; null: all numbers); answers the DLL function index, or -1 after a console message. The
// call type is accepted and not consulted: this platform has one calling convention. Defining
// the same library and symbol again reuses the record and replaces its types.
int32_t DLL_Define(const char* library, const char* symbol, int32_t callType, int32_t argCount,
                   const int32_t* argIsString, bool resultIsString);

// Calls function `index` with the arguments: the result is the number 0 when the index names no
// bound function or the count differs from the definition; otherwise the function's number or
// a new string of its text.
void DLL_Call(KVObjectBase* self, KVObjectBase* other, int32_t index, int32_t argc, RValue* args,
              RValue* result);

// Unloads the library that `library` names (the name as defined, or its resolved path); its
// functions answer 0 from then on.
void DLL_Free(const char* library);

// What a defined function declares, for the callers' checks; false for an unknown index.
bool DLL_GetSignature(int32_t index, int32_t* argCount, const int32_t** argIsString,
                      bool* resultIsString);

// The folder libraries load from, with a final "/"; empty when it cannot be found.
const char* DLL_ProgramFolder();
// True when the name is a bare file name that may load from the program's folder.
bool DLL_IsBareLibraryName(const char* library);

// Unloads every library and forgets every record (shutdown and tests).
void DLL_FreeAll();
