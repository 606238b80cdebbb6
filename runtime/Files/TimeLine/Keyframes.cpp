/*
 * Holds the keyframes of a track in a growing array sorted by frame, each keyframe with a map from
 * channel number to key. Adding a keyframe first opens a gap at the right position, then builds
 * the object and places it in the gap. Both levels take part in garbage collection: a store queues
 * its keyframes and a keyframe queues its keys, with a write barrier for each reference stored.
 * Change stamps are folded upwards the same way, from keys or curves to the keyframe and on to the
 * store.
 */
#include "runtime/Files/TimeLine/Keyframes.h"

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/TrackKeys.h"
#include "runtime/Platform/MemoryManager.h"

KeyframeBase::KeyframeBase() {
  objectKind = OBJECT_KIND_KEYFRAME;
  SequenceKeyframe_InitProperties(this);
}

template <typename K>
CTrackKeyBase* Keyframe<K>::ChannelInSlotOrder(int32_t i) const {
  // Walks the cells and counts i down at occupied ones only. With cells 1 and 3 in use, i = 1
  // returns the key in cell 3; an index past the last key gives null.
  if (channels == nullptr) return nullptr;
  for (int32_t slot = 0; slot < channels->Capacity(); ++slot) {
    if (channels->Cells()[slot].hash != 0 && i-- == 0) return channels->Cells()[slot].value;
  }
  return nullptr;
}

template <typename K>
bool Keyframe<K>::AcceptsKey(const CTrackKeyBase* key) const {
  return dynamic_cast<const K*>(key) != nullptr;
}

template <typename K>
void Keyframe<K>::ReplaceChannels(CTrackKeyBase* const* keys, int32_t n) {
  // The old map is emptied and set up again with its former capacity, at least 1. The cast below
  // is unchecked, so callers test each key with AcceptsKey first.
  if (channels == nullptr) {
    channels = Keyframe_NewChannelMap<K>();
  } else {
    const int32_t capacity = channels->Capacity();
    channels->Clear();
    channels->Free();
    channels->Init(capacity > 0 ? capacity : 1);
  }
  for (int32_t i = 0; i < n; ++i) {
    K* key = static_cast<K*>(keys[i]);
    channels->Insert(key->channel, key);
    GC_WriteBarrier(this, key);
  }
}

template <typename K>
bool Keyframe<K>::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  if (channels != nullptr) {
    channels->ForEach([](auto* cell) {
      if (cell->value != nullptr) KVObjectBase::QueueForMark(cell->value, false);
    });
  }
  return true;
}

template <typename K>
void Keyframe<K>::Recompute() {
  if (channels == nullptr) return;
  // The stamp is read once before the loop, so every key is compared with the same starting value
  // even if folding changes changeStamp.
  const int64_t since = changeStamp;
  channels->ForEach([&](auto* cell) { Sequence_FoldStamp(this, since, cell->value); });
}

// A real keyframe follows the table curves its keys name, not the keys themselves.
template <>
void Keyframe<CRealTrackKey>::Recompute() {
  if (channels == nullptr) return;
  const int64_t since = changeStamp;
  channels->ForEach([&](auto* cell) {
    if (cell->value != nullptr) Sequence_FoldStamp(this, since, CSequenceManager::GetAnimCurve(cell->value->curveIndex));
  });
}

template <typename K>
typename Keyframe<K>::ChannelMap::Cell* Keyframe<K>::GetFirstChannel() const {
  if (channels == nullptr) return nullptr;
  typename ChannelMap::Cell* first = nullptr;
  for (int32_t i = 0; i < channels->Capacity() && first == nullptr; ++i) {
    if (channels->Cells()[i].hash != 0) first = &channels->Cells()[i];
  }
  return first;
}

// --- Stores ----------------------------------------------------------------------------------------

IKeyframeStore::IKeyframeStore() {
  objectKind = OBJECT_KIND_KEYFRAME_STORE;
  KeyframeStore_InitScriptClass(this);
}

IKeyframeStore::~IKeyframeStore() {
  if (keyframes != nullptr) KV_FREE(keyframes);
  keyframes = nullptr;
  count = 0;
}

bool IKeyframeStore::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (keyframes[i] != nullptr) KVObjectBase::QueueForMark(keyframes[i], false);
  }
  return true;
}

void IKeyframeStore::Recompute() {
  const int64_t since = changeStamp;
  for (int32_t i = 0; i < count; ++i) Sequence_FoldStamp(this, since, keyframes[i]);
}

int32_t IKeyframeStore::MakeRoomFor(float frame) {
  // An exact match of the frame refuses the new keyframe, which keeps frames distinct on this
  // route.
  for (int32_t i = 0; i < count; ++i) {
    if (keyframes[i]->frame == frame) return -1;
  }
  ++count;
  if (count > capacity) {
    // Capacity runs 1, 2, 4, 8 and so on.
    capacity = capacity == 0 ? 1 : capacity * 2;
    keyframes = static_cast<KeyframeBase**>(KV_REALLOC(keyframes, sizeof(KeyframeBase*) * size_t(capacity)));
  }
  int32_t at = count - 1;
  for (int32_t i = 0; i < count - 1; ++i) {
    if (keyframes[i]->frame > frame) {
      at = i;
      break;
    }
  }
  // Adding frame 15 to 0, 10, 20 gives at = 2, so 20 moves up one slot. Going from the end
  // downwards keeps entries from being overwritten before they are moved.
  for (int32_t i = count - 1; i > at; --i) keyframes[i] = keyframes[i - 1];
  keyframes[at] = nullptr;  // until Place fills it (marking skips it)
  return at;
}

void IKeyframeStore::Place(int32_t at, KeyframeBase* keyframe) {
  keyframes[at] = keyframe;
  GC_WriteBarrier(this, keyframe);
  keyframe->MarkChanged();
  MarkChanged();
}

template <typename K>
bool CKeyFrameStore<K>::AddKeyframe(float frame, float length, bool stretch, bool disabled,
                                    typename Keyframe<K>::ChannelMap* channels) {
  // On a duplicate frame nothing is created and the channel map is not taken over, so it stays
  // with the caller. Otherwise the keyframe keeps the pointer itself, and the map must not be
  // null.
  const int32_t at = MakeRoomFor(frame);
  if (at < 0) return false;
  auto* keyframe = new Keyframe<K>();
  keyframe->frame = frame;
  keyframe->length = length;
  keyframe->stretch = stretch;
  keyframe->disabled = disabled;
  keyframe->channels = channels;
  channels->ForEach([&](auto* cell) { GC_WriteBarrier(keyframe, cell->value); });
  Place(at, keyframe);
  return true;
}

#define KV_KEY_KIND(K)         \
  template class Keyframe<K>;  \
  template class CKeyFrameStore<K>;
// The template bodies live in this source file, so each key kind has to be instantiated here for
// other files to link against it.
KV_KEY_KIND(CAudioTrackKey)
KV_KEY_KIND(CBoolTrackKey)
KV_KEY_KIND(CColorTrackKey)
KV_KEY_KIND(CGraphicTrackKey)
KV_KEY_KIND(CInstanceTrackKey)
KV_KEY_KIND(CMessageEventKey)
KV_KEY_KIND(CMomentEventKey)
KV_KEY_KIND(CRealTrackKey)
KV_KEY_KIND(CSequenceTrackKey)
KV_KEY_KIND(CSpriteFramesTrackKey)
KV_KEY_KIND(CStringTrackKey)
KV_KEY_KIND(CTextTrackKey)
#undef KV_KEY_KIND
