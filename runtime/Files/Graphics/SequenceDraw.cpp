// The walk of a sequence element's tracks beside its evaluation nodes, and the drawers of the
// graphic, instance, nested-sequence and clip-mask tracks (texts: SequenceDrawText.cpp).
#include "runtime/Files/Graphics/SequenceDraw.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Graphics/LayerDraw.h"
#include "runtime/Files/Graphics/SequenceDrawSupport.h"
#include "runtime/Files/Graphics/StencilClip.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SpriteSequence.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/TrackPath.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

bool IsParameterType(int32_t type) { return type >= TRACK_REAL && type <= TRACK_STRING; }

// The node of `track` among a node list; null when it has none.
TrackEvalNode* NodeOf(TrackEvalNode* nodes, const CSequenceBaseTrack* track) {
  for (TrackEvalNode* n = nodes; n != nullptr; n = n->next) {
    if (n->track == track) return n;
  }
  return nullptr;
}

// The first child of a type, or null.
CSequenceBaseTrack* ChildOfType(const CSequenceBaseTrack* track, int32_t type) {
  for (CSequenceBaseTrack* t = track->firstChild; t != nullptr; t = t->next) {
    if (t->type == type) return t;
  }
  return nullptr;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void SequenceWorld::Apply(const float local[16]) {
  Matrix4 l, world;
  std::memcpy(l.m, local, sizeof l.m);
  Matrix_Multiply(&world, &l, &saved_);
  GR_SetMatrix(kTransformWorld, world);
  changed_ = true;
}

void SequenceWorld::Set(const Matrix4& world) {
  GR_SetMatrix(kTransformWorld, world);
  changed_ = true;
}

SequenceWorld::~SequenceWorld() {
  if (changed_) GR_SetMatrix(kTransformWorld, saved_);
}

void Sequence_TrackColour(const TrackEvalNode* node, const CLayerSequenceElement* element, uint32_t* colour,
                          float* alpha) {
  const uint32_t blend = element != nullptr ? element->blend : 0xFFFFFFFFu;
  uint32_t packed = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const float e = float((blend >> (8 * i)) & 0xFF);
    packed |= uint32_t(Clamp((node->colourMultiply[i] + node->colourAdd[i]) * e, 0, 255)) << (8 * i);
  }
  *colour = packed;
  *alpha = Clamp((node->colourMultiply[3] + node->colourAdd[3]) * (element != nullptr ? element->alpha : 1.0f), 0, 1);
}

float Sequence_SpriteSpeedFactor(int32_t spriteSpeedType, float spriteSpeed, const CSequence* frameSequence,
                                 const CSequence* owner) {
  const float ownerSpeed = owner->playbackSpeed;
  if (frameSequence != nullptr) {
    if (ownerSpeed == 0) return 1;
    if (frameSequence->playbackSpeedType != 0) {
      return frameSequence->playbackSpeed * float(GameSpeed_GetFPS(&g_GameSpeed) / double(ownerSpeed));
    }
    return frameSequence->playbackSpeed / ownerSpeed;
  }
  if (spriteSpeed == 0) return 1;
  if (spriteSpeedType == 0) return ownerSpeed != 0 ? spriteSpeed / ownerSpeed : 1;
  return spriteSpeed;
}

float Sequence_GraphicFrame(const GraphicFrameInput& in) {
  if (in.frameCount < 2) return 0;
  const float elapsed = Clamp(in.head, in.keyFrame, in.keyFrame + in.keyLength) - in.keyFrame;
  float p = in.speedFactor * elapsed;
  if (in.playedFrames >= 0) p = in.playedFrames * in.speedFactor;
  if (in.indexOverride) {
    const float f = std::trunc(in.imageIndex);
    return Clamp(f, 0, float(in.frameCount - 1));
  }
  if (in.frameSequence != nullptr) {
    float direction = in.previousHead > in.head ? -1.0f : 1.0f;
    bool finished = false, wrapped = false;
    CSequence::WrapHead(in.frameSequence, &p, &direction, &finished, &wrapped);
    return Sequence_SpriteFrameCount(in.frameSequence) > 0 ? Sequence_SpriteFrameKeyAt(in.frameSequence, p) : 0;
  }
  const double f = std::trunc(double(p));
  const double n = in.frameCount;
  if (!(std::fabs(f) < 1e15)) return 0;  // NaN or beyond any frame count's reach
  if (f < 0) {
    const double m = std::fmod(-f, n);
    return m == 0 ? 0 : float(n - m);
  }
  return float(std::fmod(f, n));
}

