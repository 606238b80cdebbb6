/*
 * Opens Ogg Vorbis data from a file or from a sound's own bytes, decodes it in 16 KB halves and
 * keeps two AL buffers filled on a source. A stream goes from an open function, which needs a
 * closed channel, to StartPlaying, which seeks, fills and queues, and ends in Close, after which
 * the channel can be opened again. Reads from memory come back through the OggMem callbacks, which
 * use the channel as their data source and take the bytes from its current sound. The same decoder
 * also serves to unpack a whole sound into one AL buffer and to read a sound's length and format
 * without playing it.
 */
#include "runtime/Files/Sound/Audio_OggChannel.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Runner/DataFileBlobs.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sound/AudioDebug.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The code is passed twice, as the number and as its text, so `format` must hold a %d followed by
// a %s.
void LogTo(SOggErrorSink* sink, const char* format, int code) {
  if (sink) sink->LogError(format, code, Ogg_ErrorText(code));
}

constexpr ov_callbacks kMemoryCallbacks = {OggMem_Read, OggMem_Seek, OggMem_Close, OggMem_Tell};

}  // namespace

// AL gives back only buffers that have been processed, so the source must be stopped before this
// call.
void Ogg_UnqueueAll(uint32_t source) {
  int32_t queued = 0;
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  for (int32_t i = 0; i < queued; ++i) {
    uint32_t buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
  }
}


// --- Error sink -------------------------------------------------------------------------------------

void SOggErrorSink::LogError(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // The lock is taken only after formatting, so it covers just the append. When the text is full,
  // one byte is left and snprintf writes nothing but the terminator.
  MutexLock held(lock);
  const size_t used = std::strlen(errorText);
  std::snprintf(errorText + used, sizeof errorText - used, "%s", line);
  hasErrorText = true;
}

void SOggErrorSink::FlushErrors(const char* prefix, int32_t index) {
  if (!hasErrorText && errorText[0] == 0) return;
  if (g_DebugConsole) {
    if (prefix) g_DebugConsole->Output(prefix, index);
    // The text goes through "%s" because it can hold file names, whose percent signs must not be
    // read as format codes.
    g_DebugConsole->Output("%s", errorText);
  }
  errorText[0] = 0;
  hasErrorText = false;
}

// --- The channel ------------------------------------------------------------------------------------

SOggChannel::SOggChannel() { std::memset(&decoder, 0, sizeof decoder); }

// The constructor zeroes the decoder and a failed open zeroes it again, so ov_clear here finds
// either an open stream or nothing to free.
SOggChannel::~SOggChannel() {
  if (ownsBuffers) alDeleteBuffers(2, buffers);
  std::free(block);
  ov_clear(&decoder);
}

void SOggChannel::Init(int32_t sourceId) {
  source = sourceId;
  // Checking before the call as well keeps an error left by earlier AL work from being blamed on
  // alGenBuffers.
  Audio_CheckALError("SOggChannel before alGenBuffers");
  alGenBuffers(2, buffers);
  Audio_CheckALError("SOggChannel alGenBuffers");
  ownsBuffers = true;
  block = static_cast<uint8_t*>(std::malloc(2 * OGG_HALF_BYTES));
  halves[0] = block;
  halves[1] = block ? block + OGG_HALF_BYTES : nullptr;
}

