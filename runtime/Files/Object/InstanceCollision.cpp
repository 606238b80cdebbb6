// An instance against a point, a rectangle, an ellipse and a line segment. Every test rejects on
// the bounding box first (four comparisons), consults the oriented box only for rotated-rectangle
// masks and the pixel mask only when the caller asks for precision and the mask is precise.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceCollisionSupport.h"
#include "runtime/Files/Object/OrientedBox.h"

using namespace collision_detail;

namespace {

inline float Round(float value) { return std::nearbyint(value); }
// Round keeps a float for box and ellipse arithmetic; Whole gives the integer pixel that the point
// and line mask tests take.
inline int32_t Whole(float value) { return RoundedPixel(value); }

// Outside the box as the point test sees it, for the bounding rectangle of two points.
inline bool OutsideForPointTest(const CInstance* instance, float x1, float y1, float x2, float y2) {
  const float s = PointSlack();
  // Left and top edges belong to the box, right and bottom only as far as the slack reaches. For a
  // box from 10 to 20, x = 10 is inside; x = 20 is outside with slack 0 and inside with slack 1.
  return std::min(x1, x2) >= instance->bboxRight + s || std::max(x1, x2) < instance->bboxLeft ||
         std::min(y1, y2) >= instance->bboxBottom + s || std::max(y1, y2) < instance->bboxTop;
}

// The skeleton that collides for the instance: its sprite is skeletal and has bounding boxes.
CSkeletonInstance* CollidingSkeleton(CInstance* instance) {
  // A mask set to a different sprite replaces the skeleton, so the test goes on to that sprite's
  // mask.
  if (instance->mask_index >= 0 && instance->mask_index != instance->sprite_index) return nullptr;
  CSkeletonInstance* s = instance->GetSkeleton();
  return s != nullptr && s->bounds != nullptr ? s : nullptr;
}

}  // namespace

bool CInstance::CollidesWithPoint(float px, float py, bool precise) {
  if (IsGone()) return false;
  // The skeleton's answer is final: it is asked before the box is refreshed, and `precise` plays
  // no part in it.
  if (CSkeletonInstance* s = CollidingSkeleton(this)) {
    return s->CollidesWithPoint(GetImageIndex(), x, y, image_xscale, image_yscale, image_angle, px, py);
  }
  // Must come before any box field is read, since moving or scaling only marks the box stale.
  RefreshIfStale(this);
  if (OutsideForPointTest(this, px, py, px, py)) return false;
  const CSprite* mask = CollidingMaskOf(this);
  if (mask == nullptr) return false;
  if (mask->rotatedRectangle) {
    OrientedBox box;
    GetOrientedBox(&box);
    if (!box.ContainsPoint(px, py)) return false;
  }
  if (precise && mask->preciseMask) {
    return mask->CollidePoint(FrameOf(this), RoundedX(this), RoundedY(this), image_xscale, image_yscale,
                              image_angle, Whole(px), Whole(py));
  }
  return true;
}

bool CInstance::CollidesWithRectangle(float x1, float y1, float x2, float y2, bool precise) {
  if (IsGone()) return false;
  if (CSkeletonInstance* s = CollidingSkeleton(this)) {
    return s->CollidesWithRectangle(GetImageIndex(), x, y, image_xscale, image_yscale, image_angle, x1, y1, x2, y2);
  }
  RefreshIfStale(this);
  const float s = AreaSlack();
  float minX = std::min(x1, x2), maxX = std::max(x1, x2);
  float minY = std::min(y1, y2), maxY = std::max(y1, y2);
  // Relies on the sorted corners above. A rectangle that ends exactly on bboxLeft or bboxTop still
  // passes; on the right and bottom the slack decides.
  if (minX >= bboxRight + s || bboxLeft > maxX || minY >= bboxBottom + s || bboxTop > maxY) return false;
  const CSprite* mask = CollidingMaskOf(this);
  if (mask == nullptr) return false;
  if (mask->rotatedRectangle) {
    OrientedBox box;
    GetOrientedBox(&box);
    if (!box.IntersectsBox(OrientedBox::FromRectangle(minX, minY, maxX, maxY))) return false;
  }
  // The flag is as fresh as the box, so this too depends on the refresh above.
  if (precise && (instanceFlags & INSTANCE_PRECISE_TEST) != 0) {
    if (IntegerMode()) {
      minX = Round(minX), minY = Round(minY), maxX = Round(maxX), maxY = Round(maxY);
    }
    return mask->CollideRectangle(FrameOf(this), BoxOf(this), RoundedX(this), RoundedY(this), image_xscale,
                                  image_yscale, image_angle, SpriteBox{minX, minY, maxX, maxY});
  }
  if (IntegerMode()) return true;
  // Outside integer mode overlap alone is not enough: the shared span on both axes has to satisfy
  // HoldsPixelCentre. Rectangle 3 to 9 against box 5 to 7 hands over 5 to 7.
  return HoldsPixelCentre(std::max(minX, bboxLeft), std::min(maxX, bboxRight)) &&
         HoldsPixelCentre(std::max(minY, bboxTop), std::min(maxY, bboxBottom));
}

