// obj_soundtest, Create: takes the music over from the game (remembering what played), builds
// every field the screen works with and raises the reset (12), the track table (11) and the
// visualiser channels (10) at their points.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "game/music/Music.h"
#include "game/setup/SetupValues.h"
#include "game/soundtest/SoundTest.h"

// Create runs a fixed chain in which later steps read what earlier ones stored. Texts supplies the
// back label that MouseTargets measures, PreparePlaylist and Player size their arrays from the
// track table, and ChannelReaders sizes its own from vis_channel_count. Player also has to precede
// MouseTargets, whose scrollbar height divides by track_count. The music is taken over before
// anything else, and PreparePlaylist writes playlist rows back into the global mus_unlocked for
// the unlock code to use.
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_ide_mode);
KV_GLOBAL(g_gamepad_mode_enabled);
// The names from here to shard_trail_cur belong to other instances: obj_music, obj_gp, the
// selectable target and the background. The screen's own fields stand in the list below.
KV_VARIABLE(player);
KV_VARIABLE(suppress_volume);
KV_VARIABLE(analog_in_menu);
KV_VARIABLE(_platform);
KV_VARIABLE(active);
KV_VARIABLE(mouseover);
KV_VARIABLE(shard_trail_count);
KV_VARIABLE(shard_x);
KV_VARIABLE(shard_y);
KV_VARIABLE(shard_z);
KV_VARIABLE(shard_type);
KV_VARIABLE(shard_trail_cur);
// Each X(name) becomes a KV_VARIABLE declaration, which is what makes v_name usable, so a new
// field of the screen has to be added here before any step can set it.
#define ST_FIELDS(X)                                                                                         \
  X(prev_ingame_bgm) X(vis_version) X(arr_string) X(locked_message) X(welcome_message) X(arr_btn)           \
  X(locked_visible) X(ui_is_shown) X(destroying) X(miniplayer_legend) X(dark_mode) X(dark_mode_alpha)       \
  X(drumkit_mode) X(back_hover) X(mouse_compatible) X(mouse_mode) X(mouse_xprev) X(mouse_yprev)            \
  X(welcome_countdown_def) X(welcome_countdown) X(locked_message_shown) X(intro_offset_def) X(intro_offset) \
  X(highlight_pos) X(highlight_ydest) X(highlight_y) X(highlight_lerp_rate) X(highlight_anim_countdown_def) \
  X(highlight_anim_countdown) X(highlight_is_visible) X(polyphony_cur) X(polyphony_timer)                   \
  X(button_anim_countdown_def) X(button_anim_countdown) X(button_key_held) X(unlock_countdown_def)          \
  X(unlock_countdown) X(unlock_fade_at) X(hold_wait_first) X(hold_wait) X(held_frames) X(held_is_scrolling) \
  X(held_dir_prev) X(fx_on) X(fx_cooldown) X(fx_zoom_def) X(fx_zoom) X(fx_a) X(surf_ticker)                 \
  X(ticker_should_update) X(ticker_x) X(ticker_hsp) X(ticker_countdown_def) X(ticker_countdown) X(ticker_a) \
  X(ticker_fade_length) X(surf_playlist) X(playlist_ydest) X(playlist_y) X(playlist_lerp_rate)              \
  X(playlist_lerp_bypass) X(playlist_start_pos) X(playlist_redraw_cooldown_def) X(playlist_redraw_cooldown) \
  X(bg_def) X(bg_cur) X(bg_next) X(bg_next_song) X(bg_fade) X(bg_fade_rate) X(bg_fade_wait) X(bg_allowlist) \
  X(bg_load_finished) X(bg_load_timer) X(volmap_name) X(volmap_mus) X(volmap_input) X(volmap_soundchip)     \
  X(volmap_name_pl) X(volmap_num) X(unlock_hp_def) X(unlock_hp) X(volmap_name_pl_bak) X(volmap_num_bak)     \
  X(unlock_hp_bak) X(track_count) X(track_select) X(track_cur) X(should_start_track) X(mus_is_playing)     \
  X(mus_len_open) X(mus_len_loop) X(mus_len_full) X(mus_time_started) X(mus_sec) X(mus_sec_prev)            \
  X(mus_repeat) X(mus_loop_count) X(mus_fadeout_rate_def) X(mus_fadeout_rate) X(mus_wait_dur)               \
  X(mus_wait_timer) X(mus_fade_state) X(vis_gravity) X(vis_fps) X(vis_soundchip_def) X(vis_soundchip)       \
  X(arr_str_volmap) X(arr_str_volmap_R) X(mus_frame_cur) X(mus_frame_prev) X(mus_frame) X(mus_frame_hold)  \
  X(mus_frame_hold_value) X(mus_frame_loop) X(mus_frame_loop_hold) X(mus_frame_loop_hold_value)             \
  X(mus_seek_max) X(mus_seeking) X(vis_channel_count) X(col) X(col_dk) X(col_mp) X(arr_rhythm_len)          \
  X(arr_rhythm_snd) X(st_mouse_btn) X(mouse_count_dynamic) X(mouse_count_media) X(mouse_count_sprite)       \
  X(mouse_media_hitbox_offset) X(mouse_back_hitbox_offset) X(scrollbar_leeway) X(scrollbar_h)               \
  X(scrollbar_yselection) X(scrollbar_yoffset) X(gp_btn) X(code_array) X(code_progress) X(code_unlock)      \
  X(arr_len) X(pv_yshift) X(pv_yshift_def) X(pv_yshift_rate)
