// The tilemap built-ins that read and write cells (by column and row or by pixel), clear a map,
// and draw a tilemap or a single tile. Cells are stored unmasked; writes test the effective index
// against the tileset's tile count.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Background/TilemapDraw.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/FunctionTilemap.h"
#include "runtime/Files/Function/FunctionTilemapSupport.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/TileData.h"

using namespace tilemap_builtin;

namespace {

void AnswerWord(RValue* result, uint32_t word) { RValue_FromReal(result, double(word)); }

// Whether the effective index of `word` lies in the tileset (a missing tileset passes).
bool IndexFits(const CLayerTilemapElement* t, const CBackground* tileset, uint32_t word) {
  if (tileset == nullptr) return true;
  const uint32_t index = Tile_Index(word & t->mask & g_LayerState.tilemapGlobalMask);
  return int64_t(index) < int64_t(tileset->tileCount);
}

// The cell under a point, as the pixel built-ins map it.
struct PixelCell {
  CLayerTilemapElement* tilemap = nullptr;
  const CBackground* tileset = nullptr;
  bool inside = false;
  int32_t column = 0, row = 0;
};

// Finds the tilemap (on a layer), checks cells and tileset, reads (x, y) from arguments `xAt`,
// `xAt` + 1 and maps them; false when a message was given or the tilemap is missing.
bool MapPixel(RValue* result, int32_t argc, RValue* args, int32_t wanted, int32_t xAt,
              const char* name, const char* corruptedEnd, const char* tilesetEnd, PixelCell* out,
              bool asBool = false) {
  if (!Begin(result, argc, wanted, name, asBool ? 0 : -1, asBool)) return false;
  CLayerTilemapElement* t = Find(args, true);
  if (t == nullptr) {
    Console("%s() - couldn't find specified tilemap\n", name);
    return false;
  }
  if (t->cells == nullptr) {
    Error_Report("%s() - tilemap element corrupted%s", name, corruptedEnd);
    return false;
  }
  const CBackground* tileset = Background_Get(t->tileset);
  if (tileset == nullptr) {
    Error_Report("%s() - could not find tileset for this map%s", name, tilesetEnd);
    return false;
  }
  out->tilemap = t;
  out->tileset = tileset;
  const float ox = t->x + t->layer->x, oy = t->y + t->layer->y;
  const float w = float(int64_t(tileset->tileWidth) * t->width);
  const float h = float(int64_t(tileset->tileHeight) * t->height);
  const float px = KVGF(args, xAt) - ox, py = KVGF(args, xAt + 1) - oy;
  if (!(px >= 0 && px < w && py >= 0 && py < h)) return true;
  // A single-precision reciprocal, as the map is laid out: a point a hair inside the right or
  // bottom edge may give column = width or row = height.
  const float column = std::floor(px * (1.0f / float(tileset->tileWidth)));
  const float row = std::floor(py * (1.0f / float(tileset->tileHeight)));
  out->inside = true;
  out->column = int32_t(column);
  out->row = int32_t(row);
  return true;
}

// The tilemap of argument 0 holding cells; null after the console line (missing) or the error
// (no cells).
CLayerTilemapElement* WithCells(RValue* args, const char* name) {
  CLayerTilemapElement* t = Find(args);
  if (t == nullptr) {
    Console("%s() - couldn't find specified tilemap\n", name);
    return nullptr;
  }
  if (t->cells == nullptr) {
    Error_Report("%s() - tilemap element corrupted", name);
    return nullptr;
  }
  return t;
}

uint32_t* ClampedCell(const PixelCell& cell) {
  const CLayerTilemapElement* t = cell.tilemap;
  const int32_t column = std::min(std::max(cell.column, 0), t->width - 1);
  const int32_t row = std::min(std::max(cell.row, 0), t->height - 1);
  return t->cells + int64_t(row) * t->width + column;
}

}  // namespace

KV_BUILTIN(F_TilemapGet) {
  if (!Begin(result, argc, 3, "tilemap_get")) return;
  CLayerTilemapElement* t = WithCells(args, "tilemap_get");
  if (t == nullptr) return;
  const int32_t column = KVGI32(args, 1), row = KVGI32(args, 2);
  if (column < 0 || column >= t->width || row < 0 || row >= t->height) return;
  AnswerWord(result, t->cells[int64_t(row) * t->width + column]);
}

