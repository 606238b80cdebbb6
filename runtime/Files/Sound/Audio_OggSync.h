// A sync group: streamed or compressed sounds decoded on channels of the group and mixed sample
// for sample into one 16-bit block, queued on the group's own AL source, so that layers of one
// piece stay aligned. The thread "Ogg Sync Thread" decodes, mixes and refills every 16 ms; the
// main thread only posts requests (start, stop, pause, resume) under the group's lock.
#pragma once
#include <cstdint>

#include "runtime/Files/Sound/Audio_OggChannel.h"
#include "runtime/Platform/Thread.h"

enum OggSyncRequest : int32_t {
  OGG_SYNC_NONE = 0,
  OGG_SYNC_STOP = 1,
  OGG_SYNC_START = 2,
  OGG_SYNC_PAUSE = 3,
  OGG_SYNC_RESUME = 4,
};

struct SOggSyncGroup : SOggErrorSink {
  SOggSyncGroup();
  ~SOggSyncGroup();
  SOggSyncGroup(const SOggSyncGroup&) = delete;
  SOggSyncGroup& operator=(const SOggSyncGroup&) = delete;

  // Channels, mix block, AL source and buffers, lock and thread; false (all freed) when the
  // thread cannot be started.
  bool Start(int32_t index, int32_t T, int32_t capacity);
  // Ends the thread and frees everything.
  void Stop();
  // The next free channel for the sound, or -1 when the group is full or the sound's rate or
  // channel count differs from the first sound's (the mix has one format).
  int32_t AddSound(cAudio_Sound* sound);
  void Request(int32_t request);
  // 0 stopped, 1 playing, 2 paused.
  int32_t GetState();
  // Prints the messages; true when a stream failed to open.
  bool CheckFailed();
  // Sample frames mixed so far, as the track position counts them.
  void UpdatePosition();
  // Channel i's decoder into its current half, mixed into the current mix buffer; the bytes.
  int32_t DecodeAndMix(SOggChannel& c, bool loop);
  // mix[i] += block[i] x a gain ramp from g0 to g1 across the block, limited to +-32767.
  void MixBlock(const int16_t* block, int32_t bytes, float g0, float g1);
  void MixChannels(int32_t blocks);
  // One pass of the thread; true when it is to end.
  bool Pass();
  bool AnyChannelPlays(const cAudio_Sound* sound);
  int16_t* CurrentMix() { return mixBuffers[currentMix]; }

  bool failed = false;
  bool quit = false;
  bool started = false;
  SOggChannel* channels = nullptr;
  int32_t capacity = 0;
  int32_t channelsInUse = 0;
  int32_t index = -1;
  int64_t position = 0;
  int32_t fails = 0;
  int32_t rate = 0;
  int32_t format = 0;
  Mutex mutex;  // "OggMutex"
  ThreadRecord thread;
  int32_t request = OGG_SYNC_NONE;
  bool loop = false;
  uint8_t* mixBlock = nullptr;
  int16_t* mixBuffers[2] = {nullptr, nullptr};
  uint32_t buffers[2] = {0, 0};
  uint32_t source = 0;
  int32_t currentMix = 0;
  int32_t mixedCount = 0;  // channels mixed since the last start

 private:
  void Free();
  void StartMixing(int32_t sourceState);
  void Refill(bool restart);
  void CloseChannel(SOggChannel& c);
};
