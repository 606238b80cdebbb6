/*
 * Ties a sprite to the sequence that supplies its frames and answers which image shows at a
 * sequence position. Sprite_ReadSequence loads the sequence, registers it with the collector and
 * sets hasSequenceFrames, the flag Sprite_GetSequence checks before its cast. The other queries go
 * through FramesOf, which yields null unless the first track is a sprite-frames track, so a
 * missing sequence or track ends in -1, 0 or false.
 */
#include "runtime/Files/TimeLine/SpriteSequence.h"

#include <cmath>

#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

CKeyFrameStore<CSpriteFramesTrackKey>* FramesOf(const CSequence* sequence) {
  CSequenceBaseTrack* first = sequence != nullptr ? sequence->firstTrack : nullptr;
  if (first == nullptr || first->type != TRACK_SPRITE_FRAMES) return nullptr;
  return static_cast<CSequenceSpriteFramesTrack*>(first)->keyframeStore;
}

CSpriteFramesTrackKey* KeyOf(CKeyFrameStore<CSpriteFramesTrackKey>* store, int32_t i) {
  Keyframe<CSpriteFramesTrackKey>* keyframe = store->KeyframeAt(i);
  auto* cell = keyframe != nullptr ? keyframe->GetFirstChannel() : nullptr;
  return cell != nullptr ? cell->value : nullptr;
}

}  // namespace

bool Sprite_ReadSequence(CSprite* sprite, const WadChunk& chunk, uint32_t at) {
  auto* sequence = new CSequence();  // the collector's from here on
  sequence->fromDataFile = true;
  if (!Sequence_LoadFromRecord(sequence, chunk, at + 4)) return false;
  GC_AddToObjectContainer(sequence);
  sprite->sequence = sequence;
  sprite->hasSequenceFrames = true;
  sprite->originX = int32_t(sequence->xorigin);
  sprite->originY = int32_t(sequence->yorigin);
  auto* frames = FramesOf(sequence);
  sprite->firstFramePosition = frames != nullptr && frames->GetCount() > 0 ? frames->At(0)->frame : 0;
  return true;
}

CSequence* Sprite_GetSequence(const CSprite* sprite) {
  return sprite != nullptr && sprite->hasSequenceFrames ? static_cast<CSequence*>(sprite->sequence) : nullptr;
}

float Sequence_SpriteFrameAt(const CSequence* sequence, float x) {
  auto* store = FramesOf(sequence);
  if (store == nullptr || store->GetCount() == 0) return -1;
  // NAN equals no position, so the end rule in Keyframe_FindAt never matches and a last key that
  // is not stretched does not hold its own end.
  const int32_t r = Keyframe_FindAt(store, x, NAN);  // no end rule
  int32_t q = r + 1;
  // In a gap no key holds x, so the first key starting after x is looked up; past the last key q
  // equals the count and the result is -1.
  if (r < 0) {
    q = 0;
    while (q < store->GetCount() && store->At(q)->frame <= x) ++q;
  }
  CSpriteFramesTrackKey* rk = r >= 0 ? KeyOf(store, r) : nullptr;
  CSpriteFramesTrackKey* qk = q < store->GetCount() ? KeyOf(store, q) : nullptr;
  if (rk != nullptr && qk != nullptr) {
    const float from = store->At(r)->frame, to = store->At(q)->frame;
    // Blends the image indices of two keys: image 2 at 10 and image 4 at 20 give 3 at position 15.
    return float(rk->imageIndex) + (x - from) / (to - from) * float(qk->imageIndex - rk->imageIndex);
  }
  if (rk != nullptr) {
    const KeyframeBase* kf = store->At(r);
    // With no next value to blend towards, one image is spread over the key's length, taken as 1
    // when zero so the division stays defined: image 3 at 10 with length 5 gives 3.4 at 12.
    const float end = kf->frame + (kf->length != 0 ? kf->length : 1);
    return float(rk->imageIndex) + (x - kf->frame) / (end - kf->frame);
  }
  if (qk != nullptr) return float(qk->imageIndex);
  return -1;
}

float Sequence_SpriteFrameKeyAt(const CSequence* sequence, float position) {
  auto* store = FramesOf(sequence);
  const int32_t k = store != nullptr ? Keyframe_FindAt(store, position, sequence->length) : -1;
  CSpriteFramesTrackKey* key = k >= 0 ? KeyOf(store, k) : nullptr;
  return key != nullptr ? float(key->imageIndex) : -1.0f;
}

int32_t Sequence_SpriteFrameCount(const CSequence* sequence) {
  auto* store = FramesOf(sequence);
  return store != nullptr ? store->GetCount() : 0;
}

bool Sequence_SpriteFrameSpan(const CSequence* sequence, int32_t keyframe, float* start, float* length) {
  auto* store = FramesOf(sequence);
  const KeyframeBase* kf = store != nullptr ? store->At(keyframe) : nullptr;
  if (kf == nullptr) return false;
  *start = kf->frame;
  *length = kf->length;
  return true;
}
