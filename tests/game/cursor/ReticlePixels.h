// The reticle as the player sees it: its four corner strokes, bright, one unit in from each
// corner point of the rectangle it is drawn round, in a frame written as a PNG.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestPng.h"

namespace game_test {

struct ReticleCorners {
  bool topLeft = false, topRight = false, bottomLeft = false, bottomRight = false;
  bool All() const { return topLeft && topRight && bottomLeft && bottomRight; }
};

// `bounds` is the drawn rectangle [left, right, top, bottom] in room units.
inline ReticleCorners ReticleCornersIn(const std::string& png, const double bounds[4]) {
  int w = 0, h = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &w, &h);
  ReticleCorners c;
  if (w <= 0) return c;
  const double scale = w / 480.0;
  const auto bright = [&](double rx, double ry) {
    const int32_t px = int32_t(std::floor((rx + 0.5) * scale)), py = int32_t(std::floor((ry + 0.5) * scale));
    if (px < 0 || py < 0 || px >= w || py >= h) return false;
    const uint8_t* p = &rgba[(size_t(py) * size_t(w) + size_t(px)) * 4];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  };
  const double l = bounds[0], r = bounds[1], t = bounds[2], b = bounds[3];
  c.topLeft = bright(l - 1, t - 1);
  c.topRight = bright(r - 1, t - 1);
  c.bottomLeft = bright(l - 1, b);
  c.bottomRight = bright(r - 1, b);
  return c;
}

}  // namespace game_test
