// Real and colour tracks: their keys (plain values or curves) become one sorted sample row per
// channel, rebuilt only when the keys or curves changed; a lookup is a binary search in a row.
#include <type_traits>

#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The key a keyframe gives a row: the row's channel, else the first key in map order (for real
// tracks only when it has a curve).
template <typename K>
K* RowKey(Keyframe<K>* keyframe, int32_t row, bool firstOnlyWithCurve) {
  // A real row without a key of its own borrows a curve key only, so a plain value stays on its
  // own channel. A colour row takes any first key, since one packed colour holds all four
  // channels.
  if (keyframe->channels == nullptr) return nullptr;
  if (auto* cell = keyframe->channels->Find(row)) {
    if (cell->value != nullptr) return cell->value;
  }
  auto* first = keyframe->GetFirstChannel();
  K* key = first != nullptr ? first->value : nullptr;
  if (key == nullptr) return nullptr;
  const bool hasCurve = key->curveIndex != -1 || key->embeddedCurve != nullptr;
  return !firstOnlyWithCurve || hasCurve ? key : nullptr;
}

bool HasCurve(const CCurveTrackKey* key) { return key->curveIndex != -1 || key->embeddedCurve != nullptr; }

// The curve's channel samples for a row, placed from x0 over xs and scaled by ys.
void AppendCurve(CSequenceParameterTrack* track, int32_t row, CAnimCurve* curve, float x0, float xs, float ys) {
  const int32_t c = curve->channelCount;
  if (c == 0) return;
  // Rows past the curve's last channel share that channel: with a single channel, all four colour
  // rows read it.
  CAnimCurveChannel* channel = curve->Channel(row < c ? row : c - 1);
  if (channel == nullptr) return;
  // The samples and their count are current only after this, so it must come before the loop.
  if (channel->NeedsRebuild()) channel->RebuildSamples();
  for (int32_t i = 0; i < channel->sampleCount; ++i) {
    track->AddRowSample(row, x0 + channel->samples[i].x * xs, channel->samples[i].y * ys);
  }
}

// Row 0 is the top byte and rows 1 to 3 run up from the lowest, so 0xFF000080 gives 1.0 in row 0,
// about 0.5 in row 1 and 0 in the others. EvaluateColour packs the bytes in the same order, and
// the two must change together.
float ColourChannel(uint32_t colour, int32_t channel) {
  switch (channel) {
    case 0: return float((colour >> 24) & 0xFF) / 255.0f;
    case 1: return float(colour & 0xFF) / 255.0f;
    case 2: return float((colour >> 8) & 0xFF) / 255.0f;
    case 3: return float((colour >> 16) & 0xFF) / 255.0f;
    default: return 0;
  }
}

// Appends one row's samples, keyframe by keyframe in store order. Nothing sorts the row
// afterwards, so the search in SampleChannel depends on that order.
template <typename K>
void BuildRow(CSequenceParameterTrack* track, CKeyFrameStore<K>* store, int32_t row, float length, bool colour) {
  const float X = length + 1;
  for (int32_t i = 0; i < store->GetCount(); ++i) {
    Keyframe<K>* kf = store->KeyframeAt(i);
    K* key = RowKey(kf, row, !colour);
    if (key == nullptr) continue;
    const bool last = i == store->GetCount() - 1;
    const float frame = kf->frame;
    if (HasCurve(key)) {
      float span = kf->length;
      // A stretched curve fills the time up to the next keyframe, or up to length + 1 when it is
      // the last one. Starting at 10 with the next at 40, span is 30 whatever kf->length says.
      if (kf->stretch) {
        if (last) {
          if (X <= 0) continue;
          span = X - frame;
        } else if (store->KeyframeAt(i + 1)->frame > frame) {
          span = store->KeyframeAt(i + 1)->frame - frame;
        }
      }
      CAnimCurve* curve = key->hasEmbeddedCurve ? key->embeddedCurve : CSequenceManager::GetAnimCurve(key->curveIndex);
      if (curve == nullptr) {
        if (g_DebugConsole) g_DebugConsole->Output("Could not find anim curve.\n");
        continue;
      }
      AppendCurve(track, row, curve, frame, span, colour ? 1.0f / 255.0f : 1.0f);
      continue;
    }
    float value;
    if constexpr (std::is_same_v<K, CColorTrackKey>) value = ColourChannel(key->colour, row);
    else value = key->value;
    track->AddRowSample(row, frame, value);
    const float closing = colour ? 1.0f : 0.0f;  // colour rows close one frame earlier
    // A plain value gets a second sample at its end, so that interpolation holds it level until
    // then instead of sloping from its first frame. With keyframes at 10 and 20, a stretched real
    // value gets samples at 10 and 20, a colour at 10 and 19.
    if (kf->stretch && !last) {
      const float next = store->KeyframeAt(i + 1)->frame;
      if (next > frame + 1) track->AddRowSample(row, next - closing, value);
    } else if (kf->stretch && last) {
      if (X - frame > 1) track->AddRowSample(row, X, value);
    } else if (!kf->stretch && kf->length > 1) {
      track->AddRowSample(row, frame + kf->length - closing, value);
    }
  }
}

}  // namespace

