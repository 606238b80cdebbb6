// The texture pages of the data file (TXTR) and the remap of the texture-page entries (TPAG) from
// page positions to texture ids. The textures themselves belong to the graphics layer, which
// installs its creator here.
#pragma once
#include <cstdint>

struct WadTextureRecord {
  int32_t page;    // position in TXTR order
  uint32_t flags;  // bit 0 is handed to the texture creator
  uint32_t keptValue;
  uint32_t dataSize;
  int16_t width;
  int16_t height;
  uint32_t groupIndex;
  // The page data's file offset (checked to lie inside the file), read through WadBlob_Read: the
  // image does not keep it. 0: the page is stored outside the data file.
  uint32_t dataOffset;
};

// Makes the texture of one page and answers its id, or -1 after reporting why the page is
// unusable (the chunk then fails).
using WadTextureCreator = int32_t (*)(const WadTextureRecord& record);
// Null restores the stand-in, whose id is the page position.
void Wad_SetTextureCreator(WadTextureCreator creator);

// The page table: one texture id per TXTR record.
extern int32_t* g_WadTexturePages;
extern uint32_t g_WadTexturePageCount;
