/*
 * Fills the script table from plain arrays, binding each script to its compiled function as it is
 * made, and answers lookups by id and by function. The lookups go through Script_Get, so they see
 * empty slots as null.
 */
#include "runtime/Files/Code/ScriptTableSeam.h"

#include <cstring>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Platform/MemoryManager.h"

CompiledScriptFunction CScript::NativeFunction() const {
  return native != nullptr && native->isScript ? native->function.script : nullptr;
}

void ScriptTable_Define(int32_t count, const char* const* names, const int32_t* codeIndexes) {
  Script_Init();
  KVC_ForgetCaches();
  if (count <= 0) return;
  g_Scripts.scripts = static_cast<CScript**>(KV_ALLOC_CLEAR(sizeof(CScript*) * static_cast<uint64_t>(count)));
  g_Scripts.names = static_cast<char**>(KV_ALLOC_CLEAR(sizeof(char*) * static_cast<uint64_t>(count)));
  g_Scripts.count = count;
  g_Scripts.capacity = count;
  for (int32_t i = 0; i < count; ++i) {
    // The arrays were allocated cleared, so a skipped slot stays null in both.
    if (names[i] == nullptr) continue;
    size_t length = std::strlen(names[i]) + 1;
    g_Scripts.names[i] = static_cast<char*>(KV_ALLOC(length));
    std::memcpy(g_Scripts.names[i], names[i], length);
    auto* script = new CScript();
    script->name = g_Scripts.names[i];
    script->codeIndex = codeIndexes[i];
    // The constructor bit is no part of the index: 0x80000005 looks up entry 5, while codeIndex
    // keeps the bit.
    script->native = CompiledGame_Entry(codeIndexes[i] & ~SCRIPT_CONSTRUCTOR_BIT);
    g_Scripts.scripts[i] = script;
  }
}

bool Script_Exists(int32_t idOrSlot) {
  int32_t slot = idOrSlot >= FUNCTION_ID_SCRIPT_BASE ? idOrSlot - FUNCTION_ID_SCRIPT_BASE : idOrSlot;
  return Script_Get(slot) != nullptr;
}

CScript* Script_FindByNativeFunction(CompiledScriptFunction function) {
  // A script without a compiled function yields null too, so a null argument would otherwise match
  // it.
  if (function == nullptr) return nullptr;
  for (int32_t i = 0; i < Script_Count(); ++i) {
    CScript* script = Script_Get(i);
    if (script != nullptr && script->NativeFunction() == function) return script;
  }
  return nullptr;
}
