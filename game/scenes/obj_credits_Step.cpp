// obj_credits, Step: the music's start, the skip and page input, the roll's clock (in the full
// credits it follows the song's playing position), the advance through the panel timeline with its
// fades, part 2 of the full credits, the leaving after a skip, the gamepad skip prompt and the
// scene background's visibility. Room End gives the game back its 480 x 270 surface.
#include <initializer_list>

#include "game/music/Music.h"
#include "game/scenes/Credits.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

// Runs one step of the credits as a small state machine held in the object's own fields.
// credits_progress is the index of the current timeline entry (-1 before the first), timer is the
// clock that moves it on, and credits_are_ending switches from playing to leaving. Input changes
// the clock or sets that flag, the clock then advances the entry and picks the fade's direction,
// and the fade is applied after both, so the order of calls in Step matters. Short and full
// credits share this path but differ in clock, skip rules and destination room. The helpers act on
// whichever instance ksl.self is at the time.
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(intro_state);
KV_VARIABLE(full_credits);
KV_VARIABLE(application_surface);
KV_VARIABLE(delta_time);
KV_VARIABLE(visible);
KV_VARIABLE(type);
KV_VARIABLE(bg_y);
KV_VARIABLE(bg_ydest);
KV_VARIABLE(bg_yreal);
KV_VARIABLE(player_c);
KV_VARIABLE(queued_id);
KV_VARIABLE(credits_countdown);
KV_VARIABLE(timer);
KV_VARIABLE(timer_raw);
KV_VARIABLE(timer_part2);
KV_VARIABLE(full_song_ended);
KV_VARIABLE(credits_progress);
KV_VARIABLE(credits_page);
KV_VARIABLE(panel_page);
KV_VARIABLE(manual_wait);
KV_VARIABLE(fade_out);
KV_VARIABLE(fade_value);
KV_VARIABLE(fade_speed);
KV_VARIABLE(credits_are_ending);
KV_VARIABLE(exit_countdown);
KV_VARIABLE(click_countdown);
KV_VARIABLE(dots_countdown);
KV_VARIABLE(dots_countdown_def);
KV_VARIABLE(d_logo_yshift);
KV_VARIABLE(gp_skip_toggle);
KV_VARIABLE(gp_skip_a);
KV_VARIABLE(gp_skip_fade_countdown);
KV_VARIABLE(gp_skip_fade_countdown_def);
KV_VARIABLE(gp_text_offset);
KV_VARIABLE(gp_text_offset_max);
KV_VARIABLE(surf_screen);
KV_VARIABLE(surf_town);
KV_VARIABLE(arr_panels_timer);
KV_VARIABLE(arr_panels_type);
KV_VARIABLE(arr_subtitles_text);
KV_VARIABLE(arr_subtitles_timer);
KV_VARIABLE(arr_panels_timer2);
KV_VARIABLE(arr_panels_type2);
KV_VARIABLE(arr_subtitles_text2);
KV_VARIABLE(arr_subtitles_timer2);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_sound_get_track_position);
KV_FUNCTION(audio_sound_length);
KV_FUNCTION(array_length);
KV_FUNCTION(array_create);
KV_FUNCTION(array_copy);
KV_FUNCTION(room_goto);
KV_FUNCTION(event_user);
KV_FUNCTION(surface_resize);
KV_FUNCTION(surface_free);

KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(mouse_btn_pressed);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_play_once);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(trace);

namespace {

using ksl::Value;
using namespace credits;

using namespace assets;
constexpr int32_t kClickWindow = 90;  // steps in which a second click skips
constexpr double kHeldPage = 6;       // seconds the clock holds after a page jump

constexpr int32_t kKeyBackspace = 8, kKeyEnter = 13, kKeySpace = 32;
constexpr int32_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int32_t kActUp = 0, kActDown = 1, kActLeft = 2, kActRight = 3, kActConfirm = 4, kActBack = 5;
constexpr int32_t kActShoulderL = 10, kActShoulderR = 11, kActSelect = 12, kActStart = 13;

// Reads go through ksl.self at the moment of the call, so inside a With block these helpers would
// read the other instance's fields.
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }
double Real(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Pressed(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input_pressed, action).Truth(); }
bool Held(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input, action).Truth(); }
bool Key(ksl::Context& ksl, int32_t key) { return ksl.Call(f_keyboard_check_pressed, key).Truth(); }
bool KeyHeld(ksl::Context& ksl, int32_t key) { return ksl.Call(f_keyboard_check, key).Truth(); }
int32_t Entries(ksl::Context& ksl) { return ksl.Call(f_array_length, ksl.self[v_arr_panels_timer].Get()).Int(); }

