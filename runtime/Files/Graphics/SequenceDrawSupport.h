// Shared by the sequence track drawers: the world transform changed for one scope, and the colour
// a track draws in.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"

class TrackEvalNode;
struct CLayerSequenceElement;

// Saves the world transform; once changed, it is restored when the scope ends.
class SequenceWorld {
 public:
  SequenceWorld() : saved_(g_Transforms[kTransformWorld]) {}
  ~SequenceWorld();
  SequenceWorld(const SequenceWorld&) = delete;
  SequenceWorld& operator=(const SequenceWorld&) = delete;
  // world = local x saved (a 4 x 4 row-vector matrix: local applies first).
  void Apply(const float local[16]);
  void Set(const Matrix4& world);
  const Matrix4& Saved() const { return saved_; }

 private:
  Matrix4 saved_;
  bool changed_ = false;
};

// The node's colour multiply plus add, times the element's blend colour (0xBBGGRR) and alpha.
void Sequence_TrackColour(const TrackEvalNode* node, const CLayerSequenceElement* element, uint32_t* colour,
                          float* alpha);

// The keyframe of a track of that class showing at the head (through the track's link), and its
// index; null when none does.
template <typename Track>
auto* Sequence_KeyframeAtHead(CSequenceBaseTrack* track, float head, const CSequence* sequence, int32_t* index) {
  auto* store = Track_KeysOf<Track>(track);
  *index = Keyframe_FindAt(store, head, sequence->length);
  return *index >= 0 ? store->KeyframeAt(*index) : nullptr;
}
