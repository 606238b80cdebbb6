// Extension packages bound to native code: at start-up every function of every native-library
// file is defined in the DLL function list and each library's initialise entry gets the runner
// interface; the run's start and end run each file's init and final function. Two id tables
// (call kind and DLL index, one entry per extension function id) carry calls from game code.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// The engine maker's own packages, never bound to a library.
constexpr const char* EXTENSION_MAKER_TAG = "VexoGames";
constexpr int32_t EXTENSION_CALL_NONE = -1;

// Defines the functions of every native-library file and calls the initialise entries; makes the
// id tables from the largest id found. Installs the extension hooks of the function registry.
void Extension_BindLibraries();
// Run start and end: every file's init (final) function; false after the first failure, which is
// reported as a runtime error.
bool Extension_Initialize();
bool Extension_Finalize();

// Calls extension function id (500000 + n): false when n lies outside the id tables or was not
// bound through the DLL function list.
bool Extension_CallById(KVObjectBase* self, KVObjectBase* other, int32_t id, int32_t argc,
                        RValue* args, RValue* result);
// The id tables: the call kind of n (-1 outside or unbound), with its DLL index.
int32_t Extension_DescribeId(int32_t n, int32_t* dllIndex);
// Entries in the id tables (0 before binding).
int32_t Extension_IdCount();

// A file of compiled scripts: its name's extension begins with "ksl".
bool Extension_IsScriptFile(const char* name);

// Fills the run's start and end hooks.
void Extension_InstallHooks();
// Forgets the id tables and the hooks they back (shutdown and tests).
void Extension_FreeIdTables();
