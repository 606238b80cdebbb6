// An instance against another instance, and the oriented box that rotated masks are judged by.
// Boxes reject first; oriented boxes are consulted for rotated-rectangle masks and for precise
// masks shown at an angle; the pixel masks decide last.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceCollisionSupport.h"
#include "runtime/Files/Object/OrientedBox.h"
#include "runtime/Platform/ProfilerSections.h"

using namespace collision_detail;

namespace {

constexpr float kPi = 3.1415927f;

// An edge that only touches counts as apart, and s pushes out the right and bottom edges to change
// that. With a's right edge and b's left edge both at 10, s = 0 gives 10 >= 10, apart, while s = 1
// gives 10 >= 11, so the boxes still meet.
bool BoxesApart(const CInstance* a, const CInstance* b, float s) {
  return b->bboxLeft >= a->bboxRight + s || a->bboxLeft >= b->bboxRight + s || b->bboxTop >= a->bboxBottom + s ||
         a->bboxTop >= b->bboxBottom + s;
}

// The instance's skeleton when it has one with bounds (made on first use for a skeletal sprite).
CSkeletonInstance* BoundedSkeleton(CInstance* instance) {
  CSkeletonInstance* s = instance->GetSkeleton();
  return s != nullptr && s->bounds != nullptr ? s : nullptr;
}

}  // namespace

// On false the box and flags are left as they were, so a caller can fall back on RefreshIfStale.
// On true the box comes from the skeleton's current pose.
bool CInstance::ComputeSkeletonBox() {
  CSkeletonInstance* s = GetSkeleton();
  if (s == nullptr) return false;
  // The global names this instance only while GetBoundingBox runs. It is put back before the
  // result is looked at, so the failure return restores it too.
  CInstance* const outer = g_SkeletonDrawInstance;
  g_SkeletonDrawInstance = this;
  float box[4];
  const bool posed = s->GetBoundingBox(box, GetImageIndex(), x, y, image_xscale, image_yscale, image_angle);
  g_SkeletonDrawInstance = outer;
  if (!posed) return false;
  bboxLeft = box[0], bboxTop = box[1], bboxRight = box[2], bboxBottom = box[3];
  // With the stale bit cleared, a following RefreshIfStale does not run Compute_BoundingBox over
  // the pose's box.
  instanceFlags = (instanceFlags & ~INSTANCE_BBOX_STALE) | INSTANCE_PRECISE_TEST;
  return true;
}

// The receiver is the skeletal side; Collision_Instance swaps the pair when only the other
// instance has a bounded skeleton.
bool CInstance::CollidesWithSkeleton(CInstance* other, bool precise) {
  if (other == this || other == nullptr || IsGone() || other->IsGone()) return false;
  // Both pose boxes are recomputed whether or not they are marked stale; the RefreshIfStale calls
  // then serve a side that got no pose box.
  ComputeSkeletonBox();
  other->ComputeSkeletonBox();
  RefreshIfStale(this);
  RefreshIfStale(other);
  const float s = PointSlack();
  if (other->bboxLeft >= bboxRight + s || bboxLeft >= other->bboxRight + 1 || other->bboxTop >= bboxBottom + s ||
      bboxTop >= other->bboxBottom + 1) {
    return false;
  }
  const CSprite* otherMask = CollidingMaskOf(other);
  if (otherMask == nullptr) return false;
  const CSprite* sprite = Sprite_Get(sprite_index);
  // Overlapping boxes are the whole answer unless precision is asked for and at least one of the
  // two sprites has a precise mask.
  if (!precise || !((sprite != nullptr && sprite->preciseMask) || otherMask->preciseMask)) return true;
  CSkeletonInstance* mine = BoundedSkeleton(this);
  if (mine == nullptr) return false;
  // The other side is tested by its skeleton only while its mask_index is unset; a mask_index that
  // is set makes that sprite's mask stand for it.
  if (CSkeletonInstance* theirs = other->mask_index < 0 ? BoundedSkeleton(other) : nullptr) {
    return mine->CollidesWithSkeleton(GetImageIndex(), x, y, image_xscale, image_yscale, image_angle, theirs,
                                      other->GetImageIndex(), other->x, other->y, other->image_xscale,
                                      other->image_yscale, other->image_angle);
  }
  return mine->CollidesWithSpriteMask(GetImageIndex(), x, y, image_xscale, image_yscale, image_angle, otherMask,
                                      FrameOf(other), BoxOf(other), other->x, other->y, other->image_xscale,
                                      other->image_yscale, other->image_angle);
}