void Layer_DrawSequence(const float rect[4], const CLayer* layer, CLayerSequenceElement* element) {
  CSequenceManager::UpdateElement(element, true);
  CSequenceInstance* instance = CSequenceManager::GetInstance(element->sequenceInstance);
  if (instance == nullptr || instance->activeTracks == nullptr) return;
  CSequence* sequence = CSequenceManager::GetSequence(instance->sequenceIndex);
  if (sequence == nullptr) return;
  SequenceWorld world;
  if (element->x != 0 || element->y != 0 || element->angle != 0 || element->xScale != 1 || element->yScale != 1) {
    float m[16];
    Matrix_Identity(m);
    Sequence_ComposeTransform(m, element->x, element->y, element->xScale, element->yScale, element->angle, 0, 0);
    world.Apply(m);
  }
  const SequenceDrawContext ctx{rect, layer, element};
  Sequence_PushDrawStack(sequence);
  Sequence_DrawInstance(ctx, instance->activeTracks, instance->headPosition, instance->previousHead,
                        instance->headDirection, sequence, false);
  Sequence_PopDrawStack();
}

void Sequence_DrawInstance(const SequenceDrawContext& ctx, TrackEvalNode* nodes, float head, float previousHead,
                           float direction, CSequence* sequence, bool nested) {
  SequenceWorld world;
  if (!nested && (sequence->xorigin != 0 || sequence->yorigin != 0)) {
    float m[16];
    Matrix_Identity(m);
    m[12] = -sequence->xorigin;
    m[13] = -sequence->yorigin;
    world.Apply(m);
  }
  Sequence_DrawTracks(ctx, nodes, head, previousHead, direction, sequence->firstTrack, sequence);
}

void Sequence_DrawTracks(const SequenceDrawContext& ctx, TrackEvalNode* nodes, float head, float previousHead,
                         float direction, CSequenceBaseTrack* first, CSequence* sequence) {
  TrackEvalNode* next = nodes;
  for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next) {
    // The evaluation made a node for every track but the parameter and disabled ones.
    if (IsParameterType(t->type) || t->FindTag(TAG_DISABLE) != nullptr) continue;
    TrackEvalNode* node = next;
    if (next != nullptr) next = next->next;
    if (t->FindTag(TAG_INVISIBLE) != nullptr) continue;
    // Mask and subject are drawn by their clip mask; a node of another track (the tracks changed
    // since the evaluation) draws nothing.
    if (t->type == TRACK_CLIP_MASK_MASK || t->type == TRACK_CLIP_MASK_SUBJECT) continue;
    if (node == nullptr || node->track != t) continue;
    Sequence_PushDrawStack(t);
    {
      SequenceWorld world;
      world.Apply(node->matrix);
      switch (t->type) {
        case TRACK_GRAPHIC: Sequence_DrawGraphicTrack(ctx, node, head, previousHead, direction, t, sequence); break;
        case TRACK_SEQUENCE: Sequence_DrawSequenceTrack(ctx, node, head, previousHead, direction, t, sequence); break;
        case TRACK_CLIP_MASK: Sequence_DrawClipMask(ctx, node, head, previousHead, direction, t, sequence); break;
        case TRACK_INSTANCE: Sequence_DrawInstanceTrack(ctx, node, head, previousHead, direction, t, sequence); break;
        case TRACK_TEXT: Sequence_DrawTextTrack(ctx, node, head, previousHead, direction, t, sequence); break;
        default: break;  // audio, groups and sprite frames show nothing themselves
      }
      if (t->firstChild != nullptr) {
        Sequence_DrawTracks(ctx, node->activeTracks, head, previousHead, direction, t->firstChild, sequence);
      }
    }
    Sequence_PopDrawStack();
  }
}