int32_t SOggChannel::Format() const { return FrameBytes() == 2 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Returns 0 when nothing was handed to `buffer`, which callers take as the end of the stream.
// Every way out flips `currentHalf`, so a fill does not write over the half that the previous fill
// handed to AL.
int32_t SOggChannel::FillBuffer(SOggErrorSink* sink, uint32_t buffer, bool looping) {
  char* half = reinterpret_cast<char*>(halves[currentHalf]);
  int32_t loaded = 0;
  // A loop goes back to the start once per stretch of decoded audio: a stream that decodes
  // nothing from its start would otherwise rewind for ever.
  bool rewound = false;
  while (loaded < OGG_HALF_BYTES) {
    int section = 0;
    // ov_read may give far less than asked for, so the loop asks again for the rest: with 16000
    // bytes loaded it requests 384 more.
    const long r = OggDecoder_Read(&decoder, half + loaded, OGG_HALF_BYTES - loaded, &section);
    if (r > 0) {
      loaded += int32_t(r);
      rewound = false;
      continue;
    }
    // An error gives up the whole half, including bytes already decoded in this call.
    if (r < 0) {
      LogTo(sink, "ov_read returned %d -> %s\n", int(r));
      currentHalf ^= 1;
      return 0;
    }
    if (looping && !rewound) {
      rewound = true;
      const int seek = ov_raw_seek(&decoder, 0);
      if (seek == 0) continue;
      LogTo(sink, "ov_raw_seek returned %d -> %s\n", seek);
    }
    // The last piece of a stream is played short: with 5000 bytes left, this fill uploads 5000 and
    // the next one returns 0.
    if (loaded > 0) break;
    currentHalf ^= 1;
    return 0;
  }
  alBufferData(buffer, Format(), half, loaded, Rate());
  currentHalf ^= 1;
  return loaded;
}

void SOggChannel::StartPlaying(SOggErrorSink* sink, bool paused) {
  state = loop ? OGG_PLAYING_LOOPED : OGG_PLAYING_ONCE;
  // Must come before the first fill, which takes its format and rate from `info`.
  info = ov_info(&decoder, -1);
  buffersConsumed = 0;
  const uint32_t src = uint32_t(source);
  alSourcei(src, AL_BUFFER, 0);
  if (const int32_t error = alGetError(); error && sink) sink->LogError("AL Error %x detaching buffer", error);
  // Looping is done by rewinding the decoder in FillBuffer; a source that looped by itself would
  // repeat the queued buffers.
  alSourcei(src, AL_LOOPING, 0);
  if (const int32_t error = alGetError(); error && sink) sink->LogError("AL Error %x set looping to false", error);
  if (startPosition > 0) {
    const int64_t total = OggDecoder_TimeTotalMs(&decoder, -1);
    // A start past the end is pulled back to the end: 7000 ms in a 5000 ms stream becomes 5000 and
    // takes the raw seek below. A looping stream then goes on from its beginning, while one played
    // once has nothing to decode and closes.
    if (startPosition > total) startPosition = int32_t(total);
    if (startPosition < total) {
      OggDecoder_TimeSeekMs(&decoder, startPosition);
    } else {
      ov_raw_seek(&decoder, ov_raw_total(&decoder, -1));
    }
  }
  currentHalf = 0;
  // With no first buffer there is nothing to play. The channel is closed before `active` is
  // cleared, so a thread that sees it inactive under the lock finds the decoder already closed.
  if (FillBuffer(sink, buffers[0], loop) == 0) {
    Close();
    if (sink) {
      MutexLock held(sink->lock);
      active = false;
    } else {
      active = false;
    }
    return;
  }
  // A stream that fits in one half queues one buffer only: 10000 bytes give a count of 1, 20000
  // bytes give 2.
  const int32_t count = FillBuffer(sink, buffers[1], loop) == 0 ? 1 : 2;
  alSourceQueueBuffers(src, count, buffers);
  alSetPlayListenerMask(listenerMask);
  // A stream asked to start paused waits queued, so a resume plays it from its first sample.
  if (paused) {
    alSourcePause(src);
  } else {
    alSourcePlay(src);
  }
}

// Calling this twice does no harm. The AL buffers and the decode block stay for the next stream,
// and `active` is left for the caller to clear under its lock.
void SOggChannel::Close() {
  if (state == OGG_CLOSED) return;
  if (source != -1) {
    alSourceStop(uint32_t(source));
    Ogg_UnqueueAll(uint32_t(source));
  }
  // For a stream opened from a file this also closes the file, which the decoder has owned since
  // ov_open succeeded.
  ov_clear(&decoder);
  state = OGG_CLOSED;
  buffersConsumed = 0;
}

// --- Opening ----------------------------------------------------------------------------------------

bool Ogg_OpenFile(const char* path, SOggChannel* channel, SOggErrorSink* sink) {
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) {
    if (sink) sink->LogError("Could not open Ogg file %s\n", path ? path : "");
    return false;
  }
  const int result = ov_open(file, &channel->decoder, nullptr, 0);
  if (result != 0) {
    // A failed ov_open leaves the file with the caller, so it is closed here.
    std::fclose(file);
    std::memset(&channel->decoder, 0, sizeof channel->decoder);
    LogTo(sink, "ov_open returned %d -> %s\n", result);
    return false;
  }
  channel->state = OGG_OPENED;
  return true;
}

