// Timelines applied at a time with an alpha (linear, stepped and bezier curves between keys), and
// the animation state: tracks, loops, mixing between named pairs and the event listener.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Animation/SkeletonKit.h"

namespace {

// The key at or before `time` (-1 before the first).
int KeyAt(const std::vector<float>& times, float time) {
  // The times must be in ascending order. upper_bound finds the first key after the time, so with
  // keys 0, 1, 2 a time of 1 gives index 2, less one is key 1. Of keys with equal times the last
  // one wins.
  const auto it = std::upper_bound(times.begin(), times.end(), time);
  return int(it - times.begin()) - 1;
}

// The bezier's y at x = p, with x(t) solved by bisection (x is monotonic for valid curves).
float Bezier(const spCurve& c, float p) {
  float lo = 0, hi = 1, t = p;
  auto at = [](float t, float a, float b) {
    const float u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
  };
  // Each pass halves the interval, so 24 passes pin t down to about 2^-24, close to what a float
  // can hold in this range.
  for (int i = 0; i < 24; ++i) {
    t = (lo + hi) * 0.5f;
    if (at(t, c.cx1, c.cx2) < p) lo = t;
    else hi = t;
  }
  return at(t, c.cy1, c.cy2);
}

// Interpolated values of the timeline at `time` into out[stride]; false before the first key.
bool Sample(const spTimeline& t, float time, float* out) {
  const int k = KeyAt(t.times, time);
  // Returning false tells ApplyTimeline to leave the bone or slot as it is until the first key is
  // reached.
  if (k < 0) return false;
  const float* a = &t.values[size_t(k) * size_t(t.stride)];
  // The last key holds its values from then on. It is tested first, so neither a following key nor
  // a curve entry is read for it. Curve type 1 is stepped and holds the key's values until the
  // next one.
  if (size_t(k) + 1 >= t.times.size() || t.curves[size_t(k)].type == 1) {
    std::copy(a, a + t.stride, out);
    return true;
  }
  const float* b = a + t.stride;
  const float span = t.times[size_t(k) + 1] - t.times[size_t(k)];
  // KeyAt puts the time before the next key, so p runs from 0 up to but not including 1.
  float p = span > 0 ? (time - t.times[size_t(k)]) / span : 1;
  if (t.curves[size_t(k)].type == 2) p = Bezier(t.curves[size_t(k)], p);
  for (int i = 0; i < t.stride; ++i) {
    float d = b[i] - a[i];
    // This brings the difference into -180 to 180. From 5 to 355 degrees, d = 350, floor(350 / 360
    // + 0.5) = 1, and d becomes -10, so the bone turns back 10 degrees instead of nearly a full
    // circle.
    if (t.type == SP_TIMELINE_ROTATE) d -= 360 * std::floor(d / 360 + 0.5f);  // the short way round
    out[i] = a[i] + d * p;
  }
  return true;
}

float Mix(float from, float to, float alpha) { return from + (to - from) * alpha; }

void ApplyTimeline(const spTimeline& t, spSkeleton* sk, float time, float alpha) {
  // Room for the widest timeline, the two-colour one: four values for the light colour and three
  // for the dark. A timeline's stride must not exceed 7, since Sample writes that many floats.
  float v[7];
  if (t.type == SP_TIMELINE_ATTACHMENT) {
    const int k = KeyAt(t.times, time);
    if (k < 0 || alpha < 1) return;  // attachments switch only at full weight
    spSlot& slot = sk->slots[size_t(t.target)];
    const std::string& name = t.names[size_t(k)];
    // An empty name is a key that clears the slot.
    slot.attachment = name.empty() ? nullptr : spSkeleton_getAttachment(sk, t.target, name.c_str());
    return;
  }
  if (t.type == SP_TIMELINE_DRAWORDER) {
    const int k = KeyAt(t.times, time);
    if (k < 0 || alpha < 1) return;
    const std::vector<int>& order = t.drawOrders[size_t(k)];
    // An empty order stands for the setup order 0, 1, 2 and so on. Any other order needs at least
    // one entry per slot in the skeleton's draw order.
    for (size_t i = 0; i < sk->drawOrder.size(); ++i) sk->drawOrder[i] = order.empty() ? int(i) : order[i];
    return;
  }
  if (t.type == SP_TIMELINE_EVENT || !Sample(t, time, v)) return;
  // The range test relies on the bone timelines being neighbours in the enum. Whatever passes it
  // is handled as a slot colour below.
  if (t.type >= SP_TIMELINE_ROTATE && t.type <= SP_TIMELINE_SHEAR) {
    spBone& b = sk->bones[size_t(t.target)];
    const spBoneData& d = *b.data;
    switch (t.type) {
      case SP_TIMELINE_ROTATE: {
        // Keys are offsets from the setup pose, and r is the turn still needed from the current
        // rotation, wrapped the short way. With setup 0, key 170 and current -170, r = 340 becomes
        // -20, so alpha 0.5 gives -180 and not 0.
        float r = d.rotation + v[0] - b.rotation;
        r -= 360 * std::floor(r / 360 + 0.5f);
        b.rotation += r * alpha;
        break;
      }
      case SP_TIMELINE_TRANSLATE:
        b.x = Mix(b.x, d.x + v[0], alpha), b.y = Mix(b.y, d.y + v[1], alpha);
        break;
      case SP_TIMELINE_SCALE:
        // Scale keys multiply the setup scale, while translate and shear keys add to the setup
        // value.
        b.scaleX = Mix(b.scaleX, d.scaleX * v[0], alpha), b.scaleY = Mix(b.scaleY, d.scaleY * v[1], alpha);
        break;
      default:
        b.shearX = Mix(b.shearX, d.shearX + v[0], alpha), b.shearY = Mix(b.shearY, d.shearY + v[1], alpha);
        break;
    }
    return;
  }
  spSlot& s = sk->slots[size_t(t.target)];
  // Colour keys hold final values, not offsets from the setup colour.
  s.color = spColor{Mix(s.color.r, v[0], alpha), Mix(s.color.g, v[1], alpha), Mix(s.color.b, v[2], alpha),
                    Mix(s.color.a, v[3], alpha)};
  if (t.type == SP_TIMELINE_TWOCOLOR) {
    s.dark = spColor{Mix(s.dark.r, v[4], alpha), Mix(s.dark.g, v[5], alpha), Mix(s.dark.b, v[6], alpha), 1};
  }
}

// Event keys with lastTime < time <= current, in animation time (a wrap covers both ends).
void CollectEvents(const spTimeline& t, float lastTime, float time, float duration,
                   std::vector<const spEvent*>* out) {
  auto range = [&](float from, float to, bool includeFrom) {
    for (const spEvent& e : t.events) {
      if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) out->push_back(&e);
    }
  };
  // A last time past the current one means the animation wrapped. With duration 2, last 1.9 and
  // time 0.1, events in (1.9, 2] come first, then those in [0, 0.1]. The start is included there
  // because a key at 0 belongs to the new round.
  if (lastTime > time) {
    range(lastTime, duration, false);
    range(0, time, true);
  } else {
    range(lastTime, time, false);
  }
}

