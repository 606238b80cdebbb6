// The dice: a body in grey levels (the palette shader gives each level its colour by die colour),
// faces of pips and numerals drawn over it, and the palettes themselves.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

constexpr float kPi = 3.14159265f;

// The die colours of a colour scheme, as the game's schemes name them.
struct DieScheme {
  Colour atk, def, acc, spd, sta, pink;
};
// A die colour's member of a scheme, by die colour number (ATK 0 .. pink 5).
constexpr Colour DieScheme::*kByDieColour[] = {&DieScheme::atk, &DieScheme::def, &DieScheme::acc,
                                                &DieScheme::spd, &DieScheme::sta, &DieScheme::pink};

constexpr DieScheme kSchemes[] = {
    {.atk = {234, 96, 50}, .def = {214, 215, 244}, .acc = {72, 196, 87},
     .spd = {97, 121, 207}, .sta = {255, 200, 33}, .pink = {217, 135, 205}},  // scheme 0
    {.atk = {211, 105, 94}, .def = {170, 170, 170}, .acc = {245, 236, 128},
     .spd = {42, 184, 238}, .sta = {255, 200, 33}, .pink = {131, 90, 163}},  // scheme 1
    {.atk = {215, 122, 42}, .def = {170, 170, 170}, .acc = {75, 186, 155},
     .spd = {211, 134, 216}, .sta = {245, 236, 128}, .pink = {127, 105, 144}},  // scheme 2
    {.atk = {225, 135, 42}, .def = {189, 189, 189}, .acc = {245, 236, 128},
     .spd = {125, 169, 211}, .sta = {255, 200, 33}, .pink = {131, 90, 163}},  // scheme 3
    {.atk = {220, 124, 47}, .def = {229, 187, 210}, .acc = {79, 188, 158},
     .spd = {63, 149, 197}, .sta = {246, 238, 141}, .pink = {230, 159, 0}},  // scheme 4
};

// A grey level 0..15 as the palette shader reads it (the red channel in 16 steps).
Colour Level(int32_t level) {
  const uint8_t v = uint8_t(std::clamp(level, 0, 15) * 17);
  return {v, v, v};
}

// The die's square: how large and how wide it stands in this frame of its animation.
struct Shape {
  float scale = 1.0f;  // of the whole die (spawning, despawning)
  float width = 1.0f;  // of its width alone (turning over in a reroll)
};

Shape ShapeOf(const std::string& motion, FrameAt f) {
  Shape s;
  const float t = f.Progress();
  if (motion == "spawn") s.scale = 0.35f + 0.65f * t;
  if (motion == "despawn") s.scale = 1.0f - 0.75f * t;
  if (motion == "reroll") s.width = std::max(0.15f, std::fabs(std::cos(kPi * t)));
  return s;
}

// The box of a 16 x 16 die inside the frame, after its shape.
struct Box {
  int32_t x, y, w, h;
};

Box BoxOf(const Canvas& c, Shape s) {
  const int32_t full = std::min(c.Width(), c.Height()) - 2;
  const int32_t h = std::max(3, int32_t(std::lround(float(full) * s.scale)));
  const int32_t w = std::max(2, int32_t(std::lround(float(h) * s.width)));
  return {(c.Width() - w) / 2, (c.Height() - h) / 2, w, h};
}

}  // namespace

Colour DieColour(int32_t scheme, int32_t colour) {
  const int32_t last = int32_t(std::size(kSchemes)) - 1, lastColour = int32_t(std::size(kByDieColour)) - 1;
  return kSchemes[std::clamp(scheme, 0, last)].*kByDieColour[std::clamp(colour, 0, lastColour)];
}

uint16_t PipGrid(int32_t face) {
  // Columns 0..2 left to right, rows 0..2 top to bottom; bit = row * 3 + column.
  switch (face) {
    case 1: return 1u << 4;
    case 2: return 1u << 2 | 1u << 6;
    case 3: return 1u << 2 | 1u << 4 | 1u << 6;
    case 4: return 1u << 0 | 1u << 2 | 1u << 6 | 1u << 8;
    case 5: return 1u << 0 | 1u << 2 | 1u << 4 | 1u << 6 | 1u << 8;
    case 6: return 1u << 0 | 1u << 2 | 1u << 3 | 1u << 5 | 1u << 6 | 1u << 8;
    default: return 0;
  }
}

