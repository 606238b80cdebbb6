// The fourteen track types: their ids and data-file names, the track classes with the keyframe
// store of their key kind, the tags a track may carry, and the parameter-name table that gives
// a named track its subType.
//
// Invariants:
// - A keyed track has its store from construction (write barrier on the track); the types 8-11
//   have none.
// - A track's tags map holds at most one tag per kind; the track owns the tags.
#pragma once
#include <cstdint>

#include "runtime/Files/TimeLine/Keyframes.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/TrackKeys.h"

enum TrackType : int32_t {
  TRACK_GRAPHIC = 1,
  TRACK_AUDIO = 2,
  TRACK_REAL = 3,
  TRACK_COLOUR = 4,
  TRACK_BOOL = 5,
  TRACK_STRING = 6,
  TRACK_SEQUENCE = 7,
  TRACK_CLIP_MASK = 8,
  TRACK_CLIP_MASK_MASK = 9,
  TRACK_CLIP_MASK_SUBJECT = 10,
  TRACK_GROUP = 11,
  TRACK_SPRITE_FRAMES = 13,
  TRACK_INSTANCE = 14,
  TRACK_TEXT = 17,
};

constexpr int32_t TAG_LINK = 0;
constexpr int32_t TAG_INVISIBLE = 1;
constexpr int32_t TAG_DISABLE = 2;

struct TrackTag {
  explicit TrackTag(int32_t kind) : kind(kind) {}
  virtual ~TrackTag() = default;
  int32_t kind;
};

struct TagLink : TrackTag {
  explicit TagLink(int32_t trackId) : TrackTag(TAG_LINK), linkedTrackId(trackId) {}
  ~TagLink() override { linkedTrack = nullptr; }
  int32_t linkedTrackId;
  CSequenceBaseTrack* linkedTrack = nullptr;  // filled when the link is first resolved
};

template <typename K, int32_t Type, typename Base = CSequenceBaseTrack>
class CSequenceKeyedTrack : public Base {
 public:
  using Key = K;
  CSequenceKeyedTrack();
  IKeyframeStore* GetKeyframeStore() override { return keyframeStore; }
  CKeyFrameStore<K>* keyframeStore = nullptr;
};

// One channel's samples: (frame, value) points in frame order; count -1 until first built.
struct ParameterRow {
  int32_t count = -1;
  int32_t capacity = 0;
  struct Sample {
    float frame, value;
  }* samples = nullptr;
};

// Real and colour tracks: their keys turned into one sample row per channel, rebuilt only when
// the keys or their curves changed (ParameterTracks.cpp).
class CSequenceParameterTrack : public CSequenceBaseTrack {
 public:
  ~CSequenceParameterTrack() override;
  // A real track's channel at a frame, and a colour track's packed colour 0xAABBGGRR; false
  // (out untouched) when the track is disabled or has no keys.
  bool Evaluate(int32_t channel, float position, float sequenceLength, float* out);
  bool EvaluateColour(float position, float sequenceLength, uint32_t* out);
  bool SampleChannel(int32_t row, float position, float sequenceLength, float* out);
  // The area under a row's samples from frame a to frame b (floored at 0).
  bool IntegrateChannel(int32_t row, float a, float b, float* out);
  void BuildChannelSamples(int32_t row, float sequenceLength);
  bool CurveChangedSince(int64_t stamp);
  int64_t GetStoreStamp();
  void AddRowSample(int32_t row, float frame, float value);
  // Rows 0 .. row exist afterwards (new ones with count -1).
  void EnsureRows(int32_t row);

  int32_t interpolation = 0;
  int32_t rowCount = 0;
  ParameterRow* rows = nullptr;
};

class CSequenceClipMaskTrack : public CSequenceBaseTrack {
 public:
  CSequenceClipMaskTrack();
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  CSequenceBaseTrack* maskTrack = nullptr;
  CSequenceBaseTrack* subjectTrack = nullptr;
};

using CSequenceGraphicTrack = CSequenceKeyedTrack<CGraphicTrackKey, TRACK_GRAPHIC>;
using CSequenceAudioTrack = CSequenceKeyedTrack<CAudioTrackKey, TRACK_AUDIO>;
using CSequenceRealTrack = CSequenceKeyedTrack<CRealTrackKey, TRACK_REAL, CSequenceParameterTrack>;
using CSequenceColorTrack = CSequenceKeyedTrack<CColorTrackKey, TRACK_COLOUR, CSequenceParameterTrack>;
using CSequenceBoolTrack = CSequenceKeyedTrack<CBoolTrackKey, TRACK_BOOL>;
using CSequenceStringTrack = CSequenceKeyedTrack<CStringTrackKey, TRACK_STRING>;
using CSequenceSequenceTrack = CSequenceKeyedTrack<CSequenceTrackKey, TRACK_SEQUENCE>;
using CSequenceSpriteFramesTrack = CSequenceKeyedTrack<CSpriteFramesTrackKey, TRACK_SPRITE_FRAMES>;
using CSequenceInstanceTrack = CSequenceKeyedTrack<CInstanceTrackKey, TRACK_INSTANCE>;
using CSequenceTextTrack = CSequenceKeyedTrack<CTextTrackKey, TRACK_TEXT>;

// The keys a track reads: the store of the end of its link chain, when that end is a track of the
// same type; null otherwise.
template <typename Track>
auto* Track_KeysOf(CSequenceBaseTrack* track) {
  CSequenceBaseTrack* end = track->ResolveLinkEnd();
  return end->type == track->type ? static_cast<Track*>(end)->keyframeStore : nullptr;
}

// The key of a keyframe's first channel in use; null for none (or no keyframe).
template <typename K>
K* Keyframe_FirstKey(const Keyframe<K>* keyframe) {
  auto* cell = keyframe != nullptr ? keyframe->GetFirstChannel() : nullptr;
  return cell != nullptr ? cell->value : nullptr;
}

// The type whose data-file name (after the two-character prefix) is exactly `name`; 0 for none.
int32_t Track_TypeFromName(const char* name);
// A new track of the type; null for an id that names no type.
CSequenceBaseTrack* Track_Create(int32_t type);
// The parameter id of a track name (names compared ignoring case); 0 for null or unlisted.
int32_t Track_ParameterIdFromName(const char* name);
