// What the collision tests share: the mask sprite of an instance, the placement and box handed to
// the sprite's pixel tests, the slack added to the far edges of a box, and the pixel-centre rule
// of real-valued boxes.
#pragma once
#include <cmath>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace collision_detail {

// Far-edge slack: integer mode allows one pixel (boxes store their last pixel); real mode keeps
// right and bottom exclusive, a hair more so for the point, ellipse and line tests.
constexpr float kPointSlackReal = -0.00001f;

inline bool IntegerMode() { return g_Options.IntegerCollisionPositions; }
inline float PointSlack() { return IntegerMode() ? 1.0f : kPointSlackReal; }
inline float AreaSlack() { return IntegerMode() ? 1.0f : 0.0f; }

// The sprite of mask_index when set, else of sprite_index; null when neither names a sprite.
inline const CSprite* MaskSpriteOf(const CInstance* instance) {
  return Sprite_Get(instance->mask_index >= 0 ? instance->mask_index : instance->sprite_index);
}

// A mask sprite that can collide: it exists and has frames.
inline const CSprite* CollidingMaskOf(const CInstance* instance) {
  const CSprite* mask = MaskSpriteOf(instance);
  return mask != nullptr && mask->frameCount > 0 ? mask : nullptr;
}

inline void RefreshIfStale(CInstance* instance) {
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
}

// The frame an instance shows for collisions: image_index taken down to a whole number.
inline int32_t FrameOf(const CInstance* instance) {
  const float f = std::floor(instance->image_index);
  return f > -2147483520.0f && f < 2147483520.0f ? static_cast<int32_t>(f) : 0;
}

// The instance position rounded to whole pixels (ties to even), as the shape tests take it.
inline int32_t RoundedPixel(float value) {
  const float r = std::nearbyint(value);
  return r > -2147483520.0f && r < 2147483520.0f ? static_cast<int32_t>(r) : 0;
}
inline int32_t RoundedX(const CInstance* instance) { return RoundedPixel(instance->x); }
inline int32_t RoundedY(const CInstance* instance) { return RoundedPixel(instance->y); }

inline SpriteBox BoxOf(const CInstance* instance) {
  return {instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

// Real mode: the overlap [low, high] holds a pixel centre.
inline bool HoldsPixelCentre(float low, float high) {
  return std::floor(low + 0.5f) != std::floor(high + 0.5f);
}

}  // namespace collision_detail
