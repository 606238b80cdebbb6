/*
 * Keeps one table per load pass that maps a chunk tag to its reader and to optional hooks run
 * before or after the load. Both tables are filled with the defaults on first use, whether that is
 * a lookup, a registration or a hook run. A later registration replaces the entry of its tag or
 * appends a new one. Lookups go by tag, while the hooks, run for the chunk pass only, follow table
 * order.
 */
#include "runtime/Files/Runner/DataFileChunkTable.h"

#include <initializer_list>

#include "runtime/Files/Extension/ExtensionChunk.h"
#include "runtime/Files/Object/ObjectStartup.h"
#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileReaders.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"

namespace {

// The defaults take 7 entries in the pre-pass and 37 in the chunk pass, which leaves room there
// for 27 new tags.
constexpr int kCapacity = 64;

struct ReaderTable {
  WadChunkReaderEntry entries[kCapacity];
  int count = 0;
};

ReaderTable g_Tables[2];
bool g_Filled = false;

// Appends without looking for the tag or for room, so it suits only FillDefaults, whose tags are
// distinct within a pass.
void Add(WadPass pass, uint32_t tag, WadChunkRead read, WadPassHook reset = nullptr,
         WadPassHook finish = nullptr) {
  ReaderTable& t = g_Tables[int(pass)];
  t.entries[t.count++] = WadChunkReaderEntry{tag, read, reset, finish};
}

bool ReadOptions(const WadChunk& chunk) {
  // A chunk of another layout version is ignored; only bad data fails the load.
  uint32_t before = g_WadLoadState.failures;
  Options_ReadChunk(chunk);
  return g_WadLoadState.failures == before;
}

void FillDefaults() {
  // Starting from zero lets a refill drop whatever was registered since the last one.
  g_Tables[0].count = 0;
  g_Tables[1].count = 0;
  const WadPass pre = WadPass::PrePass;
  Add(pre, Wad_Tag("STRG"), Wad_ReadStrings);
  Add(pre, Wad_Tag("GEN7"), Wad_PrePassHeader);
  Add(pre, Wad_Tag("GEN8"), Wad_PrePassHeader);
  Add(pre, Wad_Tag("GENL"), Wad_PrePassHeader);
  Add(pre, Wad_Tag("CODE"), Wad_NoteCode);
  Add(pre, Wad_Tag("VARI"), Wad_ReadVariables);
  Add(pre, Wad_Tag("EXTN"), Extension_ReadChunk);

  const WadPass pass = WadPass::ChunkPass;
  Add(pass, Wad_Tag("GEN8"), Wad_ReadHeader);
  Add(pass, Wad_Tag("OPTN"), ReadOptions);
  Add(pass, Wad_Tag("SCPT"), Script_Load, Script_Init);
  Add(pass, Wad_Tag("GLOB"), Script_LoadGlobalInit);
  Add(pass, Wad_Tag("OBJT"), ObjectTable_Load, ObjectStartup_Free);
  Add(pass, Wad_Tag("TPAG"), Wad_KeepTexturePages, Wad_ResetTextures);
  Add(pass, Wad_Tag("TXTR"), Wad_ReadTextures);
  Add(pass, Wad_Tag("FUNC"), Wad_ReadFunctions);
  Add(pass, Wad_Tag("CODE"), Wad_FixUpCode);
  Add(pass, Wad_Tag("KWEN"), Wad_ReadGameEndScripts);
  Add(pass, Wad_Tag("FEAT"), Wad_ReadFeatures);
  Add(pass, Wad_Tag("NINE"), Wad_ReadNineSlice);
  Add(pass, Wad_Tag("SHDR"), Shader_LoadChunk, Shader_FreeAll);
  Add(pass, Wad_Tag("ACRV"), AnimCurve_Load, CSequenceManager::FreeAnimCurves);
  Add(pass, Wad_Tag("SPRT"), Sprite_LoadChunk, Sprite_FreeAll);
  Add(pass, Wad_Tag("SEQN"), Sequence_Load, Sequence_BeginLoad);
  Add(pass, Wad_Tag("PATH"), Path_Load, Path_FreeAll);
  Add(pass, Wad_Tag("TMLN"), TimeLine_Load, TimeLine_Init);
  // Asset chunks whose readers their subsystems register.
  for (uint32_t tag :
       {Wad_Tag("LANG"), Wad_Tag("SOND"), Wad_Tag("AGRP"), Wad_Tag("AUDO"),
        Wad_Tag("BGND"), Wad_Tag("FONT"),
        Wad_Tag("FEDS"), Wad_Tag("TAGS"),
        Wad_Tag("ROOM"), Wad_Tag("EMBI"), Wad_Tag("TGIN")}) {
    // The null reader still makes the tag known: Wad_FindChunkReader answers an entry instead of
    // null, and an unknown tag fails the chunk pass.
    Add(pass, tag, nullptr);
  }
  // Read in the pre-pass, or not used.
  for (uint32_t tag : {Wad_Tag("STRG"), Wad_Tag("VARI"), Wad_Tag("DAFL"), Wad_Tag("EXTN"),
                       Wad_Tag("HELP"), Wad_Tag("RASP"), Wad_Tag("PSPS"), Wad_Tag("STAT")}) {
    Add(pass, tag, nullptr);
  }
  g_Filled = true;
}

ReaderTable& Table(WadPass pass) {
  // Filling first means that an early registration lands on top of the defaults and is not wiped
  // by a later first lookup.
  if (!g_Filled) FillDefaults();
  return g_Tables[int(pass)];
}

}  // namespace

bool Wad_RegisterChunkReader(WadPass pass, uint32_t tag, WadChunkRead read, WadPassHook reset,
                             WadPassHook finish) {
  ReaderTable& t = Table(pass);
  for (int i = 0; i < t.count; ++i) {
    if (t.entries[i].tag == tag) {
      // The whole entry is replaced, so hooks left out here remove the earlier ones, but its place
      // in the hook order stays.
      t.entries[i] = WadChunkReaderEntry{tag, read, reset, finish};
      return true;
    }
  }
  if (t.count == kCapacity) return false;
  t.entries[t.count++] = WadChunkReaderEntry{tag, read, reset, finish};
  return true;
}

const WadChunkReaderEntry* Wad_FindChunkReader(WadPass pass, uint32_t tag) {
  ReaderTable& t = Table(pass);
  for (int i = 0; i < t.count; ++i) {
    if (t.entries[i].tag == tag) return &t.entries[i];
  }
  return nullptr;
}

void Wad_RunResetHooks() {
  ReaderTable& t = Table(WadPass::ChunkPass);
  for (int i = 0; i < t.count; ++i) {
    // Runs even when the data file lacks the entry's chunk, so what an earlier load left is still
    // reset.
    if (t.entries[i].reset) t.entries[i].reset();
  }
}

void Wad_RunFinishHooks() {
  ReaderTable& t = Table(WadPass::ChunkPass);
  for (int i = 0; i < t.count; ++i) {
    // No default entry has a finish hook; only registered readers bring one.
    if (t.entries[i].finish) t.entries[i].finish();
  }
}

void Wad_ResetChunkReaders() { FillDefaults(); }