CSequenceParameterTrack::~CSequenceParameterTrack() {
  for (int32_t i = 0; i < rowCount; ++i) {
    if (rows[i].samples != nullptr) KV_FREE(rows[i].samples);
  }
  if (rows != nullptr) KV_FREE(rows);
}

void CSequenceParameterTrack::EnsureRows(int32_t row) {
  if (row < rowCount) return;
  rows = static_cast<ParameterRow*>(KV_REALLOC(rows, sizeof(ParameterRow) * size_t(row + 1)));
  // Reallocated memory holds no valid rows yet, so the new ones are set before rowCount covers
  // them.
  for (int32_t i = rowCount; i <= row; ++i) rows[i] = ParameterRow{};
  rowCount = row + 1;
}

void CSequenceParameterTrack::AddRowSample(int32_t row, float frame, float value) {
  // This may move the rows array, so the reference below is taken only afterwards.
  EnsureRows(row);
  ParameterRow& r = rows[row];
  if (r.count < 0) r.count = 0;
  if (r.count == r.capacity) {
    r.capacity = r.capacity == 0 ? 4 : r.capacity * 2;
    r.samples = static_cast<ParameterRow::Sample*>(KV_REALLOC(r.samples, sizeof(ParameterRow::Sample) * size_t(r.capacity)));
  }
  r.samples[r.count++] = {frame, value};
}

void CSequenceParameterTrack::BuildChannelSamples(int32_t row, float sequenceLength) {
  EnsureRows(row);
  // Dropping the count keeps the allocation for the refill, and leaves the row empty rather than
  // stale if the link check below returns.
  rows[row].count = 0;
  CSequenceBaseTrack* end = ResolveLinkEnd();
  if (end->type != type) return;  // a link to a track of another kind gives no keys
  if (type == TRACK_REAL) {
    BuildRow(this, static_cast<CSequenceRealTrack*>(end)->keyframeStore, row, sequenceLength, false);
  } else if (type == TRACK_COLOUR) {
    BuildRow(this, static_cast<CSequenceColorTrack*>(end)->keyframeStore, row, sequenceLength, true);
  }
}

int64_t CSequenceParameterTrack::GetStoreStamp() {
  IKeyframeStore* store = ResolveKeyframeStore();
  if (store == nullptr) return -1;
  store->IsChangedSince(0);  // folds the keys' and curves' stamps in
  return store->changeStamp;
}

bool CSequenceParameterTrack::CurveChangedSince(int64_t stamp) {
  IKeyframeStore* store = ResolveKeyframeStore();
  return store != nullptr && store->IsChangedSince(stamp);
}

