/*
 * Registers built-in variables in a fixed array and serves them by index or by name. Registration
 * appends an entry and maps its text to the index; reads and writes then check the index and call
 * the entry's getter or setter. Adding and clearing both call Variable_NamesChanged, so ids
 * remembered by strings are looked up again.
 */
#include "runtime/Files/Code/CodeVariableBuiltIn.h"

#include <cstring>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/NameKey.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

BuiltinVariableEntry g_BuiltinVariables[BUILTIN_VARIABLE_CAPACITY];
int32_t g_BuiltinVariableCount = 0;

namespace {

void ReleaseConsoleNotice(const char* text) {
  if (g_ReleaseConsole) g_ReleaseConsole->Output("%s\n", text);
}

// Name -> index; the keys are the table's own copies.
HashMap<int32_t, HashMapNameKey>* g_BuiltinNames = nullptr;

}  // namespace

void (*g_BuiltinVariableMessageBox)(const char* text) = ReleaseConsoleNotice;

void Variable_AddBuiltIn(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter) {
  if (g_BuiltinVariableCount >= BUILTIN_VARIABLE_CAPACITY) {
    g_BuiltinVariableMessageBox("INTERNAL ERROR: Adding too many variables");
    return;
  }
  if (name == nullptr) name = "";
  size_t length = std::strlen(name) + 1;
  auto* copy = static_cast<char*>(KV_ALLOC(length));
  std::memcpy(copy, name, length);
  BuiltinVariableEntry& entry = g_BuiltinVariables[g_BuiltinVariableCount];
  entry = BuiltinVariableEntry{copy, getter, setter, setter != nullptr};
  // Made by the first registration; until then lookups by name answer -1.
  if (g_BuiltinNames == nullptr) g_BuiltinNames = new HashMap<int32_t, HashMapNameKey>();
  if (auto* cell = g_BuiltinNames->Find(copy)) {
    // The cell keeps the older entry's copy as its key, which stays allocated until
    // Variable_ClearBuiltIns. With equal names at 3 and 7, the name gives 7 while index 3 still
    // works.
    cell->value = g_BuiltinVariableCount;  // an equal name: the newer entry answers, as before
  } else {
    g_BuiltinNames->Insert(copy, g_BuiltinVariableCount);
  }
  ++g_BuiltinVariableCount;
  // Variable_SlotForWrite asks the built-ins first, so a name remembered as user id 100005 may now
  // mean this entry.
  Variable_NamesChanged();
}

int32_t Variable_FindBuiltIn(const char* name) {
  return name != nullptr ? Variable_FindBuiltInHashed(name, HashMapNameKey::Hash(name)) : -1;
}

int32_t Variable_FindBuiltInHashed(const char* name, uint32_t hash) {
  if (name == nullptr || g_BuiltinNames == nullptr) return -1;
  auto* cell = g_BuiltinNames->FindHashed(name, hash);
  return cell != nullptr ? cell->value : -1;
}

const char* Variable_BuiltInName(int32_t index) {
  return Variable_IsBuiltInId(index) ? g_BuiltinVariables[index].name : "<unknown built-in variable>";
}

bool Variable_GetBuiltIn(InstanceHead* instance, int32_t index, int32_t arrayIndex, RValue* out) {
  // Done before the checks, so a refused index leaves the output unset rather than stale.
  RValue_InitUnset(out);
  if (!Variable_IsBuiltInId(index) || g_BuiltinVariables[index].getter == nullptr) return false;
  return g_BuiltinVariables[index].getter(instance, arrayIndex, out);
}

bool Variable_SetBuiltIn(InstanceHead* instance, int32_t index, int32_t arrayIndex, const RValue* value) {
  if (!Variable_IsBuiltInId(index) || g_BuiltinVariables[index].setter == nullptr) return false;
  return g_BuiltinVariables[index].setter(instance, arrayIndex, value);
}

void Variable_ClearBuiltIns() {
  Variable_NamesChanged();
  Variable_FreeGlobalFlags();
  // The map goes before the names, since its keys are the copies freed below.
  delete g_BuiltinNames;
  g_BuiltinNames = nullptr;
  for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
    KV_FREE(g_BuiltinVariables[i].name);
    g_BuiltinVariables[i] = BuiltinVariableEntry{};
  }
  g_BuiltinVariableCount = 0;
}
