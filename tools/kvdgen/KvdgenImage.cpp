#include "tools/kvdgen/KvdgenImage.h"

#include <algorithm>
#include <cmath>

namespace kvdgen {
namespace {

// 3 x 5 digits, one row a byte (bit 2 the left column).
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

enum class Shape { Box, Disc, Diamond, Triangle };

uint32_t Hash(const std::string& text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

struct Colour {
  uint8_t r, g, b;
};

// A bright, saturated colour from the hue the kind hashes to.
Colour KindColour(uint32_t hash) {
  float hue = float(hash % 360) / 60.0f;
  float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
  float r = 0, g = 0, b = 0;
  switch (int(hue)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  auto level = [](float v) { return uint8_t(60 + v * 180); };
  return {level(r), level(g), level(b)};
}

// Whether (x, y) of a w x h frame lies inside the shape (centres of pixels).
bool Inside(Shape shape, int32_t x, int32_t y, int32_t w, int32_t h) {
  float u = (float(x) + 0.5f) / float(w) * 2.0f - 1.0f;  // -1..1 across the frame
  float v = (float(y) + 0.5f) / float(h) * 2.0f - 1.0f;
  switch (shape) {
    case Shape::Box: return true;
    case Shape::Disc: return u * u + v * v <= 1.0f;
    case Shape::Diamond: return std::fabs(u) + std::fabs(v) <= 1.0f;
    case Shape::Triangle: return v >= -1.0f && std::fabs(u) <= (v + 1.0f) * 0.5f;
  }
  return true;
}

void Put(Image& image, int32_t x, int32_t y, Colour c, uint8_t alpha) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = alpha;
}

// The frame number in the middle of the frame at `left`, white on a dark outline, as large as fits.
void DrawNumber(Image& image, int32_t left, int32_t w, int32_t h, int32_t number) {
  std::string digits = std::to_string(number);
  const int32_t cells = int32_t(digits.size()) * 4 - 1;  // 3 columns and a gap per digit
  int32_t scale = std::max(1, std::min((w - 2) / (cells + 2), (h - 2) / 7));
  if (w < cells + 2 || h < 7) return;  // too small to read: the shape alone
  int32_t x0 = left + (w - cells * scale) / 2;
  int32_t y0 = (h - 5 * scale) / 2;
  for (int pass = 0; pass < 2; ++pass) {  // outline first, then the digits over it
    Colour c = pass == 0 ? Colour{16, 16, 16} : Colour{255, 255, 255};
    int32_t grow = pass == 0 ? 1 : 0;
    for (size_t d = 0; d < digits.size(); ++d) {
      const uint8_t* rows = kDigits[digits[d] - '0'];
      for (int32_t row = 0; row < 5; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
          if (!(rows[row] >> (2 - col) & 1)) continue;
          int32_t px = x0 + (int32_t(d) * 4 + col) * scale, py = y0 + row * scale;
          for (int32_t y = py - grow; y < py + scale + grow; ++y) {
            for (int32_t x = px - grow; x < px + scale + grow; ++x) Put(image, x, y, c, 255);
          }
        }
      }
    }
  }
}

}  // namespace

std::string SpriteKind(const std::string& name) {
  if (name.empty()) return "slot";
  size_t start = name.rfind("spr_", 0) == 0 ? 4 : 0;
  size_t end = name.find('_', start);
  return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Image DrawSpriteStrip(const SpriteSlot& slot) {
  const int32_t w = std::max(1, slot.width), h = std::max(1, slot.height);
  const int32_t frames = std::max(1, slot.frames);
  Image image;
  image.width = w * frames;
  image.height = h;
  image.rgba.assign(size_t(image.width) * size_t(h) * 4, 0);
  if (slot.white) {
    image.rgba.assign(image.rgba.size(), 255);
    return image;
  }
  const uint32_t hash = Hash(SpriteKind(slot.name));
  const Colour colour = KindColour(hash);
  Shape shape = Shape(hash / 360 % 4);
  if (slot.pixelMask && shape == Shape::Box) shape = Shape::Disc;  // so the mask has an outline to take
  const Colour shade{uint8_t(colour.r / 3), uint8_t(colour.g / 3), uint8_t(colour.b / 3)};
  for (int32_t f = 0; f < frames; ++f) {
    const int32_t left = f * w;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        if (Inside(shape, x, y, w, h)) {
          Put(image, left + x, y, colour, 255);
        } else if (!slot.pixelMask) {
          Put(image, left + x, y, edge ? colour : shade, 255);  // the frame's bounds stay visible
        }
      }
    }
    DrawNumber(image, left, w, h, f);
  }
  return image;
}

}  // namespace kvdgen
