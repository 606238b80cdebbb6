// Tile data drawn as textured quads: whole tilemaps (the layer pass and draw_tilemap) and single
// tiles (draw_tile). When the tileset's image sits untrimmed on a resident page the quads are
// written straight into the vertex batch, culled to the view, at most 2730 quads a reservation;
// a trimmed page entry draws tile by tile through the background's general draw. A tileset that
// is missing or not resident draws nothing this time, and so does any tile whose frame-table
// entry lies outside the table. Main thread only.
#pragma once
#include <cstdint>

struct CLayer;
struct CLayerTilemapElement;

// The view clip rectangle the fast form culls against.
struct TileClipRect {
  float left, top, right, bottom;
};
// The one the current view set.
TileClipRect Tile_CurrentClip();

// With a layer the origin is the element's x, y plus the layer's offset and the depth is the
// current draw depth; without one, (x, y) and `depth` are used as given.
void Layer_DrawTilemap(const TileClipRect& clip, const CLayer* layer,
                       const CLayerTilemapElement* tilemap, float x, float y, float depth);
// One tile with its top-left corner at (x, y), in the draw colour and alpha; the word is masked
// with the global tile mask and `frame` wraps into the tile's frames (a negative one too).
void Tile_Draw(const TileClipRect& clip, int32_t tileset, uint32_t word, int32_t frame, float x,
               float y, float depth);

// The largest reservation of tile quads (the batch limit over six vertices).
constexpr int32_t kTileQuadsPerReservation = 2730;
