// The per-frame image animation of an instance (the update's first step). A sprite that takes
// its frames from a sequence moves the instance's position in that sequence instead, and the
// image index follows the sequence's frame track.
#include <cmath>

#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SpriteSequence.h"

namespace {

constexpr int32_t kFramesPerGameFrame = 1;
constexpr float kIndexTolerance = 1e-05f;

float ImageStep(const CInstance& instance, const CSprite* sprite) {
  if (sprite == nullptr) return instance.image_speed;
  if (sprite->playbackSpeedType == kFramesPerGameFrame) return instance.image_speed * sprite->playbackSpeed;
  const double fps = GameSpeed_GetFPS(&g_GameSpeed);
  if (fps == 0) return 0;
  return static_cast<float>(sprite->playbackSpeed / fps) * instance.image_speed;
}

float SequenceStep(const CSequence* sequence) {
  if (sequence->playbackSpeedType == kFramesPerGameFrame) return sequence->playbackSpeed;
  const double fps = GameSpeed_GetFPS(&g_GameSpeed);
  return fps != 0 ? float(double(sequence->playbackSpeed) / fps) : 0.0f;
}

// The sequence position an image index set by a script stands for: its share of the image count
// picks a keyframe of the frame track and the position within it.
float PositionOfIndex(const CSequence* sequence, float imageIndex, float imageCount) {
  const int32_t keyframes = Sequence_SpriteFrameCount(sequence);
  float share = imageIndex / imageCount;
  share -= std::floor(share);
  const float scaled = share * float(keyframes);
  auto k = int32_t(scaled);
  float fraction = scaled - float(k);
  if (fraction > 1 - kIndexTolerance) {
    ++k;
    fraction = 0;
  }
  k = k < 0 ? 0 : (k > keyframes - 1 ? keyframes - 1 : k);
  float start = 0, length = 0;
  Sequence_SpriteFrameSpan(sequence, k, &start, &length);
  return fraction * length + start;
}

}  // namespace

void CInstance::SetImageFromSequence(float position, bool fromUser) {
  const CSequence* sequence = Sprite_GetSequence(Sprite_Get(sprite_index));
  if (sequence == nullptr) return;
  const float previous = sequenceHead;
  sequenceValue2 = previous;
  sequenceHead = position;
  float direction = position >= previous ? 1.0f : -1.0f;
  bool finished = false, passedEnd = false;
  CSequence::WrapHead(sequence, &sequenceHead, &direction, &finished, &passedEnd);
  const float frame = Sequence_SpriteFrameAt(sequence, sequenceHead);
  if (frame >= 0) image_index = frame;
  if (!fromUser && sequence->playbackSpeed != 0) {
    Sequence_CollectSpriteMessages(sequence, id, GameSpeed_GetFPS(&g_GameSpeed), image_speed * animationSpeedFactor,
                                   direction, previous, position);
  }
  if (passedEnd) Event_PerformOnInstance(this, this, EVENT_OTHER, EVENT_OTHER_ANIMATION_END);
}

void CInstance::AdvanceSpriteImage() {
  const CSprite* sprite = LayoutGeneration2 ? Sprite_Get(sprite_index) : nullptr;
  if (const CSequence* sequence = Sprite_GetSequence(sprite)) {
    const auto frames = static_cast<float>(GetImageNumber());
    if (Sequence_SpriteFrameCount(sequence) > 0 && frames > 0 &&
        std::fabs(image_index - Sequence_SpriteFrameAt(sequence, sequenceHead)) > kIndexTolerance) {
      SetImageFromSequence(PositionOfIndex(sequence, image_index, frames), true);
    }
    SetImageFromSequence(sequenceHead + image_speed * animationSpeedFactor * SequenceStep(sequence), false);
    return;
  }
  image_index += ImageStep(*this, sprite);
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
