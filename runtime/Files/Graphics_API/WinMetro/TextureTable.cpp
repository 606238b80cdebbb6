// The texture table's entries: allocation, creation from pages and images, and freeing.
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"

#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureGroup.h"
#include "runtime/Files/Graphics_API/WinMetro/PageDecodeAhead.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/MemoryManager.h"

// Gives each texture a stable integer index through an array of pointers to separately allocated
// records. Texture_Alloc hands out a cleared record with its in-use flag still clear, so a creator
// fills it and sets the flag before anything else allocates, or the same slot would be given
// twice. Creators also write the index back into the page, which links the two both ways. Freeing
// releases a page only through the entry that owns it, and shut-down releases the pages before the
// records that point to them.
TextureEntry** g_TextureEntries = nullptr;
int32_t g_TextureEntryCount = 0;

namespace {

void ClearEntry(TextureEntry* entry) {
  *entry = TextureEntry{};
  // Zero is a valid group and data-file index, so both need -1 after the zeroing to mean none.
  entry->group = -1;
  entry->dataFileIndex = -1;
}

void SetSizes(TextureEntry* entry, int width, int height, int pageWidth, int pageHeight) {
  entry->width = int16_t(width);
  entry->height = int16_t(height);
  entry->pageWidth = int16_t(pageWidth);
  entry->pageHeight = int16_t(pageHeight);
  // A 100-pixel image on a 128-pixel page stores 1/128 here, and Texture_GetUMax then gives
  // 100/128 = 0.78125. An empty page size stores 1 instead of dividing by zero.
  entry->reciprocalWidth = pageWidth > 0 ? 1.0f / float(pageWidth) : 1.0f;
  entry->reciprocalHeight = pageHeight > 0 ? 1.0f / float(pageHeight) : 1.0f;
}

// The hook takes a function returning an untyped pointer, and function pointers with different
// return types do not convert, hence the wrapper.
void* FindForHooks(int index) { return Texture_Find(index); }
void FreeForHooks(int index) { Texture_Free(index); }

}  // namespace

int32_t Texture_Alloc() {
  for (int32_t i = 0; i < g_TextureEntryCount; ++i) {
    if (!g_TextureEntries[i]->inUse) {
      ClearEntry(g_TextureEntries[i]);
      return i;
    }
  }
  auto* entry = static_cast<TextureEntry*>(KV_ALLOC(sizeof(TextureEntry)));
  ClearEntry(entry);
  // Growing may move the pointer array but not the records, so a TextureEntry pointer held by a
  // caller outlives it.
  g_TextureEntries = static_cast<TextureEntry**>(
      KV_REALLOC(g_TextureEntries, sizeof(TextureEntry*) * size_t(g_TextureEntryCount + 1)));
  g_TextureEntries[g_TextureEntryCount] = entry;
  return g_TextureEntryCount++;
}

int32_t Texture_AddPage(TexturePage* page, int width, int height) {
  int32_t index = Texture_Alloc();
  TextureEntry* entry = g_TextureEntries[index];
  entry->page = page;
  SetSizes(entry, width, height, width, height);
  entry->inUse = 1;
  if (page) page->textureIndex = index;
  return index;
}

int32_t Texture_CreateFromImage(int width, int height, const void* data, size_t size) {
  if (!data || width <= 0 || height <= 0) return -1;
  TexturePageInfo info{};
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The byte count picks the path: 16 x 16 with 1024 bytes is raw pixels. Multiplying as size_t
  // keeps large sizes from overflowing int.
  TexturePage* page = size == size_t(width) * size_t(height) * 4
                          ? TexturePage_CreateFromPixels(bytes, width, height, &info)
                          : TexturePage_CreateFromEncoded(bytes, uint32_t(size), &info, 0, true);
  if (!page) return -1;
  // The slot is taken only once the page exists, so a failure leaves the table as it was.
  int32_t index = Texture_Alloc();
  TextureEntry* entry = g_TextureEntries[index];
  entry->page = page;
  SetSizes(entry, width, height, page->width, page->height);
  entry->inUse = 1;
  page->textureIndex = index;
  return index;
}

void Texture_Free(int32_t index) {
  if (index < 0 || index >= g_TextureEntryCount) return;
  TextureEntry* entry = g_TextureEntries[index];
  if (entry->page && !entry->borrowed) TexturePage_Free(entry->page);
  entry->page = nullptr;
  entry->borrowed = 0;
  if (TextureGroup* group = TextureGroup_Get(entry->group)) group->loaded = 0;
  // A data-file entry stays in use with a null page, so its index is not handed out again and
  // Texture_Find still returns it.
  if (entry->dataFileIndex == -1) entry->inUse = 0;
}

void Texture_FreeAll() {
  for (int32_t i = 0; i < g_TextureEntryCount; ++i) {
    TextureEntry* entry = g_TextureEntries[i];
    if (entry->page && !entry->borrowed) TexturePage_Free(entry->page);
  }
  Texture_ClearTable();
  if (g_GraphicsHooks.freeAllSurfaces) g_GraphicsHooks.freeAllSurfaces();
  page_decode_ahead::Stop();  // before the data file, whose pages it reads, goes
}

void Texture_ClearTable() {
  for (int32_t i = 0; i < g_TextureEntryCount; ++i) KV_FREE(g_TextureEntries[i]);
  KV_FREE(g_TextureEntries);
  // Pointer and count are reset together: each lookup then fails its range check, and the next
  // allocation starts again at index 0.
  g_TextureEntries = nullptr;
  g_TextureEntryCount = 0;
}

TextureEntry* Texture_Find(int32_t index) {
  if (index < 0 || index >= g_TextureEntryCount) return nullptr;
  TextureEntry* entry = g_TextureEntries[index];
  return entry->inUse ? entry : nullptr;
}

float Texture_GetUMax(int32_t index) {
  const TextureEntry* entry = Texture_Find(index);
  return entry ? float(entry->width) * entry->reciprocalWidth : 1.0f;
}

float Texture_GetVMax(int32_t index) {
  const TextureEntry* entry = Texture_Find(index);
  return entry ? float(entry->height) * entry->reciprocalHeight : 1.0f;
}

void TextureTable_InstallHooks() {
  g_GraphicsHooks.emptyTextureTable = Texture_ClearTable;
  g_GraphicsHooks.createTextureFromImage = Texture_CreateFromImage;
  g_GraphicsHooks.getTextureEntry = FindForHooks;
  g_GraphicsHooks.freeTexture = FreeForHooks;
}
