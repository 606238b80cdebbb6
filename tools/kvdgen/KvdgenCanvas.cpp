/*
 * Turns shapes, gradients and pixel text into bytes of a shared RGBA image. Callers use frame
 * coordinates; Put adds the frame's left offset and checks the bounds, and the other shapes end
 * there, mostly by way of Fill. Pixels are overwritten, not blended, so a picture is built from
 * back to front: the background first, the details over it.
 */
#include "tools/kvdgen/KvdgenCanvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kvdgen {
namespace {

// 3 x 5 glyphs, one row a value (bit 2 the left column).
struct Glyph {
  char c;
  // Rows run from top to bottom. The 'A' of 2, 5, 7, 5, 5 reads as .#. then #.# then ### then #.#
  // twice.
  uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 7, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'!', {2, 2, 2, 0, 2}}, {'?', {6, 1, 2, 0, 2}},
    {':', {0, 2, 0, 2, 0}}, {'\'', {2, 2, 0, 0, 0}}, {'/', {1, 1, 2, 4, 4}}, {'+', {0, 2, 7, 2, 0}},
    {'%', {5, 1, 2, 4, 5}}, {' ', {0, 0, 0, 0, 0}},
};

const Glyph* GlyphOf(char c) {
  // toupper is undefined for a negative char other than EOF, hence the cast. Lower-case letters
  // share the upper-case glyphs.
  const char upper = char(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kGlyphs) {
    if (g.c == upper) return &g;
  }
  return nullptr;
}

}  // namespace

// Finds the strongest channel (c) and the middle one (x) for the sixth of the colour wheel the hue
// falls in, then lifts all three by m. Hsl(120, 1, 0.5) has c = 1, h = 2, x = 0 and m = 0, which
// gives {0, 255, 0}.
Colour Hsl(float hue, float saturation, float lightness) {
  const float c = (1.0f - std::fabs(2.0f * lightness - 1.0f)) * saturation;
  // The inner fmod leaves a negative hue negative, so a full turn is added and the result wrapped
  // again: -30 becomes 330, sector 5.5.
  const float h = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  switch (int(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  const float m = lightness - c / 2.0f;
  // Converting a float outside 0..255 to uint8_t is undefined, so the clamp comes before the cast.
  auto level = [m](float v) { return uint8_t(std::clamp((v + m) * 255.0f + 0.5f, 0.0f, 255.0f)); };
  return {level(r), level(g), level(b)};
}

Colour Mix(Colour a, Colour b, float t) {
  // t is not clamped, so callers keep it within 0..1; beyond that a channel can leave 0..255 and
  // wrap. From 200 to 0 at t = 0.25 gives 150.
  auto mix = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

void Canvas::Put(int32_t x, int32_t y, Colour c, uint8_t alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // The row stride is the image's width, not the frame's. In an image 64 wide with the frame at
  // left 32, pixel (3, 2) starts at byte (2 * 64 + 35) * 4 = 652.
  uint8_t* p = &image_.rgba[(size_t(y) * size_t(image_.width) + size_t(left_ + x)) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = alpha;
}

void Canvas::Fill(int32_t x, int32_t y, int32_t w, int32_t h, Colour c, uint8_t alpha) {
  // Clipping before the loops keeps a large or far-off rectangle cheap; one wholly outside leaves
  // an empty range. With x = -3 and w = 5, columns 0 and 1 are drawn.
  const int32_t x0 = std::max(0, x), y0 = std::max(0, y);
  const int32_t x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  for (int32_t yy = y0; yy < y1; ++yy) {
    for (int32_t xx = x0; xx < x1; ++xx) Put(xx, yy, c, alpha);
  }
}

void Canvas::Frame(int32_t x, int32_t y, int32_t w, int32_t h, Colour c) {
  Fill(x, y, w, 1, c);
  Fill(x, y + h - 1, w, 1, c);
  Fill(x, y, 1, h, c);
  Fill(x + w - 1, y, 1, h, c);
}

void Canvas::Disc(float cx, float cy, float r, Colour c) { Ellipse(cx, cy, r, r, 0, c); }

void Canvas::Ellipse(float cx, float cy, float rx, float ry, float angle, Colour c) {
  // A half-axis of zero would divide by zero below.
  if (rx <= 0 || ry <= 0) return;
  // The longer half-axis bounds the ellipse at any angle, so the box needs no rotation.
  const float reach = std::max(rx, ry) + 1;
  const float cs = std::cos(angle), sn = std::sin(angle);
  const int32_t x0 = std::max(0, int32_t(std::floor(cx - reach))), x1 = std::min(width_ - 1, int32_t(std::ceil(cx + reach)));
  const int32_t y0 = std::max(0, int32_t(std::floor(cy - reach))), y1 = std::min(height_ - 1, int32_t(std::ceil(cy + reach)));
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      // Pixels are tested at their centres: a disc of radius 1 at (8, 8) covers exactly the 2 x 2
      // pixels from 7 to 8.
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      // Turns the offset back by the angle into the ellipse's own axes and scales it, leaving a
      // unit circle to test.
      const float u = (dx * cs + dy * sn) / rx, v = (-dx * sn + dy * cs) / ry;
      if (u * u + v * v <= 1.0f) Put(x, y, c);
    }
  }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, Colour c) {
  const float length = std::hypot(x1 - x0, y1 - y0);
  // Stamps discs at most half a pixel apart so no gaps show; length 10 takes 21 discs. At least
  // one step keeps t defined when both ends coincide.
  const int32_t steps = std::max(1, int32_t(std::ceil(length * 2)));
  for (int32_t i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2.0f, c);
  }
}

void Canvas::RoundBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cut, Colour c) {
  for (int32_t row = 0; row < h; ++row) {
    // Distance to the nearer of the top and bottom rows. With cut = 2 the insets run 2, 1, 0 and
    // mirror at the bottom.
    const int32_t edge = std::min(row, h - 1 - row);
    const int32_t inset = std::max(0, cut - edge);
    Fill(x + inset, y + row, w - 2 * inset, 1, c);
  }
}

