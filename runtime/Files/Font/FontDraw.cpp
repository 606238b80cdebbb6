// Drawing one line of a font: glyph quads from the font's page (with a one-texel border plus
// the font's padding), or sprite frames for sprite fonts; plain, gradient, spaced and rotated.
#include <cmath>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics_API/Colour.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// How one line is drawn.
struct LineStyle {
  float xscale, yscale;
  float angle;         // degrees
  // With xscale 2, offset 0 and no padding, an unrotated quad starts at x - 2 when this is set and
  // at x - 1 when it is not.
  bool borderScaled;   // the one-texel border follows the scales (transformed forms)
  bool gradient;       // four colours across the line, else one
  uint32_t colours[4];  // top-left, top-right, bottom-right, bottom-left (BGR)
  float alpha;
  // Both are added to the pen unscaled: charSpacing after each glyph found, spaceExtra only after
  // a space.
  float charSpacing, spaceExtra;
};

}  // namespace

// Turns four corner colours and an alpha into vertex words. With corner ids on, bits 0 and 16 are
// given up to number the corner: 0xFF808081 in all four becomes 0xFF808080, 0xFF808081, 0xFF818080
// and 0xFF818081. The two colour bytes concerned shift by at most 1.
void Font_CornerWords(const uint32_t colours[4], float alpha, uint32_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = Texture_ColourWordTruncated(colours[i], alpha);
  if (Draw_GetCornerIds()) {
    out[0] &= ~0x10001u;
    out[1] = (out[1] & ~0x10001u) | 0x1u;
    out[2] = (out[2] & ~0x10001u) | 0x10000u;
    out[3] |= 0x10001u;
  }
}