void Sound(ksl::Context& ksl, int32_t sound) { ksl.Call(ksl_Script_sound_play, sound); }

// Fires once: the step in which the countdown crosses zero starts the song, and from then on the
// first test returns early. RunClock waits on the same countdown, so the timeline cannot start
// before the music is asked for.
void StartMusic(ksl::Context& ksl, bool full, double dt) {
  auto& s = ksl.self;
  if (!(Real(ksl, v_credits_countdown) > 0)) return;
  s[v_credits_countdown] -= dt;
  if (Real(ksl, v_credits_countdown) > 0) return;
  if (full) {
    ksl.Call(ksl_Script_bgm_play_once, kSongPart1, true);
  } else {
    ksl.Call(ksl_Script_bgm_play, kShortMusic, true);
  }
  // Turns the fade round, so that Fade brings the value down towards 0 from this step on.
  s[v_fade_out] = false;
}

// The pointer on the short credits' way back, on the thank-you screen once it shows (the room is
// the screen at twice its size).
bool OnTheWayBackNow(ksl::Context& ksl) {
  if (CurrentType(ksl) != kTypeThankYou) return false;
  // Time since the current entry began, not the clock itself: an entry starting at 40 with the
  // clock at 42.5 gives 2.5.
  const double t = Real(ksl, v_timer) - EntryStart(ksl, ksl.self[v_credits_progress].Get().Int());
  const double x = ksl.Call(ksl_Script_get_mouse_x).Real() / 2, y = ksl.Call(ksl_Script_get_mouse_y).Real() / 2;
  return credits::OnTheWayBack(ksl, t, x, y);
}

// Skip input; returns the page direction the arrows or the pad ask for (0 none).
int32_t ReadInput(ksl::Context& ksl, bool full) {
  auto& s = ksl.self;
  // The first half second ignores skips. Full credits accept them on the thank-you entry alone,
  // and progress is tested before the type because at -1 no entry is current yet.
  const bool canSkip = Real(ksl, v_timer) > 0.5 &&
                       (!full || (Real(ksl, v_credits_progress) > -1 && CurrentType(ksl) == kTypeThankYou));
  int32_t dir = 0;
  // Gamepad mode returns from inside this block, so keys and mouse are not read while it is on. If
  // opposite directions are pressed in one step, the later test wins and the page goes forward.
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
    if (canSkip && (Pressed(ksl, kActStart) || Pressed(ksl, kActSelect) || Pressed(ksl, kActBack) ||
                    (full && Pressed(ksl, kActConfirm)))) {
      Sound(ksl, kSoundSkip);
      s[v_credits_are_ending] = true;
    }
    if (Pressed(ksl, kActLeft) || Pressed(ksl, kActUp)) dir = -1;
    if (Pressed(ksl, kActRight) || Pressed(ksl, kActDown)) dir = 1;
    return dir;
  }
  if (canSkip && (Key(ksl, kKeySpace) || Key(ksl, kKeyEnter) || Key(ksl, kKeyBackspace))) {
    Sound(ksl, kSoundSkip);
    s[v_credits_are_ending] = true;
  }
  if (canSkip && ksl.Call(ksl_Script_mouse_btn_pressed, 1).Truth()) {
    if (OnTheWayBackNow(ksl)) {
      Sound(ksl, kSoundClick);
      s[v_credits_are_ending] = true;
    } else if (Real(ksl, v_click_countdown) == 0) {
      Sound(ksl, kSoundSkip);
      s[v_click_countdown] = kClickWindow;
    } else if (!Flag(ksl, v_credits_are_ending)) {
      Sound(ksl, kSoundClick);
      s[v_credits_are_ending] = true;
    }
  }
  if (Key(ksl, kKeyLeft) || Key(ksl, kKeyUp)) dir = -1;
  if (Key(ksl, kKeyRight) || Key(ksl, kKeyDown)) dir = 1;
  return dir;
}

