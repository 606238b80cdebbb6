// The effect scripts beside sound_play: stopping a sound, a character's hit sound, the end of the
// battle's looping effect, and the game's clock in seconds. Each request stays in the call log.
#include "game/music/SoundEffects.h"

#include <string>

KV_GLOBAL(g_character_name);
KV_FUNCTION(audio_stop_sound);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(get_timer);

namespace music {

void StopSound(ksl::Context& ksl, const ksl::Value& sound) { ksl.Call(f_audio_stop_sound, sound); }

}  // namespace music

KV_SCRIPT(sound_stop) {
  ksl::LogCall("sound_stop", args);
  music::StopSound(ksl, args[0]);
  return ksl::Value();
}

// play_hit_sound(character): "snd_<name>_hit" when the data has it, else the default hit.
KV_SCRIPT(play_hit_sound) {
  ksl::LogCall("play_hit_sound", args);
  const ksl::Value name = ksl.global[v_g_character_name][args[0].Int()].Get();
  const std::string asset = std::string("snd_") + name.Text() + "_hit";
  const ksl::Value index = ksl.Call(f_asset_get_index, asset.c_str());
  music::PlayEffect(ksl, index > ksl::Value(-1) ? index : ksl::Value(music::kSoundSmack), false);
  return ksl::Value();
}

KV_SCRIPT(stop_looping_sfx) {
  ksl::LogCall("stop_looping_sfx", args);
  music::StopSound(ksl, music::kSoundKohlerTheme);
  return ksl::Value();
}

// Seconds since the game started, to the microsecond.
KV_SCRIPT(get_sec) { return ksl.Call(f_get_timer).Real() / 1000000.0; }
