// Script preparation at start-up: every script is bound to its code, then the data file's global
// initialisation code runs once, in list order, with the global object as self and other.
#include <cstdio>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kGameEndRequested = -100;  // the pending room request of game_end

bool HasCompiledCode() { return g_CompiledGame != nullptr && g_CompiledGame->codeEntryCount > 0; }

int32_t CodeIndexOf(const CScript& script) { return script.codeIndex & ~SCRIPT_CONSTRUCTOR_BIT; }

// Why a script could not be compiled, for the compilation error.
void DescribeCompileFailure(const CScript& script, char* text, size_t size) {
  if (HasCompiledCode()) {
    std::snprintf(text, size, "code index %d is outside the compiled code (%d entries)",
                  CodeIndexOf(script), g_CompiledGame->codeEntryCount);
  } else if (script.sourceText != nullptr) {
    std::snprintf(text, size, "scripts given as source text cannot be compiled");
  } else {
    std::snprintf(text, size, "the data file carries no code for it");
  }
}

void RunGlobalInitCode() {
  Script_FreeGlobalInitCode();
  const uint32_t count = g_Scripts.globalInitCount;
  if (count == 0) return;
  g_Scripts.globalInitCode = static_cast<CCode**>(KV_ALLOC_CLEAR(sizeof(CCode*) * uint64_t(count)));
  g_Scripts.globalInitCodeCount = count;
  for (uint32_t j = 0; j < count && g_PendingRoom != kGameEndRequested; ++j) {
    CCode* code = new CCode(Script_GlobalInitIndex(j), 0);
    g_Scripts.globalInitCode[j] = code;
    ScopedValue result;
    // Native code cannot fail here without raising: its errors travel as script exceptions.
    Code_Execute(g_GlobalObject, g_GlobalObject, code, result.Get(), 0);
  }
}

}  // namespace

bool CScript::Compile() {
  if (HasCompiledCode() && Code_IsBytecodeOnly(CodeIndexOf(*this))) {
    delete code;
    code = new CCode(codeIndex, 0);
    native = nullptr;
    return true;
  }
  if (HasCompiledCode()) {
    native = Code_CompiledFunction(CodeIndexOf(*this));
    return native != nullptr;
  }
  if (!g_WadDirectories.hasCodeChunk) return false;
  delete code;
  code = new CCode(codeIndex, 0);
  return true;
}

bool Script_Prepare() {
  // The shared prototype of native function objects, kept alive by the object container.
  Method_SharedPrototype();
  for (int32_t i = 0; i < Script_Count(); ++i) {
    CScript* script = Script_Get(i);
    if (script == nullptr || script->Compile()) continue;
    char reason[256];
    DescribeCompileFailure(*script, reason, sizeof reason);
    Error_Report("COMPILATION ERROR in Script: %s\n%s", script->name != nullptr ? script->name : "",
                 reason);
    return false;
  }
  RunGlobalInitCode();
  return true;
}
