// A texture-page entry repeated over the current view: every tile of the run is reserved in
// large triangle-list chunks, so a tiled background costs one draw per 16,384 vertices.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Runner/DataFileHeader.h"

bool (*g_TextureQuadCameraIsNot2D)() = nullptr;

namespace {

// Written straight into the reserved vertex memory, so field order and size must match
// kVertexFormatTextured.
struct TileVertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// Tiles along one axis: the first tile's edge and the count.
struct TileRun {
  // Edge of the whole frame; the trim offset is added later.
  float first;
  int32_t count;
};

// More tiles than this along one axis would only stall the frame (a tiny tile over a big view).
constexpr float kMostTilesPerAxis = 65536.0f;

// The remainder lies between -step and step, so taking off one more step puts the first edge
// before the view, and the 2 extra tiles make up for that. Position 10, step 64 and a view from 0
// to 640 give a first edge of -54 and 12 tiles, ending at 714.
TileRun Tiles(bool tiled, float position, float step, float viewStart, float viewSize) {
  if (!tiled) return {position, 1};
  const float count = std::clamp((viewSize + step - 1.0f) / step + 2.0f, 0.0f, kMostTilesPerAxis);
  return {std::fmod(position - viewStart, step) + viewStart - step, int32_t(count)};
}

}  // namespace

bool TPageEntry_DrawTiled(TPageEntry* pe, float xOrigin, float yOrigin, float x, float y,
                          float xScale, float yScale, bool tileHorizontal, bool tileVertical,
                          float, float, float, float, uint32_t colour, float alpha) {
  // A scale near 0 would make the step, a divisor in Tiles, vanish.
  if (std::fabs(xScale) < 0.0001f || std::fabs(yScale) < 0.0001f || !pe) return false;
  TextureEntry* e = Texture_Get(pe->textureIndex, false, false, false, true);
  if (!e || !e->page) return false;
  // The pointer is tested before the call because it starts out null.
  const bool camera3D = LayoutGeneration2 && g_TextureQuadCameraIsNot2D &&
                        g_TextureQuadCameraIsNot2D();
  if ((!tileHorizontal && !tileVertical) || camera3D) {
    return TPageEntry_DrawExt(pe, xOrigin, yOrigin, x, y, xScale, yScale, 0, colour, alpha);
  }
  const float left = g_Display.clipLeft, top = g_Display.clipTop;
  // The grid advances by the untrimmed frame, so a 64-pixel frame holding 60 stored pixels leaves
  // a gap of 4 at scale 1.
  const float sx = float(pe->boundingWidth) * std::fabs(xScale);
  const float sy = float(pe->boundingHeight) * std::fabs(yScale);
  // Written as a negated comparison so that a NaN size, which passes the scale test above, also
  // stops here.
  if (!(sx > 0.0f) || !(sy > 0.0f)) return true;  // an empty frame tiles to nothing
  const TileRun columns = Tiles(tileHorizontal, x, sx, left, g_Display.clipRight - left);
  const TileRun rows = Tiles(tileVertical, y, sy, top, g_Display.clipBottom - top);
  if (columns.count == 0 || rows.count == 0) return true;

  // This path does not go through PageOf, so it replaces a target size of 0 itself.
  if (pe->targetWidth == 0) pe->targetWidth = 1;
  if (pe->targetHeight == 0) pe->targetHeight = 1;
  const float u0 = float(pe->sourceX) * e->reciprocalWidth;
  const float v0 = float(pe->sourceY) * e->reciprocalHeight;
  const float u1 = float(pe->sourceX + pe->sourceWidth) * e->reciprocalWidth;
  const float v1 = float(pe->sourceY + pe->sourceHeight) * e->reciprocalHeight;
  const uint32_t* c = Draw_GetQuadColours(int32_t(colour), alpha);
  const uint32_t tl = c[0], tr = c[1], br = c[2], bl = c[3];
  // The sign of the scale survives here, unlike in the step, and mirrors each tile.
  const float w = float(pe->targetWidth) * xScale, h = float(pe->targetHeight) * yScale;
  const float x0 = columns.first + float(pe->targetX) * std::fabs(xScale);
  const float y0 = rows.first + float(pe->targetY) * std::fabs(yScale);
  const float z = g_TextureQuadDepth;

  // 65,536 tiles on both axes would need about 25.8 billion vertices, too many for 32 bits.
  int64_t remaining = int64_t(columns.count) * rows.count * 6;
  int32_t i = 0, j = 0;  // next tile: column i of row j
  while (remaining > 0) {
    int32_t chunk = int32_t(std::min<int64_t>(remaining, kVertexBuilderMaxVertices));
    // Keeps tiles whole across reservations: a limit of 16,384 gives 16,380 vertices, or 2,730
    // tiles.
    if (chunk > 6) chunk -= chunk % 6;
    auto* v = static_cast<TileVertex*>(
        VertexBuilder_Reserve(kPrimTriangleList, e->page, kVertexFormatTextured, chunk));
    // Chunks written before a refusal stay queued.
    if (!v) return false;
    remaining -= chunk;
    for (int32_t k = 0; k < chunk; k += 6, v += 6) {
      // Multiplying by the index, instead of adding a step each time, keeps rounding errors from
      // piling up along the run.
      const float l = x0 + float(i) * sx, t = y0 + float(j) * sy;
      v[0] = {u0, v0, tl, l, t, z};
      v[1] = {u1, v0, tr, l + w, t, z};
      v[2] = {u1, v1, br, l + w, t + h, z};
      v[3] = v[2];
      v[4] = {u0, v1, bl, l, t + h, z};
      v[5] = v[0];
      // The indices outlive the chunk, so a row split between two reservations continues at its
      // next column.
      if (++i == columns.count) {
        i = 0;
        ++j;
      }
    }
  }
  return true;
}
