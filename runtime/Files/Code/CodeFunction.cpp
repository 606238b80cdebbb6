/*
 * Keeps the growing table of built-in functions and turns names into function ids. Registration
 * appends rows, and the row number becomes the id that later calls use to reach the handler. Name
 * lookup tries scripts, then extension functions, then this table. The order of registration
 * therefore decides the ids.
 */
#include "runtime/Files/Code/CodeFunction.h"

#include <cstring>

#include "runtime/Files/Code/CodeExtensionSeam.h"
#include "runtime/Files/Code/ScriptTable.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

BuiltinFunctionTable g_BuiltinFunctions;

void Function_Register(const char* name, BuiltinFunctionHandler handler, int32_t argc) {
  BuiltinFunctionTable& table = g_BuiltinFunctions;
  if (table.count == table.capacity) {
    // The first registration finds count and capacity both 0 and makes room for 500 rows; the
    // 501st moves the table to room for 1000.
    table.capacity += FUNCTION_TABLE_GROWTH;
    table.entries = static_cast<BuiltinFunctionEntry*>(KV_REALLOC(
        table.entries, sizeof(BuiltinFunctionEntry) * static_cast<uint64_t>(table.capacity)));
  }
  BuiltinFunctionEntry& entry = table.entries[table.count++];
  size_t length = name != nullptr ? std::strlen(name) : 0;
  // 79 characters still fit with the terminator; 80 do not. The row is kept even then, so the ids
  // of later functions do not shift.
  if (length >= static_cast<size_t>(FUNCTION_NAME_FIELD)) {
    if (g_DebugConsole) g_DebugConsole->Output("Function_Register: name too long, not findable: %s\n", name);
    length = 0;
  }
  if (length > 0) std::memcpy(entry.name, name, length);
  entry.name[length] = '\0';
  entry.handler = handler;
  entry.argc = argc;
  entry.reserved = -1;
}

bool Function_FindByName(const char* name, int32_t* id) {
  *id = FUNCTION_ID_NONE;
  if (name == nullptr || *name == '\0') return false;

  int32_t slot = Script_FindExact(name);
  if (slot >= 0) {
    *id = FUNCTION_ID_SCRIPT_BASE + slot;
    return true;
  }
  if (g_ExtensionHooks.findFunction != nullptr) {
    int32_t n = g_ExtensionHooks.findFunction(name);
    if (n >= 0) {
      *id = FUNCTION_ID_EXTENSION_BASE + n;
      return true;
    }
  }
  for (int32_t i = 0; i < g_BuiltinFunctions.count; ++i) {
    if (std::strcmp(g_BuiltinFunctions.entries[i].name, name) == 0) {
      *id = i;
      return true;
    }
  }
  return false;
}

void Function_GetEntry(int32_t id, const char** name, BuiltinFunctionHandler* handler,
                       int32_t* argc) {
  if (!Function_IsBuiltin(id)) return;
  const BuiltinFunctionEntry& entry = g_BuiltinFunctions.entries[id];
  // This points into the table itself, so a later registration that grows the table can leave it
  // dangling.
  if (name != nullptr) *name = entry.name;
  if (handler != nullptr) *handler = entry.handler;
  if (argc != nullptr) *argc = entry.argc;
}

void Function_Rebind(const char* name, BuiltinFunctionHandler handler) {
  if (name == nullptr || *name == '\0') return;
  for (int32_t i = 0; i < g_BuiltinFunctions.count; ++i) {
    if (std::strcmp(g_BuiltinFunctions.entries[i].name, name) == 0) {
      // Id and argc stay as they were. Calls read the handler from the row each time, so ids
      // resolved earlier reach the new one too.
      g_BuiltinFunctions.entries[i].handler = handler;
      return;
    }
  }
}

void Function_FreeAll() {
  KV_FREE(g_BuiltinFunctions.entries);
  g_BuiltinFunctions = BuiltinFunctionTable{};
}

int32_t Function_BuiltinCount() { return g_BuiltinFunctions.count; }
