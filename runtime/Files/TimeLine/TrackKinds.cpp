// What each kind of showing track does at the head: a graphic track picks its key's sprite, a
// sequence track plays another sequence inside this one, an audio track starts, stops and places
// its keys' sounds, and an instance track drives the game instances spawned for its keys.
#include <cmath>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Sound/Audio_Emitter.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/KeyWalk.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SpriteSequence.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

// A sequence's speed in frames per game frame.
float FramesPerGameFrame(const CSequence* sequence) {
  // Type 0 counts frames per second, so speed 30 at 60 game frames a second gives 0.5. Other types
  // are per game frame already. A frame rate of zero gives 0 instead of a division by zero.
  if (sequence->playbackSpeedType != 0) return sequence->playbackSpeed;
  const double fps = GameSpeed_GetFPS(&g_GameSpeed);
  return fps > 0 ? float(double(sequence->playbackSpeed) / fps) : 0.0f;
}

uint32_t Channel8(float v) {
  const auto n = int32_t(v * 255.0f);
  return uint32_t(n) & 0xFFu;
}

}  // namespace

// Clears the node's sprite first, so a head outside the keys, or a key naming a sprite that does
// not exist, leaves the node showing none.
void Sequence_EvaluateGraphicTrack(const SequenceEvalContext& ctx, TrackEvalNode* node, CSequenceBaseTrack* track,
                                   float head, float previousHead, float direction, float length, bool recomputed) {
  node->spriteIndex = -1;
  auto* store = Track_KeysOf<CSequenceGraphicTrack>(track);
  const int32_t k = Keyframe_FindAt(store, head, length);
  if (k < 0) return;
  CGraphicTrackKey* key = Keyframe_FirstKey(store->KeyframeAt(k));
  if (key == nullptr || !Sprite_Exists(key->spriteIndex)) return;
  node->spriteIndex = key->spriteIndex;
  const CSprite* sprite = Sprite_Get(key->spriteIndex);
  // The sprite's origin is added to the node's value, and nothing here resets that value, so it
  // may be added only on a pass that recomputed the node. An axis whose origin the track gives
  // itself (bits 1 and 2) keeps the track's value.
  if (recomputed) {
    if ((node->valueFlags & 1) == 0) node->xorigin += float(sprite->originX);
    if ((node->valueFlags & 2) == 0) node->yorigin += float(sprite->originY);
  }
  // A sprite that takes its frames from a sequence raises that sequence's messages as it plays.
  const CSequence* frames = Sprite_GetSequence(sprite);
  if (frames == nullptr || (node->valueFlags & 8) != 0) return;
  const int32_t at = Keyframe_FindAt(store, head, frames->length);
  if (at < 0 || sprite->frameCount < 2) return;
  const float start = store->At(at)->frame;
  const float end = start + Keyframe_GetLength(store, at, frames->length);
  float t = (head < start ? start : (head > end ? end : head)) - start;
  const float r = frames->playbackSpeedType == 0 ? 1.0f : float(GameSpeed_GetFPS(&g_GameSpeed));
  t *= r;
  if ((node->valueFlags & 4) != 0 && node->imageSpeedFrames >= 0) t = node->imageSpeedFrames * r;
  t = Sequence_WrapLocal(frames, t);
  if (Sequence_SpriteFrameCount(frames) > 0) {
    Sequence_CollectSpriteMessages(frames, ctx.instance->index, double(g_FPS), frames->playbackSpeed, direction,
                                   previousHead, t);
  }
}

