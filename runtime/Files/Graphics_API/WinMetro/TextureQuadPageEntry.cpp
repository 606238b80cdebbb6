// Textured quads of texture-page entries: the stored (possibly trimmed, possibly scaled) image of
// a sprite frame, font sheet, background or embedded image, placed inside its untrimmed frame.
// The page comes from Texture_Get, so an entry whose page is loading draws with the lent page.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuadGeometry.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"

namespace {

// The page's entry for a page entry, or null; a target size of 0 is stored back as 1.
TextureEntry* PageOf(TPageEntry* pe) {
  // The target sizes are touched only once the entry and its page are known to exist, so a failed
  // lookup leaves the page entry unchanged.
  if (!pe) return nullptr;
  TextureEntry* entry = Texture_Get(pe->textureIndex, false, false, false, true);
  if (!entry || !entry->page) return nullptr;
  // TPageEntry_DrawPart divides by the target size, so it must not stay 0.
  if (pe->targetWidth == 0) pe->targetWidth = 1;
  if (pe->targetHeight == 0) pe->targetHeight = 1;
  return entry;
}

// Edges of the stored image as texture coordinates of its page, not as pixels.
struct SourceUV {
  float left, top, right, bottom;
};

// The source size picks the texels while the target size sets the drawn geometry, so a stored
// image of 50 pixels with a target of 100 is stretched to double. With a reciprocalWidth of 1/256,
// sourceX 64 and sourceWidth 32 give u from 0.25 to 0.375.
SourceUV SourceRectangle(const TPageEntry* pe, const TextureEntry* e) {
  return {float(pe->sourceX) * e->reciprocalWidth, float(pe->sourceY) * e->reciprocalHeight,
          float(pe->sourceX + pe->sourceWidth) * e->reciprocalWidth,
          float(pe->sourceY + pe->sourceHeight) * e->reciprocalHeight};
}

bool DrawCorners(const TextureEntry* e, const QuadCorners& q, const SourceUV& uv,
                 const uint32_t colours[4]) {
  return Texture_DrawQuad(e->page, q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3],
                          uv.left, uv.top, uv.right, uv.bottom, colours[0], colours[1],
                          colours[2], colours[3]);
}

// Where a frame rectangle starts inside the stored image: the part left of (or above) the stored
// image is cut, the pivot moving along the turned axes by what was cut.
struct PartStart {
  // Offsets from the stored image's left and top edges, in frame pixels; they stay 0 when the
  // rectangle starts before the image.
  float sourceLeft = 0, sourceTop = 0;
  float width, height, x, y;
};

// Handles only the left and top edges; the far edges are left to the callers. The width or height
// can come back negative when the rectangle ends before the stored image begins: left 0, width 3
// and targetX 4 give -1.
PartStart CutToStoredImage(const TPageEntry* pe, float left, float top, float width,
                           float height, float x, float y, float xScale, float yScale,
                           float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  PartStart p{0, 0, width, height, x, y};
  if (left < pe->targetX) {
    // At angle 0 with left 0, width 20, targetX 4, xScale 2 and x 100, d is 4: the width drops to
    // 16 and x moves to 108, so the remaining pixels stay where the uncut rectangle would have put
    // them.
    const float d = pe->targetX - left;
    p.width -= d;
    p.x += d * c * xScale;
    p.y -= d * s * yScale;
  } else {
    // The rectangle starts inside the image, so the pivot stays and only the sampling start moves:
    // left 10 with targetX 4 gives 6.
    p.sourceLeft = left - pe->targetX;
  }
  if (top < pe->targetY) {
    const float d = pe->targetY - top;
    p.height -= d;
    p.x += d * s * xScale;
    p.y += d * c * yScale;
  } else {
    p.sourceTop = top - pe->targetY;
  }
  return p;
}

}  // namespace

bool TPageEntry_DrawExt(TPageEntry* pe, float xOrigin, float yOrigin, float x, float y,
                        float xScale, float yScale, float angle, uint32_t colour, float alpha) {
  TextureEntry* e = PageOf(pe);
  if (!e) return false;
  // The trim offset is added before scaling, so the image keeps its place in the frame: targetX 4,
  // origin 16 and scale 2 put the left edge 24 before the pivot.
  const float left = (float(pe->targetX) - xOrigin) * xScale;
  const float top = (float(pe->targetY) - yOrigin) * yScale;
  QuadCorners q = Quad_Corners(x, y, left, top, left + float(pe->targetWidth) * xScale,
                               top + float(pe->targetHeight) * yScale, angle, kQuadAngleThreshold);
  return DrawCorners(e, q, SourceRectangle(pe, e), Draw_GetQuadColours(int32_t(colour), alpha));
}

