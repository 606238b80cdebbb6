// The music engine's public scripts: play, queue, fade, stop, duck, bookmarks, fanfare, position.
// A play that is not instant queues the track and fades the current music out; obj_music's End
// Step starts it once the music counts as faded out. Each request stays in the call log, where
// tests read what the game asked of the music.
#include <algorithm>

#include "game/music/Music.h"

KV_VARIABLE(player);
KV_VARIABLE(player_b);
KV_VARIABLE(player_c);
KV_VARIABLE(player_fanfare);
KV_VARIABLE(player_id);
KV_VARIABLE(is_looping);
KV_VARIABLE(len_open);
KV_VARIABLE(len_loop);
KV_VARIABLE(len_full);
KV_VARIABLE(sec_current);
KV_VARIABLE(fade_volume);
KV_VARIABLE(fade_target);
KV_VARIABLE(fade_speed);
KV_VARIABLE(fade_speed_def);
KV_VARIABLE(suppress_target);
KV_VARIABLE(queued_id);
KV_VARIABLE(queued_loopable);
KV_VARIABLE(queued_override_delay);
KV_VARIABLE(bookmark_id);
KV_VARIABLE(bookmark_pos);
KV_FUNCTION(audio_get_name);
KV_FUNCTION(audio_play_sound);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_sound_get_track_position);

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(bgmh_sys_play);
KV_DECLARE_SCRIPT(bgmh_sys_play_once);
KV_DECLARE_SCRIPT(bgmh_sys_stop);
KV_DECLARE_SCRIPT(bgmh_set_gain);
KV_DECLARE_SCRIPT(bgmh_is_playing);
KV_DECLARE_SCRIPT(bgm_set_fade);

using music::Var;
using ksl::Value;

namespace {

void Trace(ksl::Context& ksl, const char* what, const Value& track) {
  ksl.Call(ksl_Script_trace, what, ksl.Call(f_audio_get_name, track));
}

void SetGain(ksl::Context& ksl, const ksl::Name& voice, const Value& gain) {
  ksl.Call(ksl_Script_bgmh_set_gain, Var(voice).Get(), gain, 0);
}

void Queue(const Value& track, bool loopable) {
  Var(v_queued_id) = track;
  Var(v_queued_loopable) = loopable ? 1 : 0;
}

}  // namespace

// bgm_play(track, [instant]): at once, intro first; else queued behind a fade-out.
KV_SCRIPT(bgm_play) {
  ksl::LogCall("bgm_play", args);
  const Value track = args[0];
  if (args[1].Truth()) {
    const Value intro = music::IntroOf(ksl, track);
    if (intro == Value(music::kNone)) {
      ksl.Call(ksl_Script_bgmh_sys_play, track);
    } else {
      ksl.Call(ksl_Script_bgmh_sys_play, track, intro);
    }
    Var(v_queued_id) = music::kNone;
    Trace(ksl, "BGM PLAYED (INSTANT):", track);
  } else {
    Queue(track, true);
    ksl.Call(ksl_Script_bgm_set_fade, 0);
    Trace(ksl, "BGM PLAYED (AFTER):", track);
  }
  return Value();
}

// bgm_play_once(track, [instant]): the same for a track played once.
KV_SCRIPT(bgm_play_once) {
  ksl::LogCall("bgm_play_once", args);
  const Value track = args[0];
  if (args[1].Truth()) {
    ksl.Call(ksl_Script_bgmh_sys_play_once, track);
    Var(v_queued_id) = music::kNone;
    Trace(ksl, "BGM PLAYED ONCE (INSTANT):", track);
  } else {
    Queue(track, false);
    ksl.Call(ksl_Script_bgm_set_fade, 0);
    Trace(ksl, "BGM PLAYED ONCE (AFTER):", track);
  }
  return Value();
}

// bgm_queue(track, [delay]): waits for the music to fade out or end, or cuts in `delay` frames on.
KV_SCRIPT(bgm_queue) {
  ksl::LogCall("bgm_queue", args);
  Queue(args[0], true);
  if (args.Count() > 1) Var(v_queued_override_delay) = args[1];
  Trace(ksl, "BGM QUEUED:", args[0]);
  return Value();
}

