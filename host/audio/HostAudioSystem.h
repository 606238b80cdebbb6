// Starts SDL's audio subsystem once per user and stops it with the last.
#pragma once
#include <SDL.h>

#include "host/audio/HostAudio.h"

namespace host {

// True when the subsystem runs on a driver that reaches a device (not the dummy driver).
bool AudioSystemAcquire();
void AudioSystemRelease();

// Fills format from what SDL granted.
void AudioFormatFromSpec(const SDL_AudioSpec& spec, AudioFormat* format);

}  // namespace host
