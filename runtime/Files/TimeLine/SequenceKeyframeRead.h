// Reading a list of keyframes from the sequence chunk (the sequence's message and moment lists
// and every keyed track's block): a 20-byte header per keyframe (frame, length, stretch,
// disabled, channel count), then its key records, one key per channel.
#pragma once
#include <cstdint>
#include <memory>

#include "runtime/Files/TimeLine/Keyframes.h"
#include "runtime/Files/TimeLine/SequenceChunkCursor.h"

constexpr uint32_t kKeyframeHeaderBytes = 20;

// Reads `count` keyframes into the store; each key is made and filled by
// readKey(cursor, key) -> bool, whose records are each at least `keyBytes`. With a `snapTo`
// (the sequence's length, for its message and moment lists) a frame within 0.0002 below that length becomes
// the length and every length becomes 0, both written back into the image first. A keyframe
// at a frame the store holds is dropped with its keys.
template <typename K, typename ReadKey>
bool Sequence_ReadKeyframeList(ChunkCursor& c, CKeyFrameStore<K>* store, int32_t count, uint32_t keyBytes,
                               const float* snapTo, ReadKey readKey) {
  for (int32_t i = 0; i < count; ++i) {
    if (!c.Inside(kKeyframeHeaderBytes, "keyframe")) return false;
    uint8_t* header = c.chunk.image + c.at;
    if (snapTo != nullptr) {
      float frame;
      std::memcpy(&frame, header, 4);
      if (*snapTo > frame && frame > *snapTo - 0.0002f) std::memcpy(header, snapTo, 4);
      const float zero = 0;
      std::memcpy(header + 4, &zero, 4);
    }
    float frame = 0, length = 0;
    uint32_t stretch = 0, disabled = 0;
    int32_t channels = 0;
    c.F32(&frame, "keyframe frame");
    c.F32(&length, "keyframe length");
    c.U32(&stretch, "keyframe stretch");
    c.U32(&disabled, "keyframe disabled");
    c.I32(&channels, "keyframe channels");  // the header check above covers these five
    if (channels < 0 || !c.Inside(uint64_t(channels) * keyBytes, "keyframe channel count")) {
      return c.Fail("keyframe channel count");
    }
    // Owned here until the store takes it: a read error may be raised out of readKey. The keys
    // are the collector's.
    std::unique_ptr<typename Keyframe<K>::ChannelMap> map(Keyframe_NewChannelMap<K>());
    for (int32_t k = 0; k < channels; ++k) {
      K* key = new K();
      if (!c.I32(&key->channel, "key channel") || !readKey(c, key)) return false;
      map->Insert(key->channel, key);
    }
    if (store->AddKeyframe(frame, length, stretch != 0, disabled != 0, map.get())) map.release();
  }
  return true;
}
