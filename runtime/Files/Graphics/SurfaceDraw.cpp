// Drawing a surface's texture and reading a rectangle of it back into a bitmap.
#include <algorithm>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Draws surfaces by looking up the texture entry of an id and handing the call to the matching
// Texture_ function, and reads rectangles of a surface back into bitmaps. The drawing functions
// hold no state of their own, and a surface without a texture is skipped, with an error only from
// Surface_DrawPart. Angles come in as degrees and are turned into radians here. Reading back
// flushes queued drawing first and pads whatever lies outside the page.
constexpr float kDegreesToRadians = 0.017453292f;

int32_t TextureOf(int32_t id) {
  const SurfaceRecord* record = Surface_Find(id);
  return record ? record->texture : -1;
}

}  // namespace

void Surface_Draw(int32_t id, float x, float y) {
  const int32_t texture = TextureOf(id);
  if (texture >= 0) Texture_DrawSimple(texture, x, y);
}

void Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float angle,
                     uint32_t colour, float alpha) {
  const int32_t texture = TextureOf(id);
  if (texture >= 0) {
    Texture_DrawExt(texture, 0, 0, x, y, xscale, yscale, angle * kDegreesToRadians, colour, alpha);
  }
}

void Surface_DrawStretched(int32_t id, float x, float y, float width, float height,
                           uint32_t colour, float alpha) {
  const SurfaceRecord* record = Surface_Find(id);
  // A record in the middle of a resize has texture -1 and size 0 x 0, so this check also guards
  // the divisions below.
  if (record == nullptr || record->texture < 0) return;
  // The wanted size becomes a scale of the recorded size: 200 wide from a surface 100 wide gives
  // 2.
  Texture_DrawExt(record->texture, 0, 0, x, y, width / float(record->width),
                  height / float(record->height), 0, colour, alpha);
}

bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x,
                      float y, float xscale, float yscale, uint32_t colour, float alpha) {
  const int32_t texture = TextureOf(id);
  if (texture < 0) {
    Error_Report("Trying to use non-existing surface.");
    return false;
  }
  return Texture_DrawPart(texture, left, top, width, height, x, y, xscale, yscale, 0, colour,
                          alpha);
}

void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x,
                         float y, float xscale, float yscale, float angle, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha) {
  const int32_t texture = TextureOf(id);
  if (texture < 0) return;
  Texture_DrawGeneral(texture, left, top, width, height, x, y, xscale, yscale,
                      angle * kDegreesToRadians, colour1, colour2, colour3, colour4, alpha);
}

void Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale,
                       bool tileHorizontal, bool tileVertical, float viewX, float viewY,
                       float viewWidth, float viewHeight, uint32_t colour, float alpha) {
  const int32_t texture = TextureOf(id);
  if (texture < 0) return;
  Texture_DrawTiled(texture, 0, 0, x, y, xscale, yscale, tileHorizontal, tileVertical, viewX,
                    viewY, viewWidth, viewHeight, colour, alpha);
}

CBitmap32* Surface_CopyToBitmap(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g_Display.device == nullptr) return nullptr;
  // Queued drawing has to reach the surface before its pixels are read, or the bitmap would lack
  // it.
  GR_FlushBatch();
  const SurfaceRecord* record = Surface_Find(id);
  if (record == nullptr || w <= 0 || h <= 0) return nullptr;
  TexturePage* page = Texture_GetPage(record->texture);
  if (page == nullptr) return nullptr;
  uint8_t* pixels = nullptr;
  // A rectangle wholly inside the page is read in one go. A failed read gives null here, while in
  // the clipped case below it leaves a blank bitmap.
  if (x >= 0 && y >= 0 && x + w <= page->width && y + h <= page->height) {
    pixels = GR_ReadPixelsEx(page, x, y, w, h);
    if (pixels == nullptr) return nullptr;
  } else {
    if (g_DebugConsole) {
      g_DebugConsole->Output(
          "Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x,
          y, w, h);
    }
    // Cleared memory, so every pixel the copy below does not reach stays transparent black.
    pixels = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size_t(w) * size_t(h) * 4));
    // Clips the rectangle to the page. On a page 100 wide, x = -10 and w = 50 give sx = 0 and sw =
    // 40; x = 80 and w = 50 give sx = 80 and sw = 20.
    const int32_t sx = std::max(x, 0), sy = std::max(y, 0);
    const int32_t sw = std::min(x >= 0 ? w : x + w, page->width - sx);
    const int32_t sh = std::min(y >= 0 ? h : y + h, page->height - sy);
    // A rectangle that misses the page ends with a size of 0 or less, as x = -60 and w = 50 give
    // sw = -10, and nothing is read.
    if (sw > 0 && sh > 0) {
      if (uint8_t* part = GR_ReadPixelsEx(page, sx, sy, sw, sh)) {
        // How far the part sits inside the bitmap: x = -10 leaves 10 blank pixels at the left of
        // each row.
        const int32_t dx = std::max(-x, 0), dy = std::max(-y, 0);
        for (int32_t row = 0; row < sh; ++row) {
          // The two blocks have different row lengths, w in the bitmap and sw in the part, so the
          // copy goes row by row. With w = 50, sw = 40, dx = 10 and dy = 0, row 2 goes from byte
          // 320 to byte 440.
          std::memcpy(pixels + (size_t(row + dy) * size_t(w) + size_t(dx)) * 4,
                      part + size_t(row) * size_t(sw) * 4, size_t(sw) * 4);
        }
        KV_FREE(part);
      }
    }
  }
  // The block is exactly w x h words, so the bitmap takes it over.
  return CBitmap32::Adopt(reinterpret_cast<uint32_t*>(pixels), w, h);
}