// Asks for held input on pad and keyboard whatever the mode. Step uses it in the short credits to
// keep dots_countdown at its full value for as long as a button stays down; the shoulder buttons
// count here although ReadInput turns no page on them.
bool PageInputHeld(ksl::Context& ksl) {
  for (int32_t action : {kActUp, kActDown, kActLeft, kActRight, kActShoulderL, kActShoulderR}) {
    if (Held(ksl, action)) return true;
  }
  for (int32_t key : {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}) {
    if (KeyHeld(ksl, key)) return true;
  }
  return false;
}

// Short credits: back lands 3 s before the current entry, forward 3 s before the one after the
// next; either way the clock then holds for 6 s.
void JumpPage(ksl::Context& ksl, int32_t dir) {
  auto& s = ksl.self;
  Sound(ksl, kSoundTurn);
  bool jumped = true;
  const int32_t progress = s[v_credits_progress].Get().Int();
  // With entries 4, 5 and 6 starting at 40, 50 and 60 and progress at 4, back sets progress 3 and
  // the clock to 37, so entry 4 comes up again at 40. Forward sets the clock to 57 and leaves
  // progress alone; RunClock sees 57 > 50 in the same step and moves on to entry 5.
  const int32_t target = dir < 0 ? progress : progress + 2;
  const int32_t entries = Entries(ksl);
  if (target >= 0 && target < entries) {
    if (dir < 0) {
      if (progress > 0) {
        const int32_t type = CurrentType(ksl);
        // RunClock adds this page again when the clock re-enters the entry, so it is taken off
        // here to keep the count level.
        if (type >= kTypeFirstPage && type <= kTypeLastPage) s[v_credits_page] -= 1;
        s[v_credits_progress] -= 1;
        s[v_timer] = EntryStart(ksl, target) - 3;
      } else {
        // Back on the first entry plays the sound but leaves the clock and a running hold as they
        // were.
        jumped = false;
      }
    } else {
      s[v_timer] = EntryStart(ksl, target) - 3;
      if (progress == 0) s[v_d_logo_yshift] = 0;
    }
  }
  // No hold when the target is the last entry or beyond. With 5 entries, forward from 2 moves the
  // clock and clears the wait; forward from 3 aims at 5, which is out of range, so only the wait
  // is cleared.
  if (jumped) s[v_manual_wait] = target >= entries - 1 ? 0 : kHeldPage;
}

// The full credits' clock closes a quarter of its gap to the song's position each step.
void FollowSong(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value voice = music::Var(v_player_c).Get();
  const bool part2 = Flag(ksl, v_timer_part2);
  // A silent voice means the end only if part 2 is not queued. While it is queued, timer_raw keeps
  // its last value until the expected song is heard playing.
  if (!ksl.Call(f_audio_is_playing, voice).Truth() && music::Var(v_queued_id).Get() != Value(kSongPart2)) {
    ksl.Call(ksl_Script_trace, "Full credits exit - base music ended");
    // From the next step RunClock adds real time instead of calling this function, so entries
    // timed after the song's end are still reached.
    s[v_full_song_ended] = true;
    s[v_timer_raw] = SongLength(ksl);
    ksl.Call(ksl_Script_bgm_set_fade, 1, 1);
  } else if (ksl.Call(f_audio_is_playing, part2 ? kSongPart2 : kSongPart1).Truth()) {
    s[v_timer_raw] = ksl.Call(f_audio_sound_get_track_position, voice);
  }
  if (Real(ksl, v_timer) < 0) s[v_timer] = 0;
  const double raw = Real(ksl, v_timer_raw), timer = Real(ksl, v_timer);
  // Moves forward only: a song position behind the clock leaves it standing. With the song at 10
  // and the clock at 8, the clock goes to 8.5, then 8.875 if the position has not changed.
  if (raw > timer) s[v_timer] = timer + (raw - timer) * 0.25;
}

// Fills a newly made array, so the field does not end up sharing one array with its source. The
// two names must differ, because the field is emptied before the source is read.
void ReplaceByCopy(ksl::Context& ksl, const ksl::Name& field, const ksl::Name& from) {
  auto& s = ksl.self;
  s[field] = ksl.Call(f_array_create, 0);
  const Value source = s[from].Get();
  ksl.Call(f_array_copy, s[field].Get(), 0, source, 0, ksl.Call(f_array_length, source));
}

