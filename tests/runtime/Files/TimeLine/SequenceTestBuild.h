// Building sequences in code for the playback tests: tracks with keyframes of one or more channel
// keys, parameter sub-tracks, and a sequence element playing an instance of a sequence.
#pragma once
#include <initializer_list>
#include <utility>

#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace seq_test {

// A keyframe holding `key` under channel 0.
template <typename K>
K* AddKey(CKeyFrameStore<K>* store, float frame, float length, K* key, bool stretch = false) {
  auto* map = Keyframe_NewChannelMap<K>();
  key->channel = 0;
  map->Insert(0, key);
  store->AddKeyframe(frame, length, stretch, false, map);
  return key;
}

// A real keyframe with one value per channel (0, 1, ...).
inline void AddReals(CSequenceRealTrack* track, float frame, float length, std::initializer_list<float> values,
                     bool stretch = false) {
  auto* map = Keyframe_NewChannelMap<CRealTrackKey>();
  int32_t channel = 0;
  for (float v : values) {
    auto* key = new CRealTrackKey();
    key->channel = channel;
    key->value = v;
    map->Insert(channel++, key);
  }
  track->keyframeStore->AddKeyframe(frame, length, stretch, false, map);
}

inline CSequenceRealTrack* RealTrack(int32_t interpolation = 1, int32_t subType = 0) {
  auto* track = static_cast<CSequenceRealTrack*>(Track_Create(TRACK_REAL));
  track->interpolation = interpolation;
  track->subType = subType;
  return track;
}

inline void AddChild(CSequenceBaseTrack* parent, CSequenceBaseTrack* child) {
  child->parent = parent;
  child->next = nullptr;
  if (parent->lastChild != nullptr) parent->lastChild->next = child;
  else parent->firstChild = child;
  parent->lastChild = child;
}

// A parameter sub-track `subType` under `parent` with keyframes (frame, values...) linear.
inline CSequenceRealTrack* AddParameter(CSequenceBaseTrack* parent, int32_t subType,
                                        std::initializer_list<std::pair<float, std::initializer_list<float>>> keys) {
  CSequenceRealTrack* track = RealTrack(1, subType);
  for (const auto& [frame, values] : keys) AddReals(track, frame, 1, values);
  AddChild(parent, track);
  return track;
}

inline CSequence* MakeSequence(int32_t loopmode, float length, float speed, int32_t speedType,
                               std::initializer_list<CSequenceBaseTrack*> tracks) {
  CSequence* sequence = CSequenceManager::CreateSequence();
  sequence->loopmode = loopmode;
  sequence->length = length;
  sequence->playbackSpeed = speed;
  sequence->playbackSpeedType = speedType;
  sequence->SetTracks(tracks.begin(), int32_t(tracks.size()));
  return sequence;
}

// An element playing a new instance of the sequence (no layer).
struct Playing {
  CLayerSequenceElement element;
  CSequenceInstance* instance = nullptr;

  explicit Playing(const CSequence* sequence) {
    instance = CSequenceManager::CreateInstance();
    instance->sequenceIndex = sequence->index;
    element.kind = LAYER_ELEMENT_SEQUENCE;
    element.id = 7;
    element.sequence = sequence->index;
    element.sequenceInstance = instance->index;
  }
  ~Playing() { CSequenceManager::DestroyInstance(instance); }
  void Step(bool drawOnly = false) { CSequenceManager::UpdateElement(&element, drawOnly); }
  TrackEvalNode* Node() const { return instance->activeTracks; }
};

}  // namespace seq_test
