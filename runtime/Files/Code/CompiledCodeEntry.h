// Code entries: the runtime's record of one script, event or room code (CCode), kept in the code
// table by position and linked into one global list. An entry runs a native function of the
// compiled-function table, or, for a data-file record that no compiled function names, its
// bytecode through the interpreter; constant entries (kind 3) hold a value instead.
//
// Invariants: an entry is in the global list from construction until its destructor unlinks it;
// the count of listed entries follows; the table never shrinks while the game runs.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

struct CompiledFunctionEntry;
struct DebugInfo;
struct VMBuffer;

constexpr int32_t CODE_KIND_CONSTANT = 3;

struct CCode {
  // `index`: the entry's code index (its top bit is a flag the entry keeps); `kindMinusOne`: the
  // kind less one. Links the entry at the head of the global list.
  CCode(int32_t index, int32_t kindMinusOne);
  virtual ~CCode();
  CCode(const CCode&) = delete;
  CCode& operator=(const CCode&) = delete;

  // The entry's static struct, made on first use.
  KVObjectBase* GetStatics();

  CCode* next = nullptr;
  CCode* previous = nullptr;  // null at the head: an entry leaves the list without a walk of it
  int32_t kind = 1;  // 1 or 2: code; 3: a constant
  int32_t flag = 1;
  const char* text = "";  // the source text, from the ".kvdebug" file when it has one
  uint8_t reserved[68] = {};
  RValue constant;
  VMBuffer* code = nullptr;  // bytecode: only for a record without a compiled function
  // Bytecode: the entry's debug information from the ".kvdebug" file (owned; null without one).
  DebugInfo* debugCode = nullptr;
  const char* text2 = "";
  const char* name = nullptr;
  int32_t index = 0;
  CompiledFunctionEntry* native = nullptr;
  int32_t unlinked = 0;
  int32_t isScript = 0;
  uint16_t argCount = 0;
  uint16_t bytecodeFlags = 0;
  int32_t topBitFlag = 0;
  KVObjectBase* statics = nullptr;

  // The bytecode flags the calls ask for: a constructor's run sets self's prototype, and code
  // without a locals object runs with none.
  bool IsConstructor() const { return (bytecodeFlags & 0x4) != 0; }
  bool HasNoLocals() const { return (bytecodeFlags & 0x2) != 0; }
};

// The global list of entries and its count.
extern CCode* g_CodeList;
extern int32_t g_CodeCount;

// The compiled function the data file's code index runs: the one its code record names (by
// position in the program's table only for a data file without a code chunk); null when none.
CompiledFunctionEntry* Code_CompiledFunction(int32_t index);
// True when the data file's code record at that index has instructions and no compiled function
// carries its name: its entry runs as bytecode.
bool Code_IsBytecodeOnly(int32_t index);
// Appends an entry for code `index` to the code table (null for index -1 or without compiled
// code); answers its position.
int32_t Code_Add(int32_t index, int32_t kindMinusOne);
// The entry at that position, or null.
CCode* Code_GetCode(int32_t position);
int32_t Code_TableCount();
// Deletes every entry of the table and empties it (shutdown).
void Code_FreeTable();
// Runs an entry: a script body with no arguments, an event with (self, other), or a constant's
// copy into result. True (an entry of this program cannot fail: errors travel as exceptions).
bool Code_Execute(KVObjectBase* self, KVObjectBase* other, CCode* code, RValue* result, int32_t argc);
