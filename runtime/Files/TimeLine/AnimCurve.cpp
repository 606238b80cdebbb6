/*
 * Evaluates animation curves by turning each channel's points into a list of x/y samples and
 * interpolating linearly between them. Evaluate asks NeedsRebuild whether the samples are out of
 * date, and RebuildSamples then fills them through AddSample in the way the channel's type
 * selects. Change stamps taken from g_SequenceChangeCounter decide what is stale. Curves refer to
 * channels and channels to points; each holder frees its array of references, while the objects
 * themselves are left to the garbage collector.
 */
#include "runtime/Files/TimeLine/AnimCurve.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The catmull-rom working list, shared by every channel (main thread only). Freed with the
// curve table.
CurveSample* g_Working = nullptr;
int32_t g_WorkingCapacity = 0;

// Copies the pointers, not the objects. The setters call this before freeing their old array, so
// the source may be that same array.
template <typename T>
T** CopyReferences(T* const* from, int32_t count) {
  if (count <= 0) return nullptr;
  T** copy = static_cast<T**>(KV_ALLOC(sizeof(T*) * size_t(count)));
  std::memcpy(copy, from, sizeof(T*) * size_t(count));
  return copy;
}

template <typename T>
void QueueAll(T* const* objects, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (objects[i] != nullptr) KVObjectBase::QueueForMark(objects[i], false);
  }
}

}  // namespace

// Zeroing the capacity makes the next catmull-rom build allocate the list again.
void AnimCurve_FreeWorkingList() {
  if (g_Working != nullptr) KV_FREE(g_Working);
  g_Working = nullptr;
  g_WorkingCapacity = 0;
}

// --- Points ----------------------------------------------------------------------------------------

CCurvePoint::CCurvePoint() {
  objectKind = OBJECT_KIND_CURVE_POINT;
  CurvePoint_InitNativeClass(this);
}

// --- Channels --------------------------------------------------------------------------------------

CAnimCurveChannel::CAnimCurveChannel() {
  objectKind = OBJECT_KIND_ANIM_CURVE_CHANNEL;
  AnimCurveChannel_InitNativeClass(this);
}

CAnimCurveChannel::~CAnimCurveChannel() {
  Sequence_FreeName(&name);
  if (points != nullptr) KV_FREE(points);
  if (samples != nullptr) KV_FREE(samples);
}

// Points are queued only when the base Mark returns true. The samples are plain numbers and need
// no marking.
bool CAnimCurveChannel::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  QueueAll(points, pointCount);
  return true;
}

// One newer point is enough, since a rebuild covers them all and raises changeStamp to the newest
// point's stamp.
void CAnimCurveChannel::Recompute() {
  for (int32_t i = 0; i < pointCount; ++i) {
    if (points[i] != nullptr && points[i]->IsChangedSince(changeStamp)) {
      RebuildSamples();
      return;
    }
  }
}

void CAnimCurveChannel::SetPoints(CCurvePoint* const* newPoints, int32_t count) {
  CCurvePoint** copy = CopyReferences(newPoints, count);
  if (points != nullptr) KV_FREE(points);
  points = copy;
  pointCount = count;
  // The array is in place before the collector is told of each reference the channel now holds.
  for (int32_t i = 0; i < count; ++i) GC_WriteBarrier(this, points[i]);
  // Samples of the old points must go: with none left, NeedsRebuild returns true whatever the
  // stamps say.
  ClearSamples();
}

// Capacity grows 1, 2, 4, 8. Growing may move the block, so the returned pointer holds only until
// the next call.
CurveSample* CAnimCurveChannel::AddSample() {
  if (sampleCount == sampleCapacity) {
    sampleCapacity = sampleCapacity == 0 ? 1 : sampleCapacity * 2;
    samples = static_cast<CurveSample*>(KV_REALLOC(samples, sizeof(CurveSample) * size_t(sampleCapacity)));
  }
  CurveSample* sample = &samples[sampleCount++];
  sample->x = sample->y = 0;
  return sample;
}

bool CAnimCurveChannel::NeedsRebuild() {
  if (sampleCount == 0) return true;
  // The points are scanned at most once per counter value. After a scan at counter 10, later calls
  // return here until a change moves the counter on.
  if (checkedStamp >= g_SequenceChangeCounter) return false;
  bool changed = false;
  for (int32_t i = 0; i < pointCount && !changed; ++i) {
    changed = points[i] != nullptr && points[i]->IsChangedSince(changeStamp);
  }
  checkedStamp = g_SequenceChangeCounter;
  return changed;
}

void CAnimCurveChannel::RebuildSamples() {
  ClearSamples();
  if (type == 1) {
    BuildCatmullRom();
  } else if (type == 2) {
    BuildBezier();
  } else {
    for (int32_t i = 0; i < pointCount; ++i) {
      if (points[i] == nullptr) continue;
      CurveSample* s = AddSample();
      s->x = points[i]->posx;
      s->y = points[i]->value;
    }
  }
  // Takes over the newest stamp among the points: with stamps 5, 9 and 7 and an own stamp of 6,
  // the channel ends at 9.
  for (int32_t i = 0; i < pointCount; ++i) {
    if (points[i] != nullptr && points[i]->changeStamp > changeStamp) changeStamp = points[i]->changeStamp;
  }
}

