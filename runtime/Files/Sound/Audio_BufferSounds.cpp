// Buffer sounds, play queues and streams.
#include "runtime/Files/Sound/Audio_BufferSounds.h"

#include <algorithm>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sound/AudioDebug.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

namespace {

bool ValidDataType(int32_t type) { return type == buffer_u8 || type == buffer_s16; }
bool ValidChannelKind(int32_t kind) { return kind >= 0 && kind <= 2; }

// Any type other than buffer_u8 is taken as 16-bit, so callers check the type with ValidDataType
// first.
int32_t AlFormat(int32_t dataType, bool stereo) {
  if (dataType == buffer_u8) return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
  return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The record at `id - base` of the table, or null.
cAudio_Sound* Entry(cOwningArrayDelete<cAudio_Sound*>& table, int32_t id, int32_t base) {
  // Subtracts in 64 bits so that a very negative id cannot overflow. With base 100000, id 100003
  // gives entry 3, while id -1 gives -100001 and so null.
  const int64_t i = int64_t(id) - base;
  return i >= 0 && i < table.Length() ? table[i] : nullptr;
}

// The first empty entry, after appending `grow` entries when none is empty.
int64_t FreeEntry(cOwningArrayDelete<cAudio_Sound*>& table, int64_t grow) {
  // Freed entries are used again, so an id can later name a different sound.
  for (int64_t i = 0; i < table.Length(); ++i) {
    if (table[i] == nullptr) return i;
  }
  const int64_t first = table.Length();
  table.Resize(first + grow);
  return first;
}

void StopVoicesOf(int32_t id) {
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    CNoise* v = g_AudioVoices[i];
    // Matches on the sound id the voice carries. A voice playing a queue carries the queue's id,
    // so freeing one of the queue's buffer sounds does not stop the queue.
    if (v && v->soundId == uint32_t(id)) Audio_StopVoice(v, true);
  }
}

// Frees the buffer sound over the AL buffer; the script buffer it came from, or -1.
int32_t FreeBufferSoundOf(uint32_t alBuffer) {
  for (int64_t i = 0; i < g_AudioBufferSounds.Length(); ++i) {
    const cAudio_Sound* s = g_AudioBufferSounds[i];
    if (s && s->alBuffer == alBuffer) {
      // Read before the free, which deletes the record.
      const int32_t buffer = s->bufferIndex;
      Audio_FreeBufferSound(int32_t(AUDIO_BUFFER_SOUND_BASE + i));
      return buffer;
    }
  }
  return -1;
}

// The voice bound to the queue while it is still in the pool and still plays the queue; the
// binding is dropped once the pool was rebuilt or the voice went to another sound.
CNoise* BoundVoice(cAudio_Sound* queue, int32_t queueId) {
  CNoise* voice = queue->queueVoice;
  if (voice == nullptr) return nullptr;
  for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
    // The stored pointer may outlive its voice, so it is first compared with the pool's pointers
    // and its soundId is read only after a match.
    if (g_AudioVoices[i] == voice && voice->soundId == uint32_t(queueId)) return voice;
  }
  queue->queueVoice = nullptr;
  return nullptr;
}

void PostQueueEvent(int32_t queueId, int32_t buffer, bool shutdown) {
  // The event's map holds the queue's id, the script buffer that is finished with (-1 when no
  // buffer sound matched) and whether the queue is being freed.
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddReal(map, "queue_id", queueId);
  DS_MapAddReal(map, "buffer_id", buffer);
  DS_MapAddReal(map, "queue_shutdown", shutdown ? 1 : 0);
  AsyncEvent_PostMap(map, AUDIO_QUEUE_EVENT);
}

// Unqueues every finished buffer of the source, freeing each buffer sound and posting its event
// when the voice plays a queue.
void ReturnFinishedBuffers(CNoise* voice, int32_t queueId, bool shutdown) {
  int32_t processed = 0;
  // The count is read once, so buffers that finish during the loop wait for the next call.
  alGetSourcei(voice->Source(), AL_BUFFERS_PROCESSED, &processed);
  for (int32_t n = 0; n < processed; ++n) {
    uint32_t alBuffer = 0;
    // Unqueueing has to come before the free: OpenAL refuses to delete a buffer that is still
    // queued on a source.
    alSourceUnqueueBuffers(voice->Source(), 1, &alBuffer);
    const int32_t buffer = FreeBufferSoundOf(alBuffer);
    if (Audio_IsQueueId(voice->soundId)) PostQueueEvent(queueId, buffer, shutdown);
  }
}

}  // namespace

// --- Buffer sounds --------------------------------------------------------------------------------