#define ST_DECLARE(name) KV_VARIABLE(name);
ST_FIELDS(ST_DECLARE)
#undef ST_DECLARE
KV_GLOBAL(mus_unlocked);
KV_FUNCTION(array_create);
KV_FUNCTION(array_copy);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_get_name);
KV_FUNCTION(audio_exists);
KV_FUNCTION(audio_sound_length);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(event_inherited);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_create_depth);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(string_width);
KV_FUNCTION(string_length);
KV_FUNCTION(string_copy);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_DECLARE_SCRIPT(bgm_set_volume);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);

namespace {

using ksl::Value;
using namespace soundtest;
using Field = std::pair<const ksl::Name*, Value>;

constexpr double kTitleWidth = 156;
constexpr int32_t kHalignRight = 2;

// The whole braced list, including its Filled and Array calls, is evaluated before the first field
// is stored. An entry therefore cannot read a field that the same list sets.
void SetAll(ksl::Context& ksl, std::initializer_list<Field> fields) {
  for (const Field& f : fields) ksl.self[*f.first] = f.second;
}

Value Array(ksl::Context& ksl, std::initializer_list<Value> values) { return setup::NewArray(ksl, f_array_create, values); }

Value Rgb(ksl::Context& ksl, int r, int g, int b) { return ksl.Call(f_make_colour_rgb, r, g, b); }

// Step 1: the game's music is remembered and stopped.
void TakeMusicOver(ksl::Context& ksl) {
  auto& s = ksl.self;
  // -1 stands for no music playing, and remains when the voice test below fails.
  s[v_prev_ingame_bgm] = -1;
  const Value voice = ksl::TargetMember(kObjMusic, v_player.Id()).Get();
  if (ksl.Call(f_audio_is_playing, voice).Truth()) {
    // The voice is turned into its sound asset by way of the asset name, because a stopped voice
    // cannot be started again while the asset can be played anew. This has to happen before
    // bgm_stop, after which the test above would no longer find the voice playing.
    s[v_prev_ingame_bgm] = ksl.Call(f_asset_get_index, ksl.Call(f_audio_get_name, voice));
  }
  ksl::TargetMember suppress(kObjMusic, v_suppress_volume.Id());
  // The old suppress_volume is passed on before the field becomes 1; in the other order the call
  // would receive 1.
  ksl.Call(ksl_Script_bgm_set_volume, suppress.Get());
  suppress = 1;
  ksl.Call(ksl_Script_bgm_stop);
}

void Texts(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Element 1 is the back label, whose width MouseTargets turns into the left edge of its hit box.
  s[v_arr_string] = Array(ksl, {ksl.Call(ksl_Script_gtxt, 5803), ksl.Call(ksl_Script_gtxt, 109)});
  s[v_locked_message] = "";
  s[v_welcome_message] = "Hollowry of Lumeth FM Tracks";
  s[v_arr_btn] = Array(ksl, {Array(ksl, {"Z", "X", "A", "S", "BACKSP", "ENTER", "C"}),
                             Array(ksl, {"A", "B", "LB", "RB", "BACK", "MENU", "X"}),
                             Array(ksl, {"A", "B", "L", "R", "-", "+", "Y"}),
                             Array(ksl, {"X", "O", "L1", "R1", "TOUCHPAD", "MENU", "X"})});
}

// Fields ending in _def hold the value to which the field of the same name without the ending is
// reset; most pairs start out equal, while idle countdowns such as highlight_anim_countdown start
// at 0.
void ScreenState(ksl::Context& ksl) {
  // Some sizes and values here are tied to the drawing code. The 11 slots of button_anim_countdown
  // are 6 plus the wheel's 5 rows, surf_ticker at -1 makes Ticker create its surface on the first
  // draw, and ticker_hsp at -0.5 moves a long name left by half a pixel a draw.
  SetAll(ksl, {{&v_locked_visible, true}, {&v_ui_is_shown, true}, {&v_destroying, false},
               {&v_miniplayer_legend, false}, {&v_dark_mode, false}, {&v_dark_mode_alpha, 0},
               {&v_drumkit_mode, false}, {&v_back_hover, false}, {&v_welcome_countdown_def, 300},
               {&v_welcome_countdown, 300}, {&v_locked_message_shown, false}, {&v_intro_offset_def, 400},
               {&v_intro_offset, 400}, {&v_highlight_pos, 0}, {&v_highlight_ydest, 5}, {&v_highlight_y, 5},
               {&v_highlight_lerp_rate, 0.5}, {&v_highlight_anim_countdown_def, 6},
               {&v_highlight_anim_countdown, 0}, {&v_highlight_is_visible, true}, {&v_polyphony_cur, 0},
               {&v_polyphony_timer, 0}, {&v_button_anim_countdown_def, 3},
               {&v_button_anim_countdown, Filled(ksl, 11, 0)}, {&v_button_key_held, Filled(ksl, 6, false)},
               {&v_unlock_countdown_def, 180}, {&v_unlock_countdown, 0}, {&v_unlock_fade_at, 60},
               {&v_hold_wait_first, 20}, {&v_hold_wait, 4}, {&v_held_frames, 0}, {&v_held_is_scrolling, false},
               {&v_held_dir_prev, 0}, {&v_fx_on, 0}, {&v_fx_cooldown, 0}, {&v_fx_zoom_def, 40}, {&v_fx_zoom, 40},
               {&v_fx_a, 0}, {&v_surf_ticker, -1}, {&v_ticker_should_update, false}, {&v_ticker_x, 0},
               {&v_ticker_hsp, -0.5}, {&v_ticker_countdown_def, 90}, {&v_ticker_countdown, 90}, {&v_ticker_a, 1},
               {&v_ticker_fade_length, 30}, {&v_surf_playlist, -1}, {&v_playlist_ydest, 0}, {&v_playlist_y, 0},
               {&v_playlist_lerp_rate, 0.25}, {&v_playlist_lerp_bypass, false}, {&v_playlist_start_pos, 0},
               {&v_playlist_redraw_cooldown_def, 4}, {&v_playlist_redraw_cooldown, 0}, {&v_bg_def, 0},
               {&v_bg_cur, 0}, {&v_bg_next, 0}, {&v_bg_next_song, 0}, {&v_bg_fade, 0}, {&v_bg_fade_rate, 0.025},
               {&v_bg_fade_wait, 30}, {&v_bg_allowlist, Array(ksl, {0, 1, 2, 3, 4, 5, 6, 9})},
               {&v_bg_load_finished, false}, {&v_bg_load_timer, -1},
               {&v_pv_yshift, 0}, {&v_pv_yshift_def, 16}, {&v_pv_yshift_rate, 1.5}});
}

// A title cut to 156 pixels in the current font, with "..." after a cut.
Value Shortened(ksl::Context& ksl, Value title) {
  // The width depends on the font set last, so the caller has to choose the playlist font before
  // this runs.
  if (ksl.Call(f_string_width, title).Real() <= kTitleWidth) return title;
  for (int32_t pass = 0; pass < ksl.Call(f_string_length, title).Int(); ++pass) {
    title = ksl.Call(f_string_copy, title, 1, ksl.Call(f_string_length, title).Int() - 1);
    // The dots are added after the test and are not part of the measured width, so a cut title can
    // end up wider than 156 pixels.
    if (ksl.Call(f_string_width, title).Real() <= kTitleWidth) return title + Value("...");
  }
  return title;
}

// The lock of playlist row i from its unlock row: -1 open, 10 locked, 0 broken in this run.
Value LockOf(ksl::Context& ksl, int32_t i, const Value& sound) {
  ksl::Member rows = ksl.global[v_mus_unlocked];
  for (int32_t r = 0, n = Length(ksl, rows.Get()); r < n; ++r) {
    const Value row = rows[r].Get();
    if (At(row, kColSound) != sound) continue;
    // This is also what ties the unlock row to the playlist: OpenEveryLock uses the number to find
    // the lock to break, and skips rows still at -1, whose sound is not in the playlist.
    rows[r].SetInner(kColRow, i);
    if (At(row, kColHeard).Truth()) return -1;
    // The opened column lives in the global table, so a lock broken by the code still reads 0 when
    // the screen is opened again in the same run.
    return At(row, kColOpened).Truth() ? 0 : 10;
  }
  return -1;
}

// Step 6: numbers, locks and shortened titles of the playlist, and their copies.
void PreparePlaylist(ksl::Context& ksl) {
  auto& s = ksl.self;
  // The length of volmap_name sizes all arrays of this step, so the track table has to be filled
  // by now, with volmap_mus holding an entry for each name.
  const int32_t n = Length(ksl, s[v_volmap_name].Get());
  s[v_volmap_soundchip] = Filled(ksl, n, setup::Int64(0));
  s[v_volmap_name_pl] = Filled(ksl, n, "");
  s[v_volmap_num] = Filled(ksl, n, 0);
  s[v_unlock_hp_def] = 10;
  s[v_unlock_hp] = Filled(ksl, n, -1);
  // Set ahead of the loop because Shortened measures each title in the current font.
  ksl.Call(ksl_Script_font_set, 3, true);
  for (int32_t i = 0; i < n; ++i) {
    // Numbers count from 1 while rows count from 0: row 0 shows as 01 in the wheel and the ticker.
    s[v_volmap_num][i] = i + 1;
    s[v_unlock_hp][i] = LockOf(ksl, i, s[v_volmap_mus][i].Get());
    s[v_volmap_name_pl][i] = Shortened(ksl, s[v_volmap_name][i].Get());
  }
  for (auto [from, to] : {std::pair{&v_volmap_name_pl, &v_volmap_name_pl_bak}, std::pair{&v_volmap_num, &v_volmap_num_bak},
                          std::pair{&v_unlock_hp, &v_unlock_hp_bak}}) {
    const Value source = s[*from].Get();
    Value copy = ksl.Call(f_array_create, n, 0);
    // The elements are copied into a new array, so a later write to a lock, number or title leaves
    // its _bak array as it was at opening.
    ksl.Call(f_array_copy, copy, 0, source, 0, n);
    s[*to] = copy;
  }
}

// Puts the player at rest on the first track: nothing is playing, repeat is off, and times not yet
// known are -1.
void Player(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Needs vis_soundchip_def, which the Create event sets before this step.
  s[v_vis_soundchip] = s[v_vis_soundchip_def].Get();
  SetAll(ksl, {{&v_mus_is_playing, false}, {&v_mus_len_open, 0}, {&v_mus_len_loop, 0}, {&v_mus_len_full, 0},
               {&v_mus_time_started, -1}, {&v_mus_sec, -1}, {&v_mus_sec_prev, -1}, {&v_mus_repeat, false},
               {&v_mus_loop_count, 0}, {&v_mus_fadeout_rate_def, 1.0 / 300}, {&v_mus_fadeout_rate, 1.0 / 300},
               {&v_mus_wait_dur, 120}, {&v_mus_wait_timer, 0}, {&v_mus_fade_state, false}});
  // The count comes from volmap_input, not from the names. TrackWheel uses it as the upper bound
  // when it indexes volmap_num, so the two tables have to agree in length.
  s[v_track_count] = Length(ksl, s[v_volmap_input].Get());
  SetAll(ksl, {{&v_track_select, 0}, {&v_track_cur, 0}, {&v_should_start_track, false},
               {&v_arr_str_volmap, Filled(ksl, 0, 0)}, {&v_arr_str_volmap_R, Filled(ksl, 0, 0)}});
}

// Positions in these arrays are fixed by their readers. The wheel takes its hover yellow from
// col[5], its idle arrow colour from col_dk[5] and its frame from col_dk[6], so a new colour can
// only be added at the end.
void Colours(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value navy = Rgb(ksl, 20, 23, 65);
  s[v_col] = Array(ksl, {navy, Rgb(ksl, 127, 160, 215), Rgb(ksl, 140, 222, 94), Rgb(ksl, 240, 145, 74),
                         Rgb(ksl, 214, 215, 244), ksl.global[v_g_cc_yellow].Get()});
  s[v_col_dk] = Array(ksl, {navy, Rgb(ksl, 64, 86, 170), Rgb(ksl, 54, 148, 92), Rgb(ksl, 202, 60, 38),
                            Rgb(ksl, 120, 121, 161), Rgb(ksl, 87, 87, 120), Rgb(ksl, 65, 65, 91)});
  s[v_col_mp] = Array(ksl, {0, Rgb(ksl, 97, 121, 207), Rgb(ksl, 72, 196, 87), Rgb(ksl, 234, 96, 50)});
}

// The lengths are read once at opening and kept in the order of kPadSounds, so slot k of both
// arrays belongs to pad k.
void Pads(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_arr_rhythm_len] = Filled(ksl, int32_t(kPadSounds.size()), 0);
  for (size_t k = 0; k < kPadSounds.size(); ++k) {
    s[v_arr_rhythm_len][int32_t(k)] = ksl.Call(f_audio_sound_length, kPadSounds[k]);
  }
  s[v_arr_rhythm_snd] = Filled(ksl, int32_t(kPadSounds.size()), -1);
}