float AnimationTime(const spTrackEntry* e, float trackTime) {
  const float duration = e->animation ? e->animation->duration : 0;
  if (duration <= 0) return 0;
  // A loop folds the time back, so at duration 2 a track time of 5 gives 1. Without a loop the
  // time stops at the end and the last pose is held.
  return e->loop ? std::fmod(trackTime, duration) : std::min(trackTime, duration);
}

void DisposeEntry(spTrackEntry* e) {
  while (e != nullptr) {
    // The link is read before the delete, because the entry that holds it is gone afterwards. The
    // whole mixingFrom chain is freed.
    spTrackEntry* from = e->mixingFrom;
    delete e;
    e = from;
  }
}

}  // namespace

void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float lastTime, float time, bool loop,
                       std::vector<const spEvent*>* events, float alpha) {
  if (animation == nullptr) return;
  if (loop && animation->duration > 0) {
    time = std::fmod(time, animation->duration);
    // A negative last time is kept as it is, so a key at time 0 still counts as passed on the
    // first call.
    if (lastTime > 0) lastTime = std::fmod(lastTime, animation->duration);
  }
  for (const spTimeline& t : animation->timelines) {
    if (t.type == SP_TIMELINE_EVENT) {
      if (events) CollectEvents(t, lastTime, time, animation->duration, events);
    } else {
      ApplyTimeline(t, skeleton, time, alpha);
    }
  }
}

spAnimationStateData* spAnimationStateData_create(spSkeletonData* data) {
  auto* d = new spAnimationStateData();
  d->skeletonData = data;
  return d;
}
void spAnimationStateData_dispose(spAnimationStateData* data) { delete data; }

bool spAnimationStateData_setMixByName(spAnimationStateData* data, const char* from, const char* to, float duration) {
  const spAnimation* a = spSkeletonData_findAnimation(data->skeletonData, from);
  const spAnimation* b = spSkeletonData_findAnimation(data->skeletonData, to);
  if (a == nullptr || b == nullptr) return false;
  // A pair is stored once and a repeated call overwrites its duration. The order matters: a mix
  // from a to b says nothing about b to a.
  for (auto& m : data->mixes) {
    if (m.from == a && m.to == b) {
      m.duration = duration;
      return true;
    }
  }
  data->mixes.push_back({a, b, duration});
  return true;
}

float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from, const spAnimation* to) {
  for (const auto& m : data->mixes) {
    if (m.from == from && m.to == to) return m.duration;
  }
  return data->defaultMix;
}

spAnimationState* spAnimationState_create(spAnimationStateData* data) {
  if (data == nullptr) return nullptr;
  auto* s = new spAnimationState();
  s->data = data;
  return s;
}

void spAnimationState_dispose(spAnimationState* state) {
  if (state == nullptr) return;
  for (spTrackEntry* e : state->tracks) DisposeEntry(e);
  delete state;
}

spTrackEntry* spAnimationState_getCurrent(spAnimationState* state, int track) {
  return track >= 0 && size_t(track) < state->tracks.size() ? state->tracks[size_t(track)] : nullptr;
}