bool CSequenceParameterTrack::SampleChannel(int32_t row, float x, float sequenceLength, float* out) {
  bool rebuild = row >= rowCount || rows[row].count <= 0;
  // The store is asked only when the global counter has moved since the last check, so repeated
  // lookups with nothing changed cost just the search.
  if (!rebuild && checkedStamp < g_SequenceChangeCounter) {
    rebuild = CurveChangedSince(changeStamp);
    checkedStamp = g_SequenceChangeCounter;
  }
  if (rebuild) {
    // The track has one changeStamp for all its rows, so the rows in use are rebuilt together;
    // refreshing just the requested one would advance the stamp and leave the others stale. A row
    // at -1 is skipped until it is itself asked for.
    const int32_t n = rowCount > row + 1 ? rowCount : row + 1;
    for (int32_t i = 0; i < n; ++i) {
      if (i >= rowCount || rows[i].count != -1 || i == row) BuildChannelSamples(i, sequenceLength);
    }
    const int64_t storeStamp = GetStoreStamp();
    if (storeStamp > changeStamp) changeStamp = storeStamp;
  }
  const ParameterRow& r = rows[row];
  const int32_t n = r.count;
  if (n <= 0) return false;
  const ParameterRow::Sample* s = r.samples;
  if (x < s[0].frame) {
    *out = s[0].value;
    return true;
  }
  if (x > s[n - 1].frame) {
    *out = s[n - 1].value;
    return true;
  }
  int32_t lo = 0, hi = n - 1;  // the last sample with frame <= x
  while (lo < hi) {
    // Rounding up keeps mid above lo, so lo = mid shrinks the range; with lo 3 and hi 4, rounding
    // down could loop forever. Of samples sharing a frame the last one wins, so a new keyframe
    // takes over on its own frame.
    const int32_t mid = (lo + hi + 1) / 2;
    if (s[mid].frame <= x) lo = mid;
    else hi = mid - 1;
  }
  if (interpolation != 0 && lo < n - 1) {
    const float width = s[lo + 1].frame - s[lo].frame;
    const float w = width != 0 ? (x - s[lo].frame) / width : 0;
    *out = s[lo].value + (s[lo + 1].value - s[lo].value) * w;
  } else {
    *out = s[lo].value;
  }
  return true;
}

namespace {

bool Usable(CSequenceParameterTrack* track) {
  if (track->FindTag(TAG_DISABLE) != nullptr) return false;
  IKeyframeStore* store = track->GetKeyframeStore();
  return store != nullptr && store->GetCount() > 0;
}

}  // namespace

bool CSequenceParameterTrack::Evaluate(int32_t channel, float position, float sequenceLength, float* out) {
  return Usable(this) && SampleChannel(channel, position, sequenceLength, out);
}

bool CSequenceParameterTrack::EvaluateColour(float position, float sequenceLength, uint32_t* out) {
  if (!Usable(this)) return false;
  uint32_t bytes[4];
  for (int32_t c = 0; c < 4; ++c) {
    float v = 1.0f;
    // One channel without samples fails the whole colour, and the output is left untouched.
    if (!SampleChannel(c, position, sequenceLength, &v)) return false;
    const auto n = int32_t(v * 255.0f);
    bytes[c] = n >= 0 && n <= 254 ? uint32_t(n) : 255u;
  }
  *out = bytes[0] << 24 | bytes[3] << 16 | bytes[2] << 8 | bytes[1];
  return true;
}

// Area under the row from a to b: the first value held before the first sample, the segments
// clipped to the range, the last value held after the last sample. Linear samples (0, 2) and (10,
// 4) from 5 to 15 give 17.5 + 20 = 37.5. The row is read as it stands, so SampleChannel must have
// built it.
bool CSequenceParameterTrack::IntegrateChannel(int32_t row, float a, float b, float* out) {
  IKeyframeStore* store = ResolveKeyframeStore();
  if (FindTag(TAG_DISABLE) != nullptr || store == nullptr || store->GetCount() == 0 || row >= rowCount) return false;
  const ParameterRow& r = rows[row];
  const int32_t n = r.count;
  if (n <= 0) return false;
  const ParameterRow::Sample* s = r.samples;
  if (b - a <= 0) {
    *out = 0;
    return true;
  }
  if (n == 1) {
    *out = (b - a) * s[0].value;
    return true;
  }
  double sum = 0;
  const float before = (s[0].frame < b ? s[0].frame : b) - a;
  if (before > 0) sum += double(before) * s[0].value;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const float x0 = s[i].frame, x1 = s[i + 1].frame;
    const float from = x0 > a ? x0 : a;
    const float to = x1 < b ? x1 : b;
    if (to <= from) continue;
    if (interpolation == 1 && x1 > x0) {
      const float slope = (s[i + 1].value - s[i].value) / (x1 - x0);
      const float vFrom = s[i].value + slope * (from - x0);
      const float vTo = s[i].value + slope * (to - x0);
      sum += double(to - from) * (vFrom + vTo) * 0.5;
    } else {
      sum += double(to - from) * s[i].value;
    }
  }
  const float after = b - (s[n - 1].frame > a ? s[n - 1].frame : a);
  if (after > 0) sum += double(after) * s[n - 1].value;
  *out = sum > 0 ? float(sum) : 0.0f;
  return true;
}
