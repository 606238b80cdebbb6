// Points, lines, thick lines, arrows, rectangles, triangles, buttons, health bars and clears.
#include "runtime/Files/Graphics/DrawShapes.h"

#include <cmath>
#include <utility>

#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics/Graphics_Support.h"
#include "runtime/Files/Graphics_API/Colour.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

// A missing white entry gives null, which the reservations below pass on as the page.
TexturePage* Shape_WhitePage() {
  const auto* white = static_cast<const TextureEntry*>(g_Display.whiteTextureEntry);
  return white ? white->page : nullptr;
}

FixedColourVertex* Shape_Reserve16(int32_t primitive, int32_t count) {
  return static_cast<FixedColourVertex*>(
      VertexBuilder_Reserve(primitive, Shape_WhitePage(), kVertexFormatColour, count));
}

FixedTexturedVertex* Shape_Reserve24(int32_t primitive, int32_t count) {
  return static_cast<FixedTexturedVertex*>(
      VertexBuilder_Reserve(primitive, Shape_WhitePage(), kVertexFormatTextured, count));
}

namespace {

void Point(float x, float y, uint32_t colour) {
  // Throughout this file a null reservation means the shape is left out without an error.
  FixedColourVertex* v = Shape_Reserve16(kPrimPointList, 1);
  if (v) Shape_Set(v, x + kShapeOffset, y + kShapeOffset, g_TextureQuadDepth, colour);
}

void Line(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2) {
  FixedColourVertex* v = Shape_Reserve16(kPrimLineList, 2);
  if (!v) return;
  const float z = g_TextureQuadDepth;
  Shape_Set(v, x1 + kShapeOffset, y1 + kShapeOffset, z, c1);
  Shape_Set(v + 1, x2 + kShapeOffset, y2 + kShapeOffset, z, c2);
}

// Draws the line as a four-cornered quad, pushing each end half the width to either side at right
// angles to the direction.
void ThickLine(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2) {
  x1 += kShapeOffset, y1 += kShapeOffset, x2 += kShapeOffset, y2 += kShapeOffset;
  const float dx = x2 - x1, dy = y2 - y1;
  const float len = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction to widen, and the divisions below would be by zero.
  if (len == 0) return;
  // (ox, oy) is the sideways step. For (0,0) to (10,0) with width 4, the offset ends are (1,1) and
  // (11,1), h is 2, ox is 0 and oy is 2, so the corners are (1,3), (11,3), (11,-1) and (1,-1).
  const float h = width / 2, ox = dy * h / len, oy = dx * h / len;
  FixedColourVertex* v = Shape_Reserve16(kPrimTriangleFan, 4);
  if (!v) return;
  const float z = g_TextureQuadDepth;
  // The corners go round the quad, as a fan requires. Each end has one colour on both its corners,
  // so the blend runs along the line and not across it.
  Shape_Set(v, x1 - ox, y1 + oy, z, c1);
  Shape_Set(v + 1, x2 - ox, y2 + oy, z, c2);
  Shape_Set(v + 2, x2 + ox, y2 - oy, z, c2);
  Shape_Set(v + 3, x1 + ox, y1 - oy, z, c1);
}

void Rectangle(float x1, float y1, float x2, float y2, const uint32_t c[4], bool outline) {
  // Added before the corners are ordered, so the order the caller gives matters: x from 10 to 20
  // covers 10 to 21.01, while 20 to 10 covers 11 to 20.01.
  x2 += kShapeOffset;
  y2 += kShapeOffset;
  // Only coordinates are swapped. The colours stay with the ordered corners, so c[0] is top-left
  // whichever way round the box was given.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // A whole-number far edge would leave its last pixel column or row out.
  if (x2 == std::floor(x2)) x2 += 0.01f;
  if (y2 == std::floor(y2)) y2 += 0.01f;
  const float z = g_TextureQuadDepth;
  const float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
  // The fifth vertex repeats the first. It closes the outline's strip; in the filled fan it only
  // adds a triangle of no area.
  FixedTexturedVertex* v = Shape_Reserve24(outline ? kPrimLineStrip : kPrimTriangleFan, 5);
  if (!v) return;
  for (int i = 0; i < 5; ++i) Shape_Set(v + i, xs[i % 4], ys[i % 4], z, c[i % 4]);
  if (!outline) return;
  // The strip leaves corner pixels unlit on some rasterisers; points light them.
  FixedTexturedVertex* p = Shape_Reserve24(kPrimPointList, 4);
  if (!p) return;
  for (int i = 0; i < 4; ++i) Shape_Set(p + i, xs[i], ys[i], z, c[i]);
}

void Triangle(float x1, float y1, float x2, float y2, float x3, float y3, const uint32_t c[3],
              bool outline) {
  const float xs[3] = {x1 + kShapeOffset, x2 + kShapeOffset, x3 + kShapeOffset};
  const float ys[3] = {y1 + kShapeOffset, y2 + kShapeOffset, y3 + kShapeOffset};
  // An outline needs a fourth vertex, equal to the first through i % 3, to draw the third side.
  const int count = outline ? 4 : 3;
  FixedTexturedVertex* v = Shape_Reserve24(outline ? kPrimLineStrip : kPrimTriangleList, count);
  if (!v) return;
  for (int i = 0; i < count; ++i) Shape_Set(v + i, xs[i % 3], ys[i % 3], g_TextureQuadDepth, c[i % 3]);
}

}  // namespace