namespace {

spTrackEntry* SetEntry(spAnimationState* state, int track, const spAnimation* animation, bool loop, float mix) {
  if (track < 0 || track > 1000) return nullptr;
  if (state->tracks.size() <= size_t(track)) state->tracks.resize(size_t(track) + 1, nullptr);
  // The reference is taken after the resize, which could move the array and leave an earlier one
  // dangling. It lets the code below replace the track's entry in place.
  spTrackEntry*& slot = state->tracks[size_t(track)];
  auto* e = new spTrackEntry();
  e->trackIndex = track;
  e->animation = animation;
  e->loop = loop;
  e->mixDuration = mix;
  if (slot != nullptr && mix > 0) {
    // Only the entry being left keeps mixing; older mixes end here.
    DisposeEntry(slot->mixingFrom);
    slot->mixingFrom = nullptr;
    // The new entry now owns the old one, which lives on until the mix ends or the track is
    // replaced or cleared.
    e->mixingFrom = slot;
  } else {
    DisposeEntry(slot);
  }
  slot = e;
  return e;
}

}  // namespace

spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int track, const spAnimation* animation,
                                            bool loop) {
  const spTrackEntry* current = spAnimationState_getCurrent(state, track);
  // Mixing needs an animation to leave. On an unused track, or one holding an empty entry, the new
  // animation starts at full weight.
  const float mix = current && current->animation ? spAnimationStateData_getMix(state->data, current->animation, animation) : 0;
  return SetEntry(state, track, animation, loop, mix);
}

spTrackEntry* spAnimationState_setEmptyAnimation(spAnimationState* state, int track, float mixDuration) {
  return SetEntry(state, track, nullptr, false, mixDuration);
}

void spAnimationState_clearTrack(spAnimationState* state, int track) {
  if (track < 0 || size_t(track) >= state->tracks.size()) return;
  DisposeEntry(state->tracks[size_t(track)]);
  state->tracks[size_t(track)] = nullptr;
}

void spAnimationState_update(spAnimationState* state, float delta) {
  std::vector<const spEvent*> events;
  for (size_t t = 0; t < state->tracks.size(); ++t) {
    spTrackEntry* e = state->tracks[t];
    if (e == nullptr) continue;
    if (e->mixingFrom != nullptr) {
      e->mixingFrom->trackTime += delta;
      e->mixTime += delta;
      // Once the mix time is up the old entry is freed, and spAnimationState_apply then gives the
      // new one full weight.
      if (e->mixTime >= e->mixDuration) {
        DisposeEntry(e->mixingFrom);
        e->mixingFrom = nullptr;
      }
    }
    // The first advance starts before time 0 so that a key at 0 fires.
    const float before = e->trackTime;
    const float last = e->trackLast < 0 ? -1 : AnimationTime(e, before);
    e->trackTime = std::max(0.0f, e->trackTime + delta);
    // A zero or negative step can move the track time, though not below 0, but fires no events and
    // leaves trackLast alone.
    if (delta <= 0) continue;
    e->trackLast = before;
    if (e->animation == nullptr || !state->listener) continue;
    const float now = AnimationTime(e, e->trackTime);
    events.clear();
    for (const spTimeline& tl : e->animation->timelines) {
      if (tl.type != SP_TIMELINE_EVENT) continue;
      const float from = last;
      // The wrap is found by counting whole rounds. With duration 1, a step from 0.9 to 1.1 goes
      // from round 0 to 1, and CollectEvents gets 0.9 and 0.1, which it reads as a wrap.
      const bool wrapped = e->loop && e->animation->duration > 0 &&
                           std::floor(e->trackTime / e->animation->duration) > std::floor(before / e->animation->duration);
      if (wrapped || now > from) CollectEvents(tl, from, now, e->animation->duration, &events);
    }
    // The listener runs only after all of this track's event timelines have been read, and gets
    // the events timeline by timeline.
    for (const spEvent* ev : events) state->listener(state, SP_ANIMATION_EVENT, e, ev);
  }
}

void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton) {
  for (spTrackEntry* e : state->tracks) {
    if (e == nullptr) continue;
    float alpha = 1;
    if (e->mixingFrom != nullptr && e->mixDuration > 0) {
      const spTrackEntry* from = e->mixingFrom;
      // The animation being left is posed first at full weight, so the new one blends away from
      // it. The time is already folded by AnimationTime, hence loop is false, and no events are
      // collected because spAnimationState_update reports them.
      spAnimation_apply(from->animation, skeleton, -1, AnimationTime(from, from->trackTime), false, nullptr, 1);
      alpha = std::min(1.0f, e->mixTime / e->mixDuration);
    }
    // Tracks are applied in index order, so a higher track overrides a lower one where both key
    // the same thing. During a mix alpha is under 1, so the new animation's attachment and draw
    // order keys wait for its end.
    spAnimation_apply(e->animation, skeleton, -1, AnimationTime(e, e->trackTime), false, nullptr, alpha);
  }
}
