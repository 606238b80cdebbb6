// What the loader needs from the function registry, the variable name tables and the compiled
// game record: one table of entry points, so the loader binds names without knowing how those
// tables are built. The defaults in WadCodeSeam.cpp are the registry's routines; tests install
// their own entries.
#pragma once
#include <cstdint>

// What the loader reads from the compiled game's record.
struct WadCompiledGame {
  const uint8_t* dataImage = nullptr;  // an embedded data file, or null
  uint32_t dataImageSize = 0;
  int32_t globalCount = 0;
  int32_t instanceVarCount = 0;
  int32_t codeEntryCount = 0;
};

struct WadCodeBinder {
  // Lets the compiled game fill its record; false when the program carries no compiled game.
  bool (*describeCompiledGame)(WadCompiledGame* out);
  // Registers every built-in function group (after the header is read).
  void (*registerBuiltins)();
  // The header's format version is 15 or more: the newer variable layout.
  void (*setCodeFormat15)(bool on);
  // A function name to its id (scripts, extension functions, built-ins); false when unknown.
  bool (*findFunction)(const char* name, int32_t* id);
  // A variable of the data file's variable table to its id, newer layout (name and instance
  // kind) and older layout (name alone); negative when it cannot be resolved.
  int32_t (*findVariableForLoad)(const char* name, int32_t kind);
  int32_t (*findOrAddVariable)(const char* name);
  // The variable table's counts (format 15 and up): globals, instance variables, the third count
  // and the number of entries.
  void (*setVariableCounts)(int32_t globals, int32_t instances, int32_t third, int32_t entries);
  // The code-locals table that follows the function entries (format 15 and up).
  void (*setCodeLocals)(const uint8_t* table, uint32_t length);
  // Before the chunks: sizes the variable tables and declares the compiled game's globals.
  bool (*beginCompiledCode)(int32_t globalCount, int32_t instanceCount);
  // After the chunks: binds the compiled code's variable, function and code-entry name records.
  // An unresolvable name is reported ("Error on load\nUnable to find function %s\n") and false
  // answered.
  bool (*bindCompiledCode)();
  // At shutdown: frees the compiled game's record.
  void (*freeCompiledGame)();
};

extern WadCodeBinder g_WadCodeBinder;
// The registry's routines.
WadCodeBinder WadCodeBinder_Defaults();