// bgm_set_fade(target, [speed]): the fade moves toward the target, a step a frame.
KV_SCRIPT(bgm_set_fade) {
  ksl::LogCall("bgm_set_fade", args);
  Var(v_fade_target) = args[0];
  const Value speed = args.Count() > 1 ? args[1] : Var(v_fade_speed_def).Get();
  Var(v_fade_speed) = speed;
  ksl.Call(ksl_Script_trace, "BGM FADE (vol, speed):", args[0], speed);
  return Value();
}

// bgm_set_volume(level): the fade level and its target at once, and the gains with them.
KV_SCRIPT(bgm_set_volume) {
  ksl::LogCall("bgm_set_volume", args);
  Var(v_fade_volume) = args[0];
  Var(v_fade_target) = args[0];
  const Value v = music::Gain(ksl);
  const bool looping = Var(v_is_looping).Get().Truth();
  SetGain(ksl, v_player, looping ? v : Value(0));
  SetGain(ksl, v_player_b, looping ? Value(0) : v);
  return Value();
}

// bgm_stop([instant]): every voice at once, or a fade-out; the queue stays.
KV_SCRIPT(bgm_stop) {
  ksl::LogCall("bgm_stop", args);
  if (args[0].Truth()) {
    ksl.Call(ksl_Script_bgmh_sys_stop);
    ksl.Call(ksl_Script_trace, "BGM STOPPED");
  } else {
    ksl.Call(ksl_Script_bgm_set_fade, 0);
    ksl.Call(ksl_Script_trace, "BGM FADEOUT");
  }
  return Value();
}

// bgm_suppress([level]): ducks the music for this frame (the End Step lets go after it).
KV_SCRIPT(bgm_suppress) {
  ksl::LogCall("bgm_suppress", args);
  Var(v_suppress_target) = args.Count() > 0 ? args[0] : Value(0.5);
  return Value();
}

// Remembers the playing looping track and its place in the loop part (0 during the intro).
KV_SCRIPT(bgm_bookmark_set) {
  ksl::LogCall("bgm_bookmark_set", args);
  if (ksl.Call(ksl_Script_bgmh_is_playing) == Value(0)) return Value();
  Var(v_bookmark_id) = Var(v_player_id).Get();
  const bool looping = Var(v_is_looping).Get().Truth();
  Var(v_bookmark_pos) = looping ? ksl.Call(f_audio_sound_get_track_position, Var(v_player).Get()) : Value(0);
  return Value();
}

KV_SCRIPT(bgm_bookmark_clear) {
  ksl::LogCall("bgm_bookmark_clear", args);
  Var(v_bookmark_id) = music::kNone;
  Var(v_bookmark_pos) = 0;
  return Value();
}

// A fanfare on its own voice at the music gain; the frame update leaves it alone.
KV_SCRIPT(bgm_fanfare_play) {
  ksl::LogCall("bgm_fanfare_play", args);
  const Value voice = ksl.Call(f_audio_play_sound, args[0], music::kPriority, false);
  Var(v_player_fanfare) = voice;
  ksl.Call(ksl_Script_bgmh_set_gain, voice, music::Gain(ksl), 0);
  return Value();
}

// The position of the current track over intro and loop. Just after the switch the loop voice
// still stands near the end of its loop (it ran offset from the intro's start), so a jump of
// about a loop length is taken back, and a report that would not advance moves on by a frame.
KV_SCRIPT(bgm_get_pos) {
  const Value intro = Var(v_player_b).Get();
  if (ksl.Call(f_audio_is_playing, intro).Truth()) return ksl.Call(f_audio_sound_get_track_position, intro);
  const Value loop = Var(v_player).Get();
  if (ksl.Call(f_audio_is_playing, loop).Truth()) {
    const double lenOpen = Var(v_len_open).Get().Real();
    const double lenLoop = Var(v_len_loop).Get().Real();
    const double lenFull = Var(v_len_full).Get().Real();
    const double last = Var(v_sec_current).Get().Real();
    double pos = lenOpen + ksl.Call(f_audio_sound_get_track_position, loop).Real();
    if (lenOpen > 0 && std::clamp(lenLoop - 1, 0.0, std::max(lenFull, 0.0)) <= pos - last) {
      pos = std::clamp(pos - lenLoop, 0.0, std::max(lenFull, 0.0));
      if (pos <= last) pos += 1.0 / 60.0;
    }
    Var(v_sec_current) = pos;
    return pos;
  }
  const Value once = Var(v_player_c).Get();
  if (ksl.Call(f_audio_is_playing, once).Truth()) return ksl.Call(f_audio_sound_get_track_position, once);
  return 0;
}