void Sequence_DrawGraphicTrack(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float previousHead,
                               float, CSequenceBaseTrack* track, CSequence* sequence) {
  int32_t k;
  const auto* keyframe = Sequence_KeyframeAtHead<CSequenceGraphicTrack>(track, head, sequence, &k);
  const CGraphicTrackKey* key = Keyframe_FirstKey(keyframe);
  const CSprite* sprite = key != nullptr ? Sprite_Get(key->spriteIndex) : nullptr;
  if (sprite == nullptr) return;
  const CSequence* frames = Sprite_GetSequence(sprite);
  GraphicFrameInput in{};
  in.frameCount = sprite->frameCount;
  in.head = head;
  in.previousHead = previousHead;
  in.keyFrame = keyframe->frame;
  in.keyLength = Keyframe_GetLength(track->ResolveKeyframeStore(), k, sequence->length);
  in.speedFactor = Sequence_SpriteSpeedFactor(sprite->playbackSpeedType, sprite->playbackSpeed, frames, sequence);
  in.indexOverride = (node->valueFlags & 8) != 0;
  in.imageIndex = node->imageindex;
  in.playedFrames = (node->valueFlags & 4) != 0 ? node->imageSpeedFrames : -1;
  in.frameSequence = frames;
  const float frame = Sequence_GraphicFrame(in);
  uint32_t colour;
  float alpha;
  Sequence_TrackColour(node, ctx.element, &colour, &alpha);
  const float layerX = ctx.layer != nullptr ? ctx.layer->x : 0, layerY = ctx.layer != nullptr ? ctx.layer->y : 0;
  float sx = 1, sy = 1;
  SequenceWorld world;
  if (sprite->nineSlice != nullptr && sprite->nineSlice->enabled) {
    // The node's scale goes to the sprite draw instead of the world, so the borders keep their size.
    const float* m = node->matrix;
    const float nx = std::sqrt(m[0] * m[0] + m[1] * m[1]), ny = std::sqrt(m[4] * m[4] + m[5] * m[5]);
    if (std::fabs(nx - 1) > 0.001f || std::fabs(ny - 1) > 0.001f) {
      if (nx == 0 || ny == 0) return;  // collapsed to nothing
      Matrix4 unscaled = world.Saved();
      for (int32_t i = 0; i < 4; ++i) unscaled.m[i] /= nx, unscaled.m[4 + i] /= ny;
      world.Set(unscaled);
      sx = nx, sy = ny;
    }
  }
  sprite->Draw(frame, float(sprite->originX) * sx + layerX, float(sprite->originY) * sy + layerY, sx, sy, 0, colour,
               alpha);
}

void Sequence_DrawInstanceTrack(const SequenceDrawContext& ctx, TrackEvalNode*, float head, float, float,
                                CSequenceBaseTrack* track, CSequence* sequence) {
  int32_t k;
  auto* keyframe = Sequence_KeyframeAtHead<CSequenceInstanceTrack>(track, head, sequence, &k);
  CSequenceInstance* playing = CSequenceManager::GetInstance(ctx.element->sequenceInstance);
  if (keyframe == nullptr || playing == nullptr || keyframe->channels == nullptr) return;
  Sequence_PushDrawStack(keyframe);
  {
    // Instances stand where their own positions put them.
    SequenceWorld world;
    world.Set(Matrix_Identity());
    keyframe->channels->ForEach([&](auto* cell) {
      if (cell->value == nullptr) return;
      Sequence_PushDrawStack(cell->value);
      const SequenceInstanceBinding* b = playing->instanceMap.FindCurrent();
      CInstance* instance = b != nullptr && b->instanceId >= 0 ? Instance_FindById(b->instanceId) : nullptr;
      if (instance != nullptr && (instance->instanceFlags & INSTANCE_DRAWN_BY_SEQUENCE) != 0 &&
          (instance->instanceFlags & kDrawableMask) == kDrawableValue) {
        Draw_Instance(instance);
      }
      Sequence_PopDrawStack();
    });
  }
  Sequence_PopDrawStack();
}

