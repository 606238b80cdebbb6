// Texture pages on the CPU side: creation from a size, from pixels or from an encoded image,
// the pixel copy with its one-pixel border, the global page list and freeing.
#include <algorithm>
#include <cstring>

#include "host/gpu/GpuContext.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/EmbeddedImageTable.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/PageDecodeAhead.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Runner/DataFileBlobs.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Every creation path goes through NewPage, whose TexturePage_Init puts the page at the head of
// the global list, where it stays until TexturePage_Free unlinks it. An ordinary page carries a
// pixel buffer or an encoded source, the latter in memory or as an offset in the data file, and
// TexturePageSource hides that difference from whoever decodes it. Creation makes no device
// objects; TexturePage_SetPixels only refreshes a texture that exists. Target levels, texture
// stages and the batch page hold bare pointers to pages, so freeing has to clear them first.
int32_t g_LargestTextureSize = 2048;
TexturePage* g_TexturePages = nullptr;
TexturePage* g_BatchPage = nullptr;
int32_t g_TextureBindCount = 0;

namespace {

constexpr uint32_t kMagicRaw = 0x20574152;  // "RAW "
constexpr uint32_t kMagicPng = 0x474E5089;
constexpr uint32_t kMagicFioq = 0x716F6966;  // "fioq"
constexpr uint32_t kMagic2zoq = 0x716F7A32;  // "2zoq"

// Built byte by byte, so it works at any alignment and byte order: 52 41 57 20 gives 0x20574152.
uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TexturePage* NewPage(int width, int height, int mipLimit, int kind) {
  TexturePage* page = static_cast<TexturePage*>(KV_ALLOC_CLEAR(sizeof(TexturePage)));
  TexturePage_Init(page, width, height, mipLimit);
  // Set after the initialisation, which zeroes the whole record.
  page->kind = kind;
  return page;
}

// Searches level 0 up to the current level; slots of higher levels are not looked at.
bool InAnyColourSlot(const TexturePage* page) {
  for (int level = 0; level <= g_CurrentTargetLevel; ++level) {
    for (TexturePage* slot : g_TargetLevels[level].colour) {
      if (slot == page) return true;
    }
  }
  return false;
}

void FillInfo(TexturePageInfo* info, const TexturePage* page) {
  if (!info) return;
  info->width = page->width;
  info->height = page->height;
  info->kind = page->kind;
  // Two answers are enough, because the caller makes only RGBA and B5G6R5 pages.
  info->bitsPerPixel = page->kind == kPageKindRGBA ? 32 : 16;
}

}  // namespace

// For a fresh record only. On a page already listed, the clearing would lose its owned pointers
// and cut the list at its link, and relinking the head would make it point to itself.
void TexturePage_Init(TexturePage* page, int width, int height, int mipLimit) {
  std::memset(page, 0, sizeof *page);
  page->width = width;
  page->height = height;
  page->mipLimit = mipLimit;
  page->textureIndex = -1;
  page->loadGroup = -1;
  page->loadState = -1;
  page->loadTimes[0] = page->loadTimes[1] = page->loadTimes[2] = -1.0f;
  page->loadOne = 1;
  page->next = g_TexturePages;
  g_TexturePages = page;
}

TexturePage* TexturePage_Create(int width, int height, int mipLimit, int creationFlags, int kind) {
  // An empty size still gives a listed 0 x 0 page, not null, with no pixels and the creation flags
  // ignored.
  if (width <= 0 || height <= 0) return NewPage(0, 0, mipLimit, kind);
  TexturePage* page;
  if (creationFlags & kCreateRenderTarget) {
    // A render target gets no CPU pixels, and neither the size cap nor the caller's mip limit
    // applies to it.
    page = NewPage(width, height, 0, kind);
    if (creationFlags & kCreateDepth) page->flags |= kPageDepth;
  } else {
    // Each side is capped on its own, so the shape can change: with a limit of 2048, 4000 x 100
    // becomes 2048 x 100.
    width = std::min(width, g_LargestTextureSize);
    height = std::min(height, g_LargestTextureSize);
    page = NewPage(width, height, mipLimit, kind);
    // The product is taken in 64 bits so that large sides cannot wrap. A 2048 x 1024 page takes
    // 2048 * 1024 * 4 + 16 = 8,388,624 bytes, all zero at first.
    page->pixels =
        static_cast<uint8_t*>(KV_ALLOC_CLEAR(uint64_t(width) * uint64_t(height) * 4 + 16));
    page->uploadData = page->pixels;
  }
  if (creationFlags & kCreateMipmaps) page->flags |= kPageMipmaps;
  if (creationFlags & kCreateKeep) page->flags |= kPageKeep;
  return page;
}