// Corners run left-top, right-top, right-bottom, left-bottom before rotation, and a negative scale
// mirrors them about the origin. Without a mask sprite all four fall on the same point.
void CInstance::GetOrientedBox(OrientedBox* box) const {
  const CSprite* mask = MaskSpriteOf(this);
  float left = 0, top = 0, right = 0, bottom = 0;
  if (mask != nullptr) {
    const float ox = static_cast<float>(mask->originX), oy = static_cast<float>(mask->originY);
    left = image_xscale * (std::min(mask->bboxLeft, mask->bboxRight) - ox);
    // The + 1 takes in the last pixel, which the mask box stores inclusively. Edges 0 and 15 with
    // origin 8 and scale 1 give -8 to 8, a width of 16.
    right = image_xscale * (std::max(mask->bboxLeft, mask->bboxRight) - ox + 1);
    top = image_yscale * (std::min(mask->bboxTop, mask->bboxBottom) - oy);
    bottom = image_yscale * (std::max(mask->bboxTop, mask->bboxBottom) - oy + 1);
  }
  const float radians = image_angle * kPi / 180.0f;
  const float c = std::cos(radians), n = std::sin(radians);
  const float baseX = x - 0.5f, baseY = y - 0.5f;
  const float localX[4] = {left, right, right, left};
  const float localY[4] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    // Y grows downward, so the sine terms make a positive angle turn counterclockwise on screen.
    // At x = y = 100 and 90 degrees, the local corner (8, 0) lands at (99.5, 91.5), straight above
    // the base point.
    box->x[i] = baseX + c * localX[i] + n * localY[i];
    box->y[i] = baseY - n * localX[i] + c * localY[i];
  }
}

// Passing refreshStale as false means the stored boxes are compared as they stand, so the caller
// must have brought them up to date. The skeletal branches return before the flag is read and
// refresh regardless.
bool CInstance::Collision_Instance(CInstance* other, bool refreshStale) {
  ProfilerMarkerScope profile(PROFILER_COLLISION_INSTANCE);
  if (other == this || other == nullptr || IsGone() || other->IsGone()) return false;
  if (mask_index < 0 && BoundedSkeleton(this) != nullptr) return CollidesWithSkeleton(other, true);
  if (other->mask_index < 0 && BoundedSkeleton(other) != nullptr) return other->CollidesWithSkeleton(this, true);
  if (refreshStale) {
    RefreshIfStale(other);
    RefreshIfStale(this);
  }
  if (BoxesApart(this, other, AreaSlack())) return false;
  const CSprite* mask = CollidingMaskOf(this);
  const CSprite* otherMask = CollidingMaskOf(other);
  if (mask == nullptr || otherMask == nullptr) return false;

  const bool eitherPrecise = mask->preciseMask || otherMask->preciseMask;
  const bool eitherRotated = image_angle != 0 || other->image_angle != 0;
  // This stage can only reject: a pair whose oriented boxes meet still goes on to the tests below.
  // Both boxes are built even if one instance is unrotated, since its angle of 0 simply gives an
  // upright box.
  if (mask->rotatedRectangle || otherMask->rotatedRectangle || (eitherPrecise && eitherRotated)) {
    OrientedBox box, otherBox;
    GetOrientedBox(&box);
    other->GetOrientedBox(&otherBox);
    if (!box.IntersectsBox(otherBox)) return false;
  }
  if (eitherPrecise) {
    // The compatibility rules go with the collision-compatibility option (integer mode).
    const auto test = IntegerMode() ? &CSprite::PreciseCollisionCompat : &CSprite::PreciseCollision;
    return (mask->*test)(FrameOf(this), BoxOf(this), x, y, image_xscale, image_yscale, image_angle, otherMask,
                         FrameOf(other), BoxOf(other), other->x, other->y, other->image_xscale,
                         other->image_yscale, other->image_angle);
  }
  // In integer mode the box test, with its one-pixel slack, has already settled a pair without
  // precise masks.
  if (IntegerMode()) return true;
  // Real boxes must share a pixel centre on both axes. An overlap from 10.4 to 10.6 holds 10.5
  // (floors 10 and 11) and passes; one from 10.6 to 11.4 is wider but holds none (11 and 11) and
  // fails.
  return HoldsPixelCentre(std::max(bboxLeft, other->bboxLeft), std::min(bboxRight, other->bboxRight)) &&
         HoldsPixelCentre(std::max(bboxTop, other->bboxTop), std::min(bboxBottom, other->bboxBottom));
}