// Gives each channel its own slot in the mus_frame arrays. vis_channel_count has to be final by
// now, as the arrays are not resized here.
void ChannelReaders(ksl::Context& ksl) {
  auto& s = ksl.self;
  const int32_t c = s[v_vis_channel_count].Get().Int();
  // mus_frame_prev starts at -1 and mus_frame_cur at 0, so the two differ before the first frame.
  // The fx fields repeat the values from ScreenState, which overrides anything the events raised
  // in between left in them.
  SetAll(ksl, {{&v_mus_frame_cur, 0}, {&v_mus_frame_prev, -1}, {&v_mus_frame, Filled(ksl, c, 0)},
               {&v_mus_frame_hold, Filled(ksl, c, 0)}, {&v_mus_frame_hold_value, Filled(ksl, c, 0)},
               {&v_mus_frame_loop, Filled(ksl, c, -1)}, {&v_mus_frame_loop_hold, Filled(ksl, c, 0)},
               {&v_mus_frame_loop_hold_value, Filled(ksl, c, 0)}, {&v_mus_seek_max, 60}, {&v_mus_seeking, false},
               {&v_fx_zoom_def, 40}, {&v_fx_zoom, 40}, {&v_fx_a, 0}, {&v_fx_on, 0}, {&v_fx_cooldown, 0}});
}

