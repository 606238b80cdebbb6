// The mask tests of a sprite as an instance shows it: sprite against sprite (the compatibility
// rules and the normal rules), and against an ellipse, a line, a point and a rectangle. Each walks
// only the pixels that the instance's room box shares with the other shape and stops at the first
// solid pixel; a frame without a mask is solid everywhere.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/SpriteMaskSampler.h"
#include "runtime/Platform/ProfilerSections.h"

namespace {

using namespace sprite_mask;

// This is 2 to the power 30, which a float holds exactly. The top of int32 has no exact float and
// would round up out of range.
constexpr float kPixelLimit = 1073741824.0f;  // keeps pixel indices inside int32

// The integer part, with the range held inside int32 (NaN gives 0).
inline int32_t Whole(float v) {
  // NaN is the one value unequal to itself. It has to be caught before the cast, which is
  // undefined for it.
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -kPixelLimit, kPixelLimit));
}
// Rounds down where Whole() cuts toward zero. A point half a pixel left of the frame, at -0.5,
// becomes column -1 here, but Whole() alone would make it column 0.
inline int32_t Floor(float v) { return Whole(std::floor(v)); }

// Integer rows and columns of the overlap of two inclusive boxes.
struct PixelSpan {
  int32_t x0, x1, y0, y1;
};
// Columns 10 to 41 and 30 to 60 give 30 to 41. Boxes that don't meet, such as 10 to 41 and 50 to
// 60, give 50 to 41, and the loops over the span then run zero times.
inline PixelSpan Overlap(const SpriteBox& a, const SpriteBox& b) {
  return {Whole(std::max(a.left, b.left)), Whole(std::min(a.right, b.right)), Whole(std::max(a.top, b.top)),
          Whole(std::min(a.bottom, b.bottom))};
}

// Maps a room point to a frame pixel with the rotated formula: the reference is (X - 0.5, Y - 0.5).
inline bool RotatedSolid(const CSprite& sprite, const uint8_t* mask, float px, float py, int32_t x, int32_t y,
                         float xscale, float yscale, Turn t) {
  // Works backwards from the room to the frame: the turn is undone, the scale divided out and the
  // origin added. Unturned at x 100 with scale 2 and origin 16, room column 110 gives 10.5 / 2 +
  // 16 = 21.25, so frame column 21.
  const float dx = px - (float(x) - 0.5f), dy = py - (float(y) - 0.5f);
  const int32_t u = Floor((dy * t.s + dx * t.c) / xscale + float(sprite.originX));
  const int32_t v = Floor((dy * t.c - dx * t.s) / yscale + float(sprite.originY));
  return SolidPixel(sprite, mask, u, v);
}

// One sprite of a pair under the compatibility rules' scaled or rotated mapping.
struct CompatSide {
  // Held by reference, so a side must not outlive the sprite it was made from.
  const CSprite& sprite;
  const uint8_t* mask;
  float refX, refY, xscale, yscale;
  Turn turn;
  // Without rotation the position is cut toward zero, so -0.5 still counts as column 0; the
  // rotated branch rejects anything below 0 before cutting. The two rules differ at the left and
  // top edges and should stay apart.
  bool Solid(float x, float y, bool rotated) const {
    const float dx = x - refX, dy = y - refY;
    if (!rotated) {
      return SolidPixel(sprite, mask, Whole(dx / xscale + float(sprite.originX)),
                        Whole(dy / yscale + float(sprite.originY)));
    }
    const float u = (dy * turn.s + dx * turn.c) / xscale + float(sprite.originX);
    const float v = (dy * turn.c - dx * turn.s) / yscale + float(sprite.originY);
    // Written as a negated test so that NaN fails it too, and placed before the casts so that only
    // values inside the frame are converted.
    if (!(u >= 0 && v >= 0 && u < float(sprite.width) && v < float(sprite.height))) return false;
    return sprite.MaskBitSet(int32_t(u), int32_t(v), mask);
  }
};