namespace {

// Width of the line as the gradient measures it: shift x scale, truncated per step.
float GradientWidth(CFontKW* font, const uint32_t* codes, float xscale) {
  float w = 0;
  // Two shifts of 7 at scale 1.5 give 10, then 20 rather than 21. GlyphLine truncates its running
  // position the same way, so change both together.
  for (const uint32_t* c = codes; *c != 0; ++c) w = float(int32_t(w + float(font->GetShift(*c)) * xscale));
  return w;
}

void SpriteLine(CFontKW* font, float x, float y, const uint32_t* codes, const LineStyle& s) {
  const CSprite* sprite = Sprite_Get(font->sprite);
  if (sprite == nullptr) return;
  const float sn = std::sin(s.angle * kDegreesToRadians), cs = std::cos(s.angle * kDegreesToRadians);
  x += float(sprite->originX) * s.xscale;
  y += float(sprite->originY) * s.yscale;
  for (const uint32_t* c = codes; *c != 0; ++c) {
    const FontGlyph* g = font->GetGlyph(*c);
    // A code without a glyph is skipped and does not move the pen.
    if (g == nullptr) continue;
    if (*c != ' ') {
      // The offset follows the rotated baseline. Screen y grows downwards, so a positive angle
      // subtracts from y. In a sprite font the glyph's w is the frame to draw, not a width.
      const float gx = x + float(g->offset) * s.xscale * cs, gy = y - float(g->offset) * s.xscale * sn;
      if (s.gradient) {
        sprite->DrawGeneral(g->w, 0, 0, float(sprite->width), float(sprite->height), gx, gy, s.xscale, s.yscale,
                            s.angle, s.colours[0], s.colours[1], s.colours[2], s.colours[3], s.alpha);
      } else {
        sprite->Draw(float(g->w), gx, gy, s.xscale, s.yscale, s.angle, s.colours[0], s.alpha);
      }
    }
    const float advance = float(g->shift) * s.xscale + s.charSpacing;
    x += advance * cs;
    y -= advance * sn;
  }
}

// Walks the codes with a pen at x, y: look up the glyph, apply kerning, build the quad and its
// texture coordinates, draw, then advance. The quad and the coordinates both grow by the border
// and the padding, so a change to one must be matched in the other.
void GlyphLine(CFontKW* font, float x, float y, const uint32_t* codes, const LineStyle& s) {
  float rw = 0, rh = 0, pageX = 0, pageY = 0;
  TexturePage* page = font->DrawPage(&rw, &rh, &pageX, &pageY);
  if (page == nullptr) return;
  const bool sdf = font->IsSDFEnabled();
  if (sdf) Font_BeginSDF();
  // Angles under a thousandth of a degree take the axis-aligned path, with exact 0 and 1 in place
  // of sine and cosine.
  const bool rotated = std::fabs(s.angle) >= 0.001f;
  const float sn = rotated ? std::sin(s.angle * kDegreesToRadians) : 0.0f;
  const float cs = rotated ? std::cos(s.angle * kDegreesToRadians) : 1.0f;
  const float pad = font->padding;
  const float lineWidth = s.gradient ? GradientWidth(font, codes, s.xscale) : 0.0f;
  float run = 0;
  uint32_t words[4];
  // A plain line needs its words only once; a gradient recomputes them for each glyph.
  if (!s.gradient) Font_CornerWords(s.colours, s.alpha, words);
  const FontGlyph* previous = nullptr;
  for (const uint32_t* c = codes; *c != 0; ++c) {
    FontGlyph* g = font->GetGlyph(*c);
    if (g == nullptr) {
      // Forgetting the previous glyph stops kerning from being applied across the gap.
      previous = nullptr;
      continue;
    }
    // pair[1] is the adjustment in unscaled pixels: -1 at xscale 2 pulls the pen back by 2 along
    // the baseline. It is not counted in run.
    if (const int16_t* pair = FontGlyph_KerningAfter(g, previous)) {
      x += float(pair[1]) * s.xscale * cs;
      y -= float(pair[1]) * s.xscale * sn;
    }
    // The page may have moved under the cache: ask again after each look-up.
    if (font->IsFreeType()) page = font->DrawPage(&rw, &rh, &pageX, &pageY);
    const float gw = float(g->w + 2) * s.xscale, gh = float(g->h + 2) * s.yscale;
    float x1, y1, x2, y2, x3, y3, x4, y4;
    if (!rotated) {
      const float left = s.borderScaled ? x + float(g->offset - 1) * s.xscale - pad
                                        : x + float(g->offset) * s.xscale - 1 - pad;
      const float top = s.borderScaled ? y - s.yscale - pad : y - 1 - pad;
      x1 = x4 = left;
      x2 = x3 = left + 2 * pad + gw;
      y1 = y2 = top;
      y3 = y4 = top + 2 * pad + gh;
    } else {
      // A glyph-space point (a, b) lands at (a*cs + b*sn, b*cs - a*sn) from the pen. At 90 degrees
      // cs is 0 and sn is 1, so the text runs up the screen.
      const float px = x + float(g->offset - 1) * cs * s.xscale - sn * s.xscale;
      const float py = y - float(g->offset - 1) * sn * s.xscale - cs * s.xscale;
      x1 = px - pad;
      y1 = py - pad;
      x2 = px + gw * cs - pad;
      y2 = py - gw * sn - pad;
      x3 = px + gw * cs + gh * sn + pad;
      y3 = py - gw * sn + gh * cs + pad;
      x4 = px + gh * sn + pad;
      y4 = py + gh * cs + pad;
    }
    const float advance = float(g->shift) * s.xscale;
    if (s.gradient) {
      // The fractions of the line at the glyph's left and right edges: run 10, advance 5 and width
      // 20 give 0.5 and 0.75. The top edge blends colours 0 to 1 and the bottom edge 3 to 2. A
      // zero width falls back to 0 instead of dividing.
      const float a = lineWidth > 0 ? run / lineWidth : 0, b = lineWidth > 0 ? (run + advance) / lineWidth : 0;
      const uint32_t corner[4] = {Colour_Merge(s.colours[0], s.colours[1], a),
                                  Colour_Merge(s.colours[0], s.colours[1], b),
                                  Colour_Merge(s.colours[3], s.colours[2], b),
                                  Colour_Merge(s.colours[3], s.colours[2], a)};
      Font_CornerWords(corner, s.alpha, words);
      run = float(int32_t(run + advance));
    }
    // With a page 256 wide, pageX 0, glyph x 10, w 8 and no padding, u runs from 9/256 to 19/256:
    // the glyph plus one texel on each side.
    const float u0 = (pageX + float(g->x) - 1 - pad) * rw, v0 = (pageY + float(g->y) - 1 - pad) * rh;
    const float u1 = (pageX + float(g->x + g->w) + 1 + pad) * rw;
    const float v1 = (pageY + float(g->y + g->h) + 1 + pad) * rh;
    if (!Texture_DrawQuad(page, x1, y1, x2, y2, x3, y3, x4, y4, u0, v0, u1, v1, words[0], words[1], words[2],
                          words[3])) {
      // Leaves the loop rather than the function, so that Font_EndSDF still runs.
      break;
    }
    float step = advance + s.charSpacing;
    if (*c == ' ') step += s.spaceExtra;
    x += step * cs;
    y -= step * sn;
    previous = g;
  }
  if (sdf) Font_EndSDF();
}

void Line(CFontKW* font, float x, float y, const uint32_t* codes, const LineStyle& s) {
  if (font->sprite >= 0) {
    // The style is copied because the caller's is const.
    LineStyle plain = s;
    plain.spaceExtra = 0;  // sprite fonts take the char spacing only
    SpriteLine(font, x, y, codes, plain);
  } else {
    GlyphLine(font, x, y, codes, s);
  }
}

}  // namespace

