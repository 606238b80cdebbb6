/*
 * Evaluates a sequence's tracks at a head position into a tree of TrackEvalNode objects.
 * Sequence_EvaluateTracks walks sibling tracks and recurses into their children; for each it
 * samples the parameter sub-tracks, composes a matrix, inherits from the parent node and
 * multiplies into the shared world matrix, which is restored before the next sibling. Nodes are
 * created on first use and kept, and are sampled again only when the head changed or the caller
 * forces it. Keyframe lookup is a binary search and needs keys in ascending frame order.
 */
#include "runtime/Files/TimeLine/TrackEval.h"

#include <cmath>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/TrackPath.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

void QueueIf(KVObjectBase* object) {
  if (object != nullptr) KVObjectBase::QueueForMark(object, false);
}

bool IsParameterType(int32_t type) { return type >= TRACK_REAL && type <= TRACK_STRING; }

void Unpack(uint32_t colour, float out[4]) {
  out[0] = float(colour & 0xFF) / 255.0f;
  out[1] = float((colour >> 8) & 0xFF) / 255.0f;
  out[2] = float((colour >> 16) & 0xFF) / 255.0f;
  out[3] = float((colour >> 24) & 0xFF) / 255.0f;
}

// The sampling of one parameter sub-track into the node's fields.
void ApplyParameter(CSequenceBaseTrack* track, CSequenceBaseTrack* sub, int32_t id, float head, float length,
                    TrackEvalNode* n) {
  auto* p = static_cast<CSequenceParameterTrack*>(sub->ResolveLinkEnd());
  if (p->type != sub->type) return;
  auto real = [&](int32_t channel, float* field) {
    if (sub->type == TRACK_REAL) p->Evaluate(channel, head, length, field);
  };
  uint32_t colour;
  switch (id) {
    case 5: real(0, &n->gain); break;
    case 6: real(0, &n->pitch); break;
    case 7: real(0, &n->falloff); break;
    case 8: real(0, &n->rotation); break;
    case 9:
    case 10:
      if (sub->type != TRACK_COLOUR) break;
      // Without a colour at this position the neutral value is used: 0 adds nothing and 0xFFFFFFFF
      // multiplies by one.
      if (!p->EvaluateColour(head, length, &colour)) colour = id == 9 ? 0 : 0xFFFFFFFF;
      Unpack(colour, id == 9 ? n->colourAdd : n->colourMultiply);
      break;
    case 14: real(0, &n->posx), real(1, &n->posy); break;
    case 15: real(0, &n->scalex), real(1, &n->scaley); break;
    case 16:
      real(0, &n->xorigin), real(1, &n->yorigin);
      n->valueFlags |= 3;
      break;
    case 17: {
      real(0, &n->imagespeed);
      n->valueFlags |= 4;
      // -1 stands for no integrated value. It is replaced only when a graphic or instance track
      // has a key under the head and the speed can be integrated from that key's start to the
      // head.
      n->imageSpeedFrames = -1;
      if (sub->type != TRACK_REAL || (track->type != TRACK_GRAPHIC && track->type != TRACK_INSTANCE)) break;
      IKeyframeStore* store = track->ResolveKeyframeStore();
      const int32_t k = Keyframe_FindAt(store, head, length);
      float frames;
      if (k >= 0 && p->IntegrateChannel(0, store->At(k)->frame, head, &frames)) n->imageSpeedFrames = frames;
      break;
    }
    case 18:
      real(0, &n->imageindex);
      n->valueFlags |= 8;
      break;
    case 20: real(0, &n->frameSizeX), real(1, &n->frameSizeY); break;
    case 21: real(0, &n->characterSpacing); break;
    case 22: real(0, &n->lineSpacing); break;
    case 23: real(0, &n->paragraphSpacing); break;
    default: break;
  }
}

