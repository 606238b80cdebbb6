// The "EMBI" reader and the lookup by name. Every offset is checked against the file before the
// table keeps a pointer; entries are 16-bit fields, so an odd entry offset is refused too.
#include "runtime/Files/Graphics_API/WinMetro/EmbeddedImages.h"

#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

EmbeddedImage* g_EmbeddedImages = nullptr;
int32_t g_EmbeddedImageCount = 0;

namespace {

constexpr int32_t kVersion = 1;
constexpr uint32_t kHeaderSize = 8;

void FreeTable() {
  KV_FREE(g_EmbeddedImages);
  g_EmbeddedImages = nullptr;
  g_EmbeddedImageCount = 0;
}

}  // namespace

void EmbeddedImage_FreeAll() {
  FreeTable();
  Texture_FindFallback();  // forgets the fallback image with the table
}

bool EmbeddedImage_ReadChunk(const WadChunk& chunk) {
  EmbeddedImage_FreeAll();
  int32_t version, count;
  if (!chunk.ReadI32(0, &version, "version") || !chunk.ReadI32(4, &count, "image count")) {
    return false;
  }
  if (version != kVersion) return Wad_Fail(chunk.tag, "version %d is not %d", version, kVersion);
  if (count < 0) return Wad_Fail(chunk.tag, "negative image count %d", count);
  if (!chunk.CheckPayloadRange(kHeaderSize, uint64_t(count) * 8, "image offsets")) return false;
  if (count == 0) return true;
  // The table owns the block before the first check, so an error raised out of a check loses
  // nothing; the images count only once all of them are read.
  auto* images = static_cast<EmbeddedImage*>(KV_ALLOC_CLEAR(sizeof(EmbeddedImage) * size_t(count)));
  g_EmbeddedImages = images;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* pair = chunk.Payload() + kHeaderSize + uint32_t(i) * 8;
    const uint32_t entryOffset = Wad_LoadU32(pair + 4);
    const char* name = nullptr;
    bool sound = chunk.String(Wad_LoadU32(pair), &name, "image name");
    if (sound && entryOffset != 0) {
      sound = chunk.CheckPageEntry(entryOffset, "image page entry");
    }
    if (!sound) {
      FreeTable();
      return false;
    }
    images[i].name = name;
    images[i].entry =
        entryOffset ? reinterpret_cast<TPageEntry*>(chunk.image + entryOffset) : nullptr;
  }
  g_EmbeddedImageCount = count;
  return true;
}

const EmbeddedImage* EmbeddedImage_Find(const char* name, bool bySubstring) {
  if (!name) return nullptr;
  for (int32_t i = 0; i < g_EmbeddedImageCount; ++i) {
    const char* own = g_EmbeddedImages[i].name;
    if (!own) continue;
    if (bySubstring ? std::strstr(own, name) != nullptr : std::strcmp(own, name) == 0) {
      return &g_EmbeddedImages[i];
    }
  }
  return nullptr;
}

void EmbeddedImage_InstallChunkReader() {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("EMBI"), EmbeddedImage_ReadChunk,
                          EmbeddedImage_FreeAll, Texture_FindFallback);
}