KV_BUILTIN(F_TilemapSet) {
  RValue_FromBool(result, 0);
  if (argc != 4) {
    Error_Report("tilemap_set() - wrong number of arguments\n");
    return;
  }
  CLayerTilemapElement* t = Find(args);
  if (t == nullptr) {
    Console("tilemap_set() - couldn't find specified tilemap\n");
    return;
  }
  if (t->cells == nullptr) {
    Console("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    return;
  }
  const int32_t column = KVGI32(args, 2), row = KVGI32(args, 3);
  if (column < 0 || column >= t->width || row < 0 || row >= t->height) return;
  const uint32_t word = uint32_t(KVGI32(args, 1));
  if (!IndexFits(t, Background_Get(t->tileset), word)) {
    Console("tilemap_set() - tile index outside tile set size\n");
    return;
  }
  t->cells[int64_t(row) * t->width + column] = word;
  RValue_FromBool(result, 1);
}

KV_BUILTIN(F_TilemapGetAtPixel) {
  PixelCell cell;
  if (!MapPixel(result, argc, args, 3, 1, "tilemap_get_at_pixel", "", "", &cell) || !cell.inside) return;
  AnswerWord(result, *ClampedCell(cell));
}

KV_BUILTIN(F_TilemapSetAtPixel) {
  PixelCell cell;
  if (!MapPixel(result, argc, args, 4, 2, "tilemap_set_at_pixel", "\n", "\n", &cell, true) || !cell.inside) return;
  const uint32_t word = uint32_t(KVGI32(args, 1));
  if (!IndexFits(cell.tilemap, cell.tileset, word)) {
    Console("tilemap_set_at_pixel() - tile index outside tile set count\n");
    return;
  }
  *ClampedCell(cell) = word;
  RValue_FromBool(result, 1);
}

KV_BUILTIN(F_TilemapGetCellXAtPixel) {
  PixelCell cell;
  if (MapPixel(result, argc, args, 3, 1, "tilemap_get_cell_x_at_pixel", "", "", &cell) && cell.inside) {
    RValue_FromReal(result, cell.column);
  }
}

KV_BUILTIN(F_TilemapGetCellYAtPixel) {
  PixelCell cell;
  if (MapPixel(result, argc, args, 3, 1, "tilemap_get_cell_y_at_pixel", "", "", &cell) && cell.inside) {
    RValue_FromReal(result, cell.row);
  }
}

KV_BUILTIN(F_TilemapClear) {
  if (!Begin(result, argc, 2, "tilemap_clear")) return;
  CLayerTilemapElement* t = Find(args, true);
  if (t == nullptr) return;
  if (t->cells == nullptr) {
    Error_Report("tilemap_clear() - tilemap element corrupted");
    return;
  }
  const uint32_t word = uint32_t(KVGI32(args, 1));
  const int64_t count = int64_t(t->width) * t->height;
  for (int64_t i = 0; i < count; ++i) t->cells[i] = word;
}

KV_BUILTIN(F_DrawTilemap) {
  if (!Begin(result, argc, 3, "draw_tilemap")) return;
  CLayerTilemapElement* t = WithCells(args, "draw_tilemap");
  if (t == nullptr) return;
  DrawRecorder_RecordTiles("draw_tilemap", t->tileset, KVGF(args, 1), KVGF(args, 2));
  Layer_DrawTilemap(Tile_CurrentClip(), nullptr, t, KVGF(args, 1), KVGF(args, 2), DrawDepth(self));
}

KV_BUILTIN(F_DrawTile) {
  if (!Begin(result, argc, 5, "draw_tile")) return;
  const int32_t tileset = KVGI32(args, 0);
  const CBackground* background = Background_Get(tileset);
  if (background == nullptr) {
    Console("draw_tile() - couldn't find specified tilemap\n");
    return;
  }
  const uint32_t word = uint32_t(KVGI32(args, 1));
  if (int64_t(Tile_Index(word)) >= int64_t(background->tileCount)) {
    Console("draw_tile() - tile index outside tile set count\n");
    return;
  }
  DrawRecorder_RecordTiles("draw_tile", tileset, KVGF(args, 3), KVGF(args, 4));
  Tile_Draw(Tile_CurrentClip(), tileset, word, KVGI32(args, 2), KVGF(args, 3), KVGF(args, 4), DrawDepth(self));
}
