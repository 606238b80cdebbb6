// Variable names and ids. Every variable name the game can use has one int32 id for the whole run
// of a data file, the member key that instances, structs and the global object all use for it:
// below 100000 the index of a built-in variable (CodeVariableBuiltIn.h), from 100000 a user
// variable, 100000 + a slot that these tables give out.
//
// Invariants:
// - The name map holds user variables only (ids from 100000) and owns copies of its keys.
// - Slot name table entry n is the name of id 100000 + n (null when empty); its count is one past
//   the highest slot in use. Every table grows when a name goes past its end; nothing is removed
//   until the next load resets the tables.
// - A name declared twice (two global declarations, or a global that is also a member name) keeps
//   the id it got the first time.
// - The layout flag says which table names ids: set (the newer data-file layout, the default) the
//   slot name table and the name map; clear, the legacy name list, then the slot name table.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class KVObjectBase;

constexpr int32_t VARIABLE_USER_BASE = 100000;

// Start of loading: empties the global name table and the slot name table, gives them these
// capacities, and makes an empty name map.
void Variable_InitNameTables(int32_t globalCount, int32_t variableCount);
// Releases every table (shutdown); they start empty again.
void Variable_FreeNameTables();
void Variable_SetNewLayout(bool newLayout);
bool Variable_IsNewLayout();

// The id of a variable the loader declares (the kind is not used).
int32_t Variable_FindSlotForLoad(const char* name, int32_t variableKind);
// The id a loaded name has (the kind is not used): for the newer layout from the name map or the
// built-ins, for the older from the built-ins or the legacy list; -1 for a name the data file
// never declared. Nothing is added (a debugger's watch names variables this way).
int32_t Variable_FindSlotByKind(const char* name, int32_t variableKind);
// Lists a declared global's name in the global name table (first empty entry).
void Variable_AddGlobalName(const char* name);
int32_t Variable_GlobalNameCount();
// The slot name table: its count (empty slots included) and the name of a slot (null: empty).
int32_t Variable_SlotNameCount();
const char* Variable_SlotName(int32_t slot);
// Entry n of the global name table, or null.
const char* Variable_GlobalName(int32_t n);

// Older layout and name records without an id: a built-in's index, else the legacy list's id.
int32_t Variable_FindOrAddName(const char* name);
// Sizes the legacy name list for `capacity` names, empty.
void Variable_InitLegacyNames(int32_t capacity);
// A name with a preset id 100000 + n: entry n of the legacy list and of the slot name table, and
// the name map.
void Variable_EnterPresetName(const char* name, int32_t id);

// Enters a copy of the name into the name map with this id (replacing an equal name's id).
void Variable_RegisterName(const char* name, int32_t id);
// Run-time member names: the known id, a built-in's index, or a new slot.
int32_t Variable_GetSlotForName(const char* name);
// The id a write by name goes to: a built-in variable's, else Variable_GetSlotForName's. The name
// is hashed once for every table it is looked up in.
int32_t Variable_SlotForWrite(const char* name);
// Changes whenever a name may come to have another id than before (the tables reset, a name
// registered again, the built-ins changed), so an id remembered under an older value is stale.
extern uint32_t g_VariableNameGeneration;
// Variable_SlotForWriteOfString when the string remembers no id of this generation: looked up,
// then remembered.
int32_t Variable_SlotForWriteOfStringLooked(CountedString* name);
// Variable_SlotForWrite of a string's text, remembered in the string's block (CountedStringBlock)
// for as long as the name tables give that text the same id.
// The id a string block remembers, when it is of the current generation.
inline bool Variable_RememberedSlot(const CountedStringBlock* block, int32_t* slot) {
  const uint64_t remembered = __atomic_load_n(&block->slotAndGeneration, __ATOMIC_RELAXED);
  *slot = static_cast<int32_t>(static_cast<uint32_t>(remembered));
  return static_cast<uint32_t>(remembered >> 32) == g_VariableNameGeneration;
}
inline int32_t Variable_SlotForWriteOfString(CountedString* name) {
  int32_t slot = -1;
  if (const CountedStringBlock* block = CountedString_Block(name)) {
    if (Variable_RememberedSlot(block, &slot)) return slot;
  }
  return Variable_SlotForWriteOfStringLooked(name);
}
// The interpreter's slot of "argument0" (VMHandlers.h), which every argument read takes without
// asking the generation: forgotten here, found again by the next general read.
extern uint32_t g_VMArgumentZero;
inline void Variable_NamesChanged() {
  if (++g_VariableNameGeneration == 0) g_VariableNameGeneration = 1;  // 0 means none remembered
  g_VMArgumentZero = 0x80000000u;
}
// The name map only; -1 when unknown (built-ins are not consulted).
int32_t Variable_FindSlot(const char* name);
int32_t Variable_FindSlotFor(KVObjectBase* object, const char* name);
// The debugger's lookups: a built-in's index; else for scope kinds 0, 1, 2 and 4 the name map.
int32_t Variable_FindForScope(const char* name, int32_t scopeKind);
// The name of an id; "<unknown variable>" for a slot no table knows, null for an empty entry.
const char* Variable_GetName(KVObjectBase* object, int32_t id);