void PaintDieBody(Canvas& c, const Picture& p, FrameAt f) {
  const Box b = BoxOf(c, ShapeOf(p.motion, f));
  if (p.subject == "shadow") {
    c.RoundBox(b.x + 1, b.y + 2, b.w, b.h, 2, {0, 0, 0});
    return;
  }
  const bool frozen = p.motion == "frozen";  // drawn in its own colours, not through the palette
  const Colour outline = frozen ? Colour{40, 90, 140} : Level(2);
  const Colour body = frozen ? Colour{170, 220, 250} : Level(10);
  const Colour light = frozen ? Colour{235, 250, 255} : Level(14);
  const Colour shade = frozen ? Colour{120, 180, 225} : Level(6);
  c.RoundBox(b.x, b.y, b.w, b.h, 3, outline);
  c.RoundBox(b.x + 1, b.y + 1, b.w - 2, b.h - 2, 2, shade);
  c.RoundBox(b.x + 1, b.y + 1, b.w - 3, b.h - 3, 2, body);
  c.Fill(b.x + 3, b.y + 2, std::max(1, b.w - 7), 1, light);
  if (p.motion == "degrade" && f.index > 0 && f.index < f.count - 1) {  // a crack while it loses a point
    c.Line(float(b.x + b.w / 2), float(b.y + 1), float(b.x + b.w / 2 + 2), float(b.y + b.h / 2), 1, outline);
  }
}

// A face of pips (or, for a numeral, the value's digits) inside the die's box. The pips are
// dark so that they read over every die colour; a numeral is white, the game tints its shadow.
void PaintDieFace(Canvas& c, const Picture& p, FrameAt f) {
  Shape s = ShapeOf(p.motion, f);
  if (s.width < 0.5f) return;  // turned edge-on in a reroll: no face to see
  const Box b = BoxOf(c, s);
  int32_t rise = 0;  // an incoming face rises from below into place
  if (p.appear && f.count > 1) rise = int32_t(std::lround(float(b.h) * (1.0f - f.Progress())));
  const int32_t top = b.y + rise, bottom = b.y + b.h;
  if (p.family == Family::DieNumeral) {
    const std::string digits = std::to_string(p.value);
    const int32_t scale = b.h >= 12 ? 2 : 1;
    const int32_t x = (c.Width() - Canvas::TextWidth(digits, scale)) / 2;
    const int32_t y = top + (b.h - 5 * scale) / 2;
    if (y + 5 * scale <= bottom) c.Text(x, y, digits, scale, {255, 255, 255}, false);
    return;
  }
  const uint16_t grid = PipGrid(p.value);
  // Square pips, 2 pixels on a 16-pixel die, 4 pixels apart: a pixel of the die's body keeps
  // each corner pip off the outline, so that the pips count at a glance on every colour.
  const int32_t size = std::max(1, int32_t(std::lround(float(b.h) * 0.15f)));
  // Centred on the body's light face, which the shade along the right and bottom edges leaves.
  const float faceW = float(std::max(1, b.w - 3)), faceH = float(std::max(1, b.h - 3));
  const float step = std::max(float(size) + 1.0f, faceH * 0.32f);  // a pixel at least between pips
  const float cx = float(b.x + 1) + faceW / 2.0f, cy = float(b.y + 1) + faceH / 2.0f + float(rise);
  const Colour ink{20, 16, 24};  // the pip colour: darker than any die colour or backdrop
  for (int32_t bit = 0; bit < 9; ++bit) {
    if (!(grid >> bit & 1)) continue;
    const int32_t px = int32_t(std::lround(cx + (float(bit % 3) - 1.0f) * step * faceW / faceH - float(size) / 2.0f));
    const int32_t py = int32_t(std::lround(cy + (float(bit / 3) - 1.0f) * step - float(size) / 2.0f));
    if (py + size > bottom) continue;
    c.Fill(px, py, size, size, ink);
  }
}

void PaintDicePalette(Canvas& c, const Picture& p) {
  for (int32_t row = 0; row < c.Height(); ++row) {
    const Colour base = row < int32_t(std::size(kByDieColour)) ? DieColour(p.value, row) : Colour{160, 160, 160};
    for (int32_t level = 0; level < c.Width(); ++level) {
      const float t = float(level) / float(std::max(1, c.Width() - 1));
      const Colour dark = Mix({0, 0, 0}, base, 0.35f);
      const Colour colour = t < 0.7f ? Mix(dark, base, t / 0.7f) : Mix(base, {255, 255, 255}, (t - 0.7f) / 0.3f * 0.6f);
      c.Put(level, row, colour);
    }
  }
}

}  // namespace kvdgen
