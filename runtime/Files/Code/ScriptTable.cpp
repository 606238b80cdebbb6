// The script table and its lookups: by id or slot, by name, by native function and by code index,
// and the names scripts show in texts. Linear scans: they serve load time and rare script-driven
// lookups, never calls (compiled code calls scripts directly).
#include "runtime/Files/Code/ScriptTable.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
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

}  // namespace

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
  if (name == nullptr) return -1;
  char prefixed[1024];
  std::snprintf(prefixed, sizeof prefixed, "%s%s", kScriptPrefix, name);
  for (int32_t i = Script_Count() - 1; i >= 0; --i) {
    const CScript* script = Script_Get(i);
    if (script != nullptr && (NameIs(script, prefixed) || NameIs(script, name))) {
      return FUNCTION_ID_SCRIPT_BASE + i;
    }
  }
  return -1;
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
