// The sound test's player: starting a track, the previous and next playable rows, play requests
// (which hit a locked row's lock), fades and stops, leaving, the countdowns that close partly
// broken locks, and following the playing position through intro, loops and the track's end.
#include <algorithm>
#include <cmath>

#include "game/music/Music.h"
#include "game/soundtest/SoundTest.h"

// Turns requests into playback through the sound test instance's shared fields. PlayRequest,
// StepTrack and TrackPosition choose `track_cur` and raise `should_start_track`; StartTrack
// measures and starts that track and lowers the flag. Stops and fades go a similar way:
// PlayRequest and Leave mark them in the StepInput and FadeAndStop acts on the marks, so it has to
// run after them. `unlock_hp` decides whether a row can play: above 0 it is locked, at 0 or less
// it is open.
KV_GLOBAL(mus_unlocked);
KV_VARIABLE(player);
KV_VARIABLE(player_b);
KV_VARIABLE(fade_volume);
KV_VARIABLE(bg_menu_dim);
KV_VARIABLE(room);
KV_VARIABLE(os_type);
// A field used below as `v_` plus its name has to be in this list or declared above it.
#define ST_PLAYER_FIELDS(X)                                                                                   \
  X(track_count) X(volmap_mus) X(volmap_bg) X(unlock_hp) X(unlock_hp_def) X(track_select) X(track_cur)       \
  X(should_start_track) X(highlight_anim_countdown) X(highlight_anim_countdown_def) X(mus_is_playing)        \
  X(mus_len_open) X(mus_len_loop) X(mus_len_full) X(mus_time_started) X(mus_sec) X(mus_sec_prev)             \
  X(mus_repeat) X(mus_loop_count) X(mus_fadeout_rate) X(mus_fadeout_rate_def) X(mus_fade_state)              \
  X(mus_wait_timer) X(mus_wait_dur) X(vis_channel_count) X(vis_fps) X(mus_frame_cur) X(mus_frame_prev)       \
  X(mus_frame) X(mus_frame_hold) X(mus_frame_hold_value) X(mus_frame_loop) X(mus_frame_loop_hold)            \
  X(mus_frame_loop_hold_value) X(arr_vis_channels_enabled) X(arr_vis_fade) X(bg_def) X(bg_cur)              \
  X(bg_next_song) X(bg_allowlist) X(bg_fade) X(bg_load_timer) X(bg_load_finished) X(welcome_countdown)      \
  X(ticker_should_update) X(unlock_countdown) X(unlock_countdown_def) X(polyphony_cur) X(polyphony_timer)   \
  X(playlist_redraw_cooldown) X(ui_is_shown) X(button_anim_countdown) X(button_anim_countdown_def)           \
  X(button_key_held) X(destroying) X(locked_visible)
#define ST_DECLARE(name) KV_VARIABLE(name);
ST_PLAYER_FIELDS(ST_DECLARE)
#undef ST_DECLARE
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_sound_length);
KV_FUNCTION(audio_sound_get_track_position);
KV_DECLARE_SCRIPT(texture_load);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(get_sec);
KV_DECLARE_SCRIPT(trace);

