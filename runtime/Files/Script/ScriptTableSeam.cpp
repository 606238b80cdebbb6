/*
 * Builds the script table in memory from two parallel arrays of count entries, copying the names
 * so that the caller's strings need not outlive the call.
 */
#include "runtime/Files/Script/ScriptTableSeam.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"

void ScriptTable_Define(int32_t count, const char* const* names, const int32_t* codeIndexes) {
  Script_Init();
  if (count <= 0) return;
  g_Scripts.scripts = static_cast<CScript**>(KV_ALLOC_CLEAR(sizeof(CScript*) * uint64_t(count)));
  g_Scripts.names = static_cast<char**>(KV_ALLOC_CLEAR(sizeof(char*) * uint64_t(count)));
  g_Scripts.count = count;
  g_Scripts.capacity = count;
  for (int32_t i = 0; i < count; ++i) {
    if (names[i] == nullptr) continue;
    size_t length = std::strlen(names[i]) + 1;
    g_Scripts.names[i] = static_cast<char*>(KV_ALLOC(length));
    std::memcpy(g_Scripts.names[i], names[i], length);
    auto* script = new CScript();
    script->name = g_Scripts.names[i];
    script->codeIndex = codeIndexes[i];
    // The result is not looked at: a script that finds no code still takes its slot.
    script->Compile();
    g_Scripts.scripts[i] = script;
  }
  // An index built from earlier names would no longer match the table.
  Script_ForgetNameIndex();
}