void CAnimCurveChannel::BuildBezier() {
  if (pointCount < 2) {
    g_DebugConsole->Output("Cannot evaluate bezier animation curve, a minimum of 2 points is required\n");
    return;
  }
  const int32_t steps = 2 * iterations;
  const float dt = steps > 0 ? 1.0f / float(steps) : 0.0f;
  // Each segment gives samples for t from 0 up to but not including 1, because its end is the next
  // segment's start; the last point is added after the loop. Three points with iterations 4 give 2
  // * 8 + 1 = 17 samples.
  for (int32_t i = 0; i + 1 < pointCount; ++i) {
    const CCurvePoint* p0 = points[i];
    const CCurvePoint* p3 = points[i + 1];
    // The handles are offsets from their own point: the out handle of the left point and the in
    // handle of the right one.
    const float c1x = p0->posx + p0->outDx, c1y = p0->value + p0->outDy;
    const float c2x = p3->posx + p3->inDx, c2y = p3->value + p3->inDy;
    for (int32_t j = 0; j < steps; ++j) {
      const float t = float(j) * dt, u = 1.0f - t;
      // The cubic Bernstein weights, which sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and
      // 0.125.
      const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      CurveSample* s = AddSample();
      s->x = a * p0->posx + b * c1x + c * c2x + d * p3->posx;
      s->y = a * p0->value + b * c1y + c * c2y + d * p3->value;
    }
  }
  CurveSample* last = AddSample();
  last->x = points[pointCount - 1]->posx;
  last->y = points[pointCount - 1]->value;
}

namespace {

// (sqrt of the squared distance) ^ 0.5, a zero distance counting as 0.0001.
double KnotInterval(const CurveSample& a, const CurveSample& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  float d = dx * dx + dy * dy;
  if (d == 0.0f) d = 0.0001f;
  return std::pow(std::sqrt(double(d)), 0.5);
}

// Callers pass weights that sum to 1, so the result lies on the line through a and b.
CurveSample Blend(double wa, const CurveSample& a, double wb, const CurveSample& b) {
  return CurveSample{float(wa * a.x + wb * b.x), float(wa * a.y + wb * b.y)};
}

}  // namespace

void CAnimCurveChannel::BuildCatmullRom() {
  const int32_t n = pointCount;
  if (n < 2) {
    g_DebugConsole->Output("Cannot evaluate catmull-rom animation curve, a minimum of 2 points is required\n");
    return;
  }
  float lo = FLT_MAX, hi = FLT_MIN;
  for (int32_t i = 0; i < n; ++i) {
    if (points[i]->value < lo) lo = points[i]->value;
    if (points[i]->value > hi) hi = points[i]->value;
  }
  float span = hi - lo;
  // A span of at least 1 avoids dividing by zero on a flat curve and leaves small ranges
  // unstretched. Values from 10 to 30 give lo 10 and span 20, so 20 is stored as 0.5 and comes
  // back as 0.5 * 20 + 10.
  if (!(span > 1.0f)) span = 1.0f;
  const float inverse = 1.0f / span;
  if (g_WorkingCapacity < n + 2) {
    g_WorkingCapacity = n + 2;
    g_Working = static_cast<CurveSample*>(KV_REALLOC(g_Working, sizeof(CurveSample) * size_t(g_WorkingCapacity)));
  }
  CurveSample* e = g_Working;
  for (int32_t i = 0; i < n; ++i) e[i + 1] = CurveSample{points[i]->posx, (points[i]->value - lo) * inverse};
  // Doubling the end points gives every segment two neighbours on each side. With two points the
  // list has four entries and one segment uses them all.
  e[0] = e[1];
  e[n + 1] = e[n];
  const int32_t k = iterations;
  for (int32_t s = 0; s + 1 < n; ++s) {
    const CurveSample &q0 = e[s], &q1 = e[s + 1], &q2 = e[s + 2], &q3 = e[s + 3];
    // Knots are running sums of the intervals. A doubled end point has distance 0, for which
    // KnotInterval gives 0.1, so the divisions below never see equal knots there.
    const double t0 = 0, t1 = KnotInterval(q0, q1), t2 = t1 + KnotInterval(q1, q2), t3 = t2 + KnotInterval(q2, q3);
    float previous = q1.x;
    for (int32_t j = 0; j < k; ++j) {
      // t starts at t1, where the blends reduce to q1, and stops short of t2, which is the next
      // segment's start.
      const double t = t1 + j * (t2 - t1) / k;
      const CurveSample a1 = Blend((t1 - t) / (t1 - t0), q0, (t - t0) / (t1 - t0), q1);
      const CurveSample a2 = Blend((t2 - t) / (t2 - t1), q1, (t - t1) / (t2 - t1), q2);
      const CurveSample a3 = Blend((t3 - t) / (t3 - t2), q2, (t - t2) / (t3 - t2), q3);
      const CurveSample b1 = Blend((t2 - t) / (t2 - t0), a1, (t - t0) / (t2 - t0), a2);
      const CurveSample b2 = Blend((t3 - t) / (t3 - t1), a2, (t - t1) / (t3 - t1), a3);
      const CurveSample c = Blend((t2 - t) / (t2 - t1), b1, (t - t1) / (t2 - t1), b2);
      float x = c.x;
      // Keeps x from running backwards or past the segment's end, as the search in Evaluate needs
      // ascending x. After 0.40, a computed 0.38 becomes 0.40; with q2.x at 0.50, 0.52 becomes
      // 0.50. The negated tests also replace a NaN.
      if (!(x > previous)) x = previous;
      if (!(q2.x > x)) x = q2.x;
      previous = x;
      CurveSample* out = AddSample();
      out->x = x;
      out->y = c.y * span + lo;
    }
  }
  // The last point is taken as it is, without rounding from the scaling. With iterations 0 it is
  // the only sample.
  CurveSample* last = AddSample();
  last->x = points[n - 1]->posx;
  last->y = points[n - 1]->value;
}

