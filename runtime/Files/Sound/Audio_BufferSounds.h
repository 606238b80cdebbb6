// Sounds scripts make at run time: buffer sounds (100000+) play samples where they lie in a
// script buffer, play queues (200000+) play a chain of buffer sounds on one voice and hand each
// finished buffer back as event 74, streams (300000+) play an Ogg file through the stream
// manager. Main thread only.
//
// A buffer sound holds one use of its script buffer while it exists; the buffer table refuses
// to delete or resize a buffer in use, so a playing sound never reads freed memory.
#pragma once
#include <cstdint>

class CNoise;

constexpr int32_t AUDIO_QUEUE_EVENT = 74;

// Data types 1 (u8) and 4 (s16); channel kinds 0 mono, 1 stereo, 2 3-D (played as mono).
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t dataType, int32_t rate, int32_t offset,
                                int32_t length, int32_t channelKind);
// 1, or 0 for an id that names no buffer sound.
int32_t Audio_FreeBufferSound(int32_t id);
int32_t Audio_CreatePlayQueue(int32_t dataType, int32_t rate, int32_t channelKind);
// The queue's voice id, or -1.
int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length);
int32_t Audio_FreePlayQueue(int32_t queueId);
// Unqueues the finished buffers of the voice's source, frees their buffer sounds and posts
// event 74 for each.
void Audio_ReleaseQueueBuffers(CNoise* voice, int32_t queueId, bool shutdown);
// A stream id, or -1 when the file is not found.
int32_t Audio_CreateStream(const char* fileName);
// 1, or -1.
int32_t Audio_DestroyStream(int32_t id);
inline bool Audio_IsStreamId(int64_t id) { return id >= 300000 && id < 400000; }
