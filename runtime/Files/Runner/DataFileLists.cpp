// The small directories the loader keeps as they are in the image: the string table, the
// game-end scripts and the feature names.
#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/VMStringConstants.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileReaders.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/OwnedBlock.h"

bool Wad_ReadStrings(const WadChunk& chunk) {
  if (g_DebugConsole) g_DebugConsole->Output("ID_STRG\n");
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  VM_ForgetStringConstants();
  g_DataStrings.count = count;
  g_DataStrings.offsets = chunk.Payload() + 4;
  return true;
}

// A 32-bit count followed by that many 32-bit values.
static bool CheckCountedList(const WadChunk& chunk, uint32_t* count, const char* what) {
  if (!chunk.ReadU32(0, count, what)) return false;
  return chunk.CheckPayloadRange(4, uint64_t(*count) * 4, what);
}

bool Wad_ReadGameEndScripts(const WadChunk& chunk) {
  uint32_t count = 0;
  if (!CheckCountedList(chunk, &count, "game-end script list")) return false;
  g_WadDirectories.gameEndCount = count;
  g_WadDirectories.gameEndScripts = chunk.Payload() + 4;
  return true;
}

bool Wad_ReadFeatures(const WadChunk& chunk) {
  uint32_t count = 0;
  if (!CheckCountedList(chunk, &count, "feature list")) return false;
  // A bad name may raise its load error: the list frees itself until it is kept.
  OwnedBlock<const char*> names(count, true);
  for (uint32_t i = 0; i < count; ++i) {
    if (!chunk.String(Wad_LoadU32(chunk.Payload() + 4 + i * 4), &names[i], "feature name")) {
      return false;
    }
  }
  KV_FREE(g_WadDirectories.features);
  g_WadDirectories.features = names.Release();
  g_WadDirectories.featureCount = count;
  return true;
}

bool Wad_ReadNineSlice(const WadChunk&) {
  if (g_DebugConsole) g_DebugConsole->Output("Nine-slice resource type not handled yet\n");
  return true;
}
