// The tilemap and tile drawers: choosing the fast or per-tile form, the texture coordinates of a
// tile in the fast form, and the corner assignment of mirror, flip and rotate.
#include "runtime/Files/Background/TilemapDraw.h"

#include <algorithm>
#include <cmath>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/TileData.h"
#include "runtime/Files/Shell/ShellServices.h"

namespace {

// Six 4-byte values, 24 bytes in all. WriteQuad stores them straight into reserved batch memory,
// so the field order has to match kVertexFormatTextured.
struct TileVertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// How a tileset can be drawn now: not at all, as quads written into the batch, or tile by tile
// through DrawGeneral.
enum class Form { kNone, kFast, kPerTile };

// Where tile K lies on the texture in the fast form.
struct TileCoordinates {
  TexturePage* page;
  // Column c starts at c * uStride + uOffset and spans uSize; the v fields do the same for rows.
  float uOffset, uSize, uStride;
  float vOffset, vSize, vStride;
};

// True when the stored image fills its whole bounding box. Only then does one linear mapping from
// tileset pixels to page coordinates hold for the complete image.
bool Untrimmed(const TPageEntry* e) {
  return e->targetX == 0 && e->targetY == 0 && e->targetWidth == e->boundingWidth &&
         e->targetHeight == e->boundingHeight;
}

// Picks the form and fills `out` completely only for kFast. The first test also protects later
// code, which divides by tileColumns.
Form Choose(const CBackground* bg, TileCoordinates* out) {
  if (bg->tileWidth <= 0 || bg->tileHeight <= 0 || bg->tileColumns <= 0 || bg->frameCount <= 0) {
    return Form::kNone;
  }
  if (bg->pageEntry == nullptr) {
    if (bg->textureId < 0 || bg->width <= 0 || bg->height <= 0) return Form::kNone;
    out->page = Texture_GetPage(bg->textureId);
    if (out->page == nullptr) return Form::kNone;
    // Without a page entry the image is the whole texture, so dividing by its size gives the
    // coordinates. With width 200, tiles of 16 and a separator of 2, uOffset is 0.01, uSize 0.08
    // and uStride 0.1: column 3 starts at 0.31, which is pixel 62.
    const float w = float(bg->width), h = float(bg->height);
    out->uOffset = float(bg->tileSeparatorX) / w;
    out->uSize = float(bg->tileWidth) / w;
    // The separator lies on both sides of each tile, hence twice per step.
    out->uStride = 2 * out->uOffset + out->uSize;
    out->vOffset = float(bg->tileSeparatorY) / h;
    out->vSize = float(bg->tileHeight) / h;
    out->vStride = 2 * out->vOffset + out->vSize;
    return Form::kFast;
  }
  const TPageEntry* e = bg->pageEntry;
  if (e->boundingWidth <= 0 || e->boundingHeight <= 0) return Form::kNone;
  if (!Untrimmed(e)) return Form::kPerTile;
  // Tiles of a page that is still loading are skipped: the lent page has no place for them.
  out->page = Texture_GetPage(e->textureIndex);
  if (out->page == nullptr) return Form::kNone;
  const TextureEntry* texture = g_TextureEntries[e->textureIndex];
  const float tw = texture->reciprocalWidth, th = texture->reciprocalHeight;
  // The image may be stored on the page at another size than its bounding box. A 256-wide tileset
  // kept in 128 pixels gives sx = 0.5, and tile sizes and separators shrink with it.
  const float sx = float(e->sourceWidth) / float(e->boundingWidth);
  const float sy = float(e->sourceHeight) / float(e->boundingHeight);
  // sourceX is already in page pixels, so only the separator is scaled by sx.
  out->uOffset = float(e->sourceX) * tw + float(bg->tileSeparatorX) * tw * sx;
  out->uSize = float(bg->tileWidth) * tw * sx;
  out->uStride = 2 * float(bg->tileSeparatorX) * tw * sx + out->uSize;
  out->vOffset = float(e->sourceY) * th + float(bg->tileSeparatorY) * th * sy;
  out->vSize = float(bg->tileHeight) * th * sy;
  out->vStride = 2 * float(bg->tileSeparatorY) * th * sy + out->vSize;
  return Form::kFast;
}

// Two triangles (top-left, top-right, bottom-left) and (bottom-left, top-right, bottom-right).
inline void WriteQuad(TileVertex* v, const TileCoordinates& tc, int32_t columns, uint32_t tile,
                      uint32_t word, float x0, float y0, float x1, float y1, float z,
                      uint32_t colour) {
  // Tiles are numbered row by row: with 8 columns, tile 19 is column 3 of row 2.
  const uint32_t c = tile % uint32_t(columns), r = tile / uint32_t(columns);
  float left = float(c) * tc.uStride + tc.uOffset, right = left + tc.uSize;
  float top = float(r) * tc.vStride + tc.vOffset, bottom = top + tc.vSize;
  // Swapping the edges turns the image while the quad on screen stays where it is.
  if (word & TILE_MIRROR) std::swap(left, right);
  if (word & TILE_FLIP) std::swap(top, bottom);
  float tlU = left, tlV = top, trU = right, trV = top, blU = left, blV = bottom, brU = right, brV = bottom;
  if (word & TILE_ROTATE) {  // a quarter turn clockwise, after mirror and flip
    // The top-left corner now shows the image's bottom-left and the top-right shows its top-left,
    // so the left edge of the image ends up on top.
    tlU = left, tlV = bottom, trU = left, trV = top, blU = right, blV = bottom, brU = right, brV = top;
  }
  v[0] = {tlU, tlV, colour, x0, y0, z};
  v[1] = {trU, trV, colour, x1, y0, z};
  v[2] = {blU, blV, colour, x0, y1, z};
  v[3] = v[2];
  v[4] = v[1];
  v[5] = {brU, brV, colour, x1, y1, z};
}

// One tile through the background's general draw (trimmed page entries).
void DrawOneGeneral(CBackground* bg, uint32_t tile, uint32_t word, float x, float y,
                    uint32_t colour, float alpha) {
  const TPageEntry* e = bg->pageEntry;
  const float sx = float(e->sourceWidth) / float(e->boundingWidth);
  const float sy = float(e->sourceHeight) / float(e->boundingHeight);
  const float c = float(tile % uint32_t(bg->tileColumns)), r = float(tile / uint32_t(bg->tileColumns));
  const float tw = float(bg->tileWidth), th = float(bg->tileHeight);
  const float sepX = float(bg->tileSeparatorX), sepY = float(bg->tileSeparatorY);
  // The same stride as the fast form, but in stored pixels measured from the image's own corner;
  // DrawGeneral deals with the trimming.
  const float left = (2 * sepX * sx + tw * sx) * c + sepX * sx;
  const float top = (2 * sepY * sy + th * sy) * r + sepY * sy;
  const float mx = (word & TILE_MIRROR) ? -1.0f : 1.0f, my = (word & TILE_FLIP) ? -1.0f : 1.0f;
  const bool rotate = (word & TILE_ROTATE) != 0;
  const float hw = tw / 2, hh = th / 2;
  // A negative scale or a turn makes the part extend backwards from its origin, so the origin
  // moves to keep the tile in its cell. A mirrored 32-wide tile starts at 16 + 16 = 32 and is
  // drawn leftwards; a plain rotated one starts at the cell's top-right corner.
  const float offsetX = rotate ? hh + my * hh : hw - mx * hw;
  const float offsetY = rotate ? hw - mx * hw : hh - my * hh;
  // Dividing by sx and sy undoes the stored scale: a part of tw * sx pixels comes out tw wide.
  bg->DrawGeneral(left, top, tw * sx, th * sy, x + offsetX, y + offsetY, mx / sx, my / sy,
                  rotate ? -90.0f : 0.0f, colour, colour, colour, colour, alpha);
}

// trunc(value) saturated into the int32 range (a huge view never wraps the cell range).
int32_t Trunc(double value) {
  // Written as a negated test so that NaN lands here too; converting NaN or an out-of-range value
  // to int32_t would be undefined.
  if (!(value > -2147483648.0)) return INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return int32_t(value);
}

// Draws the cells that fall in the clip rectangle, reserving vertices in runs as drawable tiles
// turn up. The caller must have got kFast from Choose, so tc is filled and the tile sizes are
// above zero.
void DrawFast(const TileClipRect& clip, CBackground* bg, const TileCoordinates& tc,
              const CLayerTilemapElement* t, uint32_t mask, float ox, float oy, float depth) {
  const float tw = float(bg->tileWidth), th = float(bg->tileHeight);
  const double xo = Trunc(ox), yo = Trunc(oy);
  // Columns run from c0 up to but not including c1, limited to the map. With tiles of 16, origin
  // -40 and a clip from 0 to 100, c0 = 40 / 16 = 2 and c1 = 156 / 16 = 9.
  const int32_t c0 = std::max(0, Trunc((clip.left - xo) / tw));
  const int32_t c1 = std::min(t->width, Trunc((clip.right - xo + tw) / tw));
  const int32_t r0 = std::max(0, Trunc((clip.top - yo) / th));
  const int32_t r1 = std::min(t->height, Trunc((clip.bottom - yo + th) / th));
  if (c0 >= c1 || r0 >= r1) return;
  const int32_t frame = int32_t(t->frame);
  // Cells not yet passed, the current one included. The loop header lowers it even when a cell is
  // skipped, so it bounds the quads still needed.
  int64_t left = int64_t(c1 - c0) * (r1 - r0);
  int32_t reserved = 0;
  TileVertex* v = nullptr;
  for (int32_t row = r0; row < r1; ++row) {
    const uint32_t* cells = t->cells + int64_t(row) * t->width;
    const float y0 = float(row) * th + oy, y1 = y0 + th;
    for (int32_t col = c0; col < c1; ++col, --left) {
      const uint32_t word = cells[col] & mask;
      const uint32_t index = Tile_Index(word);
      if (index == 0) continue;
      const uint32_t tile = bg->FrameTile(index, frame);
      if (tile == 0) continue;
      // Reserving waits for a tile that will be drawn, so an empty map takes no batch space. With
      // 5000 cells in view the first run is 2730 quads and a later one is at most what remains.
      if (reserved == 0) {
        const int32_t quads = int32_t(std::min<int64_t>(left, kTileQuadsPerReservation));
        v = static_cast<TileVertex*>(
            VertexBuilder_Reserve(kPrimTriangleList, tc.page, kVertexFormatTextured, quads * 6));
        if (v == nullptr) return;
        reserved = quads;
      }
      const float x0 = float(col) * tw + ox;
      WriteQuad(v, tc, bg->tileColumns, tile, word, x0, y0, x0 + tw, y1, depth, kOpaqueWhite);
      v += 6;
      --reserved;
    }
  }
  // Skipped cells leave part of the last run unwritten; it is handed back so that stale vertices
  // are not drawn.
  if (reserved > 0) VertexBuilder_Unreserve(reserved * 6);
}

// Walks the whole map with no culling. DrawGeneral has no depth parameter, so the depth travels
// through g_TextureQuadDepth, which is put back afterwards for other drawing.
void DrawPerTile(CBackground* bg, const CLayerTilemapElement* t, uint32_t mask, float ox, float oy,
                 float depth) {
  const float saved = g_TextureQuadDepth;
  g_TextureQuadDepth = depth;
  const int32_t frame = int32_t(t->frame);
  for (int32_t row = 0; row < t->height; ++row) {
    for (int32_t col = 0; col < t->width; ++col) {
      const uint32_t word = t->cells[int64_t(row) * t->width + col] & mask;
      const uint32_t index = Tile_Index(word);
      const uint32_t tile = index != 0 ? bg->FrameTile(index, frame) : 0;
      if (tile == 0) continue;
      DrawOneGeneral(bg, tile, word, float(col) * float(bg->tileWidth) + ox,
                     float(row) * float(bg->tileHeight) + oy, 0xFFFFFF, 1.0f);
    }
  }
  g_TextureQuadDepth = saved;
}

}  // namespace