// `currentSound` must be set first, since the callbacks read through it during the open. The
// decoder keeps the channel's address, so the channel must not move while the stream is open.
bool Ogg_OpenMemory(SOggChannel* channel, SOggErrorSink* sink) {
  channel->memoryPosition = 0;
  const int result = ov_open_callbacks(channel, &channel->decoder, nullptr, 0, kMemoryCallbacks);
  if (result != 0) {
    std::memset(&channel->decoder, 0, sizeof channel->decoder);
    LogTo(sink, "ov_open_callbacks returned %d -> %s\n", result);
    return false;
  }
  channel->state = OGG_OPENED;
  return true;
}

// --- Memory callbacks -------------------------------------------------------------------------------

size_t OggMem_Read(void* destination, size_t size, size_t count, void* data) {
  auto* channel = static_cast<SOggChannel*>(data);
  const cAudio_Sound* sound = channel->currentSound;
  // The position never passes `oggLength`, so this cannot wrap. With length 1000 and position 900,
  // a request for 200 bytes gives 100 and the next gives 0, which the decoder takes as the end.
  const size_t left = sound->oggLength - channel->memoryPosition;
  const size_t n = size * count < left ? size * count : left;
  if (sound->oggData != nullptr) {
    std::memcpy(destination, sound->oggData + channel->memoryPosition, n);
  } else if (!WadBlob_Read(sound->oggFileOffset + channel->memoryPosition, uint32_t(n), destination)) {
    return 0;  // the stream ends here; the decoder reports what it lacks
  }
  channel->memoryPosition += uint32_t(n);
  return n;
}

int OggMem_Seek(void* data, ogg_int64_t offset, int whence) {
  auto* channel = static_cast<SOggChannel*>(data);
  const uint64_t length = channel->currentSound->oggLength;
  int64_t position;
  switch (whence) {
    case SEEK_SET: position = offset; break;
    case SEEK_CUR: position = int64_t(channel->memoryPosition) + offset; break;
    case SEEK_END: position = int64_t(length) + offset; break;
    default: return -1;
  }
  // Compared unsigned: a negative position counts as beyond the end.
  if (uint64_t(position) > length) {
    // A seek outside the data fails but still leaves the position at the end, within the range
    // that OggMem_Read relies on.
    channel->memoryPosition = uint32_t(length);
    return -1;
  }
  channel->memoryPosition = uint32_t(position);
  return 0;
}

// The bytes belong to the sound, so closing the decoder releases nothing.
int OggMem_Close(void*) { return 0; }

long OggMem_Tell(void* data) { return long(static_cast<SOggChannel*>(data)->memoryPosition); }

// --- Whole sounds -----------------------------------------------------------------------------------

