// Textured quads of a whole texture-table entry (or a rectangle of it), by texture index. Each
// routine draws only once Texture_RequestLoad reports the texture ready, so a texture that is
// still loading draws nothing here.
#include <cmath>

#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuadGeometry.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

namespace {

// The entry of a ready texture with a page, or null.
TextureEntry* ReadyEntry(int32_t index) {
  // The request ends the call with null until the texture is resident. Texture_Get alone is not
  // enough, since it can answer with an entry that draws with a lent page while its own loads.
  if (!Texture_RequestLoad(index, false, false, false, true)) return nullptr;
  TextureEntry* entry = Texture_Get(index, false, false, false, true);
  // DrawCorners reads the page without a test of its own, so an entry lacking one has to be turned
  // away here.
  return entry && entry->page ? entry : nullptr;
}

// Corners and colours share one order (top-left, top-right, bottom-right, bottom-left), so the
// same index in both arrays means the same corner.
bool DrawCorners(const TextureEntry* e, const QuadCorners& q, float uLeft, float vTop,
                 float uRight, float vBottom, const uint32_t colours[4]) {
  return Texture_DrawQuad(e->page, q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3],
                          uLeft, vTop, uRight, vBottom, colours[0], colours[1], colours[2],
                          colours[3]);
}

// Common path of Texture_DrawPart and Texture_DrawGeneral, which differ in the threshold and in
// how they fill `colours`. The alpha bytes must already be in the colours, and the rectangle is
// not clipped to the image.
bool DrawRectangle(int32_t index, float left, float top, float width, float height, float x,
                   float y, float xScale, float yScale, float angle, float threshold,
                   const uint32_t colours[4]) {
  TextureEntry* e = ReadyEntry(index);
  if (!e) return false;
  // The pivot is the rectangle's own top-left corner, hence offsets from 0: a turn leaves (x, y)
  // in place, and a negative scale mirrors the quad to the other side of it.
  QuadCorners q = Quad_Corners(x, y, 0, 0, width * xScale, height * yScale, angle, threshold);
  // Pixels become texture coordinates through the reciprocal size: with a reciprocalWidth of
  // 1/128, left 16 and width 32 give u from 0.125 to 0.375.
  return DrawCorners(e, q, left * e->reciprocalWidth, top * e->reciprocalHeight,
                     (left + width) * e->reciprocalWidth, (top + height) * e->reciprocalHeight,
                     colours);
}

}  // namespace

bool Texture_DrawExt(int32_t index, float xOrigin, float yOrigin, float x, float y, float xScale,
                     float yScale, float angle, uint32_t colour, float alpha) {
  TextureEntry* e = ReadyEntry(index);
  if (!e) return false;
  // This has to precede the corners and texture coordinates, which read the same fields; one side
  // of 0 is enough to replace both.
  if (e->width == 0 || e->height == 0) {
    // An image without a size stands for an 8 x 8 one.
    e->width = e->height = e->pageWidth = e->pageHeight = 8;
    // Sizes and reciprocals must change together: 8 x 0.125 = 1, so the quad spans the full
    // coordinate range.
    e->reciprocalWidth = e->reciprocalHeight = 0.125f;
  }
  // The origin is scaled with the image and becomes the pivot: origin 16, width 32 and scale 2
  // give offsets from -32 to 32 around x.
  const float left = -xOrigin * xScale, top = -yOrigin * yScale;
  QuadCorners q = Quad_Corners(x, y, left, top, left + float(e->width) * xScale,
                               top + float(e->height) * yScale, angle, kQuadAngleThreshold);
  uint32_t c = Texture_ColourWordTruncated(colour, alpha);
  const uint32_t colours[4] = {c, c, c, c};
  return DrawCorners(e, q, 0, 0, float(e->width) * e->reciprocalWidth,
                     float(e->height) * e->reciprocalHeight, colours);
}

bool Texture_DrawPart(int32_t index, float left, float top, float width, float height, float x,
                      float y, float xScale, float yScale, float angle, uint32_t colour,
                      float alpha) {
  // Truncation makes an alpha of 0.5 (127.5) the byte 127.
  uint32_t c = Texture_ColourWordTruncated(colour, alpha);
  const uint32_t colours[4] = {c, c, c, c};
  return DrawRectangle(index, left, top, width, height, x, y, xScale, yScale, angle,
                       kQuadAngleThreshold, colours);
}