// Adding 32768 makes the value positive, so cutting toward zero rounds down: -2.5 becomes 32765.5,
// then 32765, then -3. CeilOf() mirrors this, and 2.25 becomes 3. The trick holds only within
// 32768 of zero.
inline float FloorOf(float v) { return float(Whole(v + 32768.0f) - 32768); }
inline float CeilOf(float v) { return float(32768 - Whole(32768.0f - v)); }

}  // namespace

bool CSprite::PreciseCollisionCompat(int32_t frame, const SpriteBox& box, float x, float y, float xscale,
                                     float yscale, float angle, const CSprite* other, int32_t otherFrame,
                                     const SpriteBox& otherBox, float otherX, float otherY, float otherXscale,
                                     float otherYscale, float otherAngle) const {
  ProfilerMarkerScope profile(PROFILER_PRECISE_COLLISION);
  if (other == nullptr || frameCount <= 0 || other->frameCount <= 0) return false;
  // A scale that is NaN can't be mapped to any pixel, so such a pair never collides.
  if (std::isnan(xscale) || std::isnan(yscale) || std::isnan(otherXscale) || std::isnan(otherYscale)) return false;
  const uint8_t* maskA = GetMaskBits(frame);
  const uint8_t* maskB = other->GetMaskBits(otherFrame);
  const PixelSpan span = Overlap(box, otherBox);
  const double eps = g_CompareEpsilon;
  // When both sprites are unscaled and unturned within the compare epsilon, the pair is tested in
  // whole pixels, with no division per pixel.
  const bool plain = Within(xscale, 1, eps) && Within(yscale, 1, eps) && Within(otherXscale, 1, eps) &&
                     Within(otherYscale, 1, eps) && Within(angle, 0, eps) && Within(otherAngle, 0, eps);
  if (plain) {
    // ax and ay are the room position of the frame's first pixel. With x 100.4 and origin 16, ax
    // is 84, so room column 90 reads frame column 6. Under the default rounding mode halves go to
    // the even number: 10.5 gives 10 and 11.5 gives 12.
    const int32_t ax = Whole(std::nearbyint(x)) - originX, ay = Whole(std::nearbyint(y)) - originY;
    const int32_t bx = Whole(std::nearbyint(otherX)) - other->originX;
    const int32_t by = Whole(std::nearbyint(otherY)) - other->originY;
    for (int32_t py = span.y0; py <= span.y1; ++py) {
      for (int32_t px = span.x0; px <= span.x1; ++px) {
        if (SolidPixel(*this, maskA, px - ax, py - ay) && SolidPixel(*other, maskB, px - bx, py - by)) return true;
      }
    }
    return false;
  }
  // One turned sprite is enough to send both through the rotated mapping, so the two sides are
  // always read by the same rule.
  const bool rotated = !Within(angle, 0, eps) || !Within(otherAngle, 0, eps);
  // A mirrored sprite's reference moves back by one pixel. With scale -1, x 100 and origin 0 it is
  // 99, so room column 99 reads frame column 0 and 98 reads column 1; without the shift the image
  // would sit one pixel too far right.
  const CompatSide a{*this, maskA, x - (xscale < 0 ? 1.0f : 0.0f), y - (yscale < 0 ? 1.0f : 0.0f), xscale, yscale,
                     TurnOf(angle)};
  const CompatSide b{*other, maskB, otherX - (otherXscale < 0 ? 1.0f : 0.0f),
                     otherY - (otherYscale < 0 ? 1.0f : 0.0f), otherXscale, otherYscale, TurnOf(otherAngle)};
  for (int32_t py = span.y0; py <= span.y1; ++py) {
    for (int32_t px = span.x0; px <= span.x1; ++px) {
      if (a.Solid(float(px), float(py), rotated) && b.Solid(float(px), float(py), rotated)) return true;
    }
  }
  return false;
}