// Swaps part 2's timeline into the fields that part 1 used, so the same stepping code plays it.
// Progress -1 and clock 0 make its entry 0 the next one due; panel_page and credits_page are not
// reset and count on. Clearing full_song_ended hands the clock back to the song, and timer_part2
// makes FollowSong and SongLength look at the second song.
void StartPart2(ksl::Context& ksl) {
  auto& s = ksl.self;
  ksl.Call(ksl_Script_bgm_play_once, kSongPart2);
  s[v_full_song_ended] = false;
  s[v_credits_progress] = -1;
  s[v_timer] = 0;
  s[v_timer_raw] = 0;
  ReplaceByCopy(ksl, v_arr_subtitles_text, v_arr_subtitles_text2);
  ReplaceByCopy(ksl, v_arr_panels_timer, v_arr_panels_timer2);
  ReplaceByCopy(ksl, v_arr_panels_type, v_arr_panels_type2);
  ReplaceByCopy(ksl, v_arr_subtitles_timer, v_arr_subtitles_timer2);
  s[v_timer_part2] = true;
}

// Picks one of three sources for the clock: the song's position, real time, or standing still
// while manual_wait runs down. It then enters at most one entry per step, so after a long jump the
// timeline catches up over several steps.
void RunClock(ksl::Context& ksl, bool full, double dt) {
  auto& s = ksl.self;
  if (Real(ksl, v_credits_countdown) > 0) return;
  if (full && Flag(ksl, v_full_song_ended)) {
    s[v_timer] += dt;
  } else if (full) {
    FollowSong(ksl);
  } else if (Real(ksl, v_manual_wait) > 0) {
    s[v_manual_wait] -= dt;
  } else {
    s[v_timer] += dt;
  }
  const double next = EntryStart(ksl, s[v_credits_progress].Get().Int() + 1);
  const double timer = Real(ksl, v_timer);
  const Value panels = s[v_panel_page].Get();
  // Fading out begins in the last second before the next entry, except while panel_page is 0 or 3,
  // when the change happens without it.
  if (timer > next - 1 && panels != Value(0) && panels != Value(3)) s[v_fade_out] = true;
  if (!(timer > next)) return;
  s[v_credits_progress] += 1;
  const int32_t type = CurrentType(ksl);
  if (type <= kTypePicture) s[v_panel_page] += 1;
  if (type >= kTypeFirstPage && type <= kTypeLastPage) s[v_credits_page] += 1;
  s[v_fade_out] = false;
  // Must stay last: StartPart2 resets progress and clock, and the increment above would otherwise
  // undo its -1.
  if (full && type == kTypePart2) StartPart2(ksl);
}

// Runs in each step once the credits are ending, until exit_countdown is used up and the room
// changes.
void Leave(ksl::Context& ksl, bool full, double dt) {
  auto& s = ksl.self;
  ksl.Call(ksl_Script_bgm_stop);
  s[v_fade_out] = true;
  s[v_exit_countdown] -= dt;
  const double dots = Real(ksl, v_dots_countdown), shown = 1 - Real(ksl, v_fade_value);
  // Caps the dots at what the fade still shows, so they go out with the picture: a fade value of
  // 0.75 cuts a countdown of 2 down to 0.25. The value is the previous step's, since Fade runs
  // afterwards.
  if (shown < dots) s[v_dots_countdown] = shown;
  if (Real(ksl, v_exit_countdown) > 0) return;
  if (full) {
    ksl.global[v_intro_state] = 0;
    ksl.Call(f_room_goto, kRoomIntro);
  } else {
    ksl.Call(f_room_goto, kRoomMenu);
  }
}

// Moves fade_value by fade_speed per step, not per second, and clamps it to 0..1, where 1 is fully
// faded. Ending overrides fade_out here, even if RunClock has just cleared it by entering an
// entry.
void Fade(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (Flag(ksl, v_credits_are_ending)) s[v_fade_out] = true;
  const double speed = Real(ksl, v_fade_speed);
  const double value = Real(ksl, v_fade_value) + (Flag(ksl, v_fade_out) ? speed : -speed);
  s[v_fade_value] = value < 0 ? 0 : value > 1 ? 1 : value;
}

// Gamepad, full credits: a first press of select shows the prompt, a second one skips.
void SkipPrompt(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!Pressed(ksl, kActSelect)) return;
  if (Flag(ksl, v_gp_skip_toggle)) {
    Sound(ksl, kSoundClick);
    s[v_gp_skip_toggle] = false;
    // The skip itself is left to the button: its user event 2 runs on each button instance of the
    // skip type.
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() == Value(kSkipButton)) ksl.Call(f_event_user, 2);
    });
    return;
  }
  s[v_gp_skip_toggle] = true;
  s[v_gp_skip_fade_countdown] = s[v_gp_skip_fade_countdown_def].Get();
  s[v_gp_skip_a] = 1;
  s[v_gp_text_offset] = 0;
  Sound(ksl, kSoundSkip);
}

