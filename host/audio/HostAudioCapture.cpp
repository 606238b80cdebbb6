/*
 * Lists SDL's recording devices and reads samples from an opened one through SDL's own queue, with
 * no callback. An open capture holds one use of the audio subsystem until AudioCaptureClose, while
 * a listing holds one just for its own duration. SDL's byte counts become frame counts through the
 * frame size fixed at opening.
 */
#include <SDL.h>

#include "host/audio/HostAudio.h"
#include "host/audio/HostAudioSystem.h"

namespace host {

// SDL queues what the device records; the engine's capture thread dequeues it.
struct AudioCapture {
  SDL_AudioDeviceID device = 0;
  int32_t frameBytes = 0;
};

int32_t AudioCaptureList(void (*each)(int32_t index, const char* name, void* context), void* context) {
  if (!AudioSystemAcquire()) return 0;
  const int32_t count = SDL_GetNumAudioDevices(1);
  for (int32_t i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 1);
    each(i, name ? name : "", context);
  }
  AudioSystemRelease();
  return count > 0 ? count : 0;
}

AudioCapture* AudioCaptureOpen(int32_t index, const AudioFormat& wanted, AudioFormat* got) {
  if (!AudioSystemAcquire()) return nullptr;
  // The names of the listing, again: a listing of its own refreshes SDL's.
  const char* name = index < SDL_GetNumAudioDevices(1) ? SDL_GetAudioDeviceName(index, 1) : nullptr;
  // The callback stays null, which makes SDL queue the recording for SDL_DequeueAudio.
  SDL_AudioSpec want{};
  want.freq = wanted.rate;
  want.format = wanted.isFloat ? AUDIO_F32SYS : AUDIO_S16SYS;
  want.channels = Uint8(wanted.channels);
  want.samples = 1024;
  SDL_AudioSpec have{};
  // Just the rate may differ from the request; SDL converts the sample type and channels itself.
  const SDL_AudioDeviceID device =
      name ? SDL_OpenAudioDevice(name, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) : 0;
  if (device == 0) {
    AudioSystemRelease();
    return nullptr;
  }
  AudioFormatFromSpec(have, got);
  // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, so 4096 queued bytes count as 1024
  // frames.
  auto* capture = new AudioCapture{device, got->channels * got->bitsPerSample / 8};
  // SDL opens a device paused, so nothing is recorded before this.
  SDL_PauseAudioDevice(device, 0);
  return capture;
}

int32_t AudioCaptureQueued(AudioCapture* capture) {
  return int32_t(SDL_GetQueuedAudioSize(capture->device) / Uint32(capture->frameBytes));
}

int32_t AudioCaptureRead(AudioCapture* capture, void* destination, int32_t frames) {
  if (frames <= 0) return 0;
  const Uint32 bytes = SDL_DequeueAudio(capture->device, destination, Uint32(frames * capture->frameBytes));
  return int32_t(bytes / Uint32(capture->frameBytes));
}

void AudioCaptureClose(AudioCapture* capture) {
  if (!capture) return;
  SDL_CloseAudioDevice(capture->device);
  delete capture;
  AudioSystemRelease();
}

}  // namespace host