// Unlike the compatibility rules, this samples at pixel centres and puts each sprite through a
// MaskSampler, with no separate path for unscaled sprites.
bool CSprite::PreciseCollision(int32_t frame, const SpriteBox& box, float x, float y, float xscale, float yscale,
                               float angle, const CSprite* other, int32_t otherFrame, const SpriteBox& otherBox,
                               float otherX, float otherY, float otherXscale, float otherYscale,
                               float otherAngle) const {
  ProfilerMarkerScope profile(PROFILER_PRECISE_COLLISION);
  if (other == nullptr) return false;
  if (std::isnan(xscale) || std::isnan(yscale) || std::isnan(otherXscale) || std::isnan(otherYscale)) return false;
  const MaskSampler a(*this, frame, x, y, xscale, yscale, angle);
  const MaskSampler b(*other, otherFrame, otherX, otherY, otherXscale, otherYscale, otherAngle);
  // Whole-pixel counters: a float sample position would stop advancing far from the origin.
  const int32_t right = int32_t(CeilOf(std::min(box.right, otherBox.right)));
  const int32_t bottom = int32_t(CeilOf(std::min(box.bottom, otherBox.bottom)));
  // The start is rounded down and the end, which is exclusive, rounded up, so partly covered
  // pixels count. A shared range from 10.2 to 12.5 samples 10.5, 11.5 and 12.5.
  for (int32_t row = int32_t(FloorOf(std::max(box.top, otherBox.top))); row < bottom; ++row) {
    const float sy = float(row) + 0.5f;
    for (int32_t column = int32_t(FloorOf(std::max(box.left, otherBox.left))); column < right; ++column) {
      const float sx = float(column) + 0.5f;
      if (a.Solid(sx, sy) && b.Solid(sx, sy)) return true;
    }
  }
  return false;
}

bool CSprite::CollideEllipse(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, float xscale, float yscale,
                             float angle, const SpriteBox& ellipse) const {
  const uint8_t* mask = GetMaskBits(frame);
  // Without a mask the answer is yes before any pixel is looked at, so the caller must already
  // know that the boxes meet.
  if (mask == nullptr) return true;
  if (frameCount <= 0) return false;
  const float cx = (ellipse.left + ellipse.right) / 2, cy = (ellipse.top + ellipse.bottom) / 2;
  const float rx = (ellipse.right - ellipse.left) / 2, ry = (ellipse.bottom - ellipse.top) / 2;
  const PixelSpan span = Overlap(box, ellipse);
  // The scale has to be exactly 1, while the angle has a small tolerance.
  const bool plain = xscale == 1 && yscale == 1 && std::fabs(angle) < 0.0001f;
  const Turn t = TurnOf(angle);
  for (int32_t py = span.y0; py <= span.y1; ++py) {
    for (int32_t px = span.x0; px <= span.x1; ++px) {
      const float ex = (float(px) - cx) / rx, ey = (float(py) - cy) / ry;
      // Keeps pixels inside the ellipse. With edges 0 and 10 both ways, centre and radius are 5:
      // pixel 2, 2 gives 0.72 and is tested, pixel 1, 1 gives 1.28 and is skipped. The negated
      // form also skips the NaN of 0 / 0 when the ellipse has no width or height.
      if (!(ex * ex + ey * ey <= 1)) continue;
      const bool solid = plain ? SolidPixel(*this, mask, px + originX - x, py + originY - y)
                               : RotatedSolid(*this, mask, float(px), float(py), x, y, xscale, yscale, t);
      if (solid) return true;
    }
  }
  return false;
}

bool CSprite::CollideRectangle(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, float xscale,
                               float yscale, float angle, const SpriteBox& rect) const {
  const uint8_t* mask = GetMaskBits(frame);
  if (mask == nullptr) return true;
  if (frameCount <= 0) return false;
  const PixelSpan span = Overlap(box, rect);
  const bool plain = xscale == 1 && yscale == 1 && std::fabs(angle) < 0.0001f;
  const Turn t = TurnOf(angle);
  for (int32_t py = span.y0; py <= span.y1; ++py) {
    for (int32_t px = span.x0; px <= span.x1; ++px) {
      bool solid;
      if (plain) {
        // The half pixel puts the value in the middle of a frame pixel: at the sprite's own x with
        // origin 16 it is 16.5, cut to 16, so a small float error can't tip it into the next
        // column.
        solid = SolidPixel(*this, mask, Whole(float(px) - (float(x) - 0.5f) + float(originX)),
                           Whole(float(py) - (float(y) - 0.5f) + float(originY)));
      } else {
        solid = RotatedSolid(*this, mask, float(px), float(py), x, y, xscale, yscale, t);
      }
      if (solid) return true;
    }
  }
  return false;
}

