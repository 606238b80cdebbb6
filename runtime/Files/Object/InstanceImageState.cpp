// Image setters and getters: scales and angle keep the plain-transform flag and the box up to
// date; the sprite setter keeps image_index inside the new sprite's frames; image_index follows a
// change of the sprite's frame count.
#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

bool Changed(float stored, float wanted) { return !(stored == wanted); }

}  // namespace

void CInstance::UpdateSimpleDrawFlag() {
  const bool plain = image_xscale == 1.0f && image_yscale == 1.0f && image_angle == 0.0f &&
                     image_blend == 0xFFFFFF && image_alpha == 1.0f;
  if (plain) instanceFlags |= INSTANCE_PLAIN_TRANSFORM;
  else instanceFlags &= ~INSTANCE_PLAIN_TRANSFORM;
}

void CInstance::SetImageAngle(float degrees) {
  if (!Changed(image_angle, degrees)) return;
  image_angle = degrees;
  UpdateSimpleDrawFlag();
  MarkBoxStale();
}

void CInstance::SetImageXScale(float scale) {
  if (!Changed(image_xscale, scale)) return;
  image_xscale = scale;
  UpdateSimpleDrawFlag();
  MarkBoxStale();
}

void CInstance::SetImageYScale(float scale) {
  if (!Changed(image_yscale, scale)) return;
  image_yscale = scale;
  UpdateSimpleDrawFlag();
  MarkBoxStale();
}

void CInstance::SetSpriteIndex(int32_t spriteIndex) {
  if (spriteIndex == sprite_index) return;
  cachedFrameCount = -1.0f;
  sprite_index = spriteIndex;
  const CSprite* sprite = Sprite_Get(spriteIndex);
  // A skeleton belongs to one sprite: the next GetSkeleton makes the new sprite's.
  delete skeleton;
  skeleton = nullptr;
  const int32_t frames = sprite != nullptr ? sprite->frameCount : 0;
  if (static_cast<int32_t>(image_index) >= frames) {
    if (sprite != nullptr && sprite->hasSequenceFrames) sequenceHead = sprite->firstFramePosition;
    image_index = 0;
  }
  MarkBoxStale();
}

void CInstance::SetMaskIndex(int32_t maskIndex) {
  if (maskIndex == mask_index) return;
  mask_index = maskIndex;
  MarkBoxStale();
}

float CInstance::GetImageIndex() {
  if (objectKind != OBJECT_KIND_INSTANCE) return 0;
  const CSprite* sprite = Sprite_Get(sprite_index);
  if (skeleton != nullptr && sprite != nullptr) {
    // Another animation on track 0 changes the frame count: index and pose frame scale with it.
    const float frames = skeleton->GetTrackFrames(sprite, 0);
    if (frames > 0) {
      if (cachedFrameCount > 0 && cachedFrameCount != frames) {
        image_index *= frames / cachedFrameCount;
        skeleton->frame *= frames / cachedFrameCount;
      }
      cachedFrameCount = frames;
    }
  }
  return image_index;
}

int32_t CInstance::GetImageNumber() {
  const CSprite* sprite = Sprite_Get(sprite_index);
  if (sprite != nullptr && sprite->kind == SPRITE_KIND_SKELETON) {
    CSkeletonInstance* s = GetSkeleton();
    return s != nullptr ? int32_t(s->GetTrackFrames(sprite, 0)) : 0;
  }
  return sprite != nullptr ? sprite->frameCount : 0;
}

CSkeletonInstance* CInstance::GetSkeleton() {
  if (skeleton != nullptr) return skeleton;
  CSkeletonSprite* data = Skeleton_OfSprite(Sprite_Get(sprite_index));
  if (data == nullptr) return nullptr;
  skeleton = new CSkeletonInstance();
  skeleton->Init(data);
  return skeleton;
}
