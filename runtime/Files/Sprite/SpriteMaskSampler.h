// Sampling a sprite's collision mask at room points, as an instance at (x, y) with these scales
// and angle shows the frame: the turn of an angle, the solid test of one frame pixel, and the
// sampler that maps a room point into the frame (inside the mask's box window).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace sprite_mask {

struct Turn {
  float s, c;
};
inline Turn TurnOf(float angle) {
  const float theta = -angle * 3.1415927f / 180.0f;
  return {std::sin(theta), std::cos(theta)};
}

inline bool Within(float v, float centre, double epsilon) { return std::fabs(double(v) - centre) <= epsilon; }

// Whether pixel (u, v) of `sprite` lies in its frame and is solid in `mask`.
inline bool SolidPixel(const CSprite& sprite, const uint8_t* mask, int32_t u, int32_t v) {
  if (u < 0 || v < 0 || u >= sprite.width || v >= sprite.height) return false;
  return sprite.MaskBitSet(u, v, mask);
}

// A frame as an instance shows it: room point (sx, sy) is solid when it maps inside the mask box
// window onto a set bit (reference point (x, y), unrounded).
struct MaskSampler {
  const CSprite& sprite;
  const uint8_t* mask;
  float x, y, xscale, yscale;
  bool rotated;
  Turn turn;
  float winLeft, winTop, winRight, winBottom;
  MaskSampler(const CSprite& s, int32_t frame, float px, float py, float sx, float sy, float angle)
      : sprite(s), mask(s.GetMaskBits(frame)), x(px), y(py), xscale(sx), yscale(sy),
        rotated(!Within(angle, 0, g_CompareEpsilon)), turn(TurnOf(angle)) {
    winLeft = s.bboxLeft, winTop = s.bboxTop, winRight = s.bboxRight + 1, winBottom = s.bboxBottom + 1;
    if (s.preciseMask) {
      winLeft = std::max(winLeft, 0.0f), winTop = std::max(winTop, 0.0f);
      winRight = std::min(winRight, float(s.width)), winBottom = std::min(winBottom, float(s.height));
    }
  }
  bool Solid(float sx, float sy) const {
    const float dx = sx - x, dy = sy - y;
    float u, v;
    if (!rotated) {
      u = dx / xscale + float(sprite.originX);
      v = dy / yscale + float(sprite.originY);
    } else {
      u = (dy * turn.s + dx * turn.c) / xscale + float(sprite.originX);
      v = (dy * turn.c - dx * turn.s) / yscale + float(sprite.originY);
    }
    if (!(u >= winLeft && u < winRight && v >= winTop && v < winBottom)) return false;
    if (mask == nullptr) return true;
    return SolidPixel(sprite, mask, int32_t(u), int32_t(v));
  }
};

}  // namespace sprite_mask