void Draw_Point(float x, float y) { Point(x, y, Draw_GetColour()); }
void Draw_PointColour(float x, float y, int32_t colour) { Point(x, y, Draw_WithAlpha(colour)); }

void Draw_Line(float x1, float y1, float x2, float y2) {
  Line(x1, y1, x2, y2, Draw_GetColour(), Draw_GetColour());
}
void Draw_LineColour(float x1, float y1, float x2, float y2, int32_t c1, int32_t c2) {
  Line(x1, y1, x2, y2, Draw_WithAlpha(c1), Draw_WithAlpha(c2));
}

void Draw_LineWidth(float x1, float y1, float x2, float y2, float width) {
  ThickLine(x1, y1, x2, y2, width, Draw_GetColour(), Draw_GetColour());
}
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, int32_t c1,
                          int32_t c2) {
  ThickLine(x1, y1, x2, y2, width, Draw_WithAlpha(c1), Draw_WithAlpha(c2));
}

void Draw_Arrow(float x1, float y1, float x2, float y2, float size) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float len = std::sqrt(dx * dx + dy * dy);
  // Leaves before the shaft too, so an arrow without length draws nothing at all.
  if (len == 0) return;
  // The head is never longer than the line, and its base is two thirds as wide as it is long. For
  // (0,0) to (10,0) with size 6, ax is 6 and ay is 0, so the head is (4,2), (10,0), (4,-2) before
  // the shape offset.
  const float s = std::fmin(len, size), ax = dx * s / len, ay = dy * s / len;
  const uint32_t c = Draw_GetColour();
  // Line adds the shape offset itself, so it gets the raw ends; the head's vertices below add it
  // by hand.
  Line(x1, y1, x2, y2, c, c);
  FixedTexturedVertex* v = Shape_Reserve24(kPrimTriangleList, 3);
  if (!v) return;
  const float z = g_TextureQuadDepth, o = kShapeOffset;
  Shape_Set(v, x2 - ax - ay / 3 + o, y2 - ay + ax / 3 + o, z, c);
  Shape_Set(v + 1, x2 + o, y2 + o, z, c);
  Shape_Set(v + 2, x2 - ax + ay / 3 + o, y2 - ay - ax / 3 + o, z, c);
}

void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline) {
  const uint32_t c = Draw_GetColour();
  const uint32_t colours[4] = {c, c, c, c};
  Rectangle(x1, y1, x2, y2, colours, outline);
}