// The background keeps its trail points for every shard slot (trail count a slot), so the
// cleared arrays keep that length: fewer would leave the shard effect reading past their end.
void ClearShardTrails(ksl::Context& ksl) {
  ksl.With(kObjBg, [&] {
    auto& b = ksl.self;
    // The old length is read before shard_x is replaced. A trail count of 8 with 80 stored points
    // keeps 80; if shard_x is no array yet, its length is 0 and the trail count decides.
    const int32_t k = std::max(b[v_shard_trail_count].Get().Int(), Length(ksl, b[v_shard_x].Get()));
    b[v_shard_x] = Filled(ksl, k, -9999);
    b[v_shard_y] = Filled(ksl, k, -9999);
    b[v_shard_z] = Filled(ksl, k, -1);
    b[v_shard_type] = Filled(ksl, k, 0);
    b[v_shard_trail_cur] = Filled(ksl, k, 0);
  });
}

void MouseTargets(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  // The mouse counts as usable only when _platform is 0 and gamepad mode is off.
  const bool desktop = ksl::TargetMember(kObjGp, v__platform.Id()).Get() == Value(0);
  // The pointer's place as the screen opens counts as the last step's: a pointer left resting over
  // the list by the menu's button selects no row until it moves.
  const double mx = std::floor(ksl.Call(ksl_Script_get_mouse_x).Real());
  const double my = std::floor(ksl.Call(ksl_Script_get_mouse_y).Real());
  SetAll(ksl, {{&v_mouse_compatible, desktop && !gamepad ? 1 : 0}, {&v_mouse_mode, 0}, {&v_mouse_xprev, mx},
               {&v_mouse_yprev, my}});
  // The label's width is only right in the font it is measured in, so the font is set before the
  // table below is built.
  ksl.Call(ksl_Script_font_set, 5, true);
  ksl.Call(f_draw_set_halign, kHalignRight);
  const Value backLabel = At(s[v_arr_string].Get(), 1);
  struct Target {
    int sprite;
    Value x;
    int y;
  };
  // The order has to match the kBtn constants: back, five media buttons, six pads, list, scrollbar
  // thumb and the wheel's five rows. An entry too many does not compile, but one too few would
  // leave a silent zero row at the end. A sprite of -1 marks a box that is not measured from a
  // sprite.
  const Target targets[kBtnRows] = {
      {kSprBack, Value(449) - ksl.Call(f_string_width, backLabel), 10},
      {kSprMedia, 28, 214}, {kSprMedia, 68, 214}, {kSprMedia, 118, 214}, {kSprMedia, 168, 214}, {kSprMedia, 208, 214},
      {kSprPad, 120, 41}, {kSprPad, 136, 27}, {kSprPad, 152, 41}, {kSprPad, 168, 27}, {kSprPad, 184, 41},
      {kSprPad, 200, 27}, {-1, 267, 40}, {-1, 452, 41}, {-1, 266, 58}, {-1, 266, 88}, {-1, 266, 118},
      {-1, 266, 156}, {-1, 266, 186}};
  s[v_st_mouse_btn] = Filled(ksl, kBtnRows, 0);
  for (int32_t r = 0; r < kBtnRows; ++r) {
    // Each row is sprite, x, y, a number starting at 0 and a flag; the wheel reads that flag,
    // element 4, as its hover state.
    s[v_st_mouse_btn][r] = Array(ksl, {targets[r].sprite, targets[r].x, targets[r].y, 0, false});
  }
  const double tracks = s[v_track_count].Get().Real();
  // The counts follow the table: 1 row before the media buttons, 5 media buttons, and 11 rows with
  // a fixed sprite box, which are media buttons and pads together. The wheel adds 2 to the first
  // count to reach the play button.
  SetAll(ksl, {{&v_mouse_count_dynamic, 1}, {&v_mouse_count_media, 5}, {&v_mouse_count_sprite, 11},
               {&v_mouse_media_hitbox_offset, 5}, {&v_mouse_back_hitbox_offset, 16}, {&v_scrollbar_leeway, 6},
               {&v_scrollbar_h, 13.0 / tracks * 207}, {&v_scrollbar_yselection, -1}, {&v_scrollbar_yoffset, 36}});
}

