// The engine's own audio library: enumerants (the OpenAL 1.1 values plus the layer's own) and the
// records of its one context, its sources and its buffers.
//
// Invariants:
// - The context owns every source and buffer record; a source never owns a buffer, and a buffer
//   owns its data only after alBufferOwnData (its label always).
// - A buffer sits in at most one source queue (queuedOn names that source). Its use count is the
//   number of places that hold it: one for the queue it sits in, one per source whose current
//   buffer it is. Deleting or refilling a buffer with a use count above 0 is refused.
// - Everything in the context is guarded by its lock "ALC"; the mixer holds it for a whole block.
#pragma once
#include <cstdint>

#include "runtime/Platform/Mutex.h"

class AudioBus;
struct ALCdevice_struct;

// --- Enumerants ------------------------------------------------------------------------------------

constexpr int32_t AL_NO_ERROR = 0;
constexpr int32_t AL_INVALID_NAME = 0xA001;
constexpr int32_t AL_INVALID_ENUM = 0xA002;
constexpr int32_t AL_INVALID_VALUE = 0xA003;
constexpr int32_t AL_INVALID_OPERATION = 0xA004;

constexpr int32_t AL_INITIAL = 0x1011;
constexpr int32_t AL_PLAYING = 0x1012;
constexpr int32_t AL_PAUSED = 0x1013;
constexpr int32_t AL_STOPPED = 0x1014;
constexpr int32_t AL_UNDETERMINED = 0x1030;

constexpr int32_t AL_SOURCE_RELATIVE = 0x202;
constexpr int32_t AL_CONE_INNER_ANGLE = 0x1001;
constexpr int32_t AL_CONE_OUTER_ANGLE = 0x1002;
constexpr int32_t AL_PITCH = 0x1003;
constexpr int32_t AL_POSITION = 0x1004;
constexpr int32_t AL_DIRECTION = 0x1005;
constexpr int32_t AL_VELOCITY = 0x1006;
constexpr int32_t AL_LOOPING = 0x1007;
constexpr int32_t AL_BUFFER = 0x1009;
constexpr int32_t AL_GAIN = 0x100A;
constexpr int32_t AL_MIN_GAIN = 0x100D;
constexpr int32_t AL_MAX_GAIN = 0x100E;
constexpr int32_t AL_ORIENTATION = 0x100F;
constexpr int32_t AL_SOURCE_STATE = 0x1010;
constexpr int32_t AL_BUFFERS_QUEUED = 0x1015;
constexpr int32_t AL_BUFFERS_PROCESSED = 0x1016;
constexpr int32_t AL_REFERENCE_DISTANCE = 0x1020;
constexpr int32_t AL_ROLLOFF_FACTOR = 0x1021;
constexpr int32_t AL_CONE_OUTER_GAIN = 0x1022;
constexpr int32_t AL_MAX_DISTANCE = 0x1023;
constexpr int32_t AL_SEC_OFFSET = 0x1024;
constexpr int32_t AL_SAMPLE_OFFSET = 0x1025;
constexpr int32_t AL_BYTE_OFFSET = 0x1026;
constexpr int32_t AL_SOURCE_TYPE = 0x1027;
constexpr int32_t AL_DOPPLER_FACTOR = 0xC000;  // a per-source value here
constexpr int32_t AL_DISTANCE_MODEL = 0xD000;  // a per-source value here
constexpr int32_t AL_FLAT_OUTPUT = 0xE000;     // the layer's own: no panning, no falloff

constexpr int32_t AL_NONE = 0;
constexpr int32_t AL_INVERSE_DISTANCE = 0xD001;
constexpr int32_t AL_INVERSE_DISTANCE_CLAMPED = 0xD002;
constexpr int32_t AL_LINEAR_DISTANCE = 0xD003;
constexpr int32_t AL_LINEAR_DISTANCE_CLAMPED = 0xD004;
constexpr int32_t AL_EXPONENT_DISTANCE = 0xD005;
constexpr int32_t AL_EXPONENT_DISTANCE_CLAMPED = 0xD006;
constexpr int32_t AL_INVERSE_DISTANCE_FADE = 0xD007;   // inverse, fading to silence at max
constexpr int32_t AL_EXPONENT_DISTANCE_FADE = 0xD008;  // exponent, fading to silence at max

constexpr int32_t AL_FREQUENCY = 0x2001;
constexpr int32_t AL_BITS = 0x2002;
constexpr int32_t AL_CHANNELS = 0x2003;
constexpr int32_t AL_SIZE = 0x2004;

constexpr int32_t ALC_CAPTURE_DEVICE_SPECIFIER = 0x310;
constexpr int32_t ALC_CAPTURE_SAMPLES = 0x312;
constexpr int32_t ALC_DEVICE_SPECIFIER = 0x1005;

