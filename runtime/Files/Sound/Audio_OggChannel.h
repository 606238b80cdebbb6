// One stream's channel: its decoder, a 32 KB block split in two 16 KB halves, and the two AL
// buffers that alternate on its AL source. A channel is serviced by one thread only (its worker,
// a sync group's thread, or the main thread when the worker polls there); the fields marked
// "shared" are written by the main thread under the servicing thread's lock.
//
// Samples: interleaved signed 16-bit little-endian; a one-channel stream plays as mono 16-bit,
// every other channel count as stereo 16-bit.
#pragma once
#include <cstdint>

#include "runtime/Files/Sound/Audio_OggDecoder.h"
#include "runtime/Platform/Mutex.h"

class cAudio_Sound;
class CNoise;

constexpr int32_t OGG_HALF_BYTES = 16384;

// Where a worker or a sync group collects its messages until the main thread prints them.
struct SOggErrorSink {
  // Appends at most 255 formatted characters under the lock, keeping at most 2047.
  void LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The caller holds the lock: writes `prefix` (a format of the index, or null) and the text as
  // plain text to the debug console, then empties it.
  void FlushErrors(const char* prefix, int32_t index);

  char errorText[2048] = {};
  bool hasErrorText = false;
  Mutex* lock = nullptr;  // "OggMutex"
};

enum OggChannelState : int32_t {
  OGG_CLOSED = 0,
  OGG_OPENING = 1,
  OGG_OPENED = 2,
  OGG_PLAYING_ONCE = 3,
  OGG_PLAYING_LOOPED = 4,
  OGG_AT_END = 5,
};

// Pending command bits; OGG_CMD_STOP alone means stop.
constexpr uint8_t OGG_CMD_PLAY = 1;
constexpr uint8_t OGG_CMD_LOOP = 2;
constexpr uint8_t OGG_CMD_START_PAUSED = 4;
constexpr uint8_t OGG_CMD_STOP = 8;
constexpr uint8_t OGG_CMD_SEEK = 16;

struct SOggChannel {
  SOggChannel();
  ~SOggChannel();
  SOggChannel(const SOggChannel&) = delete;
  SOggChannel& operator=(const SOggChannel&) = delete;

  // Two AL buffers and the decode block; `source` is -1 for a channel without a source.
  void Init(int32_t source);
  // Decodes up to 16 KB into the current half and hands it to `buffer`; the bytes loaded.
  int32_t FillBuffer(SOggErrorSink* sink, uint32_t buffer, bool loop);
  // From state 2: seeks to the start position, fills and queues the buffers and starts the
  // source (paused when `paused`).
  void StartPlaying(SOggErrorSink* sink, bool paused = false);
  // Stops the source, unqueues its buffers and closes the decoder.
  void Close();
  int32_t Format() const;
  int32_t Rate() const { return info ? int32_t(info->rate) : 0; }
  int32_t FrameBytes() const { return info && info->channels == 1 ? 2 : 4; }

  OggVorbis_File decoder;
  vorbis_info* info = nullptr;
  uint8_t* block = nullptr;
  uint8_t* halves[2] = {nullptr, nullptr};
  int32_t currentHalf = 0;
  uint32_t buffers[2] = {0, 0};
  int32_t source = -1;
  int32_t slot = -1;
  cAudio_Sound* currentSound = nullptr;
  CNoise* currentVoice = nullptr;
  uint32_t memoryPosition = 0;
  int32_t state = OGG_CLOSED;
  bool loop = false;
  int32_t startPosition = 0;  // milliseconds
  bool ownsBuffers = false;
  bool active = false;             // shared
  uint8_t pendingCommand = 0;      // shared
  cAudio_Sound* pendingSound = nullptr;  // shared
  CNoise* pendingVoice = nullptr;        // shared
  uint32_t listenerMask = 1;             // shared
  int32_t buffersConsumed = 0;
  int32_t startPositionSnapshot = 0;
  float requestedPosition = 0.0f;  // shared; seconds
  float previousGain = 1.0f;
  int64_t framesPlayed = 0;
  int64_t streamLength = INT64_MAX;
};

// Unqueues every buffer queued on the source (a stopped source has processed them all).
void Ogg_UnqueueAll(uint32_t source);

// Opens the decoder over a file (UTF-8 path) or over the current sound's Ogg data; state 2 on
// success. Messages go to the sink when there is one.
bool Ogg_OpenFile(const char* path, SOggChannel* channel, SOggErrorSink* sink);
bool Ogg_OpenMemory(SOggChannel* channel, SOggErrorSink* sink);

// The decoder's callbacks over the current sound's Ogg data, the channel as data source.
size_t OggMem_Read(void* destination, size_t size, size_t count, void* channel);
int OggMem_Seek(void* channel, ogg_int64_t offset, int whence);
int OggMem_Close(void* channel);
long OggMem_Tell(void* channel);

// The whole sound decoded into a new AL buffer (which refers to the samples); 0 on failure.
uint32_t DecompressOgg(cAudio_Sound* sound);
// A streamed or compressed sound's length, rate, channel count and total frames, read from its
// decoder (a streamed sound's file is found first).
void Ogg_ProbeStream(cAudio_Sound* sound);
void Ogg_LoadSoundInfo(cAudio_Sound* sound);
// A streamed sound's file by the read rules, kept as its path when it exists; false when not.
bool Ogg_FindStreamFile(cAudio_Sound* sound, char* resolved, int32_t capacity);
