// The al and alc operations of the engine's audio library. Every operation but the six noted
// below needs a current context and holds its lock "ALC" from the lookup to the last write; a
// failure stores its error code in one process-wide value that alGetError returns and clears.
// Ids that name no source make the setters do nothing (no error) unless noted.
#pragma once
#include <cstdint>

#include "runtime/Files/Sound/KVOpenAL/ALTypes.h"

// The audio frame time (microseconds of Timing_Time) that alSourcePlay gives a started source;
// the audio tick records it at its start.
extern int64_t g_AudioFrameTime;

// --- Context ---------------------------------------------------------------------------------------

// A new context for the device with the creation values; the attribute list is ignored.
ALCcontext* alcCreateContext(ALCdevice_struct* device, const int32_t* attributes);
// Makes the context current (null allowed); needs no context.
bool alcMakeContextCurrent(ALCcontext* context);
// The current context or null; needs no context.
ALCcontext* alcGetCurrentContext();
// Frees the context with its sources, buffers (and the data they own) and its lock; a current
// context stops being current.
void alcDestroyContext(ALCcontext* context);
void alDistanceModel(int32_t model);
int32_t alGetError();

// Records an error code as the process-wide last error (the layer's own failures and the device
// code's).
void AL_SetError(int32_t code);

// --- Listener --------------------------------------------------------------------------------------

void alListenerf(int32_t param, float value);
void alListener3f(int32_t param, float x, float y, float z);
void alListenerfv(int32_t param, const float* values);

// --- Sources ---------------------------------------------------------------------------------------

// Needs no context (does nothing without one).
void alGenSources(int32_t n, uint32_t* ids);
void alDeleteSources(int32_t n, const uint32_t* ids);
void alSourcef(uint32_t id, int32_t param, float value);
void alGetSourcef(uint32_t id, int32_t param, float* out);
void alSourcei(uint32_t id, int32_t param, int32_t value);
void alGetSourcei(uint32_t id, int32_t param, int32_t* out);
void alSource3f(uint32_t id, int32_t param, float x, float y, float z);
void alSourcePlay(uint32_t id);
void alSourcePause(uint32_t id);
void alSourceStop(uint32_t id);
void alSourceQueueBuffers(uint32_t id, int32_t n, const uint32_t* ids);
void alSourceUnqueueBuffers(uint32_t id, int32_t n, uint32_t* ids);

// The layer's own. alSetPlayListenerMask and alSourceBus need no context.
void alSetPlayListenerMask(uint32_t mask);
void alSourceListenerMask(uint32_t id, uint32_t mask);
void alSourceBus(uint32_t id, AudioBus* bus);

// --- Buffers ---------------------------------------------------------------------------------------

void alGenBuffers(int32_t n, uint32_t* ids);
void alDeleteBuffers(int32_t n, const uint32_t* ids);
// Needs no context (false without one).
bool alIsBuffer(uint32_t id);
void alBufferData(uint32_t id, int32_t format, const void* data, int32_t size, int32_t rate);
void alGetBufferi(uint32_t id, int32_t param, int32_t* out);
void alBufferLabel(uint32_t id, const char* text);
void alBufferOwnData(uint32_t id);
// A new buffer over the PCM data (mono or stereo, 8 or 16 bits), or 0; a refused buffer is
// deleted again.
uint32_t alCreateBufferFromPCM(const void* data, int32_t size, int32_t channels, int32_t bits,
                               float rate);
// A new buffer over the PCM data of an in-memory RIFF/WAVE image (it refers into the image), or 0.
uint32_t alCreateBufferFromWave(const void* image, int32_t size);

// --- For the mixer and the tests (the lock is held) ---------------------------------------------

ALSourceRecord* AL_FindSource(ALCcontext* context, uint32_t id);
ALBufferRecord* AL_FindBuffer(ALCcontext* context, uint32_t id);
// Makes `buffer` (or none) the source's current buffer, keeping both use counts right.
void AL_SetCurrentBuffer(ALSourceRecord* source, ALBufferRecord* buffer);