constexpr int32_t AL_FORMAT_MONO8 = 0x1100;
constexpr int32_t AL_FORMAT_MONO16 = 0x1101;
constexpr int32_t AL_FORMAT_STEREO8 = 0x1102;
constexpr int32_t AL_FORMAT_STEREO16 = 0x1103;
constexpr int32_t AL_FORMAT_QUAD8 = 0x1204;
constexpr int32_t AL_FORMAT_QUAD16 = 0x1205;
constexpr int32_t AL_FORMAT_QUAD32 = 0x1206;
constexpr int32_t AL_FORMAT_51CHN8 = 0x120A;
constexpr int32_t AL_FORMAT_51CHN16 = 0x120B;
constexpr int32_t AL_FORMAT_51CHN32 = 0x120C;
constexpr int32_t AL_FORMAT_61CHN8 = 0x120D;
constexpr int32_t AL_FORMAT_61CHN16 = 0x120E;
constexpr int32_t AL_FORMAT_61CHN32 = 0x120F;
constexpr int32_t AL_FORMAT_71CHN8 = 0x1210;
constexpr int32_t AL_FORMAT_71CHN16 = 0x1211;
constexpr int32_t AL_FORMAT_71CHN32 = 0x1212;
constexpr int32_t AL_FORMAT_QUAD8_LOKI = 0x10004;
constexpr int32_t AL_FORMAT_QUAD16_LOKI = 0x10005;
constexpr int32_t AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr int32_t AL_FORMAT_STEREO_FLOAT32 = 0x10011;
constexpr int32_t AL_FORMAT_MONO_DOUBLE_EXT = 0x10012;
constexpr int32_t AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013;

// Bytes per sample and channels of a format; 0 for any value not in the table.
int32_t Format_BytesPerSample(int32_t format);
int32_t Format_Channels(int32_t format);

// --- Records ---------------------------------------------------------------------------------------

constexpr int32_t AL_MAX_OUTPUT_SLOTS = 9;

// The gains of one source per output slot, and its doppler ratio, as last applied by the mixer.
struct MixParams {
  float gains[AL_MAX_OUTPUT_SLOTS];
  float dopplerRatio;
};

struct ALSourceRecord;

struct ALBufferRecord {
  ALBufferRecord* next;  // the context's buffer list
  ALBufferRecord* previous;
  ALBufferRecord* nextInQueue;  // the one source queue it belongs to
  ALBufferRecord* previousInQueue;
  const void* data;  // the caller's memory; nothing is copied
  int32_t size;      // bytes
  int32_t format;
  int32_t sampleRate;
  int32_t loopStart;  // always 0
  int32_t frameCount;
  int32_t useCount;  // the queue it sits in plus the sources holding it as current buffer
  uint32_t flags;    // ALBUFFER_OWNS_DATA
  uint32_t id;
  char* label;                // owned
  ALSourceRecord* queuedOn;   // the source whose queue holds it, or null
};

constexpr uint32_t ALBUFFER_OWNS_DATA = 1;

struct ALSourceRecord {
  ALSourceRecord* next;  // the context's source list, or the free list
  ALSourceRecord* previous;
  ALBufferRecord* queueHead;
  ALBufferRecord* queueTail;
  int32_t buffersQueued;
  int32_t buffersProcessed;
  uint32_t listenerMask;
  uint32_t id;
  int32_t state;
  uint8_t firstBlock;
  uint8_t flatOutput;
  MixParams applied;
  int64_t startTime;  // microseconds of Timing_Time
  int32_t framesInStartBlock;
  float pitch;
  float appliedGain;
  float gain;
  float coneOuterGain;
  float minGain;
  float maxGain;
  float coneInnerAngle;
  float coneOuterAngle;
  float referenceDistance;
  float maxDistance;
  float rolloffFactor;
  float position[3];
  float velocity[3];
  float direction[3];
  uint8_t sourceRelative;
  uint8_t looping;
  int32_t distanceModel;
  uint32_t sampleOffset;  // frames into the current buffer
  uint32_t fraction;      // 14-bit fraction of a frame
  float dopplerFactor;
  ALBufferRecord* currentBuffer;
  int32_t sourceType;
  float dopplerRatio;  // written by the mixer each block
  AudioBus* bus;       // not owned; null routes to the main bus
};

struct ALCcontext {
  int32_t distanceModel;
  float listenerPosition[3];
  float listenerVelocity[3];
  float listenerUp[3];
  float listenerAt[3];
  float listenerGain;
  float dopplerFactor;
  float dopplerVelocity;
  float speedOfSound;
  uint32_t playListenerMask;
  Mutex lock;  // "ALC"
  ALSourceRecord* sourceHead;
  ALSourceRecord* sourceTail;
  uint32_t nextSourceId;
  ALSourceRecord* freeSources;  // deleted records for reuse, last deleted first
  ALBufferRecord* bufferHead;
  ALBufferRecord* bufferTail;
  uint32_t nextBufferId;
  ALCdevice_struct* device;
};
