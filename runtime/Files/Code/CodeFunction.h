// The built-in function registry: the one table of built-in functions. A function's position in
// the table is its function id; compiled code calls built-ins by id, and names are resolved to
// ids once, at load time.
//
// Invariants:
// - Entries are appended only (`Function_Register`) and never removed or reordered while the
//   runtime runs, so an id stays valid until `Function_FreeAll`. The array moves when it grows:
//   keep ids, never pointers to entries.
// - Function ids share one space: built-ins 0 .. count-1, scripts 100000 + n, extension functions
//   500000 + n, -1 for none. A script hides a built-in of the same name, and so does an extension
//   function; of two built-ins with one name the lower id wins.
// - The registry never calls a handler; the compiled-code calls do (CodeMain.h).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"

constexpr int32_t FUNCTION_ID_NONE = -1;
constexpr int32_t FUNCTION_ID_SCRIPT_BASE = 100000;
constexpr int32_t FUNCTION_ID_EXTENSION_BASE = 500000;

// Room for the longest registered name (64 characters) and its terminator. A longer name is kept
// as an empty name: its id stays taken but no lookup finds it.
constexpr int32_t FUNCTION_NAME_FIELD = 80;
// Capacity is added in steps of this many entries.
constexpr int32_t FUNCTION_TABLE_GROWTH = 500;

struct BuiltinFunctionEntry {
  char name[FUNCTION_NAME_FIELD];
  BuiltinFunctionHandler handler;
  int32_t argc;      // -1: any number; not checked by calls, it becomes a function object's "length"
  int32_t reserved;  // -1
};

struct BuiltinFunctionTable {
  BuiltinFunctionEntry* entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
extern BuiltinFunctionTable g_BuiltinFunctions;

// Appends an entry; no check for an existing entry of the same name.
void Function_Register(const char* name, BuiltinFunctionHandler handler, int32_t argc);
// Resolves a script, extension function or built-in name to its id; -1 and false when unknown.
bool Function_FindByName(const char* name, int32_t* id);
// Reads entry `id`; for an id outside 0 .. count-1 the outputs are left as they were. Any output
// pointer may be null.
void Function_GetEntry(int32_t id, const char** name, BuiltinFunctionHandler* handler,
                       int32_t* argc);
// Gives the first entry of that name another handler; an unknown name changes nothing.
void Function_Rebind(const char* name, BuiltinFunctionHandler handler);
// Releases the table (shutdown); the next registration starts again at id 0.
void Function_FreeAll();
int32_t Function_BuiltinCount();

// Registers every built-in module in the fixed order that fixes the ids, writing each group's
// name to the debug console before it and "Fini\n" at the end. Defined where start-up assembles
// the program (runtime/StartupModules.cpp), since it names every area's built-ins.
void InitKSLFunctions();

// --- Inline hot path -----------------------------------------------------------------------------

// True when id names a registered built-in.
inline bool Function_IsBuiltin(int32_t id) {
  return static_cast<uint32_t>(id) < static_cast<uint32_t>(g_BuiltinFunctions.count);
}
// The entry of a registered built-in (check with Function_IsBuiltin first).
inline const BuiltinFunctionEntry& Function_Entry(int32_t id) { return g_BuiltinFunctions.entries[id]; }
