// The overlay's drawing: its 2-D state in window pixels, the debug font and text, rectangles.
#include <cstdarg>
#include <cstdio>

#include "runtime/Files/Function/EmbeddedImageTable.h"
#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

// The debug sheet's glyphs (x, y, width, height, shift, offset) for codes 32..136, rendered at
// build time.
extern const int16_t g_DebugFontSheetRects[][6];
extern const int32_t g_DebugFontSheetCount;

namespace {

constexpr int32_t kFirstGlyph = 32;
constexpr int32_t kLastGlyph = 136;
constexpr float kSheetWidth = 256, kSheetHeight = 128;
constexpr int32_t kTabStop = 64;
constexpr size_t kFormatBuffer = 2048;  // longer texts are cut

// Field order and packing must match kVertexFormatTextured, because reserved batch memory is cast
// straight to this struct and filled in place.
struct OverlayVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

TexturePage* g_FontPage = nullptr;

// Holds one level of saved state. A second DebugOverlay_Begin2D before the matching
// DebugOverlay_End2D would overwrite it, so the pairs must not nest.
struct Saved2D {
  int32_t cull, depthTest, lighting, fog;
  Matrix4 projection, view;
};
Saved2D g_Saved;

// Answers null for a code outside 32..136 or past the end of the sheet's table. '@' is code 64, so
// it reads row 32. Callers convert text bytes to unsigned char first, so that bytes above 127 do
// not arrive as negative codes.
const int16_t* Glyph(int32_t c) {
  if (c < kFirstGlyph || c > kLastGlyph || c - kFirstGlyph >= g_DebugFontSheetCount) return nullptr;
  return g_DebugFontSheetRects[c - kFirstGlyph];
}

// Writes two triangles, a-b-c and c-d-a, so the caller must have room for six vertices at v.
void Quad(OverlayVertex* v, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          uint32_t colour, float z) {
  const OverlayVertex a{u0, v0, colour, x0, y0, z}, b{u1, v0, colour, x1, y0, z}, c{u1, v1, colour, x1, y1, z},
      d{u0, v1, colour, x0, y1, z};
  v[0] = a, v[1] = b, v[2] = c, v[3] = c, v[4] = d, v[5] = a;
}

int32_t RenderWidth() { return g_Display.renderWidth > 0 ? g_Display.renderWidth : g_Display.windowWidth; }
int32_t RenderHeight() { return g_Display.renderHeight > 0 ? g_Display.renderHeight : g_Display.windowHeight; }

}  // namespace

void DebugOverlay_Init() {
  DebugOverlayState& o = g_DebugOverlay;
  o.timeScale = kOverlayTimeScale;
  o.depth = 0;
  o.frameOpen = false;
  // The page is made once and kept, so a repeated start-up does not create a second font texture.
  if (g_FontPage == nullptr) g_FontPage = EmbeddedImage_CreateTexture(15);
  const int16_t* at = Glyph('@');
  // A text line is as tall as the '@' glyph plus two pixels of spacing, or 15 when the sheet has
  // no such glyph.
  o.lineHeight = at != nullptr ? float(at[3] + 2) : 15.0f;
}

void DebugOverlay_Begin2D() {
  RenderStateManager& r = g_RenderStateManager;
  r.PushState();
  g_Saved.cull = r.GetRenderState(kRenderStateCullMode);
  g_Saved.depthTest = r.GetRenderState(kRenderStateDepthTest);
  g_Saved.lighting = r.GetRenderState(kRenderStateLighting);
  g_Saved.fog = r.GetRenderState(kRenderStateFogEnable);
  GR_GetMatrix(kTransformProjection, &g_Saved.projection);
  GR_GetMatrix(kTransformView, &g_Saved.view);
  const int32_t w = RenderWidth(), h = RenderHeight();
  Matrix4 projection, view = Matrix_Identity(), world;
  // The negative height turns y over, so that y grows downwards as it does in window pixels.
  Matrix_BuildOrtho(&projection, float(w), -float(h), 1.0f, 32000.0f);
  // Moves the origin from the centre of the view to its top left corner, with a tiny nudge of one
  // part in the size. A width of 1280 gives -640 - 1/1280. The tests on w and h keep a zero size
  // from dividing.
  view.m[12] = -float(w / 2) - (w > 0 ? 1.0f / float(w) : 0.0f);
  view.m[13] = -float(h / 2) + (h > 0 ? 1.0f / float(h) : 0.0f);
  // Puts the overlay's small z values near the middle of the 1..32000 depth range, well clear of
  // both clipping planes.
  view.m[14] = 16000.0f;
  GR_GetMatrix(kTransformWorld, &world);
  GR_SetMatrices(&world, &view, &projection);
  r.SetRenderState(kRenderStateCullMode, 0);
  r.SetRenderState(kRenderStateDepthTest, 0);
  r.SetRenderState(kRenderStateLighting, 0);
  r.SetRenderState(kRenderStateFogEnable, 0);
  r.SetRenderState(kRenderStateBlendEnable, 1);
  GR_SetTexture(0, g_FontPage);
}

void DebugOverlay_End2D() {
  // Has to come first: vertices still in the batch must be drawn with the overlay's matrices and
  // states, not with those restored below.
  VertexBuilder_Flush();
  GR_SetTexture(0, nullptr);
  RenderStateManager& r = g_RenderStateManager;
  r.SetRenderState(kRenderStateCullMode, g_Saved.cull);
  r.SetRenderState(kRenderStateDepthTest, g_Saved.depthTest);
  r.SetRenderState(kRenderStateLighting, g_Saved.lighting);
  r.SetRenderState(kRenderStateFogEnable, g_Saved.fog);
  r.SetRenderState(kRenderStateBlendEnable, 1);
  Matrix4 world;
  GR_GetMatrix(kTransformWorld, &world);
  GR_SetMatrices(&world, &g_Saved.view, &g_Saved.projection);
  r.PopState();
}

