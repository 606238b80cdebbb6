/*
 * Fills the global script table from the script chunk, keeps the list of global-code indexes and
 * releases both again. Script_Init empties the state, then Script_Load builds two parallel arrays,
 * scripts and names, and has each script read its own record. The table owns its scripts and name
 * copies, but the global-code list points into the chunk's image, which has to outlive it.
 */
#include "runtime/Files/Script/ScriptChunk.h"

#include <cstring>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ValueProtocolSeam.h"
#include "runtime/Files/Function/FunctionMathMethods.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// A record is two words: the name's offset, then a word whose meaning depends on whether the data
// file comes with code.
bool CScript::LoadFromChunk(const WadChunk& chunk, uint32_t recordOffset) {
  uint32_t nameOffset = Wad_LoadU32(chunk.image + recordOffset);
  uint32_t second = Wad_LoadU32(chunk.image + recordOffset + 4);
  const char* text = nullptr;
  if (!chunk.String(nameOffset, &text, "script name")) return false;
  name = text;
  Clear();

  if (g_WadDirectories.hasCompiledGame || g_WadDirectories.hasCodeChunk) {
    codeIndex = int32_t(second);
    // The constructor bit is masked off for the range check only; codeIndex keeps it. With 10
    // compiled entries, index 9 passes and 10 fails the load.
    int32_t index = codeIndex & ~SCRIPT_CONSTRUCTOR_BIT;
    if (g_WadDirectories.hasCompiledGame && index >= g_WadDirectories.codeCount) {
      return Wad_Fail(chunk.tag,
                      "script %s: code index %d is outside the compiled code (%d entries)",
                      name ? name : "", index, g_WadDirectories.codeCount);
    }
    return true;
  }
  // Neither compiled code nor a code chunk: the second word is the offset of the source text.
  const char* source = nullptr;
  if (!chunk.String(second, &source, "script source")) return false;
  sourceText = Wad_CopyText(source);
  return true;
}

namespace {

// Leaves the table empty with null arrays, so a repeated call finds count 0 and has no slots to
// visit.
void ReleaseSlots() {
  KVC_ForgetCaches();  // they point at the scripts freed here
  Script_ForgetNameIndex();
  for (int32_t i = 0; i < g_Scripts.count; ++i) {
    delete g_Scripts.scripts[i];
    g_Scripts.scripts[i] = nullptr;
    KV_FREE(g_Scripts.names[i]);
    g_Scripts.names[i] = nullptr;
  }
  KV_FREE(g_Scripts.scripts);
  KV_FREE(g_Scripts.names);
  g_Scripts.scripts = nullptr;
  g_Scripts.names = nullptr;
  g_Scripts.count = 0;
  g_Scripts.capacity = 0;
}

}  // namespace

void Script_Init() {
  if (g_ReleaseConsole) {
    g_ReleaseConsole->Output("Script_Init called with Script_Main_number %d\n", g_Scripts.count);
  }
  // Set before the early return below, so the hook is installed even when there is no table to
  // release.
  g_ValueProtocol.methodName = Script_MethodName;
  g_Scripts.globalInitCount = 0;
  // Forgotten rather than freed, because the list lies inside the image; the code entries made
  // from it are owned and deleted.
  g_Scripts.globalInitIndexes = nullptr;
  Script_FreeGlobalInitCode();
  if (g_Scripts.scripts == nullptr) return;
  ReleaseSlots();
}

bool Script_Load(const WadChunk& chunk) {
  uint32_t n = 0;
  if (!chunk.ListCount(&n)) return false;
  ReleaseSlots();  // a second script chunk replaces the first
  if (n == 0) return true;
  // Cleared memory matters: slots that are empty, or not reached after a bad record, stay null.
  // The count is set before the loop so that ReleaseSlots also covers a partly filled table.
  g_Scripts.scripts = static_cast<CScript**>(KV_ALLOC_CLEAR(sizeof(CScript*) * uint64_t(n)));
  g_Scripts.names = static_cast<char**>(KV_ALLOC_CLEAR(sizeof(char*) * uint64_t(n)));
  g_Scripts.count = int32_t(n);
  g_Scripts.capacity = int32_t(n);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t record = 0;
    if (!chunk.ListRecord(i, WAD_SCRIPT_RECORD, &record)) return false;
    // An empty slot keeps its place, so table positions still match record positions.
    if (record == 0) continue;
    CScript* script = new CScript();
    // Stored before it is loaded, so a script whose record fails still belongs to the table and is
    // freed with it.
    g_Scripts.scripts[i] = script;
    if (!script->LoadFromChunk(chunk, record)) return false;
    g_Scripts.names[i] = Wad_CopyText(script->name);
  }
  Script_ForgetNameIndex();  // a search while the chunk was read saw part of it
  return true;
}

bool Script_LoadGlobalInit(const WadChunk& chunk) {
  uint32_t n = 0;
  if (!chunk.ReadU32(0, &n, "global-code count")) return false;
  // The size is computed in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and
  // pass the check.
  if (!chunk.CheckPayloadRange(4, uint64_t(n) * 4, "global-code indexes")) return false;
  for (uint32_t j = 0; j < n && g_WadDirectories.hasCompiledGame; ++j) {
    int32_t index = int32_t(Wad_LoadU32(chunk.Payload() + 4 + j * 4));
    if (index < 0 || index >= g_WadDirectories.codeCount) {
      return Wad_Fail(chunk.tag,
                      "global-code entry %u: code index %d is outside the compiled code "
                      "(%d entries)",
                      j, index, g_WadDirectories.codeCount);
    }
  }
  // Published only after the checks, so a bad chunk leaves the former list untouched.
  g_Scripts.globalInitCount = n;
  g_Scripts.globalInitIndexes = chunk.Payload() + 4;
  return true;
}

void Script_Free() {
  if (g_ReleaseConsole) {
    g_ReleaseConsole->Output("Script_Free called with %d and global %d\n", g_Scripts.count,
                             int32_t(g_Scripts.globalInitCount));
  }
  ReleaseSlots();
  Script_FreeGlobalInitCode();
  g_Scripts.globalInitCount = 0;
  g_Scripts.globalInitIndexes = nullptr;
}

// Deletes the entries before the array that holds them, and zeroes the count so that Script_Init
// and Script_Free can both call it.
void Script_FreeGlobalInitCode() {
  for (uint32_t j = 0; j < g_Scripts.globalInitCodeCount; ++j) delete g_Scripts.globalInitCode[j];
  KV_FREE(g_Scripts.globalInitCode);
  g_Scripts.globalInitCode = nullptr;
  g_Scripts.globalInitCodeCount = 0;
}

// Entry j starts at byte j * 4, so j = 3 reads bytes 12 to 15; there is no range check here.
int32_t Script_GlobalInitIndex(uint32_t j) {
  return int32_t(Wad_LoadU32(g_Scripts.globalInitIndexes + j * 4));
}

// Indexes from SCRIPT_ID_BASE up are scripts. Lower ones must pass Function_IsBuiltin before the
// function table is read.
const char* Script_MethodName(KVObjectBase* method) {
  const int32_t index = Method_GetFunctionIndex(method);
  if (index >= SCRIPT_ID_BASE) return Script_GetName(index);
  return Function_IsBuiltin(index) ? Function_Entry(index).name : nullptr;
}