// Called with a phase, both using the same key search. Phase 0 only adds the nested origin to the
// node, so that it can go into the node's transform; phase 1 records the nested sequence and walks
// its tracks. Either call clears the node's sequence first, so a node with no active key shows
// none.
void Sequence_EvaluateSequenceTrack(const SequenceEvalContext& ctx, CSequence* parent, TrackEvalNode* node,
                                    float world[16], CSequenceBaseTrack* track, float head, float previousHead,
                                    float direction, int32_t phase, bool recomputed, bool force) {
  node->sequenceID = -1;
  node->sequence = nullptr;
  auto* store = Track_KeysOf<CSequenceSequenceTrack>(track);
  if (store == nullptr || store->GetCount() == 0) return;
  float v = FramesPerGameFrame(parent);
  float d = direction;
  // A negative speed is made positive and the direction flipped instead: speed -2 with direction 1
  // is searched as 2 with -1.
  if (v < 0) v = -v, d = -d;
  int32_t starts[2], ends[2];
  store->FindKeysInRange(parent->loopmode, v != 0 ? 1 / v : 0, parent->length, previousHead, head, d, starts, ends,
                         true, false);
  const auto H = float(std::trunc(head));
  for (int32_t r = 0; r < 2; ++r) {
    if (starts[r] < 0) continue;
    const int32_t step = ends[r] >= starts[r] ? 1 : -1;
    for (int32_t i = starts[r];; i += step) {
      Keyframe<CSequenceTrackKey>* kf = store->KeyframeAt(i);
      CSequenceTrackKey* key = Keyframe_FirstKey(kf);
      CSequence* nested = key != nullptr ? CSequenceManager::GetSequence(key->sequenceIndex) : nullptr;
      // A sequence inside itself is played once, at its first level.
      if (nested != nullptr && !Sequence_IsInsideItself(nested)) {
        // The three pushes are matched by the three pops below, so a return or continue placed
        // between them would leave the stack out of balance.
        Sequence_PushDrawStack(kf);
        Sequence_PushDrawStack(key);
        Sequence_PushDrawStack(nested);
        float span = kf->length;
        // A stretched key ends where the next one begins, or at the parent's end if it is last:
        // keys at 10 and 25 give the first a span of 15.
        if (kf->stretch) span = (i + 1 < store->GetCount() ? store->KeyframeAt(i + 1)->frame : parent->length) - kf->frame;
        // Tested on the whole frame with the end left out: a key at 10 of length 5 is active from
        // 10 up to, but not including, 15. Keys in the range that the head has already left fail
        // here.
        const bool active = kf->frame <= H && H < kf->frame + span;
        if (active && phase == 0 && recomputed) {
          if ((node->valueFlags & 1) == 0) node->xorigin += nested->xorigin;
          if ((node->valueFlags & 2) == 0) node->yorigin += nested->yorigin;
        } else if (active && phase == 1) {
          node->sequenceID = nested->index;
          node->sequence = nested;
          GC_WriteBarrier(node, nested);
          auto local = [&](float h) {
            return (h < kf->frame ? kf->frame : (h > kf->frame + span ? kf->frame + span : h)) - kf->frame;
          };
          float L = local(head), M = local(previousHead);
          float q = 1;
          if (parent->playbackSpeed != 0) {
            // q is nested frames per parent frame. With both speeds in frames per second, 30
            // inside 60 gives 0.5, so 10 frames into the key the nested sequence is at 5. A
            // stopped parent keeps 1, which also avoids dividing by zero.
            q = nested->playbackSpeed;
            if (parent->playbackSpeedType == 0) q /= parent->playbackSpeed;
          }
          L *= q, M *= q;
          float localDirection = previousHead > head ? -1.0f : 1.0f;
          int32_t reflections = -1;  // set only when ping-pong reflected the head
          L = Sequence_WrapLocal(nested, L, &reflections);
          if (reflections >= 0) localDirection = reflections != 0 ? -1.0f : 1.0f;
          Sequence_EvaluateTracks(ctx, nested, &node->activeTracks, node, world, track, nested->firstTrack, L, M,
                                  localDirection, force);
        }
        Sequence_PopDrawStack();
        Sequence_PopDrawStack();
        Sequence_PopDrawStack();
      }
      if (i == ends[r]) break;
    }
  }
}