void Canvas::Gradient(Colour top, Colour bottom) {
  for (int32_t y = 0; y < height_; ++y) {
    // A frame one row high would divide by zero, so it takes the top colour.
    Fill(0, y, width_, 1, Mix(top, bottom, height_ > 1 ? float(y) / float(height_ - 1) : 0.0f));
  }
}

int32_t Canvas::TextWidth(const std::string& text, int32_t scale) {
  // Each character takes three columns and a gap, the last one no gap: two characters at scale 2
  // are (8 - 1) * 2 = 14 wide. The outline's extra pixel on each side is not counted.
  return text.empty() ? 0 : (int32_t(text.size()) * 4 - 1) * scale;
}

int32_t Canvas::Text(int32_t x, int32_t y, const std::string& text, int32_t scale, Colour c, bool outline) {
  for (int pass = outline ? 0 : 1; pass < 2; ++pass) {  // the outline first, the letters over it
    const Colour ink = pass == 0 ? Colour{16, 16, 16} : c;
    // A grown cell spills one pixel onto its neighbours, so the whole outline must be down before
    // any letter cell is inked.
    const int32_t grow = pass == 0 ? 1 : 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const Glyph* g = GlyphOf(text[i]);
      // A character without a glyph still keeps its cell, since positions come from i; this keeps
      // the drawn text in step with TextWidth.
      if (g == nullptr) continue;
      for (int32_t row = 0; row < 5; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
          if (!(g->rows[row] >> (2 - col) & 1)) continue;
          const int32_t px = x + (int32_t(i) * 4 + col) * scale, py = y + row * scale;
          Fill(px - grow, py - grow, scale + 2 * grow, scale + 2 * grow, ink);
        }
      }
    }
  }
  return TextWidth(text, scale);
}

void Canvas::CentredText(int32_t cx, int32_t y, const std::string& text, int32_t scale, Colour c, bool outline) {
  // The 2 in the test below leaves room for the outline on both sides. At scale 1 a frame 32 wide
  // holds 7 characters (27 + 2), as 8 would need 33. A single character stays even if it is too
  // wide.
  std::string shown = text;
  while (shown.size() > 1 && TextWidth(shown, scale) + 2 > width_) shown.pop_back();
  Text(cx - TextWidth(shown, scale) / 2, y, shown, scale, c, outline);
}

}  // namespace kvdgen
