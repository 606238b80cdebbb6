// The two draws of an instance without a Draw event: its sprite at its own frame and transform.
// The frame is the image index truncated toward zero (so -0.5 draws frame 0); an untransformed
// instance takes the simple path, which draws white at the current draw alpha with no
// trigonometry and a smaller culling test. A skeleton is posed from the instance itself.
#include <cmath>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/SpriteDrawSupport.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "runtime/Platform/ProfilerSections.h"

using namespace sprite_draw;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The image index wrapped into [0, m): m is the frame count of the animation on track 0 of the
// instance's skeleton for skeleton sprites, else the sprite's; m <= 0 leaves it as it is.
float FractionalFrame(const CSprite& sprite, CInstance* instance, float image) {
  float m = float(sprite.frameCount);
  if (sprite.kind == SPRITE_KIND_SKELETON) {
    const CSkeletonInstance* skeleton = instance->GetSkeleton();
    m = skeleton != nullptr ? skeleton->GetTrackFrames(&sprite, 0) : 0;
  }
  if (m <= 0) return image;
  // The positive remainder; m is added only to a negative one, so an index inside [0, m) comes
  // back exactly (a pose drawn a hair before the one its collisions used would count as a loop
  // and fire the animation's events again).
  const float f = std::fmod(image, m);
  return f < 0 ? f + m : f;
}

// The skeleton renderer with the instance as the current drawing instance for the call.
void DrawSkeleton(const CSprite& sprite, CInstance* instance, float frame, float xscale, float yscale, float angle,
                  uint32_t colour, float alpha) {
  if (sprite.skeleton == nullptr || !sprite.skeleton->IsValid()) return;
  CInstance* const outer = g_SkeletonDrawInstance;
  g_SkeletonDrawInstance = instance;
  sprite.skeleton->Draw(&sprite, frame, instance->x, instance->y, xscale, yscale, angle, colour, alpha);
  g_SkeletonDrawInstance = outer;
}

}  // namespace

void CSprite::DrawInstance(CInstance* instance) const {
  if (frameCount <= 0) return;
  ProfilerMarkerScope profile(PROFILER_SPRITE_DRAW);
  const float image = instance->GetImageIndex();
  const float x = instance->x, y = instance->y;
  const float xscale = instance->image_xscale, yscale = instance->image_yscale, angle = instance->image_angle;
  const uint32_t colour = instance->image_blend;
  const float alpha = instance->image_alpha;
  if (kind == SPRITE_KIND_SKELETON) {
    DrawSkeleton(*this, instance, FractionalFrame(*this, instance, image), xscale, yscale, angle, colour, alpha);
    return;
  }
  if (!g_CullingOff) {
    const float radius = std::fmax(std::fabs(cullRadius * xscale), std::fabs(cullRadius * yscale));
    if (!Sprite_InViewFrustum(x, y, radius)) return;
  }
  const int32_t frame = Wrap(TruncFrame(image), frameCount);
  if (kind == SPRITE_KIND_VECTOR) {
    Vector_DrawFrame(this, frame, float(originX), float(originY), x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  if (NineSliceOn(*this)) {
    nineSlice->Draw(x, y, float(width) * xscale, float(height) * yscale, angle, colour, alpha, frame, *this, false);
    return;
  }
  const SpriteFrameTexture t = GetFrameTexture(frame);
  const float radians = angle * kDegreesToRadians;
  if (frameEntries != nullptr) {
    if (t.entry == nullptr ||
        !TPageEntry_DrawExt(t.entry, float(originX), float(originY), x, y, xscale, yscale, radians, colour, alpha)) {
      Failed("(3) ", *this);
    }
  } else if (!Texture_DrawExt(t.index, float(originX), float(originY), x, y, xscale, yscale, radians, colour,
                              alpha)) {
    Failed("(4) ", *this);
  }
}

void CSprite::DrawInstanceSimple(CInstance* instance) const {
  ProfilerMarkerScope profile(PROFILER_SPRITE_DRAW_SIMPLE);
  if (frameCount <= 0) return;
  const float image = instance->GetImageIndex();
  const float x = instance->x, y = instance->y;
  if (kind == SPRITE_KIND_SKELETON) {
    DrawSkeleton(*this, instance, FractionalFrame(*this, instance, image), 1, 1, 0, kWhite, 1);
    return;
  }
  if (!g_CullingOff && !Sprite_InViewFrustum(x, y, float(cullRadius))) return;
  const int32_t frame = Wrap(TruncFrame(image), frameCount);
  if (kind == SPRITE_KIND_VECTOR) {
    Vector_DrawFrame(this, frame, float(originX), float(originY), x, y, 1, 1, 0, kWhite, 1);
    return;
  }
  if (NineSliceOn(*this)) {
    nineSlice->Draw(x, y, float(width), float(height), 0, kWhite, 1,
                    TruncFrame(FractionalFrame(*this, instance, image)), *this, false);
    return;
  }
  const SpriteFrameTexture t = GetFrameTexture(frame);
  const float left = x - float(originX), top = y - float(originY);
  if (frameEntries != nullptr) {
    if (t.entry == nullptr || !TPageEntry_DrawSimple(t.entry, left, top)) Failed("(9) ", *this);
  } else if (!Texture_DrawSimple(t.index, left, top)) {
    Failed("(8) ", *this);
  }
}