// The values a child takes from its parent node (step 7 of the walk).
void Inherit(TrackEvalNode* n, const TrackEvalNode* parent) {
  const uint32_t P = parent->parameterMask, C = n->parameterMask;
  // The union is stored so that grandchildren also see values set only by an ancestor. Position,
  // scale and rotation are not picked below because they reach the child through the world matrix.
  n->parameterMask = P | C;
  // A parameter set on both sides is combined, one set only by the parent is copied, and otherwise
  // the child's stays. Gain 0.8 under a parent's 0.5 becomes 0.4.
  auto pick = [&](uint32_t bit, auto both, auto parentOnly) {
    if ((C & bit) != 0) both();
    else if ((P & bit) != 0) parentOnly();
  };
  pick(PARAM_BLEND_MULTIPLY, [&] { for (int i = 0; i < 4; ++i) n->colourMultiply[i] *= parent->colourMultiply[i]; },
       [&] { for (int i = 0; i < 4; ++i) n->colourMultiply[i] = parent->colourMultiply[i]; });
  pick(PARAM_BLEND_ADD, [&] { for (int i = 0; i < 4; ++i) n->colourAdd[i] += parent->colourAdd[i]; },
       [&] { for (int i = 0; i < 4; ++i) n->colourAdd[i] = parent->colourAdd[i]; });
  pick(PARAM_GAIN, [&] { n->gain *= parent->gain; }, [&] { n->gain = parent->gain; });
  pick(PARAM_PITCH, [&] { n->pitch *= parent->pitch; }, [&] { n->pitch = parent->pitch; });
  pick(PARAM_FALLOFF, [&] { n->falloff *= parent->falloff; }, [&] { n->falloff = parent->falloff; });
  pick(PARAM_IMAGE_SPEED, [&] { n->imagespeed *= parent->imagespeed; }, [&] { n->imagespeed = parent->imagespeed; });
  pick(PARAM_IMAGE_INDEX, [&] { n->imageindex += parent->imageindex; }, [&] { n->imageindex = parent->imageindex; });
}

// The end is exclusive: a key at 10 of length 5 holds 10 up to but not including 15. A stretched
// key runs to the next key's frame, and the last one has no end.
bool Contains(const IKeyframeStore* store, int32_t i, float x) {
  const KeyframeBase* kf = store->At(i);
  if (x < kf->frame) return false;
  if (!kf->stretch) return x < kf->frame + kf->length;
  const KeyframeBase* next = store->At(i + 1);
  return next == nullptr || x < next->frame;
}

}  // namespace

TrackEvalNode::TrackEvalNode() {
  objectKind = OBJECT_KIND_TRACK_EVAL_NODE;
  SequenceEvalNode_InitProperties(this);
}

bool TrackEvalNode::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  QueueIf(track);
  QueueIf(sequence);
  QueueIf(parent);
  QueueIf(activeTracks);
  for (TrackEvalNode* sibling = next; sibling != nullptr; sibling = sibling->next) QueueIf(sibling);
  return true;
}

void Matrix_Identity(float m[16]) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix_Multiply(float out[16], const float a[16], const float b[16]) {
  // The product is built aside because Sequence_ComposeTransform passes its matrix as both out and
  // a.
  float r[16];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[row * 4 + k] * b[k * 4 + col];
      r[row * 4 + col] = s;
    }
  }
  for (int i = 0; i < 16; ++i) out[i] = r[i];
}

void Sequence_ComposeTransform(float m[16], float posx, float posy, float scalex, float scaley, float rotation,
                               float xorigin, float yorigin) {
  // The composed local matrix in closed form: scale, then a counter-clockwise turn on a y-down
  // screen, the origin moved first and the position last.
  const double radians = double(rotation) * 3.14159265358979323846 / 180.0;
  const auto c = float(std::cos(radians)), s = float(std::sin(radians));
  float local[16];
  Matrix_Identity(local);
  local[0] = scalex * c;
  local[1] = -scalex * s;
  local[4] = scaley * s;
  local[5] = scaley * c;
  // Points are row vectors, with the translation in elements 12 and 13. The origin lands on the
  // position: xorigin 8, scale 2, no rotation and posx 100 give 84, and 8 * 2 + 84 = 100.
  local[12] = -xorigin * local[0] - yorigin * local[4] + posx;
  local[13] = -xorigin * local[1] - yorigin * local[5] + posy;
  Matrix_Multiply(m, m, local);
}

