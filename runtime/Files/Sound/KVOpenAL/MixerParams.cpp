// Per source and block: listener-space geometry, distance attenuation, cone, doppler ratio and
// the panned gains per output slot.
#include <cmath>
#include <cstring>

#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"

namespace {

struct Vec3 {
  float x, y, z;
};

Vec3 Of(const float* v) { return {v[0], v[1], v[2]}; }
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Vec3 v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

// Unit length; a zero vector stays as it is.
Vec3 Normalise(Vec3 v) {
  const double length = Length(v);
  if (length <= 0.0) return v;
  return {float(v.x / length), float(v.y / length), float(v.z / length)};
}

float Power(float base, float exponent) { return float(std::pow(double(base), double(exponent))); }

// Distance gain under the source's model. Parameters a model can't use, and unknown models, give
// 1, no attenuation. The unclamped models can exceed 1 closer than the reference distance; the
// caller limits the result.
float Attenuation(const ALSourceRecord* s, float dist) {
  const float ref = s->referenceDistance;
  const float max = s->maxDistance;
  const float k = s->rolloffFactor;
  const float c = dist < ref ? ref : (dist > max ? max : dist);
  auto inverse = [&](float d) {
    // With ref 1 and k 1, distance 4 gives 1 / 4 = 0.25.
    const float q = ref + k * (d - ref);
    return ref > 0.0f && q > 0.0f ? ref / q : 1.0f;
  };
  auto linear = [&](float d) {
    // Avoids dividing by zero when the range is empty. Otherwise ref 10, max 110, k 1 and distance
    // 60 give 1 - 50 / 100 = 0.5.
    if (max == ref) return 1.0f;
    return 1.0f - k * ((d < max ? d : max) - ref) / (max - ref);
  };
  auto exponent = [&](float d) { return d > 0.0f && ref > 0.0f ? Power(d / ref, -k) : 1.0f; };
  // Falls from 1 at the reference distance to 0 at the maximum. Both callers first make sure that
  // 0 < ref < max, which keeps the divisions valid.
  auto fade = [&] { return Power((max - c) / (max - ref), c / max); };
  switch (s->distanceModel) {
    case AL_INVERSE_DISTANCE: return inverse(dist);
    case AL_INVERSE_DISTANCE_CLAMPED: return ref > max ? 1.0f : inverse(c);
    case AL_LINEAR_DISTANCE: return linear(dist);
    case AL_LINEAR_DISTANCE_CLAMPED: return ref > max ? 1.0f : linear(c);
    case AL_EXPONENT_DISTANCE: return exponent(dist);
    case AL_EXPONENT_DISTANCE_CLAMPED: return ref > max ? 1.0f : exponent(c);
    case AL_INVERSE_DISTANCE_FADE: {
      if (ref >= max || ref <= 0.0f) return 1.0f;
      const float q = ref + k * (c - ref);
      if (q <= 0.0f) return 1.0f;
      return fade() * (ref / q);
    }
    case AL_EXPONENT_DISTANCE_FADE:
      if (ref >= max || ref <= 0.0f) return 1.0f;
      return fade() * Power(c / ref, -k);
    default: return 1.0f;
  }
}

float Cone(const ALSourceRecord* s, Vec3 direction, Vec3 toListener) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos would give NaN;
  // hence the clamp below.
  const double cosine = Dot(direction, toListener);
  const float angle = float(std::acos(cosine < -1.0 ? -1.0 : (cosine > 1.0 ? 1.0 : cosine)) * 180.0 / 3.1415927);
  const float inner = s->coneInnerAngle;
  const float outer = s->coneOuterAngle;
  if (angle >= inner && angle <= outer) {
    // Linear between the two angles: inner 30, outer 90, outer gain 0.2 and angle 60 give 1 - 0.8
    // * 30 / 60 = 0.6. Equal angles skip the division.
    return outer > inner ? 1.0f + (s->coneOuterGain - 1.0f) * (angle - inner) / (outer - inner) : 1.0f;
  }
  return angle > outer ? s->coneOuterGain : 1.0f;
}

}  // namespace

