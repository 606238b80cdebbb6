// The "TGIN" chunk reader: int32 version (at most 1), int32 count, count uint32 file offsets of
// group records. A record holds offsets of name, directory and extension, the load type, and
// offsets of four lists (textures, sprites, fonts, tilesets), each an int32 count and its int32
// indices. Every offset and count is checked against the file before it is read; the lists are
// copied so that the groups never read the image again.
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kHighestVersion = 1;
constexpr uint32_t kRecordSize = 32;
constexpr uint32_t kHeaderSize = 8;

// Copies the list at a file offset (0: empty) into *out; false (reported) when it runs outside
// the file or its count is negative.
bool ReadList(const WadChunk& chunk, uint32_t fileOffset, const char* what, int32_t* count,
              int32_t** out) {
  *count = 0;
  *out = nullptr;
  if (fileOffset == 0) return true;
  uint32_t raw;
  if (!chunk.FileU32(fileOffset, &raw, what)) return false;
  int32_t n = int32_t(raw);
  if (n < 0) return Wad_Fail(chunk.tag, "%s: negative count %d", what, n);
  // FileU32 succeeded, so fileOffset + 4 does not wrap.
  if (!chunk.CheckFileRange(fileOffset + 4, uint64_t(n) * 4, what)) return false;
  if (n == 0) return true;
  *out = static_cast<int32_t*>(KV_ALLOC(size_t(n) * 4));
  std::memcpy(*out, chunk.image + fileOffset + 4, size_t(n) * 4);
  *count = n;
  return true;
}

bool ReadRecord(const WadChunk& chunk, uint32_t at, TextureGroup* group) {
  const uint8_t* record = chunk.image + at;
  const char* name;
  const char* directory;
  const char* extension;
  if (!chunk.String(Wad_LoadU32(record), &name, "group name") ||
      !chunk.String(Wad_LoadU32(record + 4), &directory, "group directory") ||
      !chunk.String(Wad_LoadU32(record + 8), &extension, "group extension")) {
    return false;
  }
  group->name = Wad_CopyText(name ? name : "");
  group->directory = Wad_CopyText(directory);
  group->extension = Wad_CopyText(extension);
  group->loadType = int32_t(Wad_LoadU32(record + 12));
  group->loaded = group->loadType == TextureGroupInDataFile;
  return ReadList(chunk, Wad_LoadU32(record + 16), "texture list", &group->textureCount,
                  &group->textures) &&
         ReadList(chunk, Wad_LoadU32(record + 20), "sprite list", &group->spriteCount,
                  &group->sprites) &&
         ReadList(chunk, Wad_LoadU32(record + 24), "font list", &group->fontCount,
                  &group->fonts) &&
         ReadList(chunk, Wad_LoadU32(record + 28), "tileset list", &group->tilesetCount,
                  &group->tilesets);
}

void RemapAndTag() {
  TextureGroup_RemapTextures();
  TextureGroup_TagTextures();
}

}  // namespace

bool TextureGroup_ReadChunk(const WadChunk& chunk) {
  TextureGroup_FreeAll();
  int32_t version, count;
  if (!chunk.ReadI32(0, &version, "version") || !chunk.ReadI32(4, &count, "group count")) {
    return false;
  }
  if (version > kHighestVersion) {
    return Wad_Fail(chunk.tag, "version %d is newer than %d", version, kHighestVersion);
  }
  if (count < 0) return Wad_Fail(chunk.tag, "negative group count %d", count);
  if (!chunk.CheckPayloadRange(kHeaderSize, uint64_t(count) * 4, "group offsets")) return false;
  if (count == 0) return true;

  auto* groups = static_cast<TextureGroup*>(KV_ALLOC_CLEAR(sizeof(TextureGroup) * size_t(count)));
  g_TextureGroups = groups;
  g_TextureGroupCount = count;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t at = Wad_LoadU32(chunk.Payload() + kHeaderSize + uint32_t(i) * 4);
    if (at == 0) {  // an empty slot: a nameless group with nothing in it
      groups[i].name = Wad_CopyText("");
      groups[i].loaded = 1;
      continue;
    }
    if (!chunk.CheckFileRange(at, kRecordSize, "group record") ||
        !ReadRecord(chunk, at, &groups[i])) {
      TextureGroup_FreeAll();
      return false;
    }
  }
  return true;
}

void TextureGroup_InstallChunkReader() {
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("TGIN"), TextureGroup_ReadChunk,
                          TextureGroup_FreeAll, RemapAndTag);
}