int32_t Audio_CreateBufferSound(int32_t bufferIndex, int32_t dataType, int32_t rate, int32_t offset,
                                int32_t length, int32_t channelKind) {
  if (!ValidDataType(dataType)) {
    Error_Report("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
    return -1;
  }
  IBuffer* buffer = Buffer_Get(bufferIndex);
  if (buffer == nullptr) {
    AUDIO_DEBUG("audio_create_buffer_sound: Invalid buffer id: %d\n", bufferIndex);
    return -1;
  }
  if (buffer->Kind() == buffer_grow) {
    AUDIO_DEBUG("audio_create_buffer_sound: unsupported buffer type (buffer_grow)\n");
    return -1;
  }
  const int32_t used = buffer->UsedSize();
  if (used == 0) {
    AUDIO_DEBUG("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", bufferIndex);
    return -1;
  }
  // Out-of-range rates are adjusted without an error: 96000 becomes 48000. The duration below is
  // computed from the adjusted rate.
  rate = std::clamp(rate, 8000, 48000);
  if (!ValidChannelKind(channelKind)) {
    Error_Report("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d");
    return -1;
  }
  offset = std::max(offset, 0);
  // The sum is taken in 64 bits so a large offset and length cannot wrap past the check. With 1000
  // bytes used, offset 900 and length 200 make 1100 and are refused.
  if (int64_t(offset) + length > used) {
    AUDIO_DEBUG("audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
          offset, length);
    return -1;
  }
  // A length of 0 means the rest of the buffer: with 1000 bytes used and offset 400 it becomes
  // 600.
  if (length == 0) length = used - offset;
  const int64_t entry = FreeEntry(g_AudioBufferSounds, 16);
  cAudio_Sound* sound = new cAudio_Sound();
  // The record enters the table before any OpenAL call, so each failure below cleans up just by
  // releasing the entry.
  g_AudioBufferSounds[entry] = sound;
  uint32_t alBuffer = 0;
  alGenBuffers(1, &alBuffer);
  if (Audio_CheckALError("Audio_CreateBufferSound(1)") != AL_NO_ERROR || alBuffer == 0) {
    g_AudioBufferSounds.ReleaseElement(entry);
    return -1;
  }
  sound->alBuffer = alBuffer;  // deleted with the record from here on
  const bool stereo = channelKind == 1;
  alBufferData(alBuffer, AlFormat(dataType, stereo), buffer->Data() + offset, length, rate);
  if (Audio_CheckALError("Audio_CreateBufferSound(2)") != AL_NO_ERROR) {
    g_AudioBufferSounds.ReleaseElement(entry);
    AUDIO_DEBUG("audio_create_buffer_sound: can't create buffer from this data - please check the parameters");
    return -1;
  }
  sound->channels = stereo ? 2 : 1;
  const int32_t sampleBytes = dataType == buffer_u8 ? 1 : 2;
  // Bytes divided by bytes per second: 44100 bytes of mono 16-bit samples at 22050 Hz give 44100 /
  // (22050 * 1 * 2) = 1 second.
  sound->length = float(double(length) / (double(rate) * sound->channels * sampleBytes));
  sound->bufferIndex = bufferIndex;
  // Taken only after every failure path, so none of them has to give it back;
  // Audio_FreeBufferSound releases it.
  buffer->AddAsyncRef();
  return int32_t(AUDIO_BUFFER_SOUND_BASE + entry);
}

int32_t Audio_FreeBufferSound(int32_t id) {
  cAudio_Sound* sound = Entry(g_AudioBufferSounds, id, AUDIO_BUFFER_SOUND_BASE);
  if (sound == nullptr) return 0;
  // Voices stop first, because releasing the record below also deletes the OpenAL buffer they
  // play.
  StopVoicesOf(id);
  // The script buffer is looked up again by index, and the release is skipped if it no longer
  // exists.
  if (IBuffer* buffer = Buffer_Get(sound->bufferIndex)) {
    if (buffer->AsyncRefCount() <= 0) AUDIO_DEBUG("Decrementing buffer ref count to less than zero\n");
    buffer->ReleaseAsyncRef();  // stays at 0
  }
  g_AudioBufferSounds.ReleaseElement(int64_t(id) - AUDIO_BUFFER_SOUND_BASE);
  return 1;
}

// --- Play queues ----------------------------------------------------------------------------------

int32_t Audio_CreatePlayQueue(int32_t dataType, int32_t rate, int32_t channelKind) {
  if (!ValidChannelKind(channelKind)) {
    Error_Report("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");
    return -1;
  }
  rate = std::max(rate, 1000);
  if (!ValidDataType(dataType)) {
    Error_Report("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)");
    return -1;
  }
  const int64_t entry = FreeEntry(g_AudioPlayQueues, 1);
  cAudio_Sound* queue = new cAudio_Sound();
  g_AudioPlayQueues[entry] = queue;
  queue->isQueue = true;
  queue->sampleRate = std::min(rate, 48000);
  // The queue holds no samples itself; it keeps the format that Audio_QueueSound applies to each
  // buffer added later.
  queue->queueDataType = uint32_t(dataType);
  queue->queueChannels = uint32_t(channelKind);
  const int32_t id = int32_t(AUDIO_QUEUE_BASE + entry);
  AUDIO_DEBUG("create queue %d\n", id);
  return id;
}

int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length) {
  if (!g_AudioEnabled) return -1;
  cAudio_Sound* queue = Audio_IsQueueId(queueId) ? Entry(g_AudioPlayQueues, queueId, AUDIO_QUEUE_BASE) : nullptr;
  if (queue == nullptr) {
    AUDIO_DEBUG("audio_queue_buffer_sound: Invalid queue id: %d\n", queueId);
    return -1;
  }
  // Every buffer takes the queue's own type, rate and channels, since OpenAL requires the buffers
  // queued on one source to share a format.
  const int32_t soundId = Audio_CreateBufferSound(buffer, int32_t(queue->queueDataType), queue->sampleRate,
                                                  offset, length, int32_t(queue->queueChannels));
  // A failed creation returns -1, which Entry turns into null, so the one test below covers it.
  const cAudio_Sound* sound = Entry(g_AudioBufferSounds, soundId, AUDIO_BUFFER_SOUND_BASE);
  if (soundId < AUDIO_BUFFER_SOUND_BASE || sound == nullptr) {
    AUDIO_DEBUG("audio_queue_buffer_sound: Invalid buffer sound id: %d\n", soundId);
    return -1;
  }
  // A voice is looked for only when the queue has none or has lost it; otherwise the new buffer
  // joins the chain already on the bound voice.
  if (BoundVoice(queue, queueId) == nullptr) {
    CNoise* voice = Audio_FindFreeVoice(queueId, 10.0f);
    if (voice == nullptr) {
      AUDIO_DEBUG("audio_queue_buffer_sound: Failed to find free voice\n");
      return -1;
    }
    Audio_SetupVoice(voice, AudioPlayParams::ForSound(queueId, 10.0f, false));
    queue->queueVoice = voice;
  }
  CNoise* voice = queue->queueVoice;
  const uint32_t alBuffer = sound->alBuffer;
  alSourceQueueBuffers(voice->Source(), 1, &alBuffer);
  Audio_CheckALError("audio_queue_buffer_sound (queueing buffer)");
  // A looping source never reports its buffers as processed, so with looping on the queue would
  // hand nothing back.
  alSourcei(voice->Source(), AL_LOOPING, 0);
  return int32_t(voice->voiceId);
}