// Takes no room box, so the frame bounds are checked here after mapping. Only one pixel is ever
// read.
bool CSprite::CollidePoint(int32_t frame, int32_t x, int32_t y, float xscale, float yscale, float angle, int32_t px,
                           int32_t py) const {
  if (frameCount <= 0) return false;
  const float dx = float(px) - (float(x) - 0.5f), dy = float(py) - (float(y) - 0.5f);
  int32_t u, v;
  // The unturned branch still divides by the scale, so it serves scaled sprites as well; only the
  // rotation is left out.
  if (std::fabs(angle) < 0.0001f) {
    u = Floor(dx / xscale + float(originX));
    v = Floor(dy / yscale + float(originY));
  } else {
    const Turn t = TurnOf(angle);
    u = Floor((dy * t.s + dx * t.c) / xscale + float(originX));
    v = Floor((dy * t.c - dx * t.s) / yscale + float(originY));
  }
  if (u < 0 || v < 0 || u >= width || v >= height) return false;
  return MaskBitSet(u, v, GetMaskBits(frame));
}

// Walks the line along its longer axis, one sample per row or column, so neighbouring samples are
// never more than about a pixel apart on the other axis and no step of the line is missed.
bool CSprite::CollideLine(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, float xscale, float yscale,
                          float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  const uint8_t* mask = GetMaskBits(frame);
  if (mask == nullptr) return true;
  if (frameCount <= 0) return false;
  if (x1 == x2 || y1 == y2) {
    const SpriteBox rect{float(x1), float(std::min(y1, y2)), float(x2), float(std::max(y1, y2))};
    return CollideRectangle(frame, box, x, y, xscale, yscale, angle, rect);
  }
  // From here on the ends differ in both x and y, which the divisions below depend on.
  const Turn t = TurnOf(angle);
  const float fx1 = float(x1), fy1 = float(y1), fx2 = float(x2), fy2 = float(y2);
  // Widened to 64 bits because the ends can lie further apart than int32 holds, for example
  // -2,000,000,000 and 2,000,000,000.
  if (std::abs(int64_t(x2) - x1) < std::abs(int64_t(y2) - y1)) {
    // Steep: one point per row, from the end with the smaller y.
    const float x0 = y1 < y2 ? fx1 : fx2, y0 = std::min(fy1, fy2);
    const float xTop = y1 < y2 ? fx2 : fx1, yTop = std::max(fy1, fy2);
    const int32_t first = Whole(std::max(box.top, y0)), last = Whole(std::min(box.bottom, yTop));
    for (int32_t row = first; row <= last; ++row) {
      // For a line from 0, 0 to 4, 10, row 5 gives x = 0 + 5 * 4 / 10 = 2.
      const float px = x0 + (float(row) - y0) * (xTop - x0) / (yTop - y0);
      if (RotatedSolid(*this, mask, px, float(row), x, y, xscale, yscale, t)) return true;
    }
    return false;
  }
  // Starts from the left end, whichever argument that is. From 10, 8 to 0, 3 the start is 0, 3
  // with slope 0.5, so column 4 gives y 5. The slope needs no swap, as both differences change
  // sign together. Lines at exactly 45 degrees come here too.
  const float x0 = std::min(fx1, fx2), y0 = x1 < x2 ? fy1 : fy2;
  const float slope = (fy2 - fy1) / (fx2 - fx1);
  const int32_t first = Whole(std::max(box.left, x0)), last = Whole(std::min(box.right, std::max(fx1, fx2)));
  for (int32_t column = first; column <= last; ++column) {
    const float py = y0 + (float(column) - x0) * slope;
    if (RotatedSolid(*this, mask, float(column), py, x, y, xscale, yscale, t)) return true;
  }
  return false;
}