void Sequence_DrawSequenceTrack(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float previousHead,
                                float, CSequenceBaseTrack* track, CSequence* sequence) {
  int32_t k;
  auto* keyframe = Sequence_KeyframeAtHead<CSequenceSequenceTrack>(track, head, sequence, &k);
  CSequenceTrackKey* key = Keyframe_FirstKey(keyframe);
  CSequence* nested = key != nullptr ? CSequenceManager::GetSequence(key->sequenceIndex) : nullptr;
  // A sequence inside itself is shown at its first level only, as it is evaluated.
  if (nested == nullptr || Sequence_EvalPathHolds(nested)) return;
  Sequence_PushDrawStack(keyframe);
  Sequence_PushDrawStack(key);
  Sequence_PushDrawStack(nested);
  const float start = keyframe->frame;
  float length = keyframe->length;
  if (keyframe->stretch) {
    const KeyframeBase* following = track->ResolveKeyframeStore()->At(k + 1);
    length = (following != nullptr ? following->frame : sequence->length) - start;
  }
  const float H = std::trunc(head);
  if (start <= H && H < start + length) {
    float d = 1;
    if (sequence->playbackSpeed != 0) {
      d = nested->playbackSpeed;
      if (sequence->playbackSpeedType == 0) d /= sequence->playbackSpeed;
    }
    if ((node->valueFlags & 4) != 0) d *= node->imagespeed;
    const float last = start + length - 1;
    float nestedHead = (Clamp(head, start, last < start ? start : last) - start) * d;
    const float nestedPrevious = (Clamp(previousHead, start, last < start ? start : last) - start) * d;
    float nestedDirection = head < previousHead ? -1.0f : 1.0f;
    bool finished = false, wrapped = false;
    CSequence::WrapHead(nested, &nestedHead, &nestedDirection, &finished, &wrapped);
    Sequence_DrawInstance(ctx, node->activeTracks, nestedHead, nestedPrevious, nestedDirection, nested, true);
  }
  Sequence_PopDrawStack();
  Sequence_PopDrawStack();
  Sequence_PopDrawStack();
}

void Sequence_DrawClipMask(const SequenceDrawContext& ctx, TrackEvalNode* node, float head, float previousHead,
                           float direction, CSequenceBaseTrack* track, CSequence* sequence) {
  CSequenceBaseTrack* mask = ChildOfType(track, TRACK_CLIP_MASK_MASK);
  CSequenceBaseTrack* subject = ChildOfType(track, TRACK_CLIP_MASK_SUBJECT);
  TrackEvalNode* maskNode = mask != nullptr ? NodeOf(node->activeTracks, mask) : nullptr;
  TrackEvalNode* subjectNode = subject != nullptr ? NodeOf(node->activeTracks, subject) : nullptr;
  if (maskNode == nullptr || subjectNode == nullptr) return;
  auto draw = [&](CSequenceBaseTrack* part, TrackEvalNode* partNode) {
    Sequence_PushDrawStack(part);
    Sequence_DrawTracks(ctx, partNode->activeTracks, head, previousHead, direction, part->firstChild, sequence);
    Sequence_PopDrawStack();
  };
  if (!StencilClip_BeginMask()) {
    draw(subject, subjectNode);
    return;
  }
  draw(mask, maskNode);
  StencilClip_BeginContent();
  draw(subject, subjectNode);
  StencilClip_BeginUnmask();
  draw(mask, maskNode);
  StencilClip_End();
}