uint32_t DecompressOgg(cAudio_Sound* sound) {
  if (!sound->HasOggData() || sound->oggLength == 0) return 0;
  const char* name = sound->fileName ? sound->fileName : "";
  AUDIO_DEBUG("Decoding ogg %s ...\n", name);
  // This channel is never given to Init: it has no source and no buffers, and its destructor only
  // clears the decoder.
  SOggChannel channel;
  channel.currentSound = sound;
  const int opened = ov_open_callbacks(&channel, &channel.decoder, nullptr, 0, kMemoryCallbacks);
  if (opened != 0) {
    std::memset(&channel.decoder, 0, sizeof channel.decoder);
    AUDIO_DEBUG("Error %d opening ogg stream for %s\n", opened, name);
    return 0;
  }
  channel.state = OGG_OPENED;
  channel.info = ov_info(&channel.decoder, -1);
  const int64_t frames = ov_pcm_total(&channel.decoder, -1);
  // FrameBytes depends on `info` set above: 44100 stereo frames of 4 bytes make 176400 bytes.
  const int64_t size = frames > 0 ? frames * channel.FrameBytes() : 0;
  auto* samples = size > 0 && size < INT32_MAX ? static_cast<char*>(KV_ALLOC_CLEAR(size_t(size))) : nullptr;
  if (samples == nullptr) {
    AUDIO_DEBUG("ERROR: failed to allocate buffer of %d bytes for sound %s\n", int32_t(size), name);
    return 0;
  }
  int64_t decoded = 0;
  while (decoded < size) {
    int section = 0;
    const long r = OggDecoder_Read(&channel.decoder, samples + decoded, int(size - decoded), &section);
    if (r < 1) {
      if (r < 0) AUDIO_DEBUG("ov_read error: %d\n", int(r));
      break;
    }
    decoded += r;
  }
  // A size mismatch is only reported; the buffer gets the bytes that were really decoded.
  if (decoded != size) AUDIO_DEBUG("Ogg unexpected decompressed size: %d (expected: %d)\n", int32_t(decoded), int32_t(size));
  uint32_t buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, channel.Format(), samples, int32_t(decoded), channel.Rate());
  if (Audio_CheckALError("DecompressOgg: alBufferData") != 0 || buffer == 0) {
    // No buffer refers to the samples: they are ours to free.
    if (buffer) alDeleteBuffers(1, &buffer);
    KV_FREE(samples);
    return 0;
  }
  // Only after a successful upload does the buffer take over the samples, so they are not freed on
  // this path.
  alBufferOwnData(buffer);
  return buffer;
}

// When the stream cannot be found or opened, the sound's fields keep the values they had.
void Ogg_ProbeStream(cAudio_Sound* sound) {
  SOggChannel channel;
  channel.currentSound = sound;
  bool opened;
  if (sound->streamed) {
    if (sound->path == nullptr) return;
    opened = Ogg_OpenFile(sound->path, &channel, nullptr);
  } else {
    if (!sound->HasOggData()) return;
    opened = Ogg_OpenMemory(&channel, nullptr);
  }
  if (!opened) return;
  const vorbis_info* info = ov_info(&channel.decoder, -1);
  const int64_t frames = ov_pcm_total(&channel.decoder, -1);
  sound->sampleRate = info ? int32_t(info->rate) : 0;
  sound->channels = info ? info->channels : 1;
  // A stream whose length can't be told, or a rate of 0, gives a length of 0 instead of a division
  // by zero. 441000 frames at 44100 Hz give 10 seconds.
  sound->length = frames == OV_EINVAL || sound->sampleRate <= 0 ? 0.0f : float(double(frames) / sound->sampleRate);
  sound->totalFrames = frames;
  channel.Close();
}

// A path found earlier returns true with `resolved` left empty, so callers must read
// `sound->path`. On failure `resolved` holds the place that was tried, for the message.
bool Ogg_FindStreamFile(cAudio_Sound* sound, char* resolved, int32_t capacity) {
  resolved[0] = 0;
  if (sound->path) return true;
  LoadSave_ResolveReadPath(resolved, capacity, sound->fileName);
  if (resolved[0] == 0 || !LoadSave_FileExists(resolved)) return false;
  sound->path = Wad_CopyText(resolved);
  return true;
}

void Ogg_LoadSoundInfo(cAudio_Sound* sound) {
  if (sound->streamed) {
    char resolved[1024];
    if (!Ogg_FindStreamFile(sound, resolved, sizeof resolved)) {
      AUDIO_DEBUG("can't find file for %s at %s\n", sound->fileName ? sound->fileName : "", resolved);
      return;
    }
  }
  Ogg_ProbeStream(sound);
}