// Runs after SkipPrompt, so a prompt opened in this step already slides by 1 and loses one count.
// With a starting count of 3 it reaches 0 in the third step and closes in the fourth. Leaving
// gamepad mode closes it at once, and a closed prompt has its offset parked at the maximum, ready
// to slide in again.
void PromptUpkeep(ksl::Context& ksl, bool gamepad) {
  auto& s = ksl.self;
  if (!gamepad) s[v_gp_skip_toggle] = false;
  if (Flag(ksl, v_gp_skip_toggle)) {
    if (Real(ksl, v_gp_text_offset) < Real(ksl, v_gp_text_offset_max)) s[v_gp_text_offset] += 1;
    if (!(Real(ksl, v_gp_skip_fade_countdown) > 0)) s[v_gp_skip_toggle] = false;
  }
  if (!Flag(ksl, v_gp_skip_toggle)) s[v_gp_text_offset] = s[v_gp_text_offset_max].Get();
  if (Real(ksl, v_gp_skip_fade_countdown) > 0) s[v_gp_skip_fade_countdown] -= 1;
}

void SteerBackground(ksl::Context& ksl) {
  const bool shown = Real(ksl, v_credits_progress) > -1 && CurrentType(ksl) == kTypeLogo;
  // Both values are read before the With, because inside it ksl.self is the background and no
  // longer the credits object.
  const Value y = ksl.self[v_bg_y].Get();
  ksl.With(kObjBg, [&] {
    ksl.self[v_visible] = shown;
    ksl.self[v_bg_y] = y;
    ksl.self[v_bg_ydest] = y;
    ksl.self[v_bg_yreal] = y;
  });
}

}  // namespace

// Length of the song that belongs to the current part, chosen by timer_part2, so the answer
// changes once StartPart2 has run.
double credits::SongLength(ksl::Context& ksl) {
  const int32_t song = ksl.self[v_timer_part2].Get().Truth() ? kSongPart2 : kSongPart1;
  return ksl.Call(f_audio_sound_length, song).Real();
}

KV_OBJECT_EVENT(obj_credits, Step, 0) {
  auto& s = ksl.self;
  // delta_time is in microseconds; 16667 becomes about 0.0167 s. Countdowns reduced by dt are in
  // seconds, those reduced by 1 are in steps.
  const double dt = ksl::BuiltInVariable(v_delta_time).Real() / 1000000;
  const bool full = Flag(ksl, v_full_credits);
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  StartMusic(ksl, full, dt);
  int32_t dir = 0;
  if (!Flag(ksl, v_credits_are_ending)) dir = ReadInput(ksl, full);
  if (Real(ksl, v_dots_countdown) > 0) s[v_dots_countdown] -= dt;
  if (!full && !Flag(ksl, v_credits_are_ending) && PageInputHeld(ksl)) s[v_dots_countdown] = s[v_dots_countdown_def].Get();
  // Comes before RunClock so that the new clock and hold already apply in this step.
  if (!full && dir != 0) JumpPage(ksl, dir);
  if (Real(ksl, v_click_countdown) > 0) s[v_click_countdown] -= 1;
  RunClock(ksl, full, dt);
  // Comes after RunClock, which may clear fade_out on entering an entry; Leave sets it again.
  if (Flag(ksl, v_credits_are_ending)) Leave(ksl, full, dt);
  Fade(ksl);
  if (full && !Flag(ksl, v_credits_are_ending) && gamepad) SkipPrompt(ksl);
  PromptUpkeep(ksl, gamepad);
  SteerBackground(ksl);
}

// Room End: the game's own surface size, the scene background shown again, the surfaces freed.
KV_OBJECT_EVENT(obj_credits, Other, 5) {
  ksl.Call(f_surface_resize, ksl::BuiltInVariable(v_application_surface), kScreenW, kScreenH);
  ksl.With(kObjBg, [&] { ksl.self[v_visible] = true; });
  ksl.Call(f_surface_free, ksl.self[v_surf_screen].Get());
  ksl.Call(f_surface_free, ksl.self[v_surf_town].Get());
}
