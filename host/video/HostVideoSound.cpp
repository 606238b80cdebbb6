/*
 * Passes sound from the queueing thread to SDL's audio thread through a ring of stereo frames.
 * VideoSoundQueue writes behind the filled part; Callback takes from the front, applies the
 * volume, fills up with silence and counts what it gave the device. That count is the clock the
 * session reads, and VideoSoundFlush sets it back to 0.
 */
#include "host/video/HostVideoSound.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace host {

struct VideoSound {
  SDL_AudioDeviceID device = 0;
  std::mutex lock;
  std::vector<float> ring;  // a quarter of a second of stereo frames
  // The place to write is derived from both: read 11000 with 2000 filled gives 13000 % 12000,
  // frame 1000.
  size_t read = 0, filled = 0;  // in frames
  std::atomic<float> volume{1.0f};
  std::atomic<int64_t> played{0};
};

namespace {

constexpr int32_t kRate = 48000;
constexpr size_t kRingFrames = kRate / 4;

void Callback(void* user, Uint8* stream, int length) {
  auto* s = static_cast<VideoSound*>(user);
  auto* out = reinterpret_cast<float*>(stream);
  const size_t frames = size_t(length) / (2 * sizeof(float));
  const float volume = s->volume.load(std::memory_order_relaxed);
  std::lock_guard<std::mutex> guard(s->lock);
  size_t i = 0;
  for (; i < frames && s->filled > 0; ++i, --s->filled) {
    out[2 * i] = s->ring[2 * s->read] * volume;
    out[2 * i + 1] = s->ring[2 * s->read + 1] * volume;
    s->read = (s->read + 1) % kRingFrames;
  }
  // An empty ring gives silence, which is counted too, so the clock runs on.
  for (; i < frames; ++i) out[2 * i] = out[2 * i + 1] = 0.0f;
  s->played.fetch_add(int64_t(frames), std::memory_order_relaxed);
}

}  // namespace

VideoSound* VideoSoundOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto* s = new VideoSound();
  s->ring.assign(kRingFrames * 2, 0.0f);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = Callback;
  want.userdata = s;
  SDL_AudioSpec got{};
  // With no changes allowed, SDL converts for the hardware itself and Callback can rely on 48 kHz
  // float stereo.
  s->device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (s->device == 0) {
    delete s;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(s->device, 0);
  return s;
}

void VideoSoundClose(VideoSound* s) {
  if (s == nullptr) return;
  // Closing ends the callbacks, which use `s`, so it comes before the delete.
  SDL_CloseAudioDevice(s->device);
  delete s;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int32_t VideoSoundQueue(VideoSound* s, const float* samples, int32_t frames) {
  std::lock_guard<std::mutex> guard(s->lock);
  int32_t taken = 0;
  for (; taken < frames && s->filled < kRingFrames; ++taken, ++s->filled) {
    const size_t at = (s->read + s->filled) % kRingFrames;
    s->ring[2 * at] = samples[2 * taken];
    s->ring[2 * at + 1] = samples[2 * taken + 1];
  }
  return taken;
}

void VideoSoundFlush(VideoSound* s) {
  // SDL holds the device lock while it runs Callback, which then takes `lock`; the same order here
  // avoids a deadlock.
  SDL_LockAudioDevice(s->device);
  {
    std::lock_guard<std::mutex> guard(s->lock);
    s->read = s->filled = 0;
    s->played.store(0);
  }
  SDL_UnlockAudioDevice(s->device);
}

void VideoSoundPause(VideoSound* s, bool paused) { SDL_PauseAudioDevice(s->device, paused ? 1 : 0); }
void VideoSoundSetVolume(VideoSound* s, float volume) { s->volume.store(volume); }
float VideoSoundGetVolume(VideoSound* s) { return s->volume.load(); }
int64_t VideoSoundPlayedFrames(VideoSound* s) { return s->played.load(); }

}  // namespace host