// Keeps at most one voice per entry: a key that is not active has its voice stopped, and the
// active one is started when it has none, then has its emitter's gain, pitch and position
// refreshed on each evaluation.
void Sequence_EvaluateAudioTrack(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode* node,
                                 const float world[16], CSequenceBaseTrack* track, float head, float previousHead,
                                 float direction) {
  node->emitterIndex = node->soundIndex = -1;
  auto* store = Track_KeysOf<CSequenceAudioTrack>(track);
  if (store == nullptr || store->GetCount() == 0) return;
  CSequenceInstance* instance = ctx.instance;
  int32_t active = Keyframe_FindAt(store, head, sequence->length);
  // With active at -1 every key visited takes the stop branch, so pausing, finishing or hiding
  // silences voices already playing.
  if (instance->paused || instance->finished || track->FindTag(TAG_INVISIBLE) != nullptr) active = -1;
  const float gain = instance->volume * node->gain * sequence->volume;
  const float pitch = node->pitch;
  const float product = sequence->playbackSpeed * instance->speedScale;
  Sequence_ForEachKeyOnPath(store, [&](int32_t i, Keyframe<CAudioTrackKey>* kf, CAudioTrackKey* key) {
    SequenceAudioEntry* e = instance->audioMap.FindCurrent();
    if (e == nullptr) return;
    if (i != active) {
      if (e->voiceId >= 0) Audio_StopSound(e->voiceId);
      e->voiceId = -1;
      return;
    }
    // A voice is tied to the direction it was started in, so it is stopped, and started again
    // below, when the play direction or the head's own movement no longer agrees with it.
    if (e->voiceId >= 0 && (float(e->direction) * direction <= 0 || (head - previousHead) * float(e->direction) <= 0)) {
      Audio_StopSound(e->voiceId);
      e->voiceId = -1;
    }
    if (e->voiceId < 0) {
      e->direction = int32_t(direction);
      // Backward play counts from the key's last frame: a key at 10 of length 5 with the head at
      // 12 gives 4 + 10 - 12 = 2 frames already gone.
      float frames = direction > 0 ? head - kf->frame : kf->length - 1 + kf->frame - head;
      if (frames < 0) frames = 0;
      AudioPlayParams params = AudioPlayParams::OnEmitter(e->emitterId, key->soundIndex, key->playbackMode == 0, 1);
      params.offset = product > 0 ? frames / product : frames;
      const int32_t voice = Audio_PlaySound(params);
      node->emitterIndex = e->emitterId;
      // A failed start leaves voiceId at -1, so the next evaluation tries again.
      if (voice < 0) return;
      e->voiceId = voice;
    }
    Audio_EmitterGain(e->emitterId, gain);
    Audio_EmitterPitch(e->emitterId, pitch);
    Audio_EmitterPosition(e->emitterId, world[12], world[13], 0);
    node->emitterIndex = e->emitterId;
    // Holds the playing voice, not the key's sound asset.
    node->soundIndex = e->voiceId;
  });
}

