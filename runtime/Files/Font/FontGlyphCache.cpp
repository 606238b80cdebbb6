// The glyph cache of a FreeType font: a page of equal cells handed out least recently used
// first; a glyph is rendered into its cell on first use and again after it was evicted.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// A null neighbour marks an end of the list, so the head or tail moves instead. The cell must be
// linked already: on an unlinked one both neighbours are null and the whole list would be dropped.
void Unlink(GlyphCache& c, GlyphCacheCell* cell) {
  if (cell->previous) cell->previous->next = cell->next; else c.mostRecent = cell->next;
  if (cell->next) cell->next->previous = cell->previous; else c.leastRecent = cell->previous;
  cell->next = cell->previous = nullptr;
}

// Expects a cell outside the list, since its old links are overwritten without mending the
// neighbours; Unlink comes first when a cell is reused.
void PushMostRecent(GlyphCache& c, GlyphCacheCell* cell) {
  cell->previous = nullptr;
  cell->next = c.mostRecent;
  if (c.mostRecent) c.mostRecent->previous = cell; else c.leastRecent = cell;
  c.mostRecent = cell;
}

// Keeps creation order when GlyphCache_Init builds the list: the cell at the top left ends up most
// recent and the one laid out last is the first to be handed out.
void AppendLeastRecent(GlyphCache& c, GlyphCacheCell* cell) {
  cell->next = nullptr;
  cell->previous = c.leastRecent;
  if (c.leastRecent) c.leastRecent->next = cell; else c.mostRecent = cell;
  c.leastRecent = cell;
}

// Does not touch the font's cells array, whose entries point at these cells, so a caller must
// clear or free that array too.
void FreeCells(GlyphCache& c) {
  for (GlyphCacheCell* cell = c.mostRecent; cell != nullptr;) {
    // The link is read before its cell is freed.
    GlyphCacheCell* next = cell->next;
    KV_FREE(cell);
    cell = next;
  }
  c.mostRecent = c.leastRecent = nullptr;
  c.cellCount = 0;
}

// Fills a rectangle of the page, clipped to it, with transparent white.
void ClearRect(TexturePage* page, int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int32_t x1 = std::min(x + w, page->width), y1 = std::min(y + h, page->height);
  auto* pixels = reinterpret_cast<uint32_t*>(page->pixels);
  for (int32_t row = y0; row < y1; ++row) {
    // The end is at least x0, so a rectangle wholly outside the page gives an empty range instead
    // of a reversed one.
    std::fill(pixels + size_t(row) * size_t(page->width) + size_t(x0),
              pixels + size_t(row) * size_t(page->width) + size_t(std::max(x0, x1)), 0x00FFFFFFu);
  }
}

