// The music engine's state: its resets, the music gain, its voice queries and obj_music's Create.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/music/Music.h"
#include "game/setup/SetupValues.h"

KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_current_zone);
KV_VARIABLE(version_info);
KV_VARIABLE(sound_save_enabled);
KV_VARIABLE(town_music);
KV_VARIABLE(player);
KV_VARIABLE(player_b);
KV_VARIABLE(player_c);
KV_VARIABLE(player_fanfare);
KV_VARIABLE(player_id);
KV_VARIABLE(is_looping);
KV_VARIABLE(len_open);
KV_VARIABLE(len_loop);
KV_VARIABLE(len_full);
KV_VARIABLE(time_started);
KV_VARIABLE(sec_current);
KV_VARIABLE(fade_volume);
KV_VARIABLE(fade_target);
KV_VARIABLE(fade_speed);
KV_VARIABLE(fade_speed_def);
KV_VARIABLE(suppress_volume);
KV_VARIABLE(suppress_target);
KV_VARIABLE(suppress_speed);
KV_VARIABLE(queued_id);
KV_VARIABLE(queued_loopable);
KV_VARIABLE(queued_override_delay);
KV_VARIABLE(stored_id);
KV_FUNCTION(audio_get_name);
KV_FUNCTION(audio_exists);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_sound_gain);
KV_FUNCTION(audio_sound_length);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(instance_number);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(bgm_bookmark_clear);

namespace music {

namespace {
constexpr const char* kBanner = "TANQUELLE Music Engine ver.2021.11.08";
constexpr int32_t kFirstTownTrack = 172;  // sound 4 is the typewriter's voice, never music
}  // namespace

ksl::Value Gain(ksl::Context& ksl) {
  const double v = ksl.global[v_g_music_volume].Get().Real() * Var(v_fade_volume).Get().Real() *
                   Var(v_suppress_volume).Get().Real() * kBaseGain;
  return std::clamp(v, 0.0, 1.0);
}

bool NameHolds(ksl::Context& ksl, const ksl::Value& sound, const char* part) {
  const ksl::Value name = ksl.Call(f_audio_get_name, sound);
  return std::string_view(name.Text()).find(part) != std::string_view::npos;
}

ksl::Value IntroOf(ksl::Context& ksl, const ksl::Value& track) {
  const ksl::Value name = ksl.Call(f_audio_get_name, track);
  const std::string_view text = name.Text();
  if (text.size() < 5 || text.substr(text.size() - 5) != "_loop") return kNone;
  std::string open(text);
  open.replace(open.find("_loop"), 5, "_open");
  const ksl::Value intro = ksl.Call(f_asset_get_index, open.c_str());
  return ksl.Call(f_audio_exists, intro).Truth() ? intro : ksl::Value(kNone);
}

}  // namespace music

using music::Var;

// bgmh_audio_init([keep]): the full reset, or with keep = 1 only the playback's (settings and
// queue kept). Voices are forgotten, not stopped.
KV_SCRIPT(bgmh_audio_init) {
  const bool keep = args.Count() > 0 && args[0] == ksl::Value(1);
  if (!keep) {
    Var(v_fade_speed_def) = 0.01;
    Var(v_suppress_speed) = 0.025;
    Var(v_queued_id) = music::kNone;
    Var(v_queued_loopable) = 0;
    Var(v_queued_override_delay) = -1;
    Var(v_stored_id) = music::kNone;
  }
  for (const ksl::Name* voice : {&v_player, &v_player_b, &v_player_c, &v_player_fanfare, &v_player_id}) {
    Var(*voice) = music::kNone;
  }
  Var(v_is_looping) = false;
  for (const ksl::Name* level : {&v_len_open, &v_len_loop, &v_len_full, &v_time_started, &v_sec_current}) {
    Var(*level) = 0;
  }
  for (const ksl::Name* level : {&v_fade_target, &v_fade_volume, &v_suppress_target, &v_suppress_volume}) {
    Var(*level) = 1;
  }
  Var(v_fade_speed) = Var(v_fade_speed_def).Get();
  return ksl::Value();
}

KV_SCRIPT(bgmh_get_temp_volume) { return music::Gain(ksl); }

// bgmh_set_gain(voice, gain, [time]): the gain applies at once.
KV_SCRIPT(bgmh_set_gain) {
  ksl.Call(f_audio_sound_gain, args[0], args[1], 0);
  return ksl::Value();
}

// The loop voice plays and no fade-out is under way.
KV_SCRIPT(bgmh_is_playing) {
  const bool playing = ksl.Call(f_audio_is_playing, Var(v_player).Get()).Truth() &&
                       Var(v_fade_target).Get() != ksl::Value(0);
  return playing ? 1 : 0;
}

// True for a loaded sound of at least a second; nothing otherwise.
KV_SCRIPT(bgmh_exists) {
  if (ksl.Call(f_audio_exists, args[0]).Truth() && ksl.Call(f_audio_sound_length, args[0]).Real() >= 1) {
    return true;
  }
  return ksl::Value();
}

// The music counts as faded out at level 0 or when none of its voices plays.
KV_SCRIPT(bgmh_is_faded_out) {
  if (Var(v_fade_volume).Get().Real() <= 0) return true;
  for (const ksl::Name* voice : {&v_player, &v_player_b, &v_player_c}) {
    if (ksl.Call(f_audio_is_playing, Var(*voice).Get()).Truth()) return false;
  }
  return true;
}

// obj_music, Create: a second instance destroys itself (the event still runs to its end).
KV_OBJECT_EVENT(obj_music, Create, 0) {
  Var(v_version_info) = music::kBanner;
  if (ksl.Call(f_instance_number, music::kObjMusic).Real() > 1) ksl.Call(f_instance_destroy);
  Var(v_sound_save_enabled) = 1;
  ksl.Call(ksl_Script_bgmh_audio_init);
  ksl.Call(ksl_Script_bgm_bookmark_clear);
  Var(v_town_music) = music::kFirstTownTrack;
  ksl.global[v_g_current_zone] = setup::Int64(0);
}