bool CInstance::CollidesWithEllipse(float x1, float y1, float x2, float y2, bool precise) {
  if (IsGone()) return false;
  if (CSkeletonInstance* s = CollidingSkeleton(this)) {
    return s->CollidesWithEllipse(GetImageIndex(), x, y, image_xscale, image_yscale, image_angle, x1, y1, x2, y2);
  }
  RefreshIfStale(this);
  if (OutsideForPointTest(this, x1, y1, x2, y2)) return false;
  // No width or no height once rounded: the ellipse is its rectangle.
  if (Round(x1) == Round(x2) || Round(y1) == Round(y2)) return CollidesWithRectangle(x1, y1, x2, y2, precise);

  const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
  // When the centre lies within the box's x or y span, one of the ellipse's axes runs into the
  // box, because the bounding rectangles are already known to overlap. No corner test is needed
  // then.
  const bool centreFacesBox = (cx >= bboxLeft && cx <= bboxRight) || (cy >= bboxTop && cy <= bboxBottom);
  if (!centreFacesBox) {
    // The box lies off a corner of the ellipse's rectangle: one of its corners must be inside.
    const float gx = Round(std::min(x1, x2)), gy = Round(std::min(y1, y2));
    const float lx = Round(std::max(x1, x2)), ly = Round(std::max(y1, y2));
    const float ex = (gx + lx) * 0.5f, ey = (gy + ly) * 0.5f;
    const float rx = (lx - gx) * 0.5f, ry = (ly - gy) * 0.5f;
    const float cornersX[2] = {bboxLeft, bboxRight};
    const float cornersY[2] = {bboxTop, bboxBottom};
    bool cornerInside = false;
    for (float cornerX : cornersX) {
      for (float cornerY : cornersY) {
        // Distances in units of the half-axes, so the ellipse becomes a unit circle. For a
        // rectangle 0..20 by 0..10, corner (16, 8) gives 0.36 + 0.36 = 0.72 and is inside; (18, 9)
        // gives 1.28 and is outside.
        const float dx = (cornerX - ex) / rx, dy = (cornerY - ey) / ry;
        if (dx * dx + dy * dy <= 1.0f) cornerInside = true;
      }
    }
    if (!cornerInside) return false;
  }
  const CSprite* mask = CollidingMaskOf(this);
  if (mask == nullptr) return false;
  if (mask->rotatedRectangle) {
    OrientedBox box;
    GetOrientedBox(&box);
    // Half-axes are taken as absolute values because the caller's corners may come in either
    // order.
    if (!box.IntersectsEllipse(cx, cy, std::fabs(x1 - x2) * 0.5f, std::fabs(y2 - y1) * 0.5f)) return false;
  }
  if (precise && (instanceFlags & INSTANCE_PRECISE_TEST) != 0) {
    return mask->CollideEllipse(FrameOf(this), BoxOf(this), RoundedX(this), RoundedY(this), image_xscale,
                                image_yscale, image_angle, SpriteBox{Round(std::min(x1, x2)), Round(std::min(y1, y2)),
                                          Round(std::max(x1, x2)), Round(std::max(y1, y2))});
  }
  return true;
}

bool CInstance::CollidesWithLine(float x1, float y1, float x2, float y2, bool precise) {
  if (IsGone()) return false;
  if (CSkeletonInstance* s = CollidingSkeleton(this)) {
    return s->CollidesWithLine(GetImageIndex(), x, y, image_xscale, image_yscale, image_angle, x1, y1, x2, y2);
  }
  RefreshIfStale(this);
  if (OutsideForPointTest(this, x1, y1, x2, y2)) return false;
  // Both coordinates swap together, so the segment stays the same while x1 <= x2 holds for the
  // clipping below.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Clip the segment to the box's x range; a vertical segment (x1 == x2) is inside it already.
  if (bboxLeft > x1) {
    // Slides the start along the slope: (0, 0) to (10, 20) with bboxLeft 4 starts at (4, 8). The
    // divisor cannot be zero, since the rejection above leaves x2 >= bboxLeft and here x1 is less
    // than that.
    y1 += (bboxLeft - x1) * (y2 - y1) / (x2 - x1);
    x1 = bboxLeft;
  }
  const float s = PointSlack();
  const float right = bboxRight + s;
  // The same clip at the right edge, leaving x2 and y2 alone. Continuing the example with right at
  // 7, 20 + (7 - 10) * 12 / 6 gives 14. A segment that ends before the edge keeps y2.
  const float yAtRight = right < x2 ? y2 + (right - x2) * (y2 - y1) / (x2 - x1) : y2;
  // The clipped piece is straight, so it misses the box only if both its ends are above or both
  // are below. One end above and the other below means it crosses.
  if (y1 < bboxTop && yAtRight < bboxTop) return false;
  if (y1 >= bboxBottom + s && yAtRight >= bboxBottom + s) return false;

  const CSprite* mask = CollidingMaskOf(this);
  if (mask == nullptr) return false;
  // The x that belongs to yAtRight; together they are the end of the clipped piece.
  const float endX = std::min(right, x2);
  if (mask->rotatedRectangle) {
    OrientedBox box;
    GetOrientedBox(&box);
    if (!box.IntersectsSegment(x1, y1, endX, yAtRight)) return false;
  }
  if (precise && (instanceFlags & INSTANCE_PRECISE_TEST) != 0) {
    // The mask gets the clipped piece rather than the caller's whole segment, with its ends
    // rounded to pixels.
    return mask->CollideLine(FrameOf(this), BoxOf(this), RoundedX(this), RoundedY(this), image_xscale,
                             image_yscale, image_angle, Whole(x1), Whole(y1), Whole(endX), Whole(yAtRight));
  }
  return true;
}