int32_t Keyframe_FindAt(const IKeyframeStore* store, float x, float sequenceLength) {
  if (store == nullptr || store->GetCount() == 0) return -1;
  const int32_t n = store->GetCount();
  // Each step either finds x in mid or halves the range. The loop ends when hi is lo + 1, at once
  // for a single key, so the remaining mid is tested after it.
  int32_t lo = 0, hi = n, mid = n / 2;
  while (lo != mid) {
    if (Contains(store, mid, x)) return mid;
    if (x < store->At(mid)->frame) hi = mid;
    else lo = mid;
    mid = (lo + hi) / 2;
  }
  if (Contains(store, mid, x)) return mid;
  const KeyframeBase* kf = store->At(mid);
  // The end rule: a last key ending exactly at the sequence's length also holds that position,
  // which Contains excludes. With length 60, a key at 50 of length 10 is found at 60.
  if (mid == n - 1 && x == sequenceLength && !kf->stretch && kf->frame + kf->length == sequenceLength) return mid;
  return -1;
}

float Keyframe_GetLength(const IKeyframeStore* store, int32_t index, float sequenceLength) {
  const KeyframeBase* kf = store != nullptr ? store->At(index) : nullptr;
  if (kf == nullptr) return 0;
  if (!kf->stretch) return kf->length;
  const KeyframeBase* next = store->At(index + 1);
  return (next != nullptr ? next->frame : sequenceLength) - kf->frame - 1;
}

float Sequence_WrapLocal(const CSequence* sequence, float t, int32_t* reflections) {
  const float len = sequence->length;
  switch (sequence->loopmode) {
    case 0:
      return t < 0 ? 0 : (t > len ? len : t);
    case 1:
      if (len <= 0) return 0;
      if (t < 0 || t >= len) {
        // fmod keeps the sign of t, so -3 with length 10 stays -3 and then becomes 7; t equal to
        // the length becomes 0.
        t = std::fmod(t, len);
        if (t < 0) t += len;
      }
      return t;
    // Odd passes run backwards: with length 10, 13 gives 7 and sets reflections to 1, while 23
    // gives 3 and sets 0. Inside the range reflections is not written, so the caller must
    // initialise it.
    case 2: {
      if (len <= 0) return 0;
      if (t >= 0 && t < len) return t;
      const float h = std::fabs(t);
      const float r = std::fmod(h, len);
      const auto n = int64_t(h / len);
      if (reflections != nullptr) *reflections = int32_t(n & 1);
      return (n & 1) != 0 ? len - r : r;
    }
    default:
      return t;
  }
}

void Sequence_EvaluateParameterTracks(CSequenceBaseTrack* track, float head, float length, TrackEvalNode* n,
                                      uint32_t m) {
  n->xorigin = n->yorigin = 0;
  n->parameterMask = 0;
  n->valueFlags = 0;
  // creationMask remembers which creation parameters were already sampled, so that later calls
  // leave their values alone. PARAM_ORIGIN is kept out of it, as the origin has just been zeroed.
  uint32_t e = m & n->creationMask & ~PARAM_ORIGIN;
  n->creationMask = e;
  for (CSequenceBaseTrack* sub = track->firstChild; sub != nullptr; sub = sub->next) {
    if (!IsParameterType(sub->type) || sub->FindTag(TAG_DISABLE) != nullptr) continue;
    const int32_t id = sub->subType;
    const uint32_t bit = 1u << (uint32_t(id) % 32);
    // An ordinary sub-track is sampled on every call and clears the bit. A creation sub-track is
    // sampled only while the bit is clear, and gives way to one that already set the parameter in
    // this call.
    if (!sub->creationFlag) {
      e &= ~bit;
    } else {
      if ((e & bit) != 0) continue;
      const bool setBefore = (n->parameterMask & bit) != 0;
      e |= bit;
      if (setBefore) continue;
    }
    ApplyParameter(track, sub, id, head, length, n);
    n->parameterMask |= bit;
  }
  n->creationMask = m & e & ~PARAM_ORIGIN;
}