void Draw_RectangleColour(float x1, float y1, float x2, float y2, int32_t c1, int32_t c2,
                          int32_t c3, int32_t c4, bool outline) {
  const uint32_t colours[4] = {Draw_WithAlpha(c1), Draw_WithAlpha(c2), Draw_WithAlpha(c3),
                               Draw_WithAlpha(c4)};
  Rectangle(x1, y1, x2, y2, colours, outline);
}

void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
  const uint32_t c = Draw_GetColour();
  const uint32_t colours[3] = {c, c, c};
  Triangle(x1, y1, x2, y2, x3, y3, colours, outline);
}

void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, int32_t c1,
                         int32_t c2, int32_t c3, bool outline) {
  const uint32_t colours[3] = {Draw_WithAlpha(c1), Draw_WithAlpha(c2), Draw_WithAlpha(c3)};
  Triangle(x1, y1, x2, y2, x3, y3, colours, outline);
}

void Draw_Button(float x1, float y1, float x2, float y2, bool up) {
  // Swapping the two shades is the whole difference between raised and pressed: the light edge is
  // at the top left when up and at the bottom right when down.
  const int32_t light = up ? 0xFFFFFF : 0x808080, dark = up ? 0x808080 : 0xFFFFFF;
  // The two triangles split the box along the diagonal from top right to bottom left. The
  // rectangle drawn last covers their middle in the draw colour and leaves only a rim of each
  // shade.
  Draw_TriangleColour(x1, y1, x2, y1, x1, y2, light, light, light, false);
  Draw_TriangleColour(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
  Draw_Rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false);
}

void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, int32_t back,
                    int32_t minColour, int32_t midColour, int32_t maxColour, int32_t direction,
                    bool showBack, bool showBorder) {
  if (showBack) {
    Draw_RectangleColour(x1, y1, x2, y2, back, back, back, back, false);
    // Outlines the full bar; the border at the end outlines only the filled part.
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
  }
  const float a = amount < 0 ? 0 : amount > 100 ? 100 : amount;
  // Written as a negated test so that a NaN amount, which passes through the clamp unchanged, also
  // stops here. An empty bar keeps the background already drawn.
  if (!(a > 0)) return;
  const float f = a / 100;
  // Each case moves one edge and keeps the opposite one fixed. With x from 0 to 200 and an amount
  // of 25, the default case fills 0 to 50 and direction 1 fills 150 to 200.
  switch (direction) {
    case 1: x1 = x2 - (x2 - x1) * f; break;
    case 2: y2 = y1 + (y2 - y1) * f; break;
    case 3: y1 = y2 - (y2 - y1) * f; break;
    default: x2 = x1 + (x2 - x1) * f; break;
  }
  // Two blends meet at 50, where the colour is the middle one. An amount of 25 merges minimum and
  // middle with 0.5, and 75 merges middle and maximum with 0.5.
  const int32_t c = a > 50 ? int32_t(Colour_Merge(midColour, maxColour, (a - 50) / 50))
                           : int32_t(Colour_Merge(minColour, midColour, a / 50));
  Draw_RectangleColour(x1, y1, x2, y2, c, c, c, c, false);
  if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}

void Draw_Clear(uint32_t colour) {
  // Shapes still waiting in the batch were asked for before the clear; without the flush they
  // would be drawn after it and stay visible.
  GR_FlushBatch();
  GR_D3D_Clear(colour, 1.0f, 0, 3);
}

void Draw_ClearAlpha(uint32_t colour, float alpha) {
  // The byte is widened to unsigned before the shift, so alpha values from 128 up don't run into a
  // sign bit. Any alpha already in the colour is masked away.
  Draw_Clear((uint32_t(Colour_AlphaToByte(alpha)) << 24) | (colour & 0xFFFFFFu));
}

uint32_t Colour_FromBytes(int32_t r, int32_t g, int32_t b) {
  // Red goes in the lowest byte: 255, 128, 0 gives 0x0080FF. Each part keeps only its low 8 bits,
  // so 256 becomes 0 and -1 becomes 255 instead of spilling into its neighbour.
  return (uint32_t(r) & 0xFF) | (uint32_t(g) & 0xFF) << 8 | (uint32_t(b) & 0xFF) << 16;
}
