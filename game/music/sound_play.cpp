// sound_play(sound, [loop]): one sound effect at the effects volume g_sfx_volume (read on every
// call, so a change reaches only the effects played after it). A sound of the restart set stops
// its own voices first; the low set plays at pitch 0.85. A negative sound plays nothing and
// answers undefined. Each request stays in the call log, where tests read what the game played.
#include <algorithm>
#include <iterator>

#include "game/music/SoundEffects.h"

KV_GLOBAL(g_sfx_volume);
KV_FUNCTION(audio_play_sound);
KV_FUNCTION(audio_sound_pitch);
KV_FUNCTION(audio_sound_gain);

namespace {

constexpr int32_t kRestartSet[] = {195, 80, 88, 158, 82, 19, 69, 71, 74, 67, 68, 145, 37, 101, 155};
constexpr int32_t kLowSet[] = {45, 51, 96};
constexpr double kLowPitch = 0.85;

bool InSet(const ksl::Value& sound, const int32_t* first, const int32_t* last) {
  return std::any_of(first, last, [&](int32_t s) { return sound == ksl::Value(s); });
}

}  // namespace

ksl::Value music::PlayEffect(ksl::Context& ksl, const ksl::Value& sound, const ksl::Value& loop) {
  const ksl::Value gain = ksl.global[v_g_sfx_volume].Get();
  if (sound.IsNumber() && sound.Real() < 0) return ksl::Value();
  if (InSet(sound, std::begin(kRestartSet), std::end(kRestartSet))) StopSound(ksl, sound);
  const ksl::Value voice = ksl.Call(f_audio_play_sound, sound, 0, loop);
  if (InSet(sound, std::begin(kLowSet), std::end(kLowSet))) ksl.Call(f_audio_sound_pitch, voice, kLowPitch);
  ksl.Call(f_audio_sound_gain, voice, gain, 0);
  return voice;
}

KV_SCRIPT(sound_play) {
  ksl::LogCall("sound_play", args);
  return music::PlayEffect(ksl, args[0], args.Count() > 1 ? args[1] : ksl::Value(false));
}