// Picks the page to sample: the glyph cache first, then a region of a shared texture page, then
// the font's own texture. On null the outputs are left unset, so callers must test the result
// before using them.
TexturePage* CFontKW::DrawPage(float* rw, float* rh, float* pageX, float* pageY) {
  if (cells != nullptr) {
    if (cache.page == nullptr) return nullptr;
    *rw = 1.0f / float(cache.page->width);
    *rh = 1.0f / float(cache.page->height);
    *pageX = *pageY = 0;
    return cache.page;
  }
  if (pageEntry != nullptr) {
    TextureEntry* e = Texture_Get(pageEntry->textureIndex);
    if (e == nullptr || e->page == nullptr) return nullptr;
    *rw = e->reciprocalWidth;
    *rh = e->reciprocalHeight;
    *pageX = pageEntry->sourceX;
    *pageY = pageEntry->sourceY;
    return e->page;
  }
  TextureEntry* e = texture >= 0 ? Texture_Get(texture) : nullptr;
  if (e == nullptr || e->page == nullptr) return nullptr;
  *rw = e->reciprocalWidth;
  *rh = e->reciprocalHeight;
  *pageX = *pageY = 0;
  return e->page;
}

void CFontKW::DrawLine(float x, float y, const uint32_t* codes, uint32_t colour, float alpha) {
  y -= float(ascenderOffset) * yScale;
  Line(this, x, y, codes, LineStyle{xScale, yScale, 0, false, false, {colour, colour, colour, colour}, alpha, 0, 0});
}

void CFontKW::DrawLineColour(float x, float y, const uint32_t* codes, uint32_t c1, uint32_t c2,
                             uint32_t c3, uint32_t c4, float alpha) {
  y -= float(ascenderOffset) * yScale;
  Line(this, x, y, codes, LineStyle{xScale, yScale, 0, false, true, {c1, c2, c3, c4}, alpha, 0, 0});
}

void CFontKW::DrawLineSpaced(float x, float y, const uint32_t* codes, uint32_t colour, float alpha,
                             float charSpacing, float spaceExtra) {
  // This form moves the line down by what is left of the line height below the ascender: height
  // 20, ascender 16 and no ascender offset give 4 times yScale.
  y += float(lineHeight - ascender - ascenderOffset) * yScale;
  Line(this, x, y, codes,
       LineStyle{xScale, yScale, 0, false, false, {colour, colour, colour, colour}, alpha, charSpacing, spaceExtra});
}

// Uses the caller's scales in place of the font's own xScale and yScale.
void CFontKW::DrawLineTransformed(float x, float y, const uint32_t* codes, float xscale,
                                  float yscale, float angle, uint32_t colour, float alpha) {
  const float a = angle * kDegreesToRadians;
  // The ascender offset is applied along the rotated vertical: at angle 0 only y changes, at 90
  // degrees only x.
  x -= std::sin(a) * yscale * float(ascenderOffset);
  y -= std::cos(a) * yscale * float(ascenderOffset);
  Line(this, x, y, codes, LineStyle{xscale, yscale, angle, true, false, {colour, colour, colour, colour}, alpha, 0, 0});
}

void CFontKW::DrawLineTransformedColour(float x, float y, const uint32_t* codes, float xscale,
                                        float yscale, float angle, uint32_t c1, uint32_t c2,
                                        uint32_t c3, uint32_t c4, float alpha) {
  const float a = angle * kDegreesToRadians;
  x -= std::sin(a) * yscale * float(ascenderOffset);
  y -= std::cos(a) * yscale * float(ascenderOffset);
  Line(this, x, y, codes, LineStyle{xscale, yscale, angle, true, true, {c1, c2, c3, c4}, alpha, 0, 0});
}
