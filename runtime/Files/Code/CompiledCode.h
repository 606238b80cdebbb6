// The compiled game as the runtime sees it: the compiled-function table (one entry per script,
// object event, room creation code and global script, each a native function) and the name
// records through which the compiled code learns, at start-up, the ids of the variables and
// functions it uses.
//
// Invariants:
// - Every game source file registers what it defines and uses itself, before main
//   (CompiledFunctionRegistration, CodeNameRegistration); no list is kept by hand.
// - CompiledGame_Create orders the table by entry name, so a function's code index (its position)
//   is the same in every build that has the same functions; data files refer to code by it.
// - After CompiledGame_BindNames every variable record holds its variable id and every function
//   record the id of a built-in, script or extension function; compiled code reads ids from the
//   records and never looks a name up while the game runs.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"

// A compiled object event or room creation code.
using CompiledEventFunction = void (*)(KVObjectBase* self, KVObjectBase* other);

// The native function of an entry: the script form for names that begin with "ksl_Script" or
// "ksl_GlobalScript", the event form otherwise.
union CompiledNativeFunction {
  CompiledScriptFunction script;
  CompiledEventFunction event;
};

struct CodeNameRecord {
  const char* name;
  int32_t id;  // -1 until bound; a preset id of 100000 or more names its own slot
};

struct CompiledFunctionEntry {
  const char* name;  // "ksl_Script_<name>", "ksl_Object_<object>_<Event>_<n>", "ksl_Room_<room>_Create", ...
  CompiledNativeFunction function;
  CodeNameRecord* nameRecord;  // receives the entry's function id, or null
  bool isScript;
};

struct StackTraceFrame;

// Filled before the data file is read; the loader reads it.
struct CompiledGameInfo {
  const uint8_t* dataImage;  // an in-memory data file to use instead of "data.kvd"; null here
  int32_t dataImageSize;
  int32_t globalCount;       // the first globalCount variable records are the globals
  int32_t instanceVarCount;  // sizes the name tables
  int32_t codeEntryCount;
  CodeNameRecord** variableRecords;  // null-ended
  CodeNameRecord** functionRecords;  // null-ended
  CompiledFunctionEntry* codeEntries;
  StackTraceFrame** stackTraceHead;  // null until the stack-trace frames exist
};

extern CompiledGameInfo* g_CompiledGame;

// --- Static registration -----------------------------------------------------------------------

enum CodeNameKind : int32_t {
  CODE_NAME_GLOBAL,    // a declared global variable
  CODE_NAME_VARIABLE,  // a variable the code uses
  CODE_NAME_FUNCTION,  // a function the code calls by id
};

// One name record the code uses, linked into its kind's list at static initialisation.
struct CodeNameRegistration {
  CodeNameRegistration(const char* name, CodeNameKind kind);
  CodeNameRegistration(const CodeNameRegistration&) = delete;
  CodeNameRegistration& operator=(const CodeNameRegistration&) = delete;
  int32_t Id() const { return record.id; }

  CodeNameRecord record;
  CodeNameKind kind;
  CodeNameRegistration* next;
};

// One compiled function, linked into the function list at static initialisation. A script may
// bring the slot through which a test sends its calls elsewhere.
struct CompiledFunctionRegistration {
  CompiledFunctionRegistration(const char* name, CompiledScriptFunction function, CodeNameRecord* nameRecord,
                               CompiledScriptFunction* overrideSlot = nullptr);
  CompiledFunctionRegistration(const char* name, CompiledEventFunction function);
  CompiledFunctionRegistration(const CompiledFunctionRegistration&) = delete;
  CompiledFunctionRegistration& operator=(const CompiledFunctionRegistration&) = delete;

  CompiledFunctionEntry entry;
  CompiledScriptFunction* overrideSlot;
  CompiledFunctionRegistration* next;
};

// Every call of the compiled script with that entry name ("ksl_Script_<name>"), direct or through
// the script table, goes to `function` from now on; null gives the script back its own body.
// False when the program has no such script or it takes no override. For tests.
bool CompiledGame_OverrideScript(const char* name, CompiledScriptFunction function);

// --- The record and its binding ------------------------------------------------------------------

// Makes the record from every registration (memory manager), sets g_CompiledGame and answers it.
// A record made before is freed first.
CompiledGameInfo* CompiledGame_Create();
void CompiledGame_Free();
// Before the chunks are read: sizes the name tables (the record's counts, each replaced by the
// data file's count when below 1) and gives the record's globals their ids. `keepFileNames`: the
// tables already hold the names (and ids) the data file's variable table bound; they stay.
void CompiledGame_DeclareGlobals(CompiledGameInfo* info, int32_t fileGlobalCount, int32_t fileVariableCount,
                                 bool keepFileNames = false);
// After every chunk: binds every variable record, function record and code-entry name record by
// name. An unknown function is reported ("Error on load\nUnable to find function %s\n") and makes
// the result false; its record keeps -1.
bool CompiledGame_BindNames(CompiledGameInfo* info);
// The code index of the entry with that name, or -1.
int32_t CompiledGame_FindCodeIndex(const char* name);
// Entry `index` of the table, or null.
CompiledFunctionEntry* CompiledGame_Entry(int32_t index);