namespace soundtest {
namespace {

using ksl::Value;

constexpr int32_t kMaxMoves = 100;

double Num(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }
ksl::TargetMember MusicVar(const ksl::Name& name) { return ksl::TargetMember(kObjMusic, name.Id()); }

// Moves `track_cur` by dir until a playable row (at most 100 moves), then asks for its start.
void MoveToPlayable(ksl::Context& ksl, int32_t dir) {
  auto& s = ksl.self;
  const double n = Num(ksl, v_track_count);
  for (int32_t i = 0; i < kMaxMoves; ++i) {
    // The move comes before the test, so the current row is not chosen at once even when it is
    // playable itself.
    const double cur = Modn(Num(ksl, v_track_cur) + dir, n);
    s[v_track_cur] = cur;
    if (s[v_unlock_hp][int32_t(cur)].Get().Real() <= 0) break;
  }
  s[v_should_start_track] = true;
}

void ChannelsOn(ksl::Context& ksl) {
  ksl.self[v_arr_vis_channels_enabled] = Filled(ksl, ksl.self[v_vis_channel_count].Get().Int(), 1);
}

// A lock hit on the selected row; the tenth within the countdown breaks it.
void HitLock(ksl::Context& ksl, bool button) {
  auto& s = ksl.self;
  int32_t sound = kSoundRefused;
  s[v_highlight_anim_countdown] = s[v_highlight_anim_countdown_def].Get();
  // The play button gets only the refusal sound and the highlight's pulse; a hit counts only when
  // the request is for the row itself.
  if (!button) {
    // Each hit restarts the countdown. Countdowns refills a partly broken lock once it has run
    // out, so the hits must follow one another within it.
    s[v_unlock_countdown] = s[v_unlock_countdown_def].Get();
    const int32_t sel = s[v_track_select].Get().Int();
    s[v_unlock_hp][sel] = s[v_unlock_hp][sel].Get() - Value(1);
    if (s[v_unlock_hp][sel].Get().Real() <= 0) {
      // Held at exactly 0, because the playlist tells 0 (pale grey) from a negative value (white).
      s[v_unlock_hp][sel] = 0;
      sound = kSoundLock;
      // Taken as a member, since the opened mark is written through it into the global list. Only
      // the first entry for this row is marked.
      ksl::Member rows = ksl.global[v_mus_unlocked];
      for (int32_t r = 0, n = Length(ksl, rows.Get()); r < n; ++r) {
        if (At(rows[r].Get(), kColRow) != Value(sel)) continue;
        rows[r].SetInner(kColOpened, true);
        break;
      }
    }
  }
  ksl.Call(ksl_Script_sound_play, sound);
}

}  // namespace

void StepTrack(ksl::Context& ksl, int32_t dir) { MoveToPlayable(ksl, dir); }

// Carries out the start asked for by `should_start_track`. The lengths are measured and the clock
// reset in one call, so TrackPosition next compares against second 0 and not against the old
// track's position.
void StartTrack(ksl::Context& ksl) {
  auto& s = ksl.self;
  const int32_t t = s[v_track_cur].Get().Int();
  // A loop count left at 2 would make TrackPosition fade the new track straight away. A redraw
  // cooldown of 0 lets the playlist show the new playing row on its next pass.
  for (const ksl::Name* zero : {&v_playlist_redraw_cooldown, &v_welcome_countdown, &v_polyphony_cur,
                                &v_polyphony_timer, &v_mus_loop_count}) {
    s[*zero] = 0;
  }
  s[v_ticker_should_update] = true;
  Value background = s[v_volmap_bg][t].Get();
  const Value allowed = s[v_bg_allowlist].Get();
  bool listed = false;
  // The track's backdrop is used only if the allowlist holds it; otherwise the default takes its
  // place.
  for (int32_t i = 0, n = Length(ksl, allowed); i < n && !listed; ++i) listed = At(allowed, i) == background;
  s[v_bg_next_song] = listed ? background : s[v_bg_def].Get();

  const Value m = s[v_volmap_mus][t].Get();
  const Value intro = music::IntroOf(ksl, m);
  const double loop = ksl.Call(f_audio_sound_length, m).Real();
  // A length of 0 stands for a track with no intro, and TrackPosition chooses its way of ending
  // the track by that.
  const double open = intro.Real() > 0 ? ksl.Call(f_audio_sound_length, intro).Real() : 0;
  s[v_mus_len_loop] = loop;
  s[v_mus_len_open] = open;
  PrepareLevels(ksl, t);
  ksl.Call(ksl_Script_bgm_play, m, 1);

  const int32_t c = s[v_vis_channel_count].Get().Int();
  // PlayRequest may have raised the rate to 1.5 times its default, and IdleShards reads a raised
  // rate as a track being faded out.
  s[v_mus_fadeout_rate] = s[v_mus_fadeout_rate_def].Get();
  s[v_mus_time_started] = ksl.Call(ksl_Script_get_sec);
  s[v_mus_is_playing] = true;
  s[v_mus_fade_state] = false;
  s[v_should_start_track] = false;
  s[v_mus_sec] = 0;
  s[v_mus_frame_cur] = 0;
  s[v_mus_frame_prev] = -1;
  for (const ksl::Name* reader : {&v_mus_frame, &v_mus_frame_hold, &v_mus_frame_hold_value, &v_mus_frame_loop_hold,
                                  &v_mus_frame_loop_hold_value}) {
    s[*reader] = Filled(ksl, c, 0);
  }
  s[v_mus_frame_loop] = Filled(ksl, c, -1);
  // With an intro, the full length is the intro and two loops: 10 s and 60 s give 130 s, about
  // where TrackPosition's loop count reaches 2 and the closing fade begins. Without one it is a
  // single pass.
  s[v_mus_len_full] = open == 0 ? loop : open + 2 * loop;
}

// With `button` set the request is for the current track, otherwise for the selected row.
// `fromList` leaves out the play button's press animation.
void PlayRequest(ksl::Context& ksl, StepInput& in, bool button, bool fromList) {
  auto& s = ksl.self;
  const bool shown = Flag(ksl, v_ui_is_shown);
  const int32_t sel = (shown ? s[v_track_select] : s[v_track_cur]).Get().Int();
  const int32_t cur = s[v_track_cur].Get().Int();
  // With locked row 7 selected and open row 3 current, the button passes, while a request on the
  // row goes to its lock.
  const bool playable = s[v_unlock_hp][sel].Get().Real() <= 0 || (button && s[v_unlock_hp][cur].Get().Real() <= 0);
  if (!playable) {
    HitLock(ksl, button);
    return;
  }
  if (!fromList) {
    s[v_button_anim_countdown][kBtnPlay] = s[v_button_anim_countdown_def].Get();
    s[v_button_key_held][kBtnPlay] = true;
  }
  if (shown) ksl.Call(ksl_Script_bgm_stop, 1);
  // Asking again for the track that is playing ends it. With the panels shown it stops at once;
  // with them hidden the first request fades it out faster, and a second one during the fade stops
  // it.
  if (Flag(ksl, v_mus_is_playing) && (cur == sel || button)) {
    if (!shown && !Flag(ksl, v_mus_fade_state)) {
      in.fade = true;
      s[v_mus_fadeout_rate] = 1.5 * Num(ksl, v_mus_fadeout_rate_def);
    } else {
      in.stop = true;
    }
    return;
  }
  // The button starts the current track again, so only a request on a row moves `track_cur`.
  if (!button) s[v_track_cur] = sel;
  s[v_should_start_track] = true;
}

// Marks the stop and raises `destroying`. The instance lives on until SlideStep has slid the
// panels out and destroys it.
void Leave(ksl::Context& ksl, StepInput& in) {
  auto& s = ksl.self;
  in.stop = true;
  ksl.Call(ksl_Script_sound_play, kSoundClick);
  const Value room = ksl::BuiltInVariable(v_room);
  const bool defaultShown = s[v_bg_def].Get() == s[v_bg_cur].Get();
  // The black cover goes to full strength here; outside the menu room BackdropStep then keeps it
  // from falling below 0.8 during the slide out.
  if (room == Value(kRoomTown) || !defaultShown) {
    s[v_bg_fade] = 1;
  } else if (room == Value(kRoomMenu)) {
    s[v_bg_fade] = 0;
    // BackdropStep stops drawing its own dimming of 0.4 once `destroying` is set, and the backdrop
    // object is given the same figure here.
    ksl::TargetMember(kObjBg, v_bg_menu_dim.Id()) = 0.4;
  }
  s[v_destroying] = true;
}

void FadeAndStop(ksl::Context& ksl, StepInput& in) {
  auto& s = ksl.self;
  // `in.fade` marks the request, while `mus_fade_state` carries the fade through later calls until
  // the volume has gone. The fade itself is therefore asked for only on a call with `in.fade` set.
  if (in.fade || Flag(ksl, v_mus_fade_state)) {
    s[v_mus_fade_state] = 2;
    if (in.fade) ksl.Call(ksl_Script_bgm_set_fade, 0, Num(ksl, v_mus_fadeout_rate) * 2);
    if (MusicVar(v_fade_volume).Get().Real() <= 0) {
      in.stop = true;
      s[v_mus_fade_state] = false;
      s[v_arr_vis_fade] = Filled(ksl, s[v_vis_channel_count].Get().Int(), 0);
    }
  }
  if (!in.stop) return;
  ksl.Call(ksl_Script_bgm_stop, 1);
  s[v_mus_is_playing] = false;
  s[v_mus_fade_state] = false;
  ChannelsOn(ksl);
}

void Countdowns(ksl::Context& ksl) {
  auto& s = ksl.self;
  // The backdrops' textures are fetched ahead only on consoles; the desktop keeps them loaded.
  const Value os = ksl::BuiltInVariable(v_os_type);
  if (os != Value(0) && os != Value(1) && os != Value(6) && !Flag(ksl, v_bg_load_finished) &&
      Num(ksl, v_bg_load_timer) > -1) {
    // Starting from 0, the timer passes 30 on the 31st call; the finished flag then keeps the
    // groups from being loaded again.
    s[v_bg_load_timer] = Num(ksl, v_bg_load_timer) + 1;
    if (Num(ksl, v_bg_load_timer) > 30) {
      for (const char* group : {"bg_corruption", "bg_crypts", "bg_mineral", "bg_lava", "bg_oasis", "bg_caves"}) {
        ksl.Call(ksl_Script_texture_load, group);
      }
      s[v_bg_load_finished] = true;
    }
  }
  if (Num(ksl, v_welcome_countdown) > 0) s[v_welcome_countdown] = Num(ksl, v_welcome_countdown) - 1;
  const double unlock = Num(ksl, v_unlock_countdown);
  // The call that takes the countdown from 1 to 0 returns here, so locks are refilled from the
  // next call on. Below 0 nothing is refilled.
  if (unlock > 0) {
    s[v_unlock_countdown] = unlock - 1;
    return;
  }
  if (unlock != 0 || !Flag(ksl, v_locked_visible)) return;
  const Value rows = ksl.global[v_mus_unlocked].Get();
  for (int32_t r = 0, n = Length(ksl, rows); r < n; ++r) {
    const int32_t row = At(At(rows, r), kColRow).Int();
    // Only rows still above 0 are refilled, or opened rows would lock again. An entry with row -1
    // has no place in `unlock_hp`.
    if (row > -1 && s[v_unlock_hp][row].Get().Real() > 0) s[v_unlock_hp][row] = s[v_unlock_hp_def].Get();
  }
}

void TrackPosition(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!Flag(ksl, v_mus_is_playing)) {
    s[v_mus_frame_cur] = -1;
    s[v_mus_frame_prev] = -1;
    s[v_mus_frame] = Filled(ksl, s[v_vis_channel_count].Get().Int(), -1);
    s[v_mus_sec] = -1;
    s[v_mus_sec_prev] = -1;
    return;
  }
  const double fps = Num(ksl, v_vis_fps);
  const double open = Num(ksl, v_mus_len_open), loop = Num(ksl, v_mus_len_loop), full = Num(ksl, v_mus_len_full);
  const double old = Num(ksl, v_mus_sec);
  const double pos = ksl.Call(f_audio_sound_get_track_position, MusicVar(v_player).Get()).Real();
  double sec = old;
  const Value intro = MusicVar(v_player_b).Get();
  // While `player_b` sounds, its position is the track's position. After that the loop's position
  // is set behind the intro: 5 s into the loop after a 10 s intro is second 15.
  if (ksl.Call(f_audio_is_playing, intro).Truth()) {
    const double p = ksl.Call(f_audio_sound_get_track_position, intro).Real();
    if (p > old) sec = p;
  } else {
    const double q = pos + open;
    // Small steps back are ignored and only a fall of more than a second is taken: from 50, a
    // reading of 49.8 leaves 50, while 10 is accepted.
    if (q > old || q < old - 1) sec = q;
  }
  const double frame = std::floor(sec * fps);
  bool looped = false;
  // A leap ahead of nearly a whole loop is brought back by one loop. With a 60 s loop, a move from
  // 12 to 71.5 is 59.5, past the limit of 59, so `sec` becomes 11.5. As that is not beyond 12, one
  // frame is added and `looped` keeps the small step back from counting as a loop.
  if (open > 0 && sec - old >= std::clamp(loop - 1, 0.0, full)) {
    sec = std::clamp(sec - loop, 0.0, full);
    if (sec <= old) {
      sec += 1 / fps;
      looped = true;
    }
  }
  // Leaves three frames of slack: at 30 frames a second, a 60 s track is at its end from 59.9 s.
  // Only tracks without an intro are ended by this test.
  const bool atEnd = sec + 3 / fps >= loop;
  const bool repeat = Flag(ksl, v_mus_repeat);
  if ((open == 0 && !repeat && atEnd) || MusicVar(v_fade_volume).Get().Real() <= 0) {
    const double wait = Num(ksl, v_mus_wait_timer), dur = Num(ksl, v_mus_wait_dur);
    if (wait < dur) s[v_mus_wait_timer] = wait + 1;
    // A track without an intro moves on at once; one with an intro first waits `mus_wait_dur`
    // calls after its volume has reached 0.
    if (open == 0 || Num(ksl, v_mus_wait_timer) >= dur) {
      s[v_mus_wait_timer] = 0;
      MoveToPlayable(ksl, 1);
    }
  } else if (sec < old && !looped) {
    // A position behind the last one means the track has come round. Only tracks with an intro are
    // counted, so the closing fade below is theirs alone.
    if (open > 0) {
      ksl.Call(ksl_Script_trace, "looped");
      s[v_mus_loop_count] = Num(ksl, v_mus_loop_count) + 1;
    }
    LoopRestart(ksl);
  }
  // Asked for on each call from the second loop on; when the volume reaches 0, the branch above
  // moves on to the next track.
  if (Num(ksl, v_mus_loop_count) >= 2 && !repeat) ksl.Call(ksl_Script_bgm_set_fade, 0, Num(ksl, v_mus_fadeout_rate));
  s[v_mus_frame_cur] = frame;
  s[v_mus_sec_prev] = old;
  s[v_mus_sec] = sec;
}

}  // namespace soundtest
