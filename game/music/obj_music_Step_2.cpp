// obj_music, End Step: the music engine's clock. In order: the queued track starts when its
// moment has come, a looping track switches from intro to loop, the fade and the duck move a step
// toward their targets (a fade-out reaching silence stops the music), the gains follow, and a
// queue delay counts down. Every speed and delay of the engine is counted in these frames.
#include <algorithm>

#include "game/music/Music.h"

KV_VARIABLE(player);
KV_VARIABLE(player_b);
KV_VARIABLE(player_c);
KV_VARIABLE(is_looping);
KV_VARIABLE(time_started);
KV_VARIABLE(fade_volume);
KV_VARIABLE(fade_target);
KV_VARIABLE(fade_speed);
KV_VARIABLE(suppress_volume);
KV_VARIABLE(suppress_target);
KV_VARIABLE(suppress_speed);
KV_VARIABLE(queued_id);
KV_VARIABLE(queued_loopable);
KV_VARIABLE(queued_override_delay);
KV_FUNCTION(audio_sound_length);
KV_FUNCTION(audio_sound_get_track_position);

KV_DECLARE_SCRIPT(bgmh_is_faded_out);
KV_DECLARE_SCRIPT(bgmh_sys_play);
KV_DECLARE_SCRIPT(bgmh_sys_play_once);
KV_DECLARE_SCRIPT(bgmh_sys_stop);
KV_DECLARE_SCRIPT(bgmh_set_gain);
KV_DECLARE_SCRIPT(bgmh_check_open_finished);
KV_DECLARE_SCRIPT(get_sec);

using music::Var;
using ksl::Value;

namespace {

constexpr double kJingleLead = 2;     // seconds of a jingle a queued track may cut
constexpr double kLoopLead = 0.15;    // the loop is audible this long before the intro ends

void SetGain(ksl::Context& ksl, const ksl::Name& voice, const Value& gain) {
  ksl.Call(ksl_Script_bgmh_set_gain, Var(voice).Get(), gain, 0);
}

// A jingle (played once) with under 2 s left lets the queue go on as if faded out.
bool JingleEnding(ksl::Context& ksl) {
  const Value once = Var(v_player_c).Get();
  if (!music::NameHolds(ksl, once, "mus_jingle_")) return false;
  const double left = ksl.Call(f_audio_sound_length, once).Real() -
                      ksl.Call(f_audio_sound_get_track_position, once).Real();
  return left < kJingleLead;
}

void StartQueued(ksl::Context& ksl, const Value& track) {
  if (Var(v_queued_loopable).Get().Truth()) {
    const Value intro = music::IntroOf(ksl, track);
    if (intro == Value(music::kNone)) {
      ksl.Call(ksl_Script_bgmh_sys_play, track);
    } else {
      ksl.Call(ksl_Script_bgmh_sys_play, track, intro);
    }
  } else {
    ksl.Call(ksl_Script_bgmh_sys_play_once, track);
  }
  Var(v_queued_id) = music::kNone;
}

// One step of `level` toward `target`, each clamped as the engine clamps it; true when it fell.
bool StepToward(const ksl::Name& level, const ksl::Name& target, const ksl::Name& speed) {
  const double v = Var(level).Get().Real();
  const double t = Var(target).Get().Real();
  const double s = Var(speed).Get().Real();
  if (v < t) {
    Var(level) = std::clamp(v + s, 0.0, std::max(t, 0.0));
  } else if (v > t) {
    Var(level) = std::clamp(v - s, std::min(t, 1.0), 1.0);
    return true;
  }
  return false;
}

}  // namespace

// The intro-to-loop switch, 0.15 s before the intro ends; the intro plays its rest muted.
KV_SCRIPT(bgmh_check_open_finished) {
  if (Var(v_player).Get() == Value(music::kNone) || Var(v_is_looping).Get().Truth()) return Value();
  const double introEnd = Var(v_time_started).Get().Real() +
                          ksl.Call(f_audio_sound_length, Var(v_player_b).Get()).Real() - kLoopLead;
  if (ksl.Call(ksl_Script_get_sec).Real() > introEnd) {
    SetGain(ksl, v_player, music::Gain(ksl));
    SetGain(ksl, v_player_b, 0);
    Var(v_is_looping) = true;
  }
  return Value();
}

KV_OBJECT_EVENT(obj_music, Step, 2) {
  const Value queued = Var(v_queued_id).Get();
  const Value delay = Var(v_queued_override_delay).Get();
  bool faded = ksl.Call(ksl_Script_bgmh_is_faded_out).Truth();
  if (!faded && JingleEnding(ksl)) faded = true;
  if (queued >= Value(0) && ((delay == Value(-1) && faded) || delay == Value(0))) StartQueued(ksl, queued);

  ksl.Call(ksl_Script_bgmh_check_open_finished);

  if (StepToward(v_fade_volume, v_fade_target, v_fade_speed) && Var(v_fade_volume).Get().Real() <= 0) {
    ksl.Call(ksl_Script_bgmh_sys_stop);
  }
  Var(v_fade_volume) = std::clamp(Var(v_fade_volume).Get().Real(), 0.0, 1.0);
  StepToward(v_suppress_volume, v_suppress_target, v_suppress_speed);
  Var(v_suppress_target) = 1;

  const Value v = music::Gain(ksl);
  const bool looping = Var(v_is_looping).Get().Truth();
  SetGain(ksl, v_player, looping ? v : Value(0));
  SetGain(ksl, v_player_b, looping ? Value(0) : v);
  SetGain(ksl, v_player_c, v);

  if (delay > Value(-1)) Var(v_queued_override_delay) = Var(v_queued_override_delay).Get() - Value(1);
}
