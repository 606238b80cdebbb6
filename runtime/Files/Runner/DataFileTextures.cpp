/*
 * Turns the file's texture page records into textures and rewrites the page entries so that they
 * hold texture ids in place of page positions. Wad_KeepTexturePages has to see the entry chunk
 * first, because Wad_ReadTextures ends by remapping whatever chunk was kept. The ids pass between
 * the two steps through the global page table. The remap writes straight into the loaded image.
 */
#include "runtime/Files/Runner/DataFileTextures.h"

#include <cstring>

#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileReaders.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/OwnedBlock.h"

int32_t* g_WadTexturePages = nullptr;
uint32_t g_WadTexturePageCount = 0;

namespace {

int32_t PagePositionAsId(const WadTextureRecord& record) { return record.page; }

WadTextureCreator g_CreateTexture = PagePositionAsId;
WadChunk g_PageEntries;  // the TPAG chunk met in this pass (tag 0 when none)

// Relies on Wad_KeepTexturePages having checked the count and each record offset; only the page
// number is tested here. The field is read as a position and overwritten with an id, so a second
// run over the same entries would take ids for positions.
void RemapPageEntries() {
  const WadChunk& chunk = g_PageEntries;
  if (chunk.tag == 0) return;
  uint32_t count = Wad_LoadU32(chunk.Payload());
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t entry = Wad_LoadU32(chunk.Payload() + 4 + i * 4);
    if (entry == 0) continue;
    uint8_t* field = chunk.image + entry + WAD_PAGE_ENTRY_PAGE;
    int16_t page;
    std::memcpy(&page, field, 2);
    // With 3 pages, an entry naming page 2 whose texture id is 17 becomes 17, while one naming
    // page 3 is reported and keeps its value.
    if (page < 0 || uint32_t(page) >= g_WadTexturePageCount) {
      if (g_DebugConsole) g_DebugConsole->Output("what!!!!\n");
      continue;
    }
    int16_t id = int16_t(g_WadTexturePages[page]);
    std::memcpy(field, &id, 2);
  }
}

}  // namespace

void Wad_SetTextureCreator(WadTextureCreator creator) {
  g_CreateTexture = creator ? creator : PagePositionAsId;
}

bool Wad_KeepTexturePages(const WadChunk& chunk) {
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t entry = 0;
    if (!chunk.ListRecord(i, WAD_PAGE_ENTRY_MIN, &entry)) return false;
  }
  g_PageEntries = chunk;
  return true;
}

// All records are checked before the old table is freed, so a bad record leaves the earlier
// textures' ids in place.
bool Wad_ReadTextures(const WadChunk& chunk) {
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  // A load error may be raised out of any check below: the records free themselves.
  OwnedBlock<WadTextureRecord> records(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = 0;
    // An empty slot, which the page entries may have, is an error here.
    if (!chunk.ListRecord(i, WAD_TEXTURE_RECORD, &at) ||
        (at == 0 && !Wad_Fail(chunk.tag, "texture page %u has no record", i))) {
      return false;
    }
    const uint8_t* r = chunk.image + at;
    WadTextureRecord& t = records[i];
    t.page = int32_t(i);
    t.flags = Wad_LoadU32(r);
    t.keptValue = Wad_LoadU32(r + 4);
    t.dataSize = Wad_LoadU32(r + 8);
    std::memcpy(&t.width, r + 12, 2);
    std::memcpy(&t.height, r + 16, 2);
    t.groupIndex = Wad_LoadU32(r + 20);
    t.dataOffset = Wad_LoadU32(r + 24);
    if (t.dataOffset != 0 && !chunk.CheckFileRange(t.dataOffset, t.dataSize, "texture page data")) {
      return false;
    }
  }
  // Every record is sound: make the textures.
  Wad_FreeTextures();
  g_WadTexturePages =
      count ? static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * uint64_t(count))) : nullptr;
  // The count covers only the pages made, so an error raised by the creator leaves no unset id.
  g_WadTexturePageCount = 0;
  for (uint32_t i = 0; i < count; ++i) {
    g_WadTexturePages[i] = g_CreateTexture(records[i]);
    // If page 2 of 5 fails, the count stays at 2 and covers ids 0 and 1.
    if (g_WadTexturePages[i] < 0) return false;  // an unusable page: the creator reported why
    g_WadTexturePageCount = i + 1;
  }
  RemapPageEntries();
  return true;
}

// Forgets the kept entry chunk only; the id table stays until Wad_FreeTextures.
void Wad_ResetTextures() { g_PageEntries = WadChunk{}; }

void Wad_FreeTextures() {
  KV_FREE(g_WadTexturePages);
  g_WadTexturePages = nullptr;
  g_WadTexturePageCount = 0;
}
