/*
 * Counts the users of SDL's audio subsystem under a lock, starting it for the first and quitting
 * it after the last, and translates SDL's format description. Each successful acquire needs one
 * release; a failed one took no count and needs none.
 */
#include "host/audio/HostAudioSystem.h"

#include "host/audio/HostAudio.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace host {

namespace {

std::mutex g_Lock;
int g_Users = 0;

}  // namespace

bool AudioSystemAcquire() {
  std::lock_guard<std::mutex> lock(g_Lock);
  if (g_Users == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    // With no users yet, this call started the subsystem, so it must also stop it.
    if (g_Users == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  ++g_Users;
  return true;
}

void AudioFormatFromSpec(const SDL_AudioSpec& spec, AudioFormat* format) {
  format->rate = spec.freq;
  format->channels = spec.channels;
  format->bitsPerSample = int32_t(SDL_AUDIO_BITSIZE(spec.format));
  format->isFloat = SDL_AUDIO_ISFLOAT(spec.format);
}

void AudioSystemRelease() {
  std::lock_guard<std::mutex> lock(g_Lock);
  if (g_Users > 0 && --g_Users == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host
