// The texture table's creators over pages: from a bitmap, from an encoded page file, from the
// data file's page data (or a placeholder for an external page) and from alpha bytes.
#include <cstdint>

#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The page of an encoded blob wrapped in a new entry whose image covers the whole page.
int32_t EntryForEncoded(const void* data, size_t size, int flag) {
  if (!data || size > UINT32_MAX) return -1;
  TexturePageInfo info{};
  TexturePage* page = TexturePage_CreateFromEncoded(static_cast<const uint8_t*>(data),
                                                    uint32_t(size), &info, flag, true);
  if (!page) return -1;
  return Texture_AddPage(page, page->width, page->height);
}

}  // namespace

int32_t Texture_CreateFromBitmap(const CBitmap32* bitmap) {
  if (!bitmap) return -1;
  const Bitmap32Data data = bitmap->GetData();
  if (!data.pixels || data.size <= 0) return -1;
  return Texture_CreateFromImage(bitmap->GetWidth(), bitmap->GetHeight(), data.pixels,
                                 size_t(data.size));
}

int32_t Texture_CreateFromEncoded(const void* data, size_t size) {
  return EntryForEncoded(data, size, 0);
}

int32_t Texture_CreateFromData(const void* data, size_t size, int flag) {
  // An external page: the load manager gives the entry its page when it is needed.
  if (!data) return Texture_AddPage(nullptr, 1, 1);
  return EntryForEncoded(data, size, flag);
}

int32_t Texture_CreateFromAlpha(int width, int height, const uint8_t* alpha) {
  if (!alpha || width <= 0 || height <= 0) return -1;
  const size_t count = size_t(width) * size_t(height);
  auto* pixels = static_cast<uint32_t*>(KV_ALLOC(count * 4));
  for (size_t i = 0; i < count; ++i) pixels[i] = 0x00FFFFFFu | uint32_t(alpha[i]) << 24;

  TexturePage* page = TexturePage_Create(width, height, 0, 0, kPageKindRGBA);
  const int32_t index = Texture_AddPage(page, page->width, page->height);
  const TextureEntry* entry = Texture_Get(index);
  const bool uploaded =
      entry && entry->page &&
      TexturePage_SetPixels(entry->page, reinterpret_cast<uint8_t*>(pixels), width, height);
  KV_FREE(pixels);
  if (uploaded) return index;
  Texture_Free(index);
  return -1;
}