void Sequence_EvaluateTracks(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode** slot,
                             CSequenceBaseClass* parentObject, float world[16], CSequenceBaseTrack* parentTrack,
                             CSequenceBaseTrack* first, float head, float previousHead, float direction, bool force) {
  TrackEvalNode* parentNode = parentObject != nullptr && parentObject->objectKind == OBJECT_KIND_TRACK_EVAL_NODE
                                  ? static_cast<TrackEvalNode*>(parentObject)
                                  : nullptr;
  CSequenceBaseClass* slotOwner = parentObject;  // the object holding *slot
  for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next) {
    if (IsParameterType(t->type) || t->FindTag(TAG_DISABLE) != nullptr) continue;
    Sequence_PushDrawStack(t);
    TrackEvalNode* n = *slot;
    if (n == nullptr) {
      n = new TrackEvalNode();
      n->parent = parentNode;
      *slot = n;
      // The collector has to learn of the new reference. The parent object holds the first node
      // and the preceding sibling each later one, which is why slotOwner moves along with slot.
      GC_WriteBarrier(slotOwner, n);
    }
    n->track = t;
    bool recomputed = false;
    if (force || n->lastHead != head) {
      // A bit is cleared only where the parent has the parameter without its creation bit. That
      // drops the node's own creation record, so its creation sub-track is sampled afresh before
      // Inherit combines the values.
      const uint32_t m = parentNode != nullptr ? (~parentNode->parameterMask | parentNode->creationMask) : ~0u;
      Sequence_EvaluateParameterTracks(t, head, sequence->length, n, m);
      n->lastHead = head;
      recomputed = true;
    }
    if (t->type == TRACK_GRAPHIC) {
      Sequence_EvaluateGraphicTrack(ctx, n, t, head, previousHead, direction, sequence->length, recomputed);
    }
    // Sequence tracks are called twice: with 0 before the node's matrix is composed, and with 1
    // below, once world includes this node.
    if (t->type == TRACK_SEQUENCE) {
      Sequence_EvaluateSequenceTrack(ctx, sequence, n, world, t, head, previousHead, direction, 0, recomputed, force);
    }
    if (recomputed) {
      Matrix_Identity(n->matrix);
      Sequence_ComposeTransform(n->matrix, n->posx, n->posy, n->scalex, n->scaley, n->rotation, n->xorigin,
                                n->yorigin);
      if (parentNode != nullptr) {
        if (parentTrack == nullptr || (parentTrack->traits & 1) == 0) {
          // Cancels the origin shift in the parent's matrix, so a child at 0 lands on the parent's
          // position.
          n->matrix[12] += parentNode->xorigin;
          n->matrix[13] += parentNode->yorigin;
        }
        Inherit(n, parentNode);
      }
    }
    float saved[16];
    for (int i = 0; i < 16; ++i) saved[i] = world[i];
    Matrix_Multiply(world, n->matrix, saved);
    if (t->type == TRACK_AUDIO) Sequence_EvaluateAudioTrack(ctx, sequence, n, world, t, head, previousHead, direction);
    if (t->type == TRACK_SEQUENCE) {
      Sequence_EvaluateSequenceTrack(ctx, sequence, n, world, t, head, previousHead, direction, 1, recomputed, force);
    }
    if (t->type == TRACK_INSTANCE) Sequence_EvaluateInstanceTrack(ctx, sequence, n, world, t, head);
    if (t->firstChild != nullptr) {
      // Passing recomputed as force makes the children sample again whenever this node did; their
      // inherited values would be stale otherwise.
      Sequence_EvaluateTracks(ctx, sequence, &n->activeTracks, n, world, t, t->firstChild, head, previousHead,
                              direction, recomputed);
    }
    for (int i = 0; i < 16; ++i) world[i] = saved[i];
    Sequence_PopDrawStack();
    slot = &n->next;
    slotOwner = n;
  }
}