void GamepadTargetAndCode(ksl::Context& ksl) {
  auto& s = ksl.self;
  ksl::TargetMember(kObjGp, v_analog_in_menu.Id()) = true;
  // Set again because the events raised since ScreenState may have changed it.
  s[v_drumkit_mode] = false;
  const Value target = ksl.Call(f_instance_create_depth, 0, 0, 0, kObjSelectable);
  s[v_gp_btn] = target;
  // Inside the block self is the new instance, so active and mouseover are set on the target and
  // not on the screen.
  ksl.With(target, [&] {
    ksl.self[v_active] = true;
    ksl.self[v_mouseover] = false;
  });
  Value code = ksl.Call(f_array_create, int32_t(kUnlockCode.size()), 0);
  s[v_code_array] = code;
  // UnlockCodeCheck compares code_progress with the length of this array, so the array has to hold
  // exactly the actions of the code, with no spare slots.
  for (size_t i = 0; i < kUnlockCode.size(); ++i) s[v_code_array][int32_t(i)] = kUnlockCode[i];
  s[v_code_progress] = 0;
  // Counts completions: 1 opens the locks, and 2 ends the checking.
  s[v_code_unlock] = 0;
}

// The development aid: the lengths the track table stores, as lines of code.
void LengthsReport(ksl::Context& ksl) {
  const Value tracks = ksl.self[v_volmap_mus].Get();
  std::string lines;
  for (int32_t i = 0, n = Length(ksl, tracks); i < n; ++i) {
    const Value m = At(tracks, i);
    // Rounds down, so 83.456 becomes 83.45; a stored length never exceeds the real one.
    const double loop = Hundredths(ksl.Call(f_audio_sound_length, m).Real());
    const Value intro = music::IntroOf(ksl, m);
    // A track without an intro reports -1 and gets an opening length of 0, giving a line such as
    // arr_len[0] = [83.45, 0];
    const double open = intro == Value(-1) ? 0 : Hundredths(ksl.Call(f_audio_sound_length, intro).Real());
    const Value l = ksl.Call(f_string, loop), o = ksl.Call(f_string, open);
    lines += "arr_len[" + std::to_string(i) + "] = [" + l.Text() + ", " + o.Text() + "];\n";
  }
  ksl.Call(f_show_debug_message, ("====\n\n" + lines + "\n====").c_str());
}

}  // namespace