// Reads angle and scale back from the world matrix and writes them to the instance bound to the
// active key; instances of other keys are hidden. Angle and scale are written only when a track or
// the layer element drives them, otherwise the instance keeps its own.
void Sequence_EvaluateInstanceTrack(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode* node,
                                    const float m[16], CSequenceBaseTrack* track, float head) {
  node->instanceID = -4;
  auto* store = Track_KeysOf<CSequenceInstanceTrack>(track);
  if (store == nullptr || store->GetCount() == 0) return;
  float angle = float(-std::atan2(m[1], m[0]) * 57.2957763671875);
  float xs = std::sqrt(m[0] * m[0] + m[1] * m[1]);
  float ys = std::sqrt(m[4] * m[4] + m[5] * m[5]);
  // Row lengths lose the sign, and a negative determinant shows a mirrored axis. Scale (1, -1)
  // without rotation gives angle 0, equal to the node's, so ys becomes -1. Scale (-1, 1) gives
  // angle -180, so xs becomes -1 and the angle -360, a full turn.
  if (m[5] * m[0] - m[4] * m[1] < 0) {
    if (std::fabs(angle - node->rotation) > 0.0001f) {
      angle -= 180;
      xs = -xs;
    } else {
      ys = -ys;
    }
  }
  const int32_t active = Keyframe_FindAt(store, head, sequence->length);
  const CLayerSequenceElement* element = ctx.element;
  const uint32_t elementMask = element != nullptr ? element->overrides : 0;
  const uint32_t mask = node->parameterMask | elementMask;
  const bool layerOffset = element != nullptr && element->layer != nullptr &&
                           (element->layer->x != 0 || element->layer->y != 0);
  const uint32_t blend = element != nullptr ? element->blend : 0xFFFFFFFF;
  const float alpha = element != nullptr ? element->alpha : 1.0f;
  Sequence_ForEachKeyOnPath(store, [&](int32_t i, Keyframe<CInstanceTrackKey>*, CInstanceTrackKey*) {
    SequenceInstanceBinding* b = ctx.instance->instanceMap.FindCurrent();
    if (b == nullptr || b->instanceId < 0) return;
    CInstance* instance = Instance_FindById(b->instanceId);
    if (instance == nullptr) return;
    instance->instanceFlags |= INSTANCE_IN_SEQUENCE | INSTANCE_MADE_BY_SEQUENCE;
    instance->sequenceInstance = ctx.instance;
    GC_WriteBarrier(instance, ctx.instance);
    // The flags and the link back to the sequence are set for inactive keys too; such an instance
    // is then hidden and otherwise left as it was.
    if (i != active) {
      instance->instanceFlags &= ~INSTANCE_VISIBLE;
      return;
    }
    node->instanceID = instance->id;
    instance->instanceFlags |= INSTANCE_VISIBLE;
    if ((mask & PARAM_POSITION) != 0 || layerOffset) instance->SetPosition(m[12], m[13]);
    if ((mask & PARAM_ROTATION) != 0) instance->SetImageAngle(angle);
    if ((mask & PARAM_SCALE) != 0) {
      instance->SetImageXScale(xs);
      instance->SetImageYScale(ys);
    }
    const bool whiteBlend = (blend & 0xFFFFFF) == 0xFFFFFF;
    if ((node->parameterMask & PARAM_BLEND_MULTIPLY) != 0 || !whiteBlend || alpha != 1) {
      float c[3] = {node->colourMultiply[0], node->colourMultiply[1], node->colourMultiply[2]};
      if (!whiteBlend) {
        // Red is in bits 0-7, then green and blue; a blend byte of 51 scales its channel by 0.2.
        for (int32_t k = 0; k < 3; ++k) c[k] *= float((blend >> (8 * k)) & 0xFF) / 255.0f;
      }
      instance->image_blend = Channel8(c[0]) | Channel8(c[1]) << 8 | Channel8(c[2]) << 16;
      instance->UpdateSimpleDrawFlag();
      instance->image_alpha = alpha * node->colourMultiply[3];
      instance->UpdateSimpleDrawFlag();
    }
    if ((node->parameterMask & PARAM_IMAGE_SPEED) != 0) {
      instance->image_speed = node->imagespeed;
      // A sprite from a sequence shows the frame the image-speed track has played up to.
      const CSequence* frames = Sprite_GetSequence(Sprite_Get(instance->sprite_index));
      if ((node->parameterMask & PARAM_IMAGE_INDEX) == 0 && frames != nullptr && node->imageSpeedFrames >= 0 &&
          sequence->playbackSpeed != 0) {
        // r is sprite frames per sequence frame: 15 against 60, both per second, gives 0.25, so 8
        // played frames land at time 2 of the sprite's sequence.
        const float r = frames->playbackSpeedType == 0
                            ? frames->playbackSpeed / sequence->playbackSpeed
                            : frames->playbackSpeed * float(GameSpeed_GetFPS(&g_GameSpeed)) / sequence->playbackSpeed;
        const float t = Sequence_WrapLocal(frames, node->imageSpeedFrames * r);
        if (Sequence_SpriteFrameCount(frames) > 0) instance->image_index = Sequence_SpriteFrameKeyAt(frames, t);
      }
    }
    // Does not compete with the frame worked out above, which is left out when this bit is set.
    if ((node->parameterMask & PARAM_IMAGE_INDEX) != 0) instance->image_index = node->imageindex;
  });
}