bool Texture_DrawGeneral(int32_t index, float left, float top, float width, float height, float x,
                         float y, float xScale, float yScale, float angle, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha) {
  // Each corner keeps its own colour but shares the one alpha. The smaller threshold means that an
  // angle of 0.0005 turns the quad here, while Texture_DrawPart would leave it upright.
  const uint32_t colours[4] = {
      Texture_ColourWordTruncated(colour1, alpha), Texture_ColourWordTruncated(colour2, alpha),
      Texture_ColourWordTruncated(colour3, alpha), Texture_ColourWordTruncated(colour4, alpha)};
  return DrawRectangle(index, left, top, width, height, x, y, xScale, yScale, angle,
                       kQuadAngleThresholdGeneral, colours);
}

bool Texture_DrawSimple(int32_t index, float x, float y) {
  TextureEntry* e = ReadyEntry(index);
  if (!e) return false;
  const float w = e->width, h = e->height;
  QuadCorners q = Quad_Corners(x, y, 0, 0, w, h, 0, kQuadAngleThreshold);
  // The colour -1 has all of its low 24 bits set, which is white; the alpha comes from the draw
  // state instead of an argument.
  return DrawCorners(e, q, 0, 0, w * e->reciprocalWidth, h * e->reciprocalHeight,
                     Draw_GetQuadColours(-1, Draw_GetAlpha()));
}

bool Texture_DrawTiled(int32_t index, float xOrigin, float yOrigin, float x, float y,
                       float xScale, float yScale, bool tileHorizontal, bool tileVertical,
                       float viewX, float viewY, float viewWidth, float viewHeight,
                       uint32_t colour, float alpha) {
  TextureEntry* e = ReadyEntry(index);
  if (!e) return false;
  const float w = float(e->width) * xScale, h = float(e->height) * yScale;
  // Tiles advance by whole pixels while each quad keeps its fractional size: a scaled width of
  // 10.5 gives quads 10.5 wide set 10 apart.
  const int32_t tileWidth = int32_t(w), tileHeight = int32_t(h);
  // The step is a divisor in firstEdge and the advance of both loops, so a step of 0 would divide
  // by zero and a negative one would walk away from the loop's end.
  if (tileWidth <= 0 || tileHeight <= 0) return false;

  // The first tile edge at or before the view's edge, on the grid through the rounded position.
  auto firstEdge = [](float position, int32_t step, float viewStart, bool tiled) {
    int32_t start = int32_t(std::nearbyint(position));
    if (!tiled) return start;
    start %= step;
    // The remainder takes the sign of the position, so only a positive one needs a step back.
    // Position 70 with step 32 gives 6, then -26; for a view starting at 100 the loop below climbs
    // to 70, whose tile ends at 102.
    if (start > 0) start -= step;
    while (viewStart > float(start + step)) start += step;
    return start;
  };
  const int32_t firstColumn = firstEdge(x, tileWidth, viewX, tileHorizontal);
  const int32_t firstRow = firstEdge(y, tileHeight, viewY, tileVertical);
  const float uRight = float(e->width) * e->reciprocalWidth;
  const float vBottom = float(e->height) * e->reciprocalHeight;
  // Rounded here, so an alpha of 0.5 gives the byte 128, where Texture_DrawExt gives 127.
  const uint32_t c = Texture_ColourWordRounded(colour, alpha);
  struct FanVertex {  // format 24
    float u, v;
    uint32_t colour;
    float x, y, z;
  };
  const float z = g_TextureQuadDepth;
  for (int32_t column = firstColumn; float(column) < viewX + viewWidth; column += tileWidth) {
    for (int32_t row = firstRow; float(row) < viewY + viewHeight; row += tileHeight) {
      // The origin shifts only the drawn quad; the grid and the loop limits are worked out without
      // it.
      const float left = float(column) - xOrigin * xScale, top = float(row) - yOrigin * yScale;
      auto* v = static_cast<FanVertex*>(
          VertexBuilder_Reserve(kPrimTriangleFan, e->page, kVertexFormatTextured, 4));
      if (!v) return false;
      // Corners run round the quad, so the fan forms the triangles 0-1-2 and 0-2-3.
      v[0] = {0, 0, c, left, top, z};
      v[1] = {uRight, 0, c, left + w, top, z};
      v[2] = {uRight, vBottom, c, left + w, top + h, z};
      v[3] = {0, vBottom, c, left, top + h, z};
      // An axis that is not tiled draws its single position, provided that it lies before the far
      // edge of the view.
      if (!tileVertical) break;
    }
    if (!tileHorizontal) break;
  }
  return true;
}