KV_OBJECT_EVENT(obj_soundtest, Create, 0) {
  auto& s = ksl.self;
  // Comes before the inherited Create and all else, so the voice is still the one the game was
  // playing.
  TakeMusicOver(ksl);
  s[v_vis_version] = "TANQUELLE Multichannel Visualizer ver.2022.07.26";
  ksl.Call(f_event_inherited);
  Texts(ksl);
  ScreenState(ksl);
  // Raised once ScreenState has given the fields their first values, so the reset works on a
  // complete set.
  ksl.Call(f_event_user, 12);
  s[v_vis_gravity] = 0.05;
  s[v_vis_fps] = 60;
  // Gravity, frame rate and default sound chip are in place before events 11 and 10 run, and
  // Player copies the last of them.
  s[v_vis_soundchip_def] = setup::Int64(0);
  ksl.Call(f_event_user, 11);
  PreparePlaylist(ksl);
  Player(ksl);
  Colours(ksl);
  Pads(ksl);
  ksl.Call(f_event_user, 10);
  ChannelReaders(ksl);
  ClearShardTrails(ksl);
  MouseTargets(ksl);
  GamepadTargetAndCode(ksl);
  // Needs the filled track table and changes no field, so it can stand last and run in development
  // mode only.
  if (ksl.global[v_g_ide_mode].Get().Truth()) LengthsReport(ksl);
}
