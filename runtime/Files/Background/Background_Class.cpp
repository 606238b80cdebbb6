// One background asset: its record in the data file and its run-time texture and page entry.
#include <cstring>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint32_t kTilesetRecordSize = 64;  // up to the frame table

int32_t I32(const uint8_t* record, uint32_t at) { return int32_t(Wad_LoadU32(record + at)); }

}  // namespace

// Fills this object from the record at `at`. The caller must already have checked the first 24
// bytes, as ReadRecord does. pageEntry and frameTable become pointers into the chunk image, so the
// image has to outlive the background. On false the object is left partly filled, and
// Background_ReadChunk then drops the whole table.
bool CBackground::LoadFromChunk(const WadChunk& chunk, uint32_t at) {
  Clear();
  const uint8_t* record = chunk.image + at;
  const uint32_t entry = Wad_LoadU32(record + 16);
  if (entry != 0) {
    if (!chunk.CheckPageEntry(entry, "background page entry")) return false;
    pageEntry = reinterpret_cast<TPageEntry*>(chunk.image + entry);
    width = pageEntry->boundingWidth;
    height = pageEntry->boundingHeight;
  }
  transparent = Wad_LoadU32(record + 4) != 0;
  smooth = Wad_LoadU32(record + 8) != 0;
  preload = Wad_LoadU32(record + 12) != 0;
  // The tileset part is read only for a format of 2 or more; the 24 checked bytes end just after
  // this field.
  if (!LayoutGeneration2 || Wad_LoadU32(record + 20) < 2) return true;

  if (!chunk.CheckFileRange(at, kTilesetRecordSize, "tileset record")) return false;
  tileWidth = I32(record, 24);
  tileHeight = I32(record, 28);
  tileSeparatorX = I32(record, 32);
  tileSeparatorY = I32(record, 36);
  tileColumns = I32(record, 40);
  frameCount = I32(record, 44);
  tileCount = I32(record, 48);
  uint64_t length;
  // Copied bytewise because a 64-bit value in the image need not be 8-byte aligned.
  std::memcpy(&length, record + 56, sizeof length);
  frameLength = int64_t(length);
  // Must come before the unsigned multiply: -1 tiles of -1 frames would wrap round to 1 entry and
  // pass the range check.
  if (frameCount < 0 || tileCount < 0) {
    return Wad_Fail(chunk.tag, "tileset with %d tiles of %d frames", tileCount, frameCount);
  }
  // Taken in 64 bits, since 65536 tiles of 65536 frames would come to 0 in 32 bits.
  const uint64_t entries = uint64_t(tileCount) * uint64_t(frameCount);
  if (!chunk.CheckFileRange(at + kTilesetRecordSize, entries * 4, "tileset frame table")) {
    return false;
  }
  frameTable = reinterpret_cast<const uint32_t*>(record + kTilesetRecordSize);
  return true;
}

void CBackground::Clear() {
  delete bitmap;
  bitmap = nullptr;
  width = height = 0;
  transparent = smooth = preload = 0;
  // Only an entry made by BuildPageEntry is freed here; one from the data file points into the
  // image.
  if (ownsPageEntry) KV_FREE(pageEntry);
  pageEntry = nullptr;
  ownsPageEntry = 0;
  FreeTexture();
  tileWidth = tileHeight = tileSeparatorX = tileSeparatorY = tileColumns = 0;
}

// Replaces the texture with one made from the bitmap. A background just loaded from a record has
// no bitmap, so it ends with id -1 and draws through its page entry.
void CBackground::CreateTexture() {
  if (textureId >= 0) Texture_Free(textureId);
  textureId = bitmap != nullptr ? Texture_CreateFromBitmap(bitmap) : -1;
  if (textureId >= 0 && preload) Texture_Prefetch(textureId);
}

// Run after CreateTexture, because the entry copies textureId as it stands now.
void CBackground::BuildPageEntry() {
  if (pageEntry != nullptr && !ownsPageEntry) return;  // the data file's own entry stays
  if (ownsPageEntry) KV_FREE(pageEntry);
  pageEntry = nullptr;
  ownsPageEntry = 0;
  if (bitmap == nullptr) return;
  const auto w = int16_t(bitmap->GetWidth()), h = int16_t(bitmap->GetHeight());
  pageEntry = static_cast<TPageEntry*>(KV_ALLOC(sizeof(TPageEntry)));
  *pageEntry = TPageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(textureId)};
  ownsPageEntry = 1;
}

// The id is reset to -1, so a second call frees nothing.
void CBackground::FreeTexture() {
  if (textureId >= 0) Texture_Free(textureId);
  textureId = -1;
}

int32_t CBackground::TextureIndex() const {
  return pageEntry != nullptr ? pageEntry->textureIndex : textureId;
}

// Returns how many frames come before the first zero in the tile's list, or 0 with *frames null
// when it does not animate. For tile 5, {5, 5, 5} gives 0 and {5, 6, 7, 0} gives 3.
int32_t CBackground::AnimatedFrames(int32_t tile, const uint32_t** frames) const {
  *frames = nullptr;
  if (frameTable == nullptr || tile < 0 || tile >= tileCount || frameCount <= 0) return 0;
  const uint32_t* list = frameTable + int64_t(tile) * frameCount;
  if (list[0] == 0) return 0;
  bool differs = false;
  // A list that only repeats the tile's own number counts as still.
  for (int32_t f = 0; f < frameCount; ++f) differs |= list[f] != 0 && list[f] != uint32_t(tile);
  if (!differs) return 0;
  int32_t count = 0;
  while (count < frameCount && list[count] != 0) ++count;
  *frames = list;
  return count;
}
