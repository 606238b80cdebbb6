// The built-in variable table: at most 500 variables (x, room, fps ...) served by a getter and a
// setter instead of a member. A variable's index in the table is its variable id; only instances
// run the getters and setters, other objects store these ids as plain members.
//
// Invariants: entries are appended only; ids 0 .. count-1 exist; a name is found by its text (the
// map beside the table compares the text, not the hash alone); a full table refuses the entry and
// says so in a message box.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class InstanceHead;

// Both answer false only when they reported an error. The getter's output starts unset. They are
// handed the instance's head (InstanceHead.h), null when self is not an instance.
using BuiltinVariableGetter = bool (*)(InstanceHead* instance, int32_t arrayIndex, RValue* out);
using BuiltinVariableSetter = bool (*)(InstanceHead* instance, int32_t arrayIndex, const RValue* value);

constexpr int32_t BUILTIN_VARIABLE_CAPACITY = 500;
constexpr int32_t BUILTIN_VARIABLE_ID_LIMIT = 10000;  // ids below this may name a built-in

struct BuiltinVariableEntry {
  char* name;                    // the table's own copy
  BuiltinVariableGetter getter;
  BuiltinVariableSetter setter;  // null for a read-only variable
  bool canSet;
};

extern BuiltinVariableEntry g_BuiltinVariables[BUILTIN_VARIABLE_CAPACITY];
extern int32_t g_BuiltinVariableCount;

// Shows the table-full message; the shell installs its message box, until then the text goes to
// the release console.
extern void (*g_BuiltinVariableMessageBox)(const char* text);

void Variable_AddBuiltIn(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter);
// The index of the built-in of that name, or -1.
int32_t Variable_FindBuiltIn(const char* name);
// The same with the name's hash already made (CHashMap_HashString).
int32_t Variable_FindBuiltInHashed(const char* name, uint32_t hash);
// The name, or "<unknown built-in variable>" outside the table.
const char* Variable_BuiltInName(int32_t index);
// Out starts unset; an index outside the table gives false, else the getter's answer.
bool Variable_GetBuiltIn(InstanceHead* instance, int32_t index, int32_t arrayIndex, RValue* out);
// An index outside the table or a read-only entry gives false, else the setter's answer.
bool Variable_SetBuiltIn(InstanceHead* instance, int32_t index, int32_t arrayIndex, const RValue* value);
// Shutdown: frees every name and empties the table.
void Variable_ClearBuiltIns();

// True when id names a registered built-in variable.
inline bool Variable_IsBuiltInId(int32_t id) {
  return static_cast<uint32_t>(id) < static_cast<uint32_t>(g_BuiltinVariableCount);
}
