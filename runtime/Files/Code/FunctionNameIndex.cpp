/*
 * Builds one hash map from the script table and one from the built-in table, then resolves a name
 * by trying scripts, the extension hook and built-ins in that order, stopping at the first hit.
 * One hash serves both maps, while the hook is asked afresh on each lookup that gets past the
 * scripts.
 */
#include "runtime/Files/Code/FunctionNameIndex.h"

#include "runtime/Files/Code/CodeExtensionSeam.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ScriptTable.h"

FunctionNameIndex::FunctionNameIndex() {
  scripts_.Init(Map::CapacityFor(g_Scripts.count));
  for (int32_t slot = 0; slot < g_Scripts.count; ++slot) {
    const CScript* script = g_Scripts.scripts[slot];
    if (script == nullptr || script->name == nullptr || *script->name == '\0') continue;
    scripts_.Insert(script->name, slot);  // a later slot replaces an earlier one
  }
  builtins_.Init(Map::CapacityFor(g_BuiltinFunctions.count));
  for (int32_t i = 0; i < g_BuiltinFunctions.count; ++i) {
    const char* name = g_BuiltinFunctions.entries[i].name;
    if (*name == '\0') continue;
    bool inserted = false;
    // With one name at ids 5 and 9, the entry made for 5 is kept.
    builtins_.FindOrInsertHashed(name, i, HashMapNameKey::Hash(name), &inserted);  // the lower id stays
  }
}

bool FunctionNameIndex::Find(const char* name, int32_t* id) const {
  *id = FUNCTION_ID_NONE;
  if (name == nullptr || *name == '\0') return false;
  const uint32_t hash = HashMapNameKey::Hash(name);
  if (const Map::Cell* slot = scripts_.FindHashed(name, hash)) {
    *id = FUNCTION_ID_SCRIPT_BASE + slot->value;
    return true;
  }
  if (g_ExtensionHooks.findFunction != nullptr) {
    const int32_t n = g_ExtensionHooks.findFunction(name);
    // Index 0 is a valid extension function; a negative answer falls through to the built-ins.
    if (n >= 0) {
      *id = FUNCTION_ID_EXTENSION_BASE + n;
      return true;
    }
  }
  if (const Map::Cell* builtin = builtins_.FindHashed(name, hash)) {
    *id = builtin->value;
    return true;
  }
  return false;
}
