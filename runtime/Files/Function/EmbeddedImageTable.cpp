// The embedded image table: where it is and how far its images reach, and textures made from it.
// The pages made here point into the table (decoded on first use); the table is never freed.
#include "runtime/Files/Function/EmbeddedImageTable.h"

#include <cstdint>

#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"

namespace {

const uint8_t* g_Table = nullptr;
uint32_t g_SizeSum = 0;

uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t ImageSize(int32_t i) { return ReadLE32(g_Table + 4 + 8 * i); }
uint32_t ImageOffset(int32_t i) { return ReadLE32(g_Table + 8 + 8 * i); }

}  // namespace

void EmbeddedImage_SetTable(const uint8_t* table) {
  g_Table = table;
  g_SizeSum = 0;
  for (int32_t i = 0; i < EmbeddedImage_Count(); ++i) g_SizeSum += ImageSize(i);
}

void EmbeddedImage_UseProgramTable() { EmbeddedImage_SetTable(g_EmbeddedImageTable); }

int32_t EmbeddedImage_Count() { return g_Table ? int32_t(ReadLE32(g_Table)) : 0; }

TexturePage* EmbeddedImage_CreateTexture(int32_t index) {
  TexturePage* page = nullptr;
  if (index >= 0 && index < EmbeddedImage_Count()) {
    TexturePageInfo info{};
    page = TexturePage_CreateFromEncoded(g_Table + ImageOffset(index), ImageSize(index), &info, 0, true);
  }
  // Outside the table (or data of no page form): an empty page, not a failure.
  if (page == nullptr) page = TexturePage_Create(0, 0, 0, 0, kPageKindRGBA);
  return page;
}

bool EmbeddedImage_Contains(const void* address) {
  if (g_Table == nullptr || address == nullptr) return false;
  // Compared as numbers: the address may belong to any other block.
  const uintptr_t p = reinterpret_cast<uintptr_t>(address), start = reinterpret_cast<uintptr_t>(g_Table);
  return p >= start && p - start < g_SizeSum;
}