TexturePage* TexturePage_CreateFromPixels(const uint8_t* rgba, int width, int height,
                                          TexturePageInfo* info) {
  TexturePage* page = TexturePage_Create(width, height, 0, 0, kPageKindRGBA);
  TexturePage_SetPixels(page, rgba, width, height);
  // Reports the page's size after the cap, which may be smaller than the size passed in; the
  // pixels beyond it were cropped, not scaled.
  if (info) *info = {page->width, page->height, 32, kPageKindRGBA};
  return page;
}

// Reads only the header; the image itself is decoded later. Null is returned before any page is
// made, so a refusal leaves nothing on the list.
TexturePage* TexturePage_CreateFromEncoded(const uint8_t* data, uint32_t size,
                                           TexturePageInfo* info, int, bool scalable) {
  if (!data || size < 4) return nullptr;
  uint32_t magic = ReadLE32(data);
  TexturePage* page = nullptr;
  if (magic == kMagicRaw) {
    // The raw header is 16 bytes: magic, width, height and a format word, where 1 means B5G6R5 and
    // anything else RGBA.
    if (size < 16) return nullptr;
    uint32_t w = ReadLE32(data + 4), h = ReadLE32(data + 8);
    int kind = ReadLE32(data + 12) == 1 ? kPageKindB5G6R5 : kPageKindRGBA;
    // Both sides must fit a positive int: 0x80000000 would turn negative, so it gives a 1 x 1 page
    // instead.
    bool sane = w > 0 && h > 0 && w <= 0x7FFFFFFF && h <= 0x7FFFFFFF;
    if (!sane && g_DebugConsole) g_DebugConsole->Output("an error occured");
    page = NewPage(sane ? int(w) : 1, sane ? int(h) : 1, 0, kind);
  } else if (magic == kMagicPng || magic == kMagicFioq || magic == kMagic2zoq) {
    page = NewPage(1, 1, 0, kPageKindRGBA);
    if (!scalable) page->flags |= kPageFullSize;
    int w = 0, h = 0;
    // If the hook is unset or cannot read the size, the page stays 1 x 1 but is still returned
    // with its source.
    if (g_GraphicsHooks.readPageImageSize &&
        g_GraphicsHooks.readPageImageSize(data, size, &w, &h) && w > 0 && h > 0) {
      page->width = w;
      page->height = h;
    } else if (g_DebugConsole) {
      g_DebugConsole->Output("an error occured");
    }
  } else {
    return nullptr;
  }
  // The bytes are borrowed: encodedOwned stays false until a caller that hands them over sets it.
  page->encoded = data;
  page->encodedSize = size;
  page->encodedMagic = magic;
  FillInfo(info, page);
  return page;
}

// Size, kind and magic stay as read from the head. The memory pointer must become null, because
// TexturePageSource prefers it to the file offset.
void TexturePage_ReadFromDataFile(TexturePage* page, uint32_t at, uint32_t size) {
  if (!page) return;
  if (page->encodedOwned) KV_FREE(const_cast<uint8_t*>(page->encoded));
  page->encoded = nullptr;
  page->encodedOwned = false;
  page->encodedFileOffset = at;
  page->encodedSize = size;
}

TexturePageSource::TexturePageSource(const TexturePage* page)
    : TexturePageSource(page->encoded, page->encodedFileOffset, page->encodedSize) {}

TexturePageSource::TexturePageSource(const uint8_t* encoded, uint32_t fileOffset, uint32_t size)
    : data_(encoded), size_(size) {
  // Bytes in memory are used in place, and offset 0 means there is no source, so in both cases
  // there is no block to free.
  if (encoded || fileOffset == 0) return;
  // The slack lets a decoder read its header words from a source cut short.
  read_ = WadBlob_ReadBlock(fileOffset, size, 16);
  data_ = read_;
}

TexturePageSource::~TexturePageSource() { KV_FREE(read_); }

uint8_t* TexturePageSource::TakeBlock() {
  uint8_t* block = read_;
  // Stops the destructor from freeing the block. Data() still points into it, so it is valid only
  // while the new owner keeps the block.
  read_ = nullptr;
  return block;
}

