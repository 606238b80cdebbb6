// The tilemap, tile data and tile drawing built-ins, in the handler form of FunctionTable.h. The
// layer built-ins register them under their script names (layer_tilemap_*, tilemap_*,
// draw_tilemap, draw_tile, tile_set_*, tile_get_*).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

#define KV_TILEMAP_HANDLER(name) void name(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*)

// Creating and finding tilemaps.
KV_TILEMAP_HANDLER(F_LayerTilemapCreate);
KV_TILEMAP_HANDLER(F_LayerTilemapDestroy);
KV_TILEMAP_HANDLER(F_LayerTilemapExists);
KV_TILEMAP_HANDLER(F_LayerTilemapGetId);
// Properties.
KV_TILEMAP_HANDLER(F_TilemapGetTileset);
KV_TILEMAP_HANDLER(F_TilemapGetWidth);
KV_TILEMAP_HANDLER(F_TilemapGetHeight);
KV_TILEMAP_HANDLER(F_TilemapGetX);
KV_TILEMAP_HANDLER(F_TilemapGetY);
KV_TILEMAP_HANDLER(F_TilemapGetFrame);
KV_TILEMAP_HANDLER(F_TilemapGetMask);
KV_TILEMAP_HANDLER(F_TilemapGetTileWidth);
KV_TILEMAP_HANDLER(F_TilemapGetTileHeight);
KV_TILEMAP_HANDLER(F_TilemapTileset);
KV_TILEMAP_HANDLER(F_TilemapX);
KV_TILEMAP_HANDLER(F_TilemapY);
KV_TILEMAP_HANDLER(F_TilemapSetMask);
KV_TILEMAP_HANDLER(F_TilemapSetWidth);
KV_TILEMAP_HANDLER(F_TilemapSetHeight);
KV_TILEMAP_HANDLER(F_TilemapGetGlobalMask);
KV_TILEMAP_HANDLER(F_TilemapSetGlobalMask);
// Cells.
KV_TILEMAP_HANDLER(F_TilemapGet);
KV_TILEMAP_HANDLER(F_TilemapSet);
KV_TILEMAP_HANDLER(F_TilemapGetAtPixel);
KV_TILEMAP_HANDLER(F_TilemapSetAtPixel);
KV_TILEMAP_HANDLER(F_TilemapGetCellXAtPixel);
KV_TILEMAP_HANDLER(F_TilemapGetCellYAtPixel);
KV_TILEMAP_HANDLER(F_TilemapClear);
// Drawing.
KV_TILEMAP_HANDLER(F_DrawTilemap);
KV_TILEMAP_HANDLER(F_DrawTile);
// Tile data words.
KV_TILEMAP_HANDLER(F_TileSetEmpty);
KV_TILEMAP_HANDLER(F_TileSetIndex);
KV_TILEMAP_HANDLER(F_TileSetMirror);
KV_TILEMAP_HANDLER(F_TileSetFlip);
KV_TILEMAP_HANDLER(F_TileSetRotate);
KV_TILEMAP_HANDLER(F_TileGetEmpty);
KV_TILEMAP_HANDLER(F_TileGetIndex);
KV_TILEMAP_HANDLER(F_TileGetMirror);
KV_TILEMAP_HANDLER(F_TileGetFlip);
KV_TILEMAP_HANDLER(F_TileGetRotate);

#undef KV_TILEMAP_HANDLER
