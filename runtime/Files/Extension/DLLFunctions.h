// Bound native functions: the list of functions defined in native libraries (a record's position
// is its DLL function index), loading libraries, finding their symbols, and calls through them.
//
// Invariants:
// - Native libraries load only from the program's own folder: a library name is a bare file
//   name, resolved against that folder; a name holding a path separator or naming "." or ".."
//   is refused. Nothing resolves against the save area, the working folder or the system search.
// - A record is called with the declared number of arguments, each passed as the declared kind
//   through the C signature of that shape; only functions of the value signature (the form of the
//   runtime's own built-ins) take the values as they stand.
// - Records are never removed; freeing a library only clears their module.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

constexpr int32_t DLL_MAX_ARGUMENTS = 16;
constexpr int32_t DLL_MAX_MIXED_ARGUMENTS = 4;  // beyond this every argument is a number

// How a symbol was found: plain name, decorated "_name@bytes", or the value signature.
enum DLLSymbolForm : int32_t {
  DLL_SYMBOL_PLAIN = 0,
  DLL_SYMBOL_DECORATED = 1,
  DLL_SYMBOL_VALUE = 2
};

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
// The entry address and symbol form of a defined function; null for an unknown index.
void* DLL_GetEntry(int32_t index, int32_t* symbolForm = nullptr);

// The symbol names tried after the plain one: "_name@bytes" (8 bytes per number argument, 4 per
// text) and the name of a function of the value signature.
void DLL_DecoratedName(const char* symbol, int32_t argCount, const int32_t* argIsString, char* out,
                       size_t capacity);
void DLL_ValueSignatureName(const char* symbol, char* out, size_t capacity);

// The folder libraries load from, with a final "/"; empty when it cannot be found.
const char* DLL_ProgramFolder();
// True when the name is a bare file name that may load from the program's folder.
bool DLL_IsBareLibraryName(const char* library);

// The runner options' pre-graphics call: the first of the '|'-separated library names that
// exists in the program's folder is loaded and its `entry` called with the argument text.
void DLL_PreGraphicsInit(const char* fileList, const char* entry, const char* argument);

// Unloads every library and forgets every record and the diagnosis cache (shutdown and tests).
void DLL_FreeAll();
