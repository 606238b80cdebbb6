// The per-frame image animation of an instance (the update's first step). Sprites driven by a
// sequence advance through the sequence code once it exists; until then they animate as their
// playback speed says.
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

constexpr int32_t kFramesPerGameFrame = 1;

float ImageStep(const CInstance& instance) {
  const CSprite* sprite = LayoutGeneration2 ? Sprite_Get(instance.sprite_index) : nullptr;
  if (sprite == nullptr) return instance.image_speed;
  if (sprite->playbackSpeedType == kFramesPerGameFrame) return instance.image_speed * sprite->playbackSpeed;
  const double fps = GameSpeed_GetFPS(&g_GameSpeed);
  if (fps == 0) return 0;
  return static_cast<float>(sprite->playbackSpeed / fps) * instance.image_speed;
}

}  // namespace

void CInstance::AdvanceImage() {
  image_index += ImageStep(*this);
  // With no frames there is nothing to wrap: an instance without a sprite ends no animation.
  const auto frames = static_cast<float>(GetImageNumber());
  if (frames <= 0) return;
  if (image_index >= frames) {
    image_index -= frames;
  } else if (image_index < 0) {
    image_index += frames;
  } else {
    return;
  }
  Event_PerformOnInstance(this, this, EVENT_OTHER, EVENT_OTHER_ANIMATION_END);
}