// Sums unscaled glyph widths. Characters without a glyph add nothing, and that includes tabs, so
// the result matches the drawn advance only for text without tabs at scale 1.
int32_t DebugOverlay_TextWidth(const char* text, int32_t limit) {
  int32_t width = 0;
  for (int32_t i = 0; text != nullptr && text[i] != '\0' && i < limit; ++i) {
    if (const int16_t* g = Glyph(static_cast<unsigned char>(text[i]))) width += g[2];
  }
  return width;
}

int32_t DebugOverlay_DrawText(float x, float y, float xscale, float yscale, uint32_t colour, const char* text,
                              int32_t limit) {
  if (text == nullptr) return 0;
  int32_t n = 0;
  while (text[n] != '\0' && n < limit) ++n;
  // Reserves the worst case of six vertices for each character; what spaces, tabs and unknown
  // characters leave over is handed back after the loop. "A b" reserves 18, uses 12 and returns 6.
  auto* v = static_cast<OverlayVertex*>(VertexBuilder_Reserve(kPrimTriangleList, g_FontPage, kVertexFormatTextured, n * 6));
  if (v == nullptr) return 0;
  // Starts on a whole pixel, so that unscaled glyphs line up with the pixel grid.
  float pen = float(int32_t(x));
  const float row = float(int32_t(y));
  int32_t used = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      const int32_t at = int32_t(pen);
      // Tab stops are columns of the window, not distances from x. A pen at 70 moves to (70 / 64 +
      // 1) * 64 = 128, while a pen at exactly 64 stays, so a second tab in a row adds nothing.
      if (at % kTabStop != 0) pen = float((at / kTabStop + 1) * kTabStop);
      continue;
    }
    const int16_t* g = Glyph(c);
    if (g == nullptr) continue;  // no glyph: neither drawn nor measured
    const float w = float(g[2]) * xscale, h = float(g[3]) * yscale;
    // A space only moves the pen; it needs no quad.
    if (c > kFirstGlyph) {
      Quad(v + used, pen, row, pen + w, row + h, g[0] / kSheetWidth, g[1] / kSheetHeight, (g[0] + g[2]) / kSheetWidth,
           (g[1] + g[3]) / kSheetHeight, colour, 0.7f);
      used += 6;
    }
    pen += w;
  }
  VertexBuilder_Unreserve(n * 6 - used);
  return int32_t(pen - x);
}

// Draws four copies in the outline colour, each one pixel off diagonally, and then the text
// itself. Depth testing is off in the overlay, so the text must come last to lie on top. The 2
// added to the advance allows for the outline's pixel on either side.
int32_t DebugOverlay_DrawTextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...) {
  if (format == nullptr) return 0;
  char text[kFormatBuffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  constexpr int32_t kAll = 0x7FFFFFFF;
  DebugOverlay_DrawText(x - 1, y - 1, 1, 1, outline, text, kAll);
  DebugOverlay_DrawText(x + 1, y - 1, 1, 1, outline, text, kAll);
  DebugOverlay_DrawText(x - 1, y + 1, 1, 1, outline, text, kAll);
  DebugOverlay_DrawText(x + 1, y + 1, 1, 1, outline, text, kAll);
  return DebugOverlay_DrawText(x, y, 1, 1, colour, text, kAll) + 2;
}

void DebugOverlay_DrawTextCentred(float y, float width, uint32_t colour, const char* format, ...) {
  char text[kFormatBuffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const int32_t w = DebugOverlay_TextWidth(text, 0x7FFFFFFF);
  // With a width of 800 and text 100 wide this gives (801 - 100) / 2 = 350.5, which
  // DebugOverlay_DrawText cuts to 350.
  DebugOverlay_DrawText((width + 1 - float(w)) / 2, y, 1, 1, colour, text, 0x7FFFFFFF);
}

void DebugOverlay_DrawTextFormatted(float x, float y, uint32_t colour, const char* format, ...) {
  char text[kFormatBuffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  DebugOverlay_DrawText(x, y, 1, 1, colour, text, 0x7FFFFFFF);
}

void DebugOverlay_FillRect(float x, float y, float w, float h, uint32_t colour) {
  auto* v = static_cast<OverlayVertex*>(VertexBuilder_Reserve(kPrimTriangleStrip, nullptr, kVertexFormatTextured, 4));
  if (v == nullptr) return;
  // Strip order: bottom left, top left, bottom right, top right. Changing it would fold the two
  // triangles over each other.
  v[0] = {0, 0, colour, x, y + h, 0};
  v[1] = {0, 0, colour, x, y, 0};
  v[2] = {0, 0, colour, x + w, y + h, 0};
  v[3] = {0, 0, colour, x + w, y, 0};
}

// Maps each bar's microseconds since the frame opened onto the render width. At the default scale
// a bar of 16667 microseconds covers a quarter of it, or 320 pixels of 1280. Bars are drawn in the
// order they were opened, so a nested bar lies over the one around it.
void DebugOverlay_DrawTimingBars() {
  const DebugOverlayState& o = g_DebugOverlay;
  const float width = float(RenderWidth());
  for (int32_t i = 0; i < o.barCount; ++i) {
    auto* v = static_cast<OverlayVertex*>(VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatTextured, 6));
    if (v == nullptr) return;
    const TimingBar& b = o.bars[i];
    const float x0 = float(b.start - o.frameStart) / o.timeScale * width;
    const float x1 = float(b.end - o.frameStart) / o.timeScale * width;
    Quad(v, x0, 10, x1, 20, 0, 0, 0, 0, b.colour, 0.5f);
  }
}
