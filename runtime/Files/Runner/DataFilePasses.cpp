// The two passes over the data file. The pre-pass runs before the window exists and reads only
// what start-up needs; the chunk pass runs after graphics and reads every chunk through the
// chunk table, then binds the compiled code. A malformed container or a bad chunk stops a pass
// with the reason reported: neither pass reports success for a file it could not read.
#include <algorithm>

#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileContainer.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileReaders.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

WadCompiledGame g_CompiledGame;

void Log(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

// The global object: sized for the larger variable count, with the object container as its
// "ObjectContainer" member, and a root of the load generation. Made once; it outlives a reload.
void CreateGlobalObject(int32_t slotCount) {
  if (g_GlobalObject == nullptr) {
    g_GlobalObject = KVObjectBase_Alloc(slotCount, KIND_UNSET, OBJECT_KIND_STRUCT, true);
    GCObjectContainer_Create();
  }
  GC_RememberInGeneration(GC_LOAD_GENERATION, g_GlobalObject);
}

bool ReadChunks(uint8_t* image, uint32_t size, bool startCollectorThread);

}  // namespace

const WadCompiledGame& Wad_DescribeCompiledGame() {
  g_CompiledGame = WadCompiledGame{};
  bool present = g_WadCodeBinder.describeCompiledGame(&g_CompiledGame);
  if (!present) g_CompiledGame = WadCompiledGame{};
  g_WadDirectories.hasCompiledGame = present;
  g_WadDirectories.codeCount = present ? g_CompiledGame.codeEntryCount : 0;
  return g_CompiledGame;
}

bool Wad_PrePass(uint8_t* image, uint32_t size) {
  g_WadLoadState = WadLoadState{};
  Wad_FreeHeader();  // nothing of an earlier file survives into this one
  Wad_DescribeCompiledGame();
  if (!Wad_CheckContainer(image, size)) return false;
  uint32_t cursor = WAD_CONTAINER_HEADER;
  WadChunk chunk;
  for (;;) {
    WadWalk step = Wad_NextChunk(image, size, &cursor, &chunk);
    if (step == WadWalk::End) return true;
    if (step == WadWalk::Bad) return false;
    if (chunk.length == 0) continue;
    const WadChunkReaderEntry* entry = Wad_FindChunkReader(WadPass::PrePass, chunk.tag);
    if (entry == nullptr || entry->read == nullptr) continue;
    chunk.formatVersion = g_WadHeader.formatVersion;
    if (!entry->read(chunk)) return false;
  }
}

bool Wad_ChunkPass(uint8_t* image, uint32_t size, bool startCollectorThread) {
  GC_InitGenerations();  // what loading makes belongs to the load generation
  bool read = ReadChunks(image, size, startCollectorThread);
  GC_SetAllocationGeneration(0);
  return read;
}

bool LoadGameData() {
  Log("LoadGameData()\n");
  return Wad_ChunkPass(DataFileImage, DataFileSize, true);
}

namespace {

bool ReadChunks(uint8_t* image, uint32_t size, bool startCollectorThread) {
  if (g_DebugConsole) {
    g_DebugConsole->Output("initialise everything! %p, %u\n", static_cast<void*>(image), size);
  }
  g_WadLoadState = WadLoadState{};
  Options_Reset();
  Wad_RunResetHooks();
  Camera_ResetForChunkPass();  // version-2 data: an empty camera table and the default camera
  KV_FREE(g_WadDirectories.features);
  g_WadDirectories.features = nullptr;
  g_WadDirectories.featureCount = 0;
  g_WadDirectories.gameEndCount = 0;
  g_WadDirectories.gameEndScripts = nullptr;

  const WadCompiledGame& game = g_CompiledGame;
  bool compiled = g_WadDirectories.hasCompiledGame;
  int32_t globals =
      compiled && game.globalCount >= 1 ? game.globalCount : g_WadDirectories.variableGlobalCount;
  int32_t instances = compiled && game.instanceVarCount >= 1
                          ? game.instanceVarCount
                          : g_WadDirectories.variableInstanceCount;
  if (compiled && !g_WadCodeBinder.beginCompiledCode(globals, instances)) return false;
  CreateGlobalObject(std::max(globals, instances));
  if (startCollectorThread) GC_StartThread();

  if (image == nullptr || !Wad_CheckContainer(image, size)) return false;
  bool everyChunkKnown = true;
  uint32_t cursor = WAD_CONTAINER_HEADER;
  WadChunk chunk;
  for (;;) {
    WadWalk step = Wad_NextChunk(image, size, &cursor, &chunk);
    if (step == WadWalk::End) break;
    if (step == WadWalk::Bad) return false;
    WadTagText tag = Wad_TagText(chunk.tag);
    if (g_DebugConsole) {
      g_DebugConsole->Output("Process Chunk: %s   %u  (%4.2fMB)\n", tag.text, chunk.length,
                             double(float(chunk.length) / 1048576.0f));
    }
    if (chunk.length == 0) continue;
    const WadChunkReaderEntry* entry = Wad_FindChunkReader(WadPass::ChunkPass, chunk.tag);
    if (entry == nullptr) {
      if (g_DebugConsole) {
        g_DebugConsole->Output("unknown Chunk %s:%d\n", tag.text, int32_t(chunk.tag));
      }
      everyChunkKnown = false;
      continue;
    }
    if (chunk.tag == Wad_Tag("AGRP") && !g_Options.AudioGroupsEnabled) continue;
    chunk.formatVersion = g_WadHeader.formatVersion;
    if (entry->read != nullptr && !entry->read(chunk)) return false;
  }
  Wad_RunFinishHooks();
  if (compiled && !g_WadCodeBinder.bindCompiledCode()) {
    g_WadLoadState.unresolvedName = true;
    return false;
  }
  return everyChunkKnown;
}

}  // namespace
