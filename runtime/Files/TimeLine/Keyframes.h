// Keyframes and keyframe stores. A keyframe covers the frames from `frame` to frame + length and
// holds one key per channel; a store keeps a track's (or a sequence's message or moment)
// keyframes in an array ordered by frame and answers which keyframes a moving head met.
//
// Invariants:
// - AddKeyframe keeps keyframes[0 .. count-1] non-null, in strictly ascending frame, with no two
//   equal frames; the capacity goes 0, 1, 2, 4 ...
// - A keyframe owns its channel map (not the keys, which are collector objects).
// - The searches are binary searches over that order (a store filled otherwise gives what the
//   searches give).
#pragma once
#include <cstdint>

#include "runtime/Files/TimeLine/SequenceBase.h"
#include "runtime/Platform/HashMap.h"

class CTrackKeyBase;

class KeyframeBase : public CSequenceBaseClass {
 public:
  KeyframeBase();
  // The channel map seen by the script properties, whatever the key kind.
  virtual int32_t ChannelCount() const { return 0; }
  // The key of the (i+1)-th used slot, in slot order; null past the end.
  virtual CTrackKeyBase* ChannelInSlotOrder(int32_t) const { return nullptr; }
  // Whether the key is of this keyframe's key kind (the evaluation reads keys as that kind).
  virtual bool AcceptsKey(const CTrackKeyBase*) const { return false; }
  // The map emptied (capacity kept) and refilled, one key per channel (a later equal channel
  // wins); every key must be accepted.
  virtual void ReplaceChannels(CTrackKeyBase* const*, int32_t) {}
  float frame = 0;
  float length = 0;
  bool stretch = false;
  bool disabled = false;
};

template <typename K>
class Keyframe : public KeyframeBase {
 public:
  using ChannelMap = HashMap<K*>;
  ~Keyframe() override { delete channels; }
  int32_t ChannelCount() const override { return channels != nullptr ? channels->Count() : 0; }
  CTrackKeyBase* ChannelInSlotOrder(int32_t i) const override;
  bool AcceptsKey(const CTrackKeyBase* key) const override;
  void ReplaceChannels(CTrackKeyBase* const* keys, int32_t n) override;
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Recompute() override;
  // The first slot in use of the channel map, in slot order; null when it has none.
  typename ChannelMap::Cell* GetFirstChannel() const;

  ChannelMap* channels = nullptr;
};

class IKeyframeStore : public CSequenceBaseClass {
 public:
  IKeyframeStore();
  ~IKeyframeStore() override;
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Recompute() override;

  // Whether the keyframe is of this store's key kind; a store that names no kind takes none.
  virtual bool AcceptsKeyframe(const KeyframeBase*) const { return false; }

  int32_t GetCount() const { return count; }
  KeyframeBase* At(int32_t i) const { return i >= 0 && i < count ? keyframes[i] : nullptr; }

  // One span without wrapping: the keyframes that start before hi and end after lo (the ends
  // inclusive as `direction`, inclusiveEnds and endFrame say); outA is the end the head came
  // from. False, outputs untouched, when none.
  bool FindKeysInSpan(float a, float b, int32_t* outA, int32_t* outB, float direction, bool inclusiveEnds,
                      float endFrame) const;
  // The keyframes a head met moving from `from` to `to` in playback mode `mode` (0 once, 1 loop,
  // 2 ping-pong): at most two index ranges in the order of travel; range i is empty when
  // outStart[i] is -1. True when at least one range was found.
  bool FindKeysInRange(int32_t mode, float inverseStep, float length, float from, float to, float direction,
                       int32_t outStart[2], int32_t outEnd[2], bool inclusiveEnds, bool wrapped) const;

  KeyframeBase** keyframes = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;

 protected:
  // The slot a keyframe at `frame` goes to, the array grown for it (count counts it already);
  // -1, nothing changed, when a keyframe already has that frame.
  int32_t MakeRoomFor(float frame);
  void Place(int32_t at, KeyframeBase* keyframe);
};

template <typename K>
class CKeyFrameStore : public IKeyframeStore {
 public:
  using Key = K;
  bool AcceptsKeyframe(const KeyframeBase* keyframe) const override {
    return dynamic_cast<const Keyframe<K>*>(keyframe) != nullptr;
  }
  // Adds a keyframe holding `channels` (a map of the caller's, made with new). True: the store
  // owns the keyframe and the keyframe the map. False (a keyframe at that frame exists): nothing
  // was taken.
  bool AddKeyframe(float frame, float length, bool stretch, bool disabled, typename Keyframe<K>::ChannelMap* channels);
  Keyframe<K>* KeyframeAt(int32_t i) const { return static_cast<Keyframe<K>*>(At(i)); }
};

// A new channel map of capacity 1, as every keyframe starts with.
template <typename K>
typename Keyframe<K>::ChannelMap* Keyframe_NewChannelMap() {
  auto* map = new typename Keyframe<K>::ChannelMap();
  map->Init(1);
  return map;
}