void Audio_ReleaseQueueBuffers(CNoise* voice, int32_t queueId, bool shutdown) {
  if (voice == nullptr) return;
  ReturnFinishedBuffers(voice, queueId, shutdown);
}

int32_t Audio_FreePlayQueue(int32_t queueId) {
  cAudio_Sound* queue = Audio_IsQueueId(queueId) ? Entry(g_AudioPlayQueues, queueId, AUDIO_QUEUE_BASE) : nullptr;
  if (queue == nullptr) return 0;
  // Without a bound voice there is no source to drain, and only the queue's record is released.
  if (CNoise* voice = BoundVoice(queue, queueId)) {
    alSourcePlay(voice->Source());  // stopping then counts every queued buffer as finished
    alSourceStop(voice->Source());
    // Runs while the voice still carries the queue's id, which ReturnFinishedBuffers checks before
    // it posts; each event is marked as a shutdown.
    ReturnFinishedBuffers(voice, queueId, true);
    Audio_StopVoice(voice, true);
  }
  g_AudioPlayQueues.ReleaseElement(int64_t(queueId) - AUDIO_QUEUE_BASE);
  return 1;
}

// --- Streams --------------------------------------------------------------------------------------

int32_t Audio_CreateStream(const char* fileName) {
  char resolved[2048] = {0};
  // A file in the save area wins over one of the same name found by the general lookup.
  if (LoadSave_SaveFileExists(fileName)) {
    LoadSave_ResolveWritePath(resolved, sizeof resolved, fileName);
  } else if (LoadSave_FileExists(fileName)) {
    LoadSave_ResolveReadPath(resolved, sizeof resolved, fileName);
  }
  // The path stays empty when neither lookup finds the file, so this is the not-found test.
  if (resolved[0] == '\0') {
    AUDIO_DEBUG("audio_create_stream : could not file file '%s'\n", fileName ? fileName : "");
    return -1;
  }
  const int64_t entry = FreeEntry(g_AudioStreams, 1);
  cAudio_Sound* stream = new cAudio_Sound();
  g_AudioStreams[entry] = stream;
  stream->alBuffer = 0;
  stream->channels = 1;
  // The file is not opened here; the record only notes the resolved path and that the sound is
  // streamed and compressed.
  stream->streamed = true;
  stream->compressed = true;
  stream->fileName = Wad_CopyText(resolved);
  stream->path = Wad_CopyText(resolved);
  return int32_t(AUDIO_STREAM_BASE + entry);
}

int32_t Audio_DestroyStream(int32_t id) {
  if (!Audio_IsStreamId(id)) {
    AUDIO_DEBUG("audio_destroy_stream : Invalid stream id: %d\n", id);
    return -1;
  }
  cAudio_Sound* stream = Entry(g_AudioStreams, id, AUDIO_STREAM_BASE);
  if (stream == nullptr) return -1;
  StopVoicesOf(id);
  // The record is only marked and keeps its table entry, so FreeEntry cannot give this id to a new
  // stream while the record is there.
  stream->destroyed = true;
  return 1;
}
