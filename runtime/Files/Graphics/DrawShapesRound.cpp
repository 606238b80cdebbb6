// The circle table and the shapes built on it: ellipses, circles and rounded rectangles.
#include <cmath>

#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"

namespace {

constexpr int32_t kCircleTableSize = 68;
constexpr float kPi = 3.1415927f;

struct CircleTable {
  int32_t precision = 0;
  float cosines[kCircleTableSize];
  float sines[kCircleTableSize];
};

CircleTable g_Circle;

void BuildTable(int32_t precision) {
  g_Circle.precision = precision;
  for (int32_t i = 0; i <= precision; ++i) {
    const float a = float(2 * i) * kPi / float(precision);
    g_Circle.cosines[i] = std::cos(a);
    g_Circle.sines[i] = std::sin(a);
  }
}

// The table before start-up has run still draws something sensible.
const CircleTable& Table() {
  if (g_Circle.precision == 0) BuildTable(24);
  return g_Circle;
}

// Orders a box and nudges a whole-number far edge so its last pixel is covered.
void OrderBox(float* x1, float* y1, float* x2, float* y2) {
  const float left = std::fmin(*x1, *x2), right = std::fmax(*x1, *x2);
  const float top = std::fmin(*y1, *y2), bottom = std::fmax(*y1, *y2);
  *x1 = left, *y1 = top;
  *x2 = right == std::floor(right) ? right + 0.01f : right;
  *y2 = bottom == std::floor(bottom) ? bottom + 0.01f : bottom;
}

// A filled ellipse of one colour: its polygon cut by chords that halve the corners left at each
// round (every other corner's ear, then again), not fanned from the centre. The polygon and so
// the texels it covers are the same, but the rasteriser sets up fewer triangles, fatter ones, and
// shades the blocks along fewer inner edges twice.
void FillFlatEllipse(const CircleTable& t, float cx, float cy, float rx, float ry, float z, uint32_t colour) {
  const int32_t p = t.precision;
  FixedColourVertex* v = Shape_Reserve16(kPrimTriangleList, 3 * (p - 2));
  if (!v) return;
  int32_t corners[kCircleTableSize];
  for (int32_t i = 0; i < p; ++i) corners[i] = i;
  const auto put = [&](int32_t i) { Shape_Set(v++, cx + rx * t.cosines[i], cy + ry * t.sines[i], z, colour); };
  // Each round cuts the ear at every other corner (in the polygon's own turn) and keeps the rest.
  for (int32_t n = p; n >= 3;) {
    int32_t kept = 0;
    for (int32_t i = 0; i < n; i += 2) {
      corners[kept++] = corners[i];
      if (i + 1 == n) break;
      put(corners[i]);
      put(corners[i + 1]);
      put(corners[(i + 2) % n]);
    }
    n = kept;
  }
}

}  // namespace

void Draw_ResetCirclePrecision() { BuildTable(24); }

void Draw_SetCirclePrecision(int32_t n) {
  int32_t p = n < 4 ? 4 : n;
  p = p <= 64 ? p & ~3 : 64;
  BuildTable(p);
}

int32_t Draw_GetCirclePrecision() { return Table().precision; }

void Draw_EllipseShape(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge,
                       bool outline) {
  const CircleTable& t = Table();
  const int32_t p = t.precision;
  const float rx = std::fabs(x1 - x2) / 2, ry = std::fabs(y1 - y2) / 2;
  const float cx = (x1 + x2) / 2 + kShapeOffset, cy = (y1 + y2) / 2 + kShapeOffset;
  const float z = g_TextureQuadDepth;
  if (outline) {
    FixedColourVertex* v = Shape_Reserve16(kPrimLineStrip, p + 1);
    if (!v) return;
    for (int32_t i = 0; i <= p; ++i)
      Shape_Set(v + i, cx + rx * t.cosines[i], cy + ry * t.sines[i], z, edge);
    return;
  }
  if (centre == edge) {
    FillFlatEllipse(t, cx, cy, rx, ry, z, edge);
    return;
  }
  FixedColourVertex* v = Shape_Reserve16(kPrimTriangleList, 3 * p);
  if (!v) return;
  for (int32_t i = 0; i < p; ++i, v += 3) {
    Shape_Set(v, cx, cy, z, centre);
    Shape_Set(v + 1, cx + rx * t.cosines[i], cy + ry * t.sines[i], z, edge);
    Shape_Set(v + 2, cx + rx * t.cosines[i + 1], cy + ry * t.sines[i + 1], z, edge);
  }
}

void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
  Draw_EllipseShape(x1, y1, x2, y2, Draw_GetColour(), Draw_GetColour(), outline);
}

void Draw_EllipseColour(float x1, float y1, float x2, float y2, int32_t centre, int32_t edge,
                        bool outline) {
  Draw_EllipseShape(x1, y1, x2, y2, Draw_WithAlpha(centre), Draw_WithAlpha(edge), outline);
}

void Draw_Circle(float x, float y, float r, bool outline) {
  Draw_EllipseShape(x - r, y - r, x + r, y + r, Draw_GetColour(), Draw_GetColour(), outline);
}

void Draw_CircleColour(float x, float y, float r, int32_t centre, int32_t edge, bool outline) {
  Draw_EllipseShape(x - r, y - r, x + r, y + r, Draw_WithAlpha(centre), Draw_WithAlpha(edge),
                    outline);
}

void Draw_RoundRectShape(float x1, float y1, float x2, float y2, float xRadius, float yRadius,
                         uint32_t centre, uint32_t edge, bool outline) {
  const CircleTable& t = Table();
  const int32_t p = t.precision, q = p / 4;
  x1 += kShapeOffset, y1 += kShapeOffset, x2 += kShapeOffset, y2 += kShapeOffset;
  const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
  const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const float rx = std::fmin(xRadius, w) / 2, ry = std::fmin(yRadius, h) / 2;
  const float dx = w / 2 - rx, dy = h / 2 - ry;
  FixedTexturedVertex* v = Shape_Reserve24(outline ? kPrimLineStrip : kPrimTriangleFan, p + 6);
  if (!v) return;
  const float z = g_TextureQuadDepth;
  Shape_Set(v, cx, cy, z, centre);
  // Four arcs of q + 1 points, each about its corner's centre.
  const float sx[4] = {dx, -dx, -dx, dx}, sy[4] = {dy, dy, -dy, -dy};
  FixedTexturedVertex* at = v + 1;
  for (int32_t arc = 0; arc < 4; ++arc) {
    for (int32_t i = arc * q; i <= (arc + 1) * q; ++i, ++at)
      Shape_Set(at, cx + sx[arc] + rx * t.cosines[i], cy + sy[arc] + ry * t.sines[i], z, edge);
  }
  *at = v[1];  // closes the loop
  if (outline) v[0] = v[1];
}

void Draw_RoundRect(float x1, float y1, float x2, float y2, float xRadius, float yRadius,
                    bool outline) {
  OrderBox(&x1, &y1, &x2, &y2);
  Draw_RoundRectShape(x1, y1, x2, y2, xRadius, yRadius, Draw_GetColour(), Draw_GetColour(),
                      outline);
}

void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float xRadius, float yRadius,
                          int32_t centre, int32_t edge, bool outline) {
  OrderBox(&x1, &y1, &x2, &y2);
  Draw_RoundRectShape(x1, y1, x2, y2, xRadius, yRadius, Draw_WithAlpha(centre),
                      Draw_WithAlpha(edge), outline);
}
