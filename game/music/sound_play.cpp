// Least stand-in of the sound effect player until the music area is built: the effect plays once
// (no effects volume, no pitch yet) and the voice is returned, -1 when none plays (audio off, no
// such sound). The call stays in the call log.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(audio_play_sound);

// sound_play(sound, [pitch])
KV_SCRIPT(sound_play) {
  ksl::LogCall("sound_play", args);
  const ksl::Value voice = ksl.Call(f_audio_play_sound, args[0], 0, false);
  return voice.IsNumber() ? voice : ksl::Value(-1);
}
