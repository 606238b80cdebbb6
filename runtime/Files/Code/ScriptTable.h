// The script table, the scripts of the function ids from 100000 on, and its lookups. The script
// area fills it from the data file's script chunk and binds each script to its code.
//
// Slot n of the table holds script n, whose function id is 100000 + n, or null for an empty slot;
// the names array holds the table's own copy of each script's name. Slots and ids are stable for
// one load of a data file: Script_Init empties the table before the chunks are read. In this
// program a script is bound to its native entry (the compiled-function table) and has no code
// entry; a code entry exists only for a data file's bytecode without compiled code.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"

struct CCode;
struct CompiledFunctionEntry;
struct WadChunk;

constexpr int32_t SCRIPT_ID_BASE = 100000;
constexpr int32_t SCRIPT_CONSTRUCTOR_BIT = int32_t(0x80000000u);  // in the code index

struct CScript {
  CScript() = default;
  virtual ~CScript();
  CScript(const CScript&) = delete;
  CScript& operator=(const CScript&) = delete;

  // Frees the code entry and the source copy and forgets the binding: the state of a new script
  // but for its name.
  void Clear();
  // Sets the name and code index from the record at a file offset of the chunk's image.
  bool LoadFromChunk(const WadChunk& chunk, uint32_t recordOffset);
  // Binds the script to its native entry (compiled code) or builds its code entry (bytecode);
  // false when neither exists for it.
  bool Compile();
  CCode* GetCode() const { return code; }
  bool IsConstructor() const { return (codeIndex & SCRIPT_CONSTRUCTOR_BIT) != 0; }
  // The compiled script function of the native entry, or null (defined with the compiled code).
  CompiledScriptFunction NativeFunction() const;

  CCode* code = nullptr;                    // bytecode entry; null for a compiled script
  CompiledFunctionEntry* native = nullptr;  // set when the script is bound to its code
  KVObjectBase* statics = nullptr;          // made on first use
  int32_t codeIndex = 0;                    // bit 31 marks a constructor script
  const char* name = "";  // inside the data file; "" for a script built without a name
  int32_t flags = 0;
  char* sourceText = nullptr;  // own copy, only when there is neither compiled code nor CODE
};

struct ScriptTable {
  int32_t count = 0;
  int32_t capacity = 0;
  CScript** scripts = nullptr;
  char** names = nullptr;
  CCode** globalInitCode = nullptr;  // one code entry per global-code index, made when prepared
  uint32_t globalInitCodeCount = 0;  // entries of globalInitCode
  // The global-code chunk: count and code indexes inside the image.
  uint32_t globalInitCount = 0;
  const uint8_t* globalInitIndexes = nullptr;
};
extern ScriptTable g_Scripts;

int32_t Script_Count();
// The script of a slot, or null outside 0 .. count-1 and for an empty slot. Inline: every script
// call from bytecode asks.
inline CScript* Script_Get(int32_t slot) {
  return uint32_t(slot) < uint32_t(g_Scripts.count) ? g_Scripts.scripts[slot] : nullptr;  // count >= 0
}
// The last slot whose name equals the text byte for byte, or -1.
int32_t Script_FindExact(const char* name);

// Lookups. Ids of 100000 and more have 100000 subtracted; a bare slot is taken as it is.
bool Script_Exists(int32_t idOrSlot);
// The id (100000 + slot) of the last script named `name` or "ksl_Script_" + `name`, or -1.
int32_t Script_FindByName(const char* name);
// Drops Script_FindByName's index of the names: whatever empties or fills the table calls it.
void Script_ForgetNameIndex();
// The first script whose native entry runs `function`, or null.
CScript* Script_FindByNativeFunction(CompiledScriptFunction function);
// The first script whose code entry has that index (bytecode only), or null.
CScript* Script_FindByCodeIndex(int32_t codeIndex);
// The script's name without its "ksl_Script_" prefix, or "<undefined>".
const char* Script_GetName(int32_t idOrSlot);
