// The script table and its lookups: by id or slot, by name, by native function and by code index,
// and the names scripts show in texts. Linear scans serve load time and rare lookups, never calls
// (compiled code calls scripts directly); the search by name goes through an index, as a game's
// asset_get_index of a name no earlier table holds comes to it every frame.
#include "runtime/Files/Code/ScriptTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/NameKey.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr char kScriptPrefix[] = "ksl_Script_";
constexpr size_t kScriptPrefixLength = sizeof kScriptPrefix - 1;

int32_t SlotOf(int32_t idOrSlot) {
  return idOrSlot >= FUNCTION_ID_SCRIPT_BASE ? idOrSlot - FUNCTION_ID_SCRIPT_BASE : idOrSlot;
}

bool NameIs(const CScript* script, const char* name) {
  return script->name != nullptr && std::strcmp(script->name, name) == 0;
}

// Each script name to the last slot holding it, made on the first search of the filled table and
// forgotten when the table is emptied or filled again. It keeps the scripts' name pointers. On the
// heap, so that no destructor at exit frees it after the memory manager has gone.
using SlotMap = HashMap<int32_t, HashMapNameKey>;
SlotMap* g_SlotsByName = nullptr;

const SlotMap& SlotsByName() {
  if (g_SlotsByName == nullptr) {
    g_SlotsByName = new SlotMap();
    g_SlotsByName->Init(SlotMap::CapacityFor(Script_Count()));
    for (int32_t i = 0; i < Script_Count(); ++i) {
      const CScript* script = Script_Get(i);
      if (script != nullptr && script->name != nullptr && *script->name != '\0') {
        g_SlotsByName->Insert(script->name, i);  // a later slot replaces an earlier one
      }
    }
  }
  return *g_SlotsByName;
}

int32_t SlotNamed(const char* name) {
  const SlotMap::Cell* cell = SlotsByName().Find(name);
  return cell != nullptr ? cell->value : -1;
}

}  // namespace

void Script_ForgetNameIndex() {
  delete g_SlotsByName;
  g_SlotsByName = nullptr;
}

ScriptTable g_Scripts;

CScript::~CScript() { Clear(); }

void CScript::Clear() {
  delete code;  // made only for bytecode without compiled code
  code = nullptr;
  native = nullptr;
  statics = nullptr;
  codeIndex = 0;
  flags = 0;
  KV_FREE(sourceText);
  sourceText = nullptr;
}

CompiledScriptFunction CScript::NativeFunction() const {
  return native != nullptr && native->isScript ? native->function.script : nullptr;
}

// The code entry the method layer runs a script's method value through (CodeSeam.h).
CCode* Script_GetCode(CScript* script) { return script != nullptr ? script->GetCode() : nullptr; }

bool Script_Exists(int32_t idOrSlot) { return Script_Get(SlotOf(idOrSlot)) != nullptr; }

int32_t Script_FindByName(const char* name) {
  if (name == nullptr || Script_Count() == 0) return -1;
  char prefixed[1024];
  std::snprintf(prefixed, sizeof prefixed, "%s%s", kScriptPrefix, name);
  if (*name == '\0') {  // the index holds no empty names: scripts built without one
    for (int32_t i = Script_Count() - 1; i >= 0; --i) {
      const CScript* script = Script_Get(i);
      if (script != nullptr && (NameIs(script, prefixed) || NameIs(script, name))) return FUNCTION_ID_SCRIPT_BASE + i;
    }
    return -1;
  }
  const int32_t slot = std::max(SlotNamed(prefixed), SlotNamed(name));
  return slot >= 0 ? FUNCTION_ID_SCRIPT_BASE + slot : -1;
}

CScript* Script_FindByNativeFunction(CompiledScriptFunction function) {
  if (function == nullptr) return nullptr;
  for (int32_t i = 0; i < Script_Count(); ++i) {
    CScript* script = Script_Get(i);
    if (script != nullptr && script->NativeFunction() == function) return script;
  }
  return nullptr;
}

CScript* Script_FindByCodeIndex(int32_t codeIndex) {
  for (int32_t i = 0; i < Script_Count(); ++i) {
    CScript* script = Script_Get(i);
    const CCode* code = script != nullptr ? script->GetCode() : nullptr;
    if (code != nullptr && code->index == codeIndex) return script;
  }
  return nullptr;
}

const char* Script_GetName(int32_t idOrSlot) {
  const CScript* script = Script_Get(SlotOf(idOrSlot));
  if (script == nullptr || script->name == nullptr) return "<undefined>";
  if (std::strncmp(script->name, kScriptPrefix, kScriptPrefixLength) == 0) {
    return script->name + kScriptPrefixLength;
  }
  return script->name;
}

int32_t Script_Count() { return g_Scripts.count; }

int32_t Script_FindExact(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = g_Scripts.count - 1; i >= 0; --i) {
    const CScript* script = g_Scripts.scripts[i];
    if (script != nullptr && script->name != nullptr && std::strcmp(script->name, name) == 0) {
      return i;
    }
  }
  return -1;
}
