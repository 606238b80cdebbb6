// Which keyframes a sequence's head met during one step: binary searches over a store's frame
// order, one span at a time, and the split of a wrapped, looped or bounced step into two spans.
#include "runtime/Files/TimeLine/Keyframes.h"

namespace {

// The last index whose frame is <= x (or < x when `strict`), an unordered comparison counting
// as within; 0 when there is none.
int32_t LastAtOrBefore(KeyframeBase* const* kf, int32_t n, float x, bool strict) {
  int32_t low = 0, high = n, mid = n / 2;
  while (mid != low) {
    const float f = kf[mid]->frame;
    const bool after = strict ? f >= x : f > x;  // false for NaN: counts as within
    if (after) high = mid;
    else low = mid;
    mid = (low + high) / 2;
  }
  return low;
}

}  // namespace

bool IKeyframeStore::FindKeysInSpan(float a, float b, int32_t* outA, int32_t* outB, float direction,
                                    bool inclusiveEnds, float endFrame) const {
  const int32_t n = count;
  if (n == 0) return false;
  KeyframeBase* const* kf = keyframes;
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  const bool reversed = a > b;
  bool lowInclusive, highInclusive;
  if (direction > 0) {
    lowInclusive = true;
    highInclusive = inclusiveEnds && hi == endFrame;
  } else {
    highInclusive = true;
    lowInclusive = inclusiveEnds && lo == 0;
  }
  if (highInclusive ? kf[0]->frame > hi : kf[0]->frame >= hi) return false;
  if (!kf[n - 1]->stretch) {
    const float e = kf[n - 1]->frame + kf[n - 1]->length;
    if (lo > e || (!lowInclusive && e == lo)) return false;
  }
  int32_t first = LastAtOrBefore(kf, n, lo, false);
  const float e = kf[first]->frame + kf[first]->length;
  if (lo > e || (!lowInclusive && e == lo)) ++first;
  const int32_t last = LastAtOrBefore(kf, n, hi, !highInclusive);
  if (last < first) return false;
  *outA = reversed ? last : first;
  *outB = reversed ? first : last;
  return true;
}

bool IKeyframeStore::FindKeysInRange(int32_t mode, float inverseStep, float length, float from, float to,
                                     float direction, int32_t outStart[2], int32_t outEnd[2], bool inclusiveEnds,
                                     bool wrapped) const {
  outStart[0] = outStart[1] = outEnd[0] = outEnd[1] = -1;
  auto span = [&](float x, float y, int32_t slot, float d, bool inclusive, float end) {
    return FindKeysInSpan(x, y, &outStart[slot], &outEnd[slot], d, inclusive, end);
  };
  // The step ran to `turn` and went on from `restart` to `to`; the first span is skipped when
  // `skipFirst`.
  auto twoSpans = [&](float turn, float restart, float firstDirection, bool firstInclusive, float firstEnd,
                      bool skipFirst) {
    const bool r = skipFirst ? false : span(from, turn, 0, firstDirection, firstInclusive, firstEnd);
    return span(restart, to, 1, direction, inclusiveEnds, length) || r;
  };
  switch (mode) {
    case 0:
      return span(from, to, 0, direction, inclusiveEnds, length);
    case 1:
      if (direction > 0) {
        if (!wrapped && from <= to) return span(from, to, 0, direction, inclusiveEnds, length);
        return twoSpans(length, 0, direction, inclusiveEnds, length, inclusiveEnds && from == length);
      }
      if (!wrapped && to <= from) return span(from, to, 0, direction, inclusiveEnds, length);
      return twoSpans(0, length, direction, inclusiveEnds, length, inclusiveEnds && from == 0);
    case 2: {
      const float step = inverseStep > 0 ? 1 / inverseStep : 0;
      const float threshold = 0.99f * step;
      if (direction > 0) {
        if (!wrapped && from <= to && threshold <= to - from) return span(from, to, 0, direction, false, -1);
        return twoSpans(0, 0, -direction, false, -1, inclusiveEnds && from <= 0);
      }
      if (!wrapped && to <= from && threshold <= from - to) return span(from, to, 0, direction, false, -1);
      return twoSpans(length, length, -direction, false, -1, inclusiveEnds && from >= length);
    }
    default:
      return false;
  }
}
