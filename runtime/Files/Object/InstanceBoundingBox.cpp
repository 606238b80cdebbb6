// The world-space bounding box of an instance's mask: the mask sprite's box moved by its origin,
// scaled, rotated and placed at the instance. In integer collision mode boxes are whole pixels
// with right and bottom inclusive (the last covered pixel); otherwise right and bottom are
// exclusive. Rounding is to nearest, ties to even.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/ProfilerSections.h"

namespace {

constexpr float kPi = 3.1415927f;

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
float RoundEven(float value) { return std::nearbyint(value); }

// A mask index of 0 or more wins over the drawn sprite; the result can be null, which the caller
// handles.
const CSprite* MaskSprite(const CInstance* instance) {
  return Sprite_Get(instance->mask_index >= 0 ? instance->mask_index : instance->sprite_index);
}

}  // namespace

void CInstance::Compute_BoundingBox(bool updateSpatialTree) {
  ProfilerMarkerScope profile(PROFILER_COMPUTE_BOUNDING_BOX);
  const CSprite* mask = MaskSprite(this);
  // Read before any box field is overwritten: UpdateSpatialEntry needs the former rectangle to
  // move the entry from.
  const RTreeRect oldBox = InstanceTree_RectOf(this);
  if (mask == nullptr) {
    bboxLeft = bboxRight = x;
    bboxTop = bboxBottom = y;
    instanceFlags &= ~(INSTANCE_PRECISE_TEST | INSTANCE_BBOX_STALE);
    return;
  }
  const bool integerMode = g_Options.IntegerCollisionPositions;
  const float ox = static_cast<float>(mask->originX);
  const float oy = static_cast<float>(mask->originY);
  const float bl = mask->bboxLeft, bt = mask->bboxTop, br = mask->bboxRight, bb = mask->bboxBottom;
  const float sx = image_xscale, sy = image_yscale;
  const bool nineSlice = mask->nineSlice != nullptr && mask->nineSlice->enabled;
  if (image_angle != 0) {
    float localLeft, localRight, localTop, localBottom;
    if (nineSlice) {
      const SpriteBox scaled = mask->ComputeScaledBBox(sx, sy);
      const float e = integerMode ? 1.0f : 0.0f;  // the scaled box's inclusive edges, made exclusive
      localLeft = scaled.left, localTop = scaled.top;
      localRight = scaled.right + e, localBottom = scaled.bottom + e;
    } else {
      localLeft = sx * (std::min(bl, br) - ox);
      // The + 1 turns the last covered column into an exclusive edge. Columns 0 to 15 with origin
      // 8 and scale 2 give -16 to 16. A negative scale leaves left above right, which the min and
      // max below absorb.
      localRight = sx * (std::max(bl, br) - ox + 1);
      localTop = sy * (std::min(bt, bb) - oy);
      localBottom = sy * (std::max(bt, bb) - oy + 1);
    }
    const float radians = image_angle * kPi / 180.0f;
    const float c = std::cos(radians), n = std::sin(radians);
    // y grows downwards, so a corner turns to (c * lx + n * ly, c * ly - n * lx). Each product is
    // minimised or maximised on its own, which covers all four corners. At 90 degrees a local box
    // 0..10 by 0..4 spans x to x + 4 and y - 10 to y.
    bboxLeft = x + std::min(c * localLeft, c * localRight) + std::min(n * localTop, n * localBottom);
    bboxRight = x + std::max(c * localLeft, c * localRight) + std::max(n * localTop, n * localBottom);
    bboxTop = y + std::min(c * localTop, c * localBottom) - std::max(n * localRight, n * localLeft);
    bboxBottom = y + std::max(c * localTop, c * localBottom) - std::min(n * localRight, n * localLeft);
    if (integerMode) {
      bboxLeft = RoundEven(bboxLeft);
      bboxTop = RoundEven(bboxTop);
      bboxRight = RoundEven(bboxRight) - 1;
      bboxBottom = RoundEven(bboxBottom) - 1;
    }
  } else if (nineSlice) {
    const SpriteBox scaled = mask->ComputeScaledBBox(sx, sy);
    bboxLeft = scaled.left + x;
    bboxRight = scaled.right + x;
    bboxTop = scaled.top + y;
    bboxBottom = scaled.bottom + y;
  } else {
    float left = (bl - ox) * sx + x;
    // Built on the unrounded left, so the width is not rounded twice. With columns 0 to 15, origin
    // 8, scale 2 and x 100 this gives 84 to 116, stored as 84 to 115 in integer mode.
    float right = sx * (br - bl + 1) + left;
    float top = (bt - oy) * sy + y;
    float bottom = sy * (bb - bt + 1) + top;
    if (integerMode) {
      left = RoundEven(left);
      right = RoundEven(right);
      top = RoundEven(top);
      bottom = RoundEven(bottom);
    }
    // A negative scale mirrors the edges. The swap has to precede the - 1 below: at scale -1 the
    // same sprite gives 108 and 92, which must become 92 to 107, not 91 to 108.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (integerMode) {
      right -= 1;
      bottom -= 1;
    }
    bboxLeft = left;
    bboxRight = right;
    bboxTop = top;
    bboxBottom = bottom;
  }
  // Keeps the mask's precision in the flag word, where the rectangle, ellipse and line tests read
  // it once the box is fresh.
  if (mask->preciseMask) instanceFlags |= INSTANCE_PRECISE_TEST;
  else instanceFlags &= ~INSTANCE_PRECISE_TEST;
  instanceFlags &= ~INSTANCE_BBOX_STALE;
  if (updateSpatialTree) UpdateSpatialEntry(oldBox);
}