void Mixer_ComputeSourceParams(const ALSourceRecord* s, const ALCcontext* context,
                               const ALCdevice_struct* device, float gain, MixParams* out,
                               int32_t panFlag) {
  Vec3 P = Of(s->position);
  Vec3 V = Of(s->velocity);
  Vec3 D = Of(s->direction);
  Vec3 listenerVelocity{0, 0, 0};
  // A relative source's vectors are already in listener space, and the listener's own velocity
  // stays zero for it.
  if (!s->sourceRelative) {
    const Vec3 at = Normalise(Of(context->listenerAt));
    const Vec3 up = Normalise(Of(context->listenerUp));
    const Vec3 right = Normalise(Cross(at, up));
    // Axes are x right, y up, z behind, so what lies ahead has negative z. Only the position is
    // shifted by the listener's; directions and velocities are just rotated.
    auto toListenerSpace = [&](Vec3 v) { return Vec3{Dot(v, right), Dot(v, up), -Dot(v, at)}; };
    P = toListenerSpace(Sub(P, Of(context->listenerPosition)));
    D = toListenerSpace(D);
    V = toListenerSpace(V);
    listenerVelocity = toListenerSpace(Of(context->listenerVelocity));
  }
  const Vec3 L = Normalise(Vec3{-P.x, -P.y, -P.z});
  D = Normalise(D);
  const float dist = float(Length(P));

  float dry = gain * Attenuation(s, dist) * Cone(s, D, L);
  // The minimum is applied last, so it wins over a smaller maximum. Listener gain comes after both
  // limits, so a listener gain of 0 silences even a source with a minimum gain.
  if (dry > s->maxGain) dry = s->maxGain;
  if (dry < s->minGain) dry = s->minGain;
  dry *= context->listenerGain;

  const int32_t N = device->pannedSlotCount < AL_MAX_OUTPUT_SLOTS ? device->pannedSlotCount : AL_MAX_OUTPUT_SLOTS;
  if (s->flatOutput) {
    out->dopplerRatio = 1.0f;
    for (int32_t i = 0; i < N; ++i) out->gains[i] = dry;
    return;
  }

  const float F = s->dopplerFactor * context->dopplerFactor;
  if (F == 0.0f) {
    out->dopplerRatio = 1.0f;
  } else {
    const float H = context->speedOfSound * context->dopplerVelocity;
    const float vmax = H / F;
    // A speed of vmax or more becomes vmax - 1, which for positive F leaves H - F * v equal to F
    // rather than zero or negative.
    auto limit = [vmax](float v) { return v >= vmax ? vmax - 1.0f : (v <= -vmax ? 1.0f - vmax : v); };
    const float vs = limit(Dot(V, L));
    const float vl = limit(Dot(listenerVelocity, L));
    // Speeds are measured from source towards listener. With H 340, F 1 and a still listener, a
    // source approaching at 34 gives 340 / 306 = 1.11, a higher pitch.
    out->dopplerRatio = (H - F * vl) / (H - F * vs);
  }

  // Inside the reference distance the vector stays shorter than 1, which shrinks dir and blends
  // the sound into all slots, so it doesn't jump sides as it passes the listener.
  const float len = dist > s->referenceDistance ? dist : s->referenceDistance;
  float x = P.x;
  float z = P.z;
  if (len > 0.0f) {
    x = P.x / len;
    z = P.z / len;
  }
  const int32_t index = Mixer_PanTableIndex(-z, x);
  const float dir = float(std::sqrt(double(x) * x + double(z) * z));
  // With reference distance 10, a source 5 to the right has dir 0.5; in stereo each slot gets 0.5
  // / 1.414 = 0.354 on top of its panned half. Height counts as undirected too, as only x and z
  // enter dir.
  const float ambient = N > 0 ? (1.0f - dir) / float(std::sqrt(double(N))) : 0.0f;
  std::memset(out->gains, 0, sizeof out->gains);
  for (int32_t i = 0; i < N; ++i) {
    const int32_t ch = device->slotChannels[i];
    // The LFE channel belongs to no layout's speakers, so its table entry is 0 and it takes the
    // unpanned gain instead.
    out->gains[i] = (ch == SPEAKER_LFE || panFlag == 0)
                        ? dry
                        : dry * (dir * device->panTable[index][ch] + ambient);
  }
}