// Copies the overlap at the top left without scaling and answers true even when there is nothing
// to do. For a 3 x 2 source in a 4 x 4 page, column 3 of rows 0 and 1 repeats the last source
// pixel, row 2 repeats row 1, and row 3 is left as it was.
bool TexturePage_SetPixels(TexturePage* page, const uint8_t* rgba, int width, int height) {
  if (!page || !rgba || width <= 0 || height <= 0 || page->width <= 0 || page->height <= 0)
    return true;
  if (page->kind == kPageKindB5G6R5 || !page->pixels) return true;
  const int pw = page->width, ph = page->height;
  const int rows = std::min(ph, height), cols = std::min(pw, width);
  const uint32_t* src = reinterpret_cast<const uint32_t*>(rgba);
  uint32_t* dst = reinterpret_cast<uint32_t*>(page->pixels);
  for (int r = 0; r < rows; ++r) {
    std::memcpy(dst + size_t(r) * pw, src + size_t(r) * width, size_t(cols) * 4);
    // One pixel of border keeps filtering from pulling in unrelated page content.
    if (width < pw) dst[size_t(r) * pw + cols] = src[size_t(r) * width + width - 1];
  }
  if (height < ph) {
    size_t below = size_t(rows) * pw;
    std::memcpy(dst + below, dst + below - pw, size_t(cols) * 4);
    // The corner of the border. In the 3 x 2 example it is index 2 * 4 + 3 = 11 and takes source
    // pixel 2 * 3 - 1 = 5, the last one.
    if (width < pw) dst[below + cols] = src[size_t(height) * width - 1];
  }
  if (page->device) {
    // The texture may have been known to hold one colour; that mark must go, since new pixels are
    // about to be written.
    TexturePage_ContentChanged(page);
    host::gpu::UpdateSubresource(g_Display.context, page->device->texture, 0, nullptr, page->pixels,
                                 uint32_t(pw) * 4);
  }
  return true;
}

void TexturePage_Free(TexturePage* page) {
  if (!page) return;
  if (g_BatchPage == page) g_BatchPage = nullptr;
  bool frameTarget = page == g_Display.frameTarget;
  // A page still bound as a colour target is reported and left whole. The frame target is exempt,
  // and its slots are cleared below instead.
  if (!frameTarget && InAnyColourSlot(page)) {
    Error_Report(
        "Cannot free this surface - call surface_reset_target before calling surface_free\n");
    return;
  }
  for (RenderTargetLevel& level : g_TargetLevels) {
    if (level.depth == page) level.depth = nullptr;
    // The frame target is bound at level 0 all the time; nothing may keep pointing at it.
    if (frameTarget) {
      for (TexturePage*& slot : level.colour) {
        if (slot == page) slot = nullptr;
      }
    }
  }
  for (int stage = 0; stage < 8; ++stage) {
    if (g_TextureStages[stage] != page) continue;
    // With a device the stage is rebound to the blank page; without one only the pointer can be
    // cleared.
    if (g_Display.device) {
      GR_SetTextureStage(stage, nullptr, false);
    } else {
      g_TextureStages[stage] = nullptr;
    }
  }
  TexturePage_ReleaseDevice(page);
  // A flushed page may still have a device texture set aside for reuse, which must not outlive the
  // page it belongs to.
  TexturePage_ReleaseFlushed(page);
  // The program's embedded images are part of the program, never a block to give back.
  if (page->encodedOwned && !EmbeddedImage_Contains(page->encoded)) {
    KV_FREE(const_cast<uint8_t*>(page->encoded));
  }
  KV_FREE(page->pixels);
  // Walks the links rather than the pages, so removing the head needs no special case.
  for (TexturePage** link = &g_TexturePages; *link; link = &(*link)->next) {
    if (*link == page) {
      *link = page->next;
      break;
    }
  }
  KV_FREE(page);
}

void TexturePage_FlushAll(bool all) {
  for (TexturePage* page = g_TexturePages; page; page = page->next) {
    if (all || !(page->flags & kPageKeep)) TexturePage_Flush(page);
  }
  if (all) {
    // Comes after the loop, so that it also catches whatever flushing has just set aside.
    TexturePage_ReleaseFlushed();
    page_decode_ahead::Stop();  // no page waits for it now
  }
}