float CAnimCurveChannel::Evaluate(float x) {
  if (NeedsRebuild()) {
    RebuildSamples();
    // The newest stamp handed out so far: the counter's own value is the next change's stamp,
    // which must still count as newer than this build.
    changeStamp = g_SequenceChangeCounter - 1;
  }
  if (x < 0.0f) x = 0.0f;
  if (x > 1.0f) x = 1.0f;
  // Fewer than two samples: nothing to interpolate between.
  if (sampleCount == 0) return 0.0f;
  if (sampleCount == 1) return samples[0].y;
  // Narrows to neighbours lo and lo + 1, so mid + 1 is always a valid index. For samples at 0,
  // 0.25, 0.5, 0.75 and 1 and x = 0.6, mid goes 2, 3, 2 and samples 2 and 3 are used.
  int32_t lo = 0, hi = sampleCount - 1, mid = hi >> 1;
  while (mid != lo) {
    if (samples[mid].x <= x) lo = mid;
    else hi = mid;
    mid = (lo + hi) >> 1;
  }
  const CurveSample& a = samples[mid];
  const CurveSample& b = samples[mid + 1];
  // Avoids a division by zero, for instance when the last two samples share an x.
  if (a.x == b.x) return a.y;
  return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
}

// --- Curves ----------------------------------------------------------------------------------------

CAnimCurve::CAnimCurve() {
  objectKind = OBJECT_KIND_ANIM_CURVE;
  AnimCurve_InitNativeClass(this);
}

CAnimCurve::~CAnimCurve() {
  Sequence_FreeName(&name);
  if (channels != nullptr) KV_FREE(channels);
}

bool CAnimCurve::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  QueueAll(channels, channelCount);
  return true;
}

void CAnimCurve::PreFree() {
  // The manager drops its reference before the curve goes away, so that no lookup returns a freed
  // curve.
  CSequenceManager::ForgetAnimCurve(this);
  KVObjectBase::PreFree();
}

void CAnimCurve::Recompute() {
  // The stamp is read once, so every channel is compared with the same starting value even if
  // folding one raises the curve's own.
  const int64_t since = changeStamp;
  for (int32_t i = 0; i < channelCount; ++i) Sequence_FoldStamp(this, since, channels[i]);
}

// Works like SetPoints, but a curve has no samples of its own to clear.
void CAnimCurve::SetChannels(CAnimCurveChannel* const* newChannels, int32_t count) {
  CAnimCurveChannel** copy = CopyReferences(newChannels, count);
  if (channels != nullptr) KV_FREE(channels);
  channels = copy;
  channelCount = count;
  for (int32_t i = 0; i < count; ++i) GC_WriteBarrier(this, channels[i]);
}

bool AnimCurve_Exists(int32_t index) { return CSequenceManager::GetAnimCurve(index) != nullptr; }

// Empty slots and unnamed curves are skipped. When names repeat, the lowest index wins.
int32_t AnimCurve_Find(const char* name) {
  for (int32_t i = 0; i < CSequenceManager::AnimCurveCapacity(); ++i) {
    const CAnimCurve* curve = CSequenceManager::GetAnimCurve(i);
    if (curve != nullptr && curve->name != nullptr && std::strcmp(curve->name, name) == 0) return i;
  }
  return -1;
}

// The text belongs to the curve and is released with it. Null means either no curve at the index
// or a curve without a name.
const char* AnimCurve_GetName(int32_t index) {
  const CAnimCurve* curve = CSequenceManager::GetAnimCurve(index);
  return curve != nullptr ? curve->name : nullptr;
}
