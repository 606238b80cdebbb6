// What the item sheets' pictures are drawn with: a pen that draws in sixteenths of the frame on
// the picture's clear layer (KvdgenPaintItems.cpp lays it on the rarity's ground and outlines it),
// the pictures' shared colours, and the painters of each pictogram, in two files by what they show:
// stones, food, dice and treasures (KvdgenPaintItemThings.cpp); lights, papers, bags, tools and
// what is worn (KvdgenPaintItemGear.cpp).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "tools/kvdgen/KvdgenCanvas.h"
#include "tools/kvdgen/KvdgenItemLooks.h"

namespace kvdgen {
namespace item_art {

constexpr float kPi = 3.14159265f;
constexpr Colour kInk{24, 20, 30}, kWhite{255, 255, 255};
constexpr Colour kGold{235, 190, 50}, kSteel{190, 195, 205}, kWood{140, 92, 50}, kParchment{235, 215, 165};

inline Colour Light(Colour c, float t) { return Mix(c, kWhite, t); }
inline Colour Dark(Colour c, float t) { return Mix(c, kInk, t); }
// The colour the item's name gives, else the picture's own.
inline Colour Or(const ItemLook& l, Colour own) { return l.tinted ? l.tint : own; }

// Drawing in sixteenths of the frame (the sheets are 16 pixels, so one unit a pixel), on the
// layer; a clear-coloured call (`alpha` 0) cuts a hole through what is drawn.
struct Pen {
  Canvas& c;
  float u;

  template <typename Inside>
  void Each(Inside inside, Colour k, uint8_t alpha) {
    for (int32_t y = 0; y < c.Height(); ++y) {
      for (int32_t x = 0; x < c.Width(); ++x) {
        if (inside((float(x) + 0.5f) / u, (float(y) + 0.5f) / u)) c.Put(x, y, k, alpha);
      }
    }
  }
  void Fill(float x, float y, float w, float h, Colour k, uint8_t alpha = 255) {
    Each([=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; }, k, alpha);
  }
  void Ellipse(float cx, float cy, float rx, float ry, Colour k, uint8_t alpha = 255) {
    Each([=](float px, float py) { return (px - cx) * (px - cx) / (rx * rx) + (py - cy) * (py - cy) / (ry * ry) <= 1; },
         k, alpha);
  }
  void Disc(float cx, float cy, float r, Colour k, uint8_t alpha = 255) { Ellipse(cx, cy, r, r, k, alpha); }
  void Turned(float cx, float cy, float rx, float ry, float angle, Colour k) {
    c.Ellipse(cx * u, cy * u, rx * u, ry * u, angle, k);
  }
  void Line(float x0, float y0, float x1, float y1, float thickness, Colour k) {
    c.Line(x0 * u, y0 * u, x1 * u, y1 * u, thickness * u, k);
  }
  void Dot(float x, float y, Colour k) { Fill(x, y, 1, 1, k); }
  // A filled polygon (its corners in order, on pixel edges).
  void Poly(std::initializer_list<std::pair<float, float>> corners, Colour k, uint8_t alpha = 255);
};

using Painter = void (*)(Pen&, const ItemLook&);

// The painter of a pictogram drawn in that file; none for the others.
Painter ThingPainter(Pictogram pictogram);
Painter GearPainter(Pictogram pictogram);

}  // namespace item_art
}  // namespace kvdgen
