// The sound system: the records of what the game can play (sounds) and of what plays (voices),
// the one id space that names both, and the operations that start, stop, pause and resume
// playback and set gain and pitch. A voice owns the AL source of its pool index for as long as
// it plays; the mixer turns the sources into output on the device thread.
//
// Ids: 0 .. sound-asset count - 1 name sound assets, 100000+ buffer sounds, 200000+ play queues,
// 300000+ streams, 400000+ voices (a counter, never reused during a run). Where an operation
// takes a sound or a voice, a sound id means every voice that plays it.
//
// Everything here runs on the main thread. With audio disabled (the options bit off, or
// "-noaudio") every operation returns at once with its empty result.
#pragma once
#include <cstdint>

#include "runtime/Platform/cArray.h"

class AudioBus;
class KVObjectBase;
class CEmitter;
class CNoise;
struct WadChunk;

constexpr int32_t AUDIO_BUFFER_SOUND_BASE = 100000;
constexpr int32_t AUDIO_QUEUE_BASE = 200000;
constexpr int32_t AUDIO_STREAM_BASE = 300000;
constexpr int32_t AUDIO_FIRST_VOICE_ID = 400000;

// The clock of the gain ramps (microseconds): Timing_Time unless a test steps its own.
extern int64_t (*g_AudioClock)();

// A gain that may move linearly to a target over a time; it moves only when updated.
struct AudioGainRamp {
  float current = 1.0f;
  float start = 1.0f;
  float target = 1.0f;
  float delta = 0.0f;
  int64_t startTime = 0;
  int64_t endTime = 0;
  float inverseDuration = 0.0f;

  void Init(float value);
  // To `target` over `ms` milliseconds; at once when ms <= 0.
  void Set(float target, float ms);
  void Update();
  float Get() const { return current; }
};

// One sound: an asset of the data file, a buffer sound, a play queue or a stream.
class cAudio_Sound {
 public:
  cAudio_Sound();
  virtual ~cAudio_Sound();

  // Fills the record from its SOND entry at `entryOffset` (a file offset); false (reported)
  // when the entry or a text it names lies outside the file.
  bool ReadChunkEntry(const WadChunk& chunk, uint32_t entryOffset);
  // Makes the sound playable for `group` (an AL buffer over its WAV data, or its Ogg data).
  void Prepare(int32_t group);
  // Starts the voice's source; true when it started.
  bool Play(CNoise* voice);
  // Deletes the AL buffer when it is a valid one; -1 is stored.
  void DeleteBuffer();
  // Played by the stream manager rather than from an AL buffer.
  bool PlaysFromStream() const { return streamed || compressed; }

  char* fileName = nullptr;
  AudioGainRamp gain;
  float pitch = 1.0f;
  const uint8_t* data = nullptr;  // the AUDO entry: a 32-bit length, then the bytes
  uint32_t dataLength = 0;        // the entry's length, as its chunk was read
  // The data file's entry: its file offset (0: a group file's entry, or none). Its Ogg stream is
  // read from the data file as it is decoded; a wave plays from the image.
  uint32_t dataFileOffset = 0;
  int32_t bufferIndex = 0;
  int32_t audioIndex = 0;
  uint32_t alBuffer = uint32_t(-1);
  bool streamed = false;
  bool compressed = false;
  bool decodeOnLoad = false;
  bool destroyed = false;
  const uint8_t* oggData = nullptr;  // the Ogg stream in memory, or null
  uint32_t oggFileOffset = 0;        // without it: the stream's file offset in the data file
  uint32_t oggLength = 0;
  bool HasOggData() const { return oggData != nullptr || oggFileOffset != 0; }
  char* path = nullptr;
  float length = 0.0f;
  int32_t sampleRate = 0;
  int32_t channels = 1;
  int64_t totalFrames = 0;
  float trackPosition = 0.0f;
  int32_t audioGroup = 0;
  uint32_t queueDataType = 0;
  uint32_t queueChannels = 0;
  CNoise* queueVoice = nullptr;
  bool isQueue = false;
};

// What a play request asks for. kind 0 plain, 1 at a position, 2 on an emitter.
struct AudioPlayParams {
  int32_t kind = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float falloffReference = 0.0f;
  float falloffMax = 1.0f;
  float falloffFactor = 1.0f;
  cAudio_Sound* sound = nullptr;
  int32_t soundId = -1;
  CEmitter* emitter = nullptr;
  int32_t emitterIndex = -1;
  float priority = 0.0f;
  bool loop = false;
  float gain = 1.0f;
  float offset = -1.0f;
  float pitch = 1.0f;
  uint32_t listenerMask = 1;

  struct Position {
    float x, y, z, falloffReference, falloffMax, falloffFactor;
  };
  static AudioPlayParams ForSound(int32_t soundId, float priority, bool loop);
  static AudioPlayParams AtPosition(int32_t soundId, bool loop, float priority, const Position& at);
  static AudioPlayParams OnEmitter(int32_t emitterIndex, int32_t soundId, bool loop, float priority);
  // The defaults, then the struct's members "sound", "emitter", "position" (a struct of "x",
  // "y", "z", "falloff_ref", "falloff_max", "falloff_factor"; read only without an emitter),
  // "priority", "loop", "gain", "offset", "pitch" and "listener_mask". A member of another kind
  // than a number or a boolean keeps the default.
  static AudioPlayParams FromStruct(KVObjectBase* object);
  // False (with the message on the debug console) when the request cannot play.
  bool Validate() const;

 private:
  void Init(int32_t soundId, int32_t emitterIndex, float priority, bool loop);
};

