/*
 * Plays sound by passing frames from the engine's thread to SDL's audio thread through a ring
 * buffer. The engine waits for room, asks how much there is, fills the scratch buffer and commits
 * it, which copies the frames into the ring; SDL's callback drains them and signals the room it
 * made. One lock guards the ring's positions, and once the endpoint is lost the calls that move
 * samples refuse work.
 */
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "host/audio/HostAudio.h"
#include "host/audio/HostAudioSystem.h"

namespace host {

// The ring holds what the engine mixed ahead of SDL's callback: two of SDL's buffers.
struct AudioOutput {
  SDL_AudioDeviceID device = 0;
  int32_t frameBytes = 0;
  int32_t capacity = 0;  // frames
  uint8_t* ring = nullptr;
  uint8_t* scratch = nullptr;  // what AudioOutputBuffer hands out
  // The first frame not yet played; the write position is derived from it as (read + filled) %
  // capacity.
  int32_t read = 0;
  int32_t filled = 0;
  // Atomic because IsLost reads and sets it without the lock.
  std::atomic<bool> lost{false};
  bool interrupted = false;  // under the lock
  std::mutex lock;
  std::condition_variable room;
};

namespace {

// SDL's audio thread: takes what the ring holds, silence for the rest, and wakes the engine.
void Callback(void* userdata, Uint8* stream, int length) {
  auto* out = static_cast<AudioOutput*>(userdata);
  {
    std::lock_guard<std::mutex> lock(out->lock);
    int32_t frames = length / out->frameBytes;
    if (frames > out->filled) frames = out->filled;
    uint8_t* to = stream;
    for (int32_t left = frames; left > 0;) {
      // A run stops at the ring's end and the next begins at frame 0: with capacity 2048, read
      // 1800 and 500 frames to take, it copies 248, then 252.
      const int32_t run = left < out->capacity - out->read ? left : out->capacity - out->read;
      std::memcpy(to, out->ring + int64_t(out->read) * out->frameBytes, size_t(run) * out->frameBytes);
      to += int64_t(run) * out->frameBytes;
      out->read = (out->read + run) % out->capacity;
      left -= run;
    }
    out->filled -= frames;
    std::memset(to, 0, size_t(length - (to - stream)));
  }
  out->room.notify_one();
}

bool IsLost(AudioOutput* out) {
  if (!out->lost && SDL_GetAudioDeviceStatus(out->device) == SDL_AUDIO_STOPPED) out->lost = true;
  return out->lost;
}

}  // namespace

AudioOutput* AudioOutputOpen(AudioFormat* format) {
  if (!AudioSystemAcquire()) return nullptr;
  auto* out = new AudioOutput();
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = out;
  SDL_AudioSpec got{};
  // The sample type is not open to change, so the callback deals in float samples whatever the
  // hardware uses; rate and channels may differ from the request.
  out->device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                                                  SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (out->device == 0) {
    delete out;
    AudioSystemRelease();
    return nullptr;
  }
  AudioFormatFromSpec(got, format);
  out->frameBytes = format->channels * format->bitsPerSample / 8;
  // With 1024 samples granted the ring holds 2048 frames, about 43 ms at 48 kHz; float stereo
  // takes 8 bytes a frame, so 16384 bytes.
  out->capacity = 2 * int32_t(got.samples);
  out->ring = static_cast<uint8_t*>(std::calloc(size_t(out->capacity), size_t(out->frameBytes)));
  out->scratch = static_cast<uint8_t*>(std::calloc(size_t(out->capacity), size_t(out->frameBytes)));
  return out;
}

void AudioOutputStart(AudioOutput* out) { SDL_PauseAudioDevice(out->device, 0); }
void AudioOutputStop(AudioOutput* out) { SDL_PauseAudioDevice(out->device, 1); }

void AudioOutputWait(AudioOutput* out, int32_t timeoutMilliseconds) {
  std::unique_lock<std::mutex> lock(out->lock);
  out->room.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                     [out] { return out->filled < out->capacity || out->lost || out->interrupted; });
  // Cleared after the wait, not before it, so an interrupt that came while nobody waited still
  // ends the next wait.
  out->interrupted = false;
}

int32_t AudioOutputRoom(AudioOutput* out) {
  if (IsLost(out)) return -1;
  std::lock_guard<std::mutex> lock(out->lock);
  return out->capacity - out->filled;
}

void* AudioOutputBuffer(AudioOutput* out, int32_t frames) {
  if (IsLost(out) || frames > out->capacity) return nullptr;
  return out->scratch;
}

bool AudioOutputCommit(AudioOutput* out, int32_t frames) {
  if (IsLost(out)) return false;
  std::lock_guard<std::mutex> lock(out->lock);
  // A count above the room is cut to it and the rest is not kept, so a caller should commit at
  // most what AudioOutputRoom gave.
  if (frames > out->capacity - out->filled) frames = out->capacity - out->filled;
  int32_t write = (out->read + out->filled) % out->capacity;
  const uint8_t* from = out->scratch;
  for (int32_t left = frames; left > 0;) {
    const int32_t run = left < out->capacity - write ? left : out->capacity - write;
    std::memcpy(out->ring + int64_t(write) * out->frameBytes, from, size_t(run) * out->frameBytes);
    from += int64_t(run) * out->frameBytes;
    write = (write + run) % out->capacity;
    left -= run;
  }
  out->filled += frames;
  return true;
}

void AudioOutputMarkLost(AudioOutput* out) {
  {
    // The flag changes under the lock so that a waiter cannot test it, miss the change and then
    // sleep through the notification.
    std::lock_guard<std::mutex> lock(out->lock);
    out->lost = true;
  }
  out->room.notify_one();
}

void AudioOutputInterrupt(AudioOutput* out) {
  {
    std::lock_guard<std::mutex> lock(out->lock);
    out->interrupted = true;
  }
  out->room.notify_one();
}

void AudioOutputClose(AudioOutput* out) {
  if (!out) return;
  SDL_CloseAudioDevice(out->device);  // waits for the callback to end
  std::free(out->ring);
  std::free(out->scratch);
  delete out;
  AudioSystemRelease();
}

}  // namespace host