bool TPageEntry_DrawPart(TPageEntry* pe, float left, float top, float width, float height,
                         float x, float y, float xScale, float yScale, float angle,
                         uint32_t colour, float alpha) {
  TextureEntry* e = PageOf(pe);
  if (!e) return false;
  PartStart p = CutToStoredImage(pe, left, top, width, height, x, y, xScale, yScale, angle);
  // Cuts the far edges against what is left after sourceLeft: from 6 in a target of 32, a width of
  // 40 becomes 26. A start beyond the image makes the size negative, which the next test catches.
  if (p.sourceLeft + p.width > pe->targetWidth) p.width = pe->targetWidth - p.sourceLeft;
  if (p.sourceTop + p.height > pe->targetHeight) p.height = pe->targetHeight - p.sourceTop;
  // A rectangle wholly in the trimmed margin counts as drawn, not as a failure. Going on with a
  // negative size would draw a mirrored quad.
  if (p.width <= 0 || p.height <= 0) return true;
  QuadCorners q = Quad_Corners(p.x, p.y, 0, 0, p.width * xScale, p.height * yScale, angle,
                               kQuadAngleThreshold);
  // Frame pixels map to page pixels by the ratio of the stored to the target size.
  const float rx = float(pe->sourceWidth) / float(pe->targetWidth);
  // The divisors are at least 1 for unsized entries because PageOf has already replaced a 0. With
  // source 50 and target 100 the ratio is 0.5, so frame offset 20 samples page pixel 10 of the
  // image.
  const float ry = float(pe->sourceHeight) / float(pe->targetHeight);
  SourceUV uv;
  uv.left = (float(pe->sourceX) + p.sourceLeft * rx) * e->reciprocalWidth;
  uv.top = (float(pe->sourceY) + p.sourceTop * ry) * e->reciprocalHeight;
  uv.right = uv.left + p.width * rx * e->reciprocalWidth;
  uv.bottom = uv.top + p.height * ry * e->reciprocalHeight;
  return DrawCorners(e, q, uv, Draw_GetQuadColours(int32_t(colour), alpha));
}

bool TPageEntry_DrawGeneral(TPageEntry* pe, float left, float top, float width, float height,
                            float x, float y, float xScale, float yScale, float angle,
                            uint32_t colour1, uint32_t colour2, uint32_t colour3,
                            uint32_t colour4, float alpha) {
  TextureEntry* e = PageOf(pe);
  if (!e) return false;
  PartStart p = CutToStoredImage(pe, left, top, width, height, x, y, xScale, yScale, angle);
  const float drawnWidth = std::min(float(pe->targetWidth), p.width);
  const float drawnHeight = std::min(float(pe->targetHeight), p.height);
  QuadCorners q = Quad_Corners(p.x, p.y, 0, 0, drawnWidth * xScale, drawnHeight * yScale, angle,
                               kQuadAngleThresholdGeneral);
  SourceUV uv{(float(pe->sourceX) + p.sourceLeft) * e->reciprocalWidth,
              (float(pe->sourceY) + p.sourceTop) * e->reciprocalHeight,
              (float(pe->sourceX) + p.sourceLeft + drawnWidth) * e->reciprocalWidth,
              (float(pe->sourceY) + p.sourceTop + drawnHeight) * e->reciprocalHeight};
  // The alpha is rounded separately into each corner's colour: 0.5 gives the byte 128.
  uint32_t colours[4] = {
      Texture_ColourWordRounded(colour1, alpha), Texture_ColourWordRounded(colour2, alpha),
      Texture_ColourWordRounded(colour3, alpha), Texture_ColourWordRounded(colour4, alpha)};
  // Has to follow the colour words, since it overwrites two of their bits.
  if (Draw_GetCornerIds()) {
    // Corner i carries i in bit 0 of red (first bit) and of blue (second bit).
    for (uint32_t i = 0; i < 4; ++i) {
      // Both bits are cleared first so that the caller's colour cannot leak into the id. White
      // becomes 0xFEFFFE, 0xFEFFFF, 0xFFFFFE and 0xFFFFFF in the low 24 bits for corners 0 to 3;
      // the alpha byte is kept.
      colours[i] = (colours[i] & ~0x10001u) | (i & 1) | ((i >> 1) << 16);
    }
  }
  return DrawCorners(e, q, uv, colours);
}

bool TPageEntry_DrawPos(TPageEntry* pe, float x1, float y1, float x2, float y2, float x3,
                        float y3, float x4, float y4, uint32_t colour, float alpha) {
  TextureEntry* e = PageOf(pe);
  if (!e) return false;
  // The corners are used as given, top-left first and clockwise on screen for an upright quad; the
  // trim offset is not applied.
  const QuadCorners q{{x1, x2, x3, x4}, {y1, y2, y3, y4}};
  return DrawCorners(e, q, SourceRectangle(pe, e), Draw_GetQuadColours(int32_t(colour), alpha));
}

bool TPageEntry_DrawSimple(TPageEntry* pe, float x, float y) {
  TextureEntry* e = PageOf(pe);
  if (!e) return false;
  // With no scale or turn, the trim offset can go straight into the pivot; the result matches
  // TPageEntry_DrawExt with origin 0 and scale 1.
  QuadCorners q = Quad_Corners(x + pe->targetX, y + pe->targetY, 0, 0, pe->targetWidth,
                               pe->targetHeight, 0, kQuadAngleThreshold);
  return DrawCorners(e, q, SourceRectangle(pe, e), Draw_GetQuadColours(-1, Draw_GetAlpha()));
}