// One voice: a playing instance of a sound on the source of its pool index.
class CNoise {
 public:
  CNoise();
  virtual ~CNoise() = default;

  // Voice gain x sound gain x emitter gain x audio group gain.
  float GetGain() const;
  // Sound pitch x voice pitch x emitter pitch.
  float GetPitch() const;
  // The voice's offset, or the sound's track position when the offset is -1.
  float GetStartOffset() const;
  // The emitter's bus, else the main bus.
  AudioBus* GetBus() const;
  uint32_t GetListenerMask() const { return listenerMask; }
  // Gain, pitch, bus and the position of the params' kind onto the source.
  void ApplyToSource(const AudioPlayParams& params);
  uint32_t Source() const;
  // Whether the voice is playing or in a muted stop, with a source.
  bool Live() const { return active && stopCounter == 0 && slot >= 0; }

  bool active = false;
  int32_t stopCounter = 0;
  bool streamed = false;
  bool stopPending = false;
  int32_t slot = -1;
  uint32_t voiceId = 0;
  uint32_t soundId = 0;
  float priority = 1.0f;
  bool loop = false;
  AudioGainRamp gain;
  float offset = 0.0f;
  float pitch = 1.0f;
  uint32_t listenerMask = 1;
  CEmitter* emitter = nullptr;
};

// --- The tables and the engine's state ------------------------------------------------------------

extern cOwningArrayDelete<cAudio_Sound*> g_AudioSounds;        // the data file's sound assets
extern cOwningArrayFree<char*> g_AudioSoundNames;              // beside it: the assets' names
extern cOwningArrayDelete<cAudio_Sound*> g_AudioBufferSounds;  // filled by the buffer-sound code
extern cOwningArrayDelete<cAudio_Sound*> g_AudioPlayQueues;    // filled by the play-queue code
extern cOwningArrayDelete<cAudio_Sound*> g_AudioStreams;       // filled by the stream code
extern cOwningArrayDelete<CNoise*> g_AudioVoices;              // the voice pool
extern bool g_AudioEnabled;
extern int32_t g_AudioVoiceLimit;    // 127 until sources exist, then the source count
extern uint32_t g_AudioNextVoiceId;  // 400000 at program start
extern int32_t g_AudioSourceCount;
extern uint32_t* g_AudioSources;     // g_AudioSourceCount AL source names, or null

// Hands a voice's finished queue buffers back (Audio_ReleaseQueueBuffers).
extern void (*g_AudioReleaseQueueBuffers)(CNoise* voice, int32_t queueId, bool all);

bool Audio_IsEnabled();
// Reads and clears the AL error; a non-zero one is written with the label.
int32_t Audio_CheckALError(const char* label);

// --- Lookups ---------------------------------------------------------------------------------------

cAudio_Sound* Audio_GetSound(int32_t id);
CNoise* Audio_GetVoice(int32_t voiceId);
CNoise* Audio_FindVoiceForSound(int32_t soundId);
inline bool Audio_IsQueueId(int64_t id) { return id >= AUDIO_QUEUE_BASE && id < AUDIO_STREAM_BASE; }

// --- Playing, stopping, pausing ---------------------------------------------------------------------

// The new voice's id, or -1 (also when the voice did not start).
int32_t Audio_PlaySound(const AudioPlayParams& params);
CNoise* Audio_FindFreeVoice(int32_t soundId, float priority);
void Audio_SetupVoice(CNoise* voice, const AudioPlayParams& params);
// now: stop at once; otherwise mute at once and stop two ticks later.
void Audio_StopVoice(CNoise* voice, bool now);
void Audio_ReleaseVoice(CNoise* voice);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool now);
void Audio_StopGroupSounds(int32_t group);
void Audio_PauseVoice(CNoise* voice);
void Audio_PauseSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeVoice(CNoise* voice);
void Audio_ResumeSound(int32_t id);
void Audio_ResumeAll();

// --- Gain, pitch, listener mask ----------------------------------------------------------------------

void Audio_SoundGain(int32_t id, float gain, float ms);
void Audio_VoiceGain(CNoise* voice, float gain, float ms);
void Audio_SetVoiceGainNow(CNoise* voice, float gain);
void Audio_SetSoundGainNow(int32_t soundId, float gain);
void Audio_SoundPitch(int32_t id, float pitch);
void Audio_SoundSetListenerMask(int32_t voiceId, uint32_t mask);
uint32_t Audio_SoundGetListenerMask(int32_t voiceId);

// --- Start-up, shutdown, the chunks -----------------------------------------------------------------

// SOND, AGRP and AUDO (the main file's, group 0).
bool Audio_Load(const WadChunk& chunk);
bool AudioGroup_Load(const WadChunk& chunk);
// Binds the AUDO entries of the chunk to the sounds of `group`; entry offsets are relative to
// `fileBase`, which holds `fileSize` bytes. With `dataFile` they are the data file's, whose Ogg
// streams are read from the file (DataFileBlobs.h).
bool Audio_WAVs(const WadChunk& chunk, const uint8_t* fileBase, uint32_t fileSize, int32_t group,
                bool dataFile = false);
// The sound chunks' readers and the frame's sound hooks (tick, game-end stop, emitter counts).
void Audio_Install();
void Audio_PrepareSounds();
void Audio_PrepareGroupSounds(int32_t group);
void Audio_Init();
void Audio_Quit();
void Audio_CreateSources(int32_t count);
void Audio_SetChannelCount(int32_t count);
bool Audio_GroupIsSilent(int32_t group);

// --- The frame -------------------------------------------------------------------------------------

void Audio_Tick();
