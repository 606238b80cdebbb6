// The pixel mask tests of a sprite as an instance shows it. Each walks the room pixels that the
// shape and the instance's box share and asks whether the sprite is solid at the pixel's centre,
// so the cost is bounded by the overlap, never by the shape's own size.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Debug/ProfilerSections.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// Room pixels whose index lies in [first, last]; empty when first > last.
struct PixelRange {
  int32_t first;
  int32_t last;
};

constexpr float kPixelLimit = 1073741824.0f;  // keeps indices and counts inside int32
constexpr int32_t kMaxLineSamples = 1 << 20;

PixelRange PixelsBetween(float low, float high) {
  if (!(low <= high)) return {1, 0};
  low = std::max(low, -kPixelLimit);
  high = std::min(high, kPixelLimit);
  if (low > high) return {1, 0};
  return {static_cast<int32_t>(std::floor(low)), static_cast<int32_t>(std::floor(high))};
}

inline float Centre(int32_t pixel) { return static_cast<float>(pixel) + 0.5f; }

SpritePlacement Rounded(const SpritePlacement& placement) {
  SpritePlacement rounded = placement;
  rounded.x = std::nearbyint(placement.x);
  rounded.y = std::nearbyint(placement.y);
  return rounded;
}

// Walks the pixels of [left, right] x [top, bottom] until `solid` answers true for one.
template <typename Test>
bool AnyPixel(float left, float top, float right, float bottom, Test solid) {
  const PixelRange columns = PixelsBetween(left, right);
  const PixelRange rows = PixelsBetween(top, bottom);
  for (int32_t j = rows.first; j <= rows.last; ++j) {
    for (int32_t i = columns.first; i <= columns.last; ++i) {
      if (solid(i, j)) return true;
    }
  }
  return false;
}

}  // namespace

bool CSprite::CollidePoint(const SpritePlacement& placement, const SpriteBox& /*box*/, int32_t px,
                           int32_t py) const {
  return SolidAt(placement, Centre(px), Centre(py));
}

bool CSprite::CollideRectangle(const SpritePlacement& placement, const SpriteBox& box, float x1, float y1,
                               float x2, float y2) const {
  const float left = std::max(std::min(x1, x2), box.left), right = std::min(std::max(x1, x2), box.right);
  const float top = std::max(std::min(y1, y2), box.top), bottom = std::min(std::max(y1, y2), box.bottom);
  return AnyPixel(left, top, right, bottom,
                  [&](int32_t i, int32_t j) { return SolidAt(placement, Centre(i), Centre(j)); });
}

bool CSprite::CollideEllipse(const SpritePlacement& placement, const SpriteBox& box, float x1, float y1,
                             float x2, float y2) const {
  const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
  const float rx = std::fabs(x2 - x1) * 0.5f, ry = std::fabs(y2 - y1) * 0.5f;
  if (rx <= 0 || ry <= 0) return CollideRectangle(placement, box, x1, y1, x2, y2);
  const float left = std::max(cx - rx, box.left), right = std::min(cx + rx, box.right);
  const float top = std::max(cy - ry, box.top), bottom = std::min(cy + ry, box.bottom);
  return AnyPixel(left, top, right, bottom, [&](int32_t i, int32_t j) {
    // The point of the pixel nearest the centre decides whether the ellipse touches the pixel.
    const float nx = std::clamp(cx, static_cast<float>(i), static_cast<float>(i) + 1.0f);
    const float ny = std::clamp(cy, static_cast<float>(j), static_cast<float>(j) + 1.0f);
    const float ex = (nx - cx) / rx, ey = (ny - cy) / ry;
    return ex * ex + ey * ey <= 1.0f && SolidAt(placement, Centre(i), Centre(j));
  });
}

bool CSprite::CollideLine(const SpritePlacement& placement, const SpriteBox& box, float x1, float y1, float x2,
                          float y2) const {
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::max(std::fabs(dx), std::fabs(dy));
  if (!std::isfinite(length)) return false;
  // Two samples per pixel step reach every pixel the segment crosses.
  const int32_t samples =
      std::min(kMaxLineSamples, static_cast<int32_t>(std::ceil(std::min(length, kPixelLimit) * 2.0f)) + 1);
  for (int32_t s = 0; s < samples; ++s) {
    const float t = samples > 1 ? static_cast<float>(s) / static_cast<float>(samples - 1) : 0.0f;
    const float px = x1 + dx * t, py = y1 + dy * t;
    if (px < box.left || py < box.top || px > box.right || py > box.bottom) continue;
    const float i = std::floor(px), j = std::floor(py);
    if (SolidAt(placement, i + 0.5f, j + 0.5f)) return true;
  }
  return false;
}

bool CSprite::CollideMask(const SpritePlacement& placement, const SpriteBox& box, const CSprite& other,
                          const SpritePlacement& otherPlacement, const SpriteBox& otherBox) const {
  ProfilerMarkerScope profile(PROFILER_PRECISE_COLLISION);
  const float left = std::max(box.left, otherBox.left), right = std::min(box.right, otherBox.right);
  const float top = std::max(box.top, otherBox.top), bottom = std::min(box.bottom, otherBox.bottom);
  return AnyPixel(left, top, right, bottom, [&](int32_t i, int32_t j) {
    const float cx = Centre(i), cy = Centre(j);
    return cx < right && cy < bottom && SolidAt(placement, cx, cy) && other.SolidAt(otherPlacement, cx, cy);
  });
}

bool CSprite::CollideMaskInteger(const SpritePlacement& placement, const SpriteBox& box, const CSprite& other,
                                 const SpritePlacement& otherPlacement, const SpriteBox& otherBox) const {
  ProfilerMarkerScope profile(PROFILER_PRECISE_COLLISION);
  const SpritePlacement a = Rounded(placement), b = Rounded(otherPlacement);
  const float left = std::max(box.left, otherBox.left), right = std::min(box.right, otherBox.right);
  const float top = std::max(box.top, otherBox.top), bottom = std::min(box.bottom, otherBox.bottom);
  return AnyPixel(left, top, right, bottom, [&](int32_t i, int32_t j) {
    return SolidAt(a, Centre(i), Centre(j)) && other.SolidAt(b, Centre(i), Centre(j));
  });
}