TileClipRect Tile_CurrentClip() {
  return {g_Display.clipLeft, g_Display.clipTop, g_Display.clipRight, g_Display.clipBottom};
}

// Draws one tilemap with its flags filtered and its form chosen once for all cells. An unknown
// tileset or a map without cells draws nothing.
void Layer_DrawTilemap(const TileClipRect& clip, const CLayer* layer,
                       const CLayerTilemapElement* tilemap, float x, float y, float depth) {
  CBackground* bg = Background_Get(tilemap->tileset);
  if (bg == nullptr || tilemap->cells == nullptr) return;
  if (layer != nullptr) {
    x = tilemap->x + layer->x;
    y = tilemap->y + layer->y;
    depth = g_CurrentDepth;
  }
  // A bit must be set in both masks to survive, so clearing one in either of them removes it from
  // every cell's word.
  const uint32_t mask = tilemap->mask & g_LayerState.tilemapGlobalMask;
  TileCoordinates tc;
  switch (Choose(bg, &tc)) {
    case Form::kFast: DrawFast(clip, bg, tc, tilemap, mask, x, y, depth); break;
    case Form::kPerTile: DrawPerTile(bg, tilemap, mask, x, y, depth); break;
    case Form::kNone: break;
  }
}

// The clip rectangle is unused, as a single tile is not culled. The frame is wrapped before
// FrameTile looks up the tile to show.
void Tile_Draw(const TileClipRect&, int32_t tileset, uint32_t word, int32_t frame, float x,
               float y, float depth) {
  CBackground* bg = Background_Get(tileset);
  if (bg == nullptr) return;
  word &= g_LayerState.tilemapGlobalMask;
  const uint32_t index = Tile_Index(word);
  if (index == 0 || bg->frameCount <= 0) return;
  // The test above keeps this from dividing by zero. The remainder takes the sign of the frame: -1
  // with 4 frames gives -1, and the next line makes it 3.
  int32_t f = frame % bg->frameCount;
  if (f < 0) f += bg->frameCount;  // a negative frame counts back from the last
  const uint32_t tile = bg->FrameTile(index, f);
  if (tile == 0) return;
  TileCoordinates tc;
  switch (Choose(bg, &tc)) {
    case Form::kFast: {
      auto* v = static_cast<TileVertex*>(
          VertexBuilder_Reserve(kPrimTriangleList, tc.page, kVertexFormatTextured, 6));
      if (v == nullptr) return;
      const float tw = float(bg->tileWidth), th = float(bg->tileHeight);
      WriteQuad(v, tc, bg->tileColumns, tile, word, x, y, x + tw, y + th, depth, Draw_GetColour());
      break;
    }
    case Form::kPerTile: {
      const float saved = g_TextureQuadDepth;
      g_TextureQuadDepth = depth;
      // The general draw takes colour and alpha apart, so the top byte of the colour is cut off
      // here.
      DrawOneGeneral(bg, tile, word, x, y, Draw_GetColour() & 0xFFFFFF, Draw_GetAlpha());
      g_TextureQuadDepth = saved;
      break;
    }
    case Form::kNone: break;
  }
}
