// The loader's entry points into the function registry, the variable name tables and the
// compiled game record. A program without compiled functions (the test programs) has no compiled
// game: its record holds no code entries.
#include "runtime/Files/Runner/WadCodeSeam.h"

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/WadCodeRecords.h"

namespace {

bool DescribeCompiledGame(WadCompiledGame* out) {
  const CompiledGameInfo* info = CompiledGame_Create();
  if (info == nullptr || info->codeEntryCount <= 0) return false;
  out->dataImage = info->dataImage;
  out->dataImageSize = info->dataImageSize > 0 ? uint32_t(info->dataImageSize) : 0;
  out->globalCount = info->globalCount;
  out->instanceVarCount = info->instanceVarCount;
  out->codeEntryCount = info->codeEntryCount;
  return true;
}

// The third count is the local-variable count of the interpreter's locals objects.
void SetVariableCounts(int32_t globals, int32_t, int32_t locals, int32_t entries) {
  Variable_InitNameTables(globals, entries);
  VM_SetLocalsCount(locals);
}

// The code-locals table has no reader yet; the loader keeps its place in the image.
void KeepCodeLocals(const uint8_t*, uint32_t) {}

bool BeginCompiledCode(int32_t globals, int32_t instances) {
  // A variable table read by the pre-pass (the newer layout) bound the names of the file's
  // bytecode: the compiled game's names are added to them, never over them.
  const bool bound = g_WadDirectories.variableTable != nullptr && Variable_IsNewLayout();
  CompiledGame_DeclareGlobals(g_CompiledGame, globals, instances, bound);
  return true;
}

// Every name is bound (and every unknown one reported) before the load is refused.
bool BindCompiledCode() {
  const bool namesBound = CompiledGame_BindNames(g_CompiledGame);
  const bool codeBound = Wad_CheckCompiledCodeNames();
  return namesBound && codeBound;
}

constexpr WadCodeBinder kDefaults{
    DescribeCompiledGame,     InitKSLFunctions,       Variable_SetNewLayout, Function_FindByName,
    Variable_FindSlotForLoad, Variable_FindOrAddName, SetVariableCounts,     KeepCodeLocals,
    BeginCompiledCode,        BindCompiledCode,       CompiledGame_Free};

}  // namespace

WadCodeBinder WadCodeBinder_Defaults() { return kDefaults; }

WadCodeBinder g_WadCodeBinder = kDefaults;