uint8_t PixelAlpha(const FT_Bitmap& b, uint32_t x, uint32_t row) {
  // FreeType's pitch is signed, so the offset is computed in signed 64 bits; a negative pitch
  // steps backwards through memory.
  const uint8_t* line = b.buffer + int64_t(row) * b.pitch;
  switch (b.pixel_mode) {
    // Pixels are packed from the top bit down: x = 10 reads byte 1 with the mask 0x80 >> 2 = 0x20.
    case FT_PIXEL_MODE_MONO: return (line[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    case FT_PIXEL_MODE_GRAY: return line[x];
    // Four pixels share a byte and the levels 0 to 3 are stretched to 0 to 255: x = 5 reads byte 1
    // shifted right by 4, and level 2 gives 170.
    case FT_PIXEL_MODE_GRAY2: return uint8_t(((line[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 255 / 3);
    case FT_PIXEL_MODE_GRAY4: return uint8_t(((line[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 255 / 15);
    default: return 0;
  }
}

// These are the modes PixelAlpha decodes. A bitmap in another mode still sets the glyph's metrics,
// but its cell stays transparent.
bool Writable(const FT_Bitmap& b) {
  return b.pixel_mode == FT_PIXEL_MODE_MONO || b.pixel_mode == FT_PIXEL_MODE_GRAY ||
         b.pixel_mode == FT_PIXEL_MODE_GRAY2 || b.pixel_mode == FT_PIXEL_MODE_GRAY4;
}

// An outline at most four pages wide and high: of more, no cell could show a useful part.
bool FitsThePage(const GlyphCache& c, const FT_Glyph_Metrics& m) {
  // Glyph metrics are in 1/64 pixel: a width of 6400 is 100 pixels, and a page 512 wide admits up
  // to 2048.
  return m.width >= 0 && m.height >= 0 && (m.width >> 6) <= 4 * c.pageWidth && (m.height >> 6) <= 4 * c.pageHeight;
}

}  // namespace

// The page and the texture number are only forgotten here, not released. A second call finds
// everything null and does nothing, which the font's destructor relies on.
void GlyphCache_Free(GlyphCache* cache) {
  FreeCells(*cache);
  if (cache->face != nullptr) FT_Done_Face(cache->face);
  cache->face = nullptr;
  cache->page = nullptr;
  cache->texture = -1;
}

// Rebuilds the grid of cells from the face's current size. Glyphs held by the old cells are first
// marked as not cached, so that the next GetGlyph renders them again instead of using a position
// from the old layout.
void GlyphCache_Init(CFontKW* font) {
  GlyphCache& c = font->cache;
  for (GlyphCacheCell* cell = c.mostRecent; cell != nullptr; cell = cell->next) {
    if (cell->glyph != nullptr) {
      cell->glyph->x = cell->glyph->y = -1;
      if (font->cells != nullptr) font->cells[cell->glyphIndex] = nullptr;
    }
  }
  FreeCells(c);
  // Without a face or page the list stays empty, and GlyphCache_Rasterise then returns at once.
  if (c.face == nullptr || c.page == nullptr) return;
  FT_Int spread = 0;
  // A distance field reaches beyond the outline by the spread on each side, so the cell grows by
  // twice that; 8 is used if the property cannot be read.
  if (c.sdf && FT_Property_Get(Font_FreeTypeLibrary(), "bsdf", "spread", &spread) != 0) spread = 8;
  const FT_Size_Metrics& m = c.face->size->metrics;
  // Rounds 1/64 pixels up: a max_advance of 1000 gives 1063 >> 6 = 16, or 32 with a spread of 8.
  c.cellWidth = int32_t((m.max_advance + 63) >> 6) + 2 * spread;
  // Leaves an eighth more than the line height: 1280 (20 pixels) becomes 1440, which rounds up to
  // 23.
  c.cellHeight = int32_t((m.height * 9 / 8 + 63) >> 6) + 2 * spread;
  const int32_t rows = (c.pageHeight - 2 * c.paddingY) / (c.cellHeight + c.paddingY);
  const int32_t columns = (c.pageWidth - 2 * c.paddingX) / (c.cellWidth + c.paddingX);
  // At least one cell exists even when a cell is larger than the page, which is why the writes
  // below are also clipped to the page.
  c.cellCount = std::max(rows * columns, 1);
  int32_t x = c.paddingX, y = c.paddingY;
  for (int32_t i = 0; i < c.cellCount; ++i) {
    auto* cell = static_cast<GlyphCacheCell*>(KV_ALLOC_CLEAR(sizeof(GlyphCacheCell)));
    // The record comes zeroed, but 0 is a valid glyph index, and a stamp of 0 would equal the
    // first frame number.
    cell->glyphIndex = -1;
    cell->x = x;
    cell->y = y;
    cell->stamp = -1;
    AppendLeastRecent(c, cell);
    x += c.cellWidth + c.paddingX;
    // Starts a new row once another cell would cross the right edge: on a page 256 wide with cells
    // of 16 and padding of 2, x = 236 still fits and 254 wraps.
    if (x > c.pageWidth - c.cellWidth) {
      x = c.paddingX;
      y += c.cellHeight + c.paddingY;
    }
  }
}

// Takes over the cell at the tail, detaches the glyph that held it, then renders the new glyph and
// uploads the area. A glyph that fails to render keeps its cell and position, so it is not tried
// again until it is evicted.
void GlyphCache_Rasterise(CFontKW* font, int32_t glyphIndex, int32_t frame, bool antialias) {
  GlyphCache& c = font->cache;
  GlyphCacheCell* cell = c.leastRecent;
  if (cell == nullptr || c.face == nullptr) return;
  Unlink(c, cell);
  PushMostRecent(c, cell);
  if (cell->glyph != nullptr) {
    // Queued vertices of this frame may still sample the old glyph.
    if (cell->stamp == frame) GR_FlushBatch();
    // Must happen while cell->glyphIndex still names the old glyph; -1, -1 is what makes GetGlyph
    // render it again.
    cell->glyph->x = cell->glyph->y = -1;
    font->cells[cell->glyphIndex] = nullptr;
  }
  FontGlyph* glyph = font->glyphs[glyphIndex];
  cell->glyph = glyph;
  cell->glyphIndex = glyphIndex;
  font->cells[glyphIndex] = cell;
  glyph->x = int16_t(cell->x);
  glyph->y = int16_t(cell->y);
  // The cleared area takes in the padding to the left and above, so nothing of the previous glyph
  // lingers beside the new one.
  const int32_t clearX = cell->x - c.paddingX, clearY = cell->y - c.paddingY;
  const int32_t clearW = c.cellWidth + c.paddingX, clearH = c.cellHeight + c.paddingX;
  ClearRect(c.page, clearX, clearY, clearW, clearH);
  FT_GlyphSlot slot = c.face->glyph;
  int32_t growX = 0, growY = 0;
  // Only a cell's worth of the bitmap is kept: an outline far larger than the page (a damaged
  // font's) is not rendered, which could take FreeType seconds (as a distance field above all),
  // and draws as nothing.
  bool rendered = FT_Load_Char(c.face, glyph->code, FT_LOAD_DEFAULT) == 0 && FitsThePage(c, slot->metrics) &&
                  FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
  if (rendered && c.sdf) {
    // The plain bitmap's bearings are kept because the second render replaces them. If left goes
    // from 1 to -7, growX is 8: glyph->x moves 8 into the cell while the pixels are still written
    // from the cell's corner.
    const FT_Int left = slot->bitmap_left, top = slot->bitmap_top;
    rendered = FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0;
    growX = left - slot->bitmap_left;
    growY = slot->bitmap_top - top;
    glyph->x = int16_t(glyph->x + growX);
    glyph->y = int16_t(glyph->y + growY);
  }
  if (rendered) {
    const FT_Bitmap& b = slot->bitmap;
    const FT_Glyph_Metrics& m = slot->metrics;
    glyph->shift = int16_t((slot->advance.x + 63) >> 6);
    glyph->offset = int16_t((m.horiBearingX + 63) >> 6);
    // Empty rows above the bitmap, so that glyphs share a baseline: an ascender of 1024 and a
    // bearing of 640 leave (384 + 63) >> 6 = 6 rows. A glyph rising above the ascender gets 0.
    const int32_t topGap = std::max<int32_t>(0, int32_t((c.face->size->metrics.ascender - m.horiBearingY + 63) >> 6));
    glyph->w = int16_t(std::max(0, std::min(int32_t(b.width), c.cellWidth - growX)));
    // The height includes the gap: 6 empty rows and a bitmap of 12 make 18, unless the cell ends
    // earlier.
    glyph->h = int16_t(std::max(0, std::min(topGap + int32_t(b.rows), c.cellHeight - growY)));
    if (Writable(b)) {
      // Rows and columns stay inside the cell and the page.
      const int32_t rows = std::min(int32_t(b.rows), c.cellHeight - topGap);
      const int32_t columns = std::min(int32_t(b.width), c.cellWidth);
      auto* pixels = reinterpret_cast<uint32_t*>(c.page->pixels);
      for (int32_t row = 0; row < rows; ++row) {
        const int32_t py = cell->y + topGap + row;
        if (py < 0 || py >= c.page->height) continue;
        for (int32_t col = 0; col < columns; ++col) {
          const int32_t px = cell->x + col;
          if (px < 0 || px >= c.page->width) continue;
          // The colour stays white and only alpha carries the coverage, matching the cleared
          // background.
          pixels[size_t(py) * size_t(c.page->width) + size_t(px)] =
              (uint32_t(PixelAlpha(b, uint32_t(col), uint32_t(row))) << 24) | 0x00FFFFFFu;
        }
      }
    }
  }
  // Runs even if nothing was rendered, so that the cleared cell replaces the evicted glyph's image
  // in the texture.
  TexturePage_UpdateRegion(c.page, std::max(clearX, 0), std::max(clearY, 0), clearW, clearH);
}
