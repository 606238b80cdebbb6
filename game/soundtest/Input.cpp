// The sound test's input: the mouse phase (hover, clicks, the scrollbar drag, the wheel), the
// back button's hover sound, and the control phase that maps keys, pad and clicks onto the
// player, moves the list with key repeat, hides and wakes the interface, and plays the pads.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "game/soundtest/SoundTest.h"

// Turns one step's raw mouse, key and pad state into changes of the sound test's fields.
// MousePhase records what the pointer does in the st_mouse_btn table, column 3 for pressed and
// column 4 for hovered, and BackHoverSound and ControlPhase read those cells, so it has to run
// before them in a step. mouse_mode tells which kind of device acted last: mouse actions set it,
// while list keys and actions passed to Handled clear it. The list keeps one relation between its
// fields, playlist_start_pos = track_select - highlight_pos, which MoveSelection restores after
// each move. StepInput carries the step's results on to FadeAndStop, which ends the control phase.
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_music_volume);
KV_VARIABLE(inputs);
KV_VARIABLE(analog_lh);
KV_VARIABLE(analog_lv);
KV_VARIABLE(gp_end_reached);
KV_VARIABLE(gp_end_reached_xshift);
KV_VARIABLE(gp_end_reached_yshift);
KV_VARIABLE(gp_end_reached_mult);
KV_VARIABLE(gp_end_reached_timer);
KV_VARIABLE(gp_reticle_bounds);
KV_VARIABLE(gp_reticle_bounds_dest);
KV_VARIABLE(gp_idle_timer);
KV_VARIABLE(gp_idle_timer_def);
#define ST_INPUT_FIELDS(X)                                                                                   \
  X(st_mouse_btn) X(mouse_count_dynamic) X(mouse_count_media) X(mouse_count_sprite) X(mouse_media_hitbox_offset) \
  X(mouse_back_hitbox_offset) X(mouse_compatible) X(mouse_mode) X(mouse_xprev) X(mouse_yprev) X(back_hover)  \
  X(scrollbar_leeway) X(scrollbar_h) X(scrollbar_yselection) X(scrollbar_yoffset) X(playlist_start_pos)      \
  X(playlist_redraw_cooldown) X(playlist_lerp_bypass) X(highlight_pos) X(highlight_is_visible)                \
  X(highlight_anim_countdown) X(highlight_anim_countdown_def) X(hold_wait_first) X(hold_wait) X(held_frames) \
  X(held_is_scrolling) X(held_dir_prev) X(button_anim_countdown) X(button_anim_countdown_def)                \
  X(button_key_held) X(ui_is_shown) X(miniplayer_legend) X(dark_mode) X(drumkit_mode) X(arr_rhythm_snd)     \
  X(track_select) X(track_cur) X(track_count) X(mus_is_playing) X(mus_repeat) X(mus_fadeout_rate)            \
  X(mus_fadeout_rate_def) X(bg_load_timer) X(welcome_countdown) X(locked_message_shown) X(ticker_a)         \
  X(ticker_should_update) X(unlock_hp) X(arr_string) X(pv_mode) X(pv_yshift) X(pv_yshift_def)
// Each name in the list above becomes a v_ name here, so a new field has to be added to the list
// before the code can use it.
#define ST_DECLARE(name) KV_VARIABLE(name);
ST_INPUT_FIELDS(ST_DECLARE)
#undef ST_DECLARE
KV_FUNCTION(mouse_check_button);
KV_FUNCTION(mouse_check_button_pressed);
KV_FUNCTION(mouse_check_button_released);
KV_FUNCTION(mouse_wheel_up);
KV_FUNCTION(mouse_wheel_down);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(gamepad_button_check_pressed);
KV_FUNCTION(window_set_cursor);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(string_width);
KV_FUNCTION(audio_stop_sound);
KV_FUNCTION(audio_play_sound);
KV_FUNCTION(audio_sound_gain);
KV_DECLARE_SCRIPT(sound_play);

namespace soundtest {
namespace {

using ksl::Value;

constexpr int32_t kCursorArrow = 0, kCursorHand = -12;
constexpr int32_t kPlaylistWidth = 184;

// All four edges count as inside, so neighbouring list rows share a line of pixels; the walks test
// from the top, and the upper row gets it.
struct Rect {
  double left, top, right, bottom;
  bool Holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

double Num(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }
bool GamepadMode(ksl::Context& ksl) { return ksl.global[v_g_gamepad_mode_enabled].Get().Truth(); }

// Reads the button table: column 0 is the sprite, 1 and 2 the position, 3 the pressed flag and 4
// the hover flag.
Value Cell(ksl::Context& ksl, int32_t row, int32_t column) { return At(ksl.self[v_st_mouse_btn][row].Get(), column); }
void SetCell(ksl::Context& ksl, int32_t row, int32_t column, const Value& v) {
  ksl.self[v_st_mouse_btn][row].SetInner(column, v);
}
bool PressedRow(ksl::Context& ksl, int32_t row) { return Cell(ksl, row, 3).Truth(); }
bool HoveredRow(ksl::Context& ksl, int32_t row) { return Cell(ksl, row, 4).Truth(); }

// The hit rectangle of a text-sized or sprite-sized row.
Rect RowRect(ksl::Context& ksl, int32_t row) {
  const double x = Cell(ksl, row, 1).Real(), y = Cell(ksl, row, 2).Real();
  const Value sprite = Cell(ksl, row, 0);
  const double h = ksl.Call(f_sprite_get_height, sprite).Real();
  // The row number decides the size. Dynamic rows are as wide as their label plus an offset, and
  // string_width measures in the font set at that moment. The media rows that follow are trimmed
  // by their own offset, and later rows use the full sprite.
  if (row < Num(ksl, v_mouse_count_dynamic)) {
    const Value label = At(ksl.self[v_arr_string].Get(), 1);
    const double w = ksl.Call(f_string_width, label).Real() + Num(ksl, v_mouse_back_hitbox_offset);
    return {x, y, x + w, y + h};
  }
  double w = ksl.Call(f_sprite_get_width, sprite).Real();
  double hh = h;
  if (row < Num(ksl, v_mouse_count_dynamic) + Num(ksl, v_mouse_count_media)) {
    w -= Num(ksl, v_mouse_media_hitbox_offset);
    hh -= Num(ksl, v_mouse_media_hitbox_offset);
  }
  return {x, y, x + w, y + hh};
}

// Rectangle of visible row j, 16 pixels high. Its right edge stops short by the scrollbar leeway,
// so a larger leeway gives the thumb more room and the rows less.
Rect ListRow(ksl::Context& ksl, int32_t j) {
  const double x = Cell(ksl, kBtnList, 1).Real(), y = Cell(ksl, kBtnList, 2).Real();
  return {x, y + 16 * j, x + kPlaylistWidth - Num(ksl, v_scrollbar_leeway), y + 16 + 16 * j};
}

// The thumb is two pixels wide and easier to catch by the leeway on both sides: with a leeway of 3
// the hit area runs from x - 3 to x + 5.
Rect ThumbRect(ksl::Context& ksl) {
  const double leeway = Num(ksl, v_scrollbar_leeway);
  const double x = Cell(ksl, kBtnThumb, 1).Real() - leeway, top = Cell(ksl, kBtnThumb, 2).Real();
  return {x, top, x + 2 + 2 * leeway, top + Num(ksl, v_scrollbar_h)};
}

// The rows the walk tests: the text-sized and sprite-sized rows, then the list, then the thumb.
int32_t SizedRows(ksl::Context& ksl) { return int32_t(Num(ksl, v_mouse_count_dynamic) + Num(ksl, v_mouse_count_sprite)); }

void HoverWalk(ksl::Context& ksl, int32_t mx, int32_t my) {
  auto& s = ksl.self;
  for (int32_t r = 0, n = SizedRows(ksl); r < n; ++r) {
    if (!RowRect(ksl, r).Holds(mx, my)) continue;
    SetCell(ksl, r, 4, true);
    if (r < Num(ksl, v_mouse_count_dynamic)) ksl.Call(f_window_set_cursor, kCursorHand);
    // A hit on a button ends the walk, so the list and the thumb behind it stay untouched.
    return;
  }
  for (int32_t j = 0; j < kVisibleRows; ++j) {
    if (!ListRow(ksl, j).Holds(mx, my)) continue;
    SetCell(ksl, kBtnList, 4, true);
    s[v_track_select] = Num(ksl, v_playlist_start_pos) + j;
    s[v_highlight_pos] = j;
    s[v_highlight_is_visible] = true;
    // Leaves only the loop, since the thumb must still be tested: where it overlaps a row, it
    // takes the hover away from the list. The selection made above stays.
    break;
  }
  if (ThumbRect(ksl).Holds(mx, my)) {
    SetCell(ksl, kBtnThumb, 4, true);
    SetCell(ksl, kBtnList, 4, false);
    s[v_highlight_is_visible] = false;
  }
}

void PressWalk(ksl::Context& ksl, int32_t mx, int32_t my) {
  auto& s = ksl.self;
  for (int32_t r = 0, n = SizedRows(ksl); r < n; ++r) {
    if (!RowRect(ksl, r).Holds(mx, my)) continue;
    SetCell(ksl, r, 3, true);
    return;
  }
  for (int32_t j = 0; j < kVisibleRows; ++j) {
    if (!ListRow(ksl, j).Holds(mx, my)) continue;
    const double row = Num(ksl, v_playlist_start_pos) + j;
    // Only a press on the row that is already selected counts as a list click; a press on another
    // row just selects it. HoverWalk runs earlier in the step and selects the row under a moving
    // pointer, so point and click works with one press.
    if (Num(ksl, v_track_select) == row) SetCell(ksl, kBtnList, 3, true);
    s[v_track_select] = row;
    s[v_highlight_pos] = j;
    break;
  }
}

void MoveThumb(ksl::Context& ksl, int32_t my) {
  const double offset = Num(ksl, v_scrollbar_yoffset);
  // Keeps the grabbed point of the thumb under the pointer and the thumb inside its track. With an
  // offset of 0, a height of 26 and a grab 10 pixels down, pointer y 100 puts the top at 90, while
  // 300 is held at 186. std::clamp needs its bounds in order, so the height must not exceed 207.
  const double top = std::clamp(my - Num(ksl, v_scrollbar_yselection) - offset, 5.0, 212 - Num(ksl, v_scrollbar_h));
  SetCell(ksl, kBtnThumb, 2, top + offset);
}

// scrollbar_yselection is the drag's state: -1 means no drag, and 0 or more is the distance from
// the thumb's top to the grabbed point. It is set once per drag and cleared on release.
void Drag(ksl::Context& ksl, StepInput& in) {
  auto& s = ksl.self;
  if (ksl.Call(f_mouse_check_button, 1).Truth()) {
    s[v_mouse_mode] = true;
    if (ThumbRect(ksl).Holds(in.mx, in.my)) {
      if (Num(ksl, v_scrollbar_yselection) < 0) s[v_scrollbar_yselection] = in.my - Cell(ksl, kBtnThumb, 2).Real();
      MoveThumb(ksl, in.my);
      SetCell(ksl, kBtnThumb, 3, true);
      // The same press may have landed on a list row under the thumb in PressWalk, so it is
      // withdrawn here, before the control phase could play that track.
      SetCell(ksl, kBtnList, 3, false);
    } else if (Num(ksl, v_scrollbar_yselection) >= 0) {
      SetCell(ksl, kBtnThumb, 3, true);
      MoveThumb(ksl, in.my);
    }
    if (PressedRow(ksl, kBtnThumb)) {
      in.dragged = true;
      s[v_playlist_lerp_bypass] = true;
      const double top = Cell(ksl, kBtnThumb, 2).Real();
      // Converts the thumb's place to a list row that may be fractional: 52 pixels below the
      // track's start with a height of 26 give 52 * 208 / 26 / 16 = 26, and 53 pixels give 26.5.
      s[v_playlist_start_pos] = ((top - Num(ksl, v_scrollbar_yoffset) - 5) * 208 / Num(ksl, v_scrollbar_h)) / 16;
    }
  }
  if (ksl.Call(f_mouse_check_button_released, 1).Truth()) {
    SetCell(ksl, kBtnThumb, 3, false);
    if (Num(ksl, v_scrollbar_yselection) >= 0) {
      s[v_playlist_lerp_bypass] = false;
      // The list comes to rest on a whole row once the button is up, so 26.5 becomes 27.
      s[v_playlist_start_pos] = std::round(Num(ksl, v_playlist_start_pos));
    }
    s[v_scrollbar_yselection] = -1;
  }
}

// A key or pad trigger of the control phase: the mouse is no longer in use and the step acted.
void Handled(ksl::Context& ksl, StepInput& in, int32_t action) {
  ksl.self[v_mouse_mode] = false;
  in.handled = action;
}

void ShowPressed(ksl::Context& ksl, int32_t button) {
  ksl.self[v_button_anim_countdown][button] = ksl.self[v_button_anim_countdown_def].Get();
}

// Stops the sound before starting it, so quick clicks restart it instead of piling up.
void Click(ksl::Context& ksl) {
  ksl.Call(f_audio_stop_sound, kSoundClick);
  ksl.Call(ksl_Script_sound_play, kSoundClick);
}

void Bump(ksl::Context& ksl, double sign) {
  // Inside With, ksl.self is the control object, which is why the fields are taken from it anew
  // here. gp_end_reached works as a latch: holding a direction against the end gives one sound and
  // one nudge until ListMovement clears it.
  ksl.With(kObjControl, [&] {
    auto& c = ksl.self;
    if (c[v_gp_end_reached].Get().Truth()) return;
    c[v_gp_end_reached] = true;
    ksl.Call(ksl_Script_sound_play, kSoundEndReached);
    c[v_gp_end_reached_yshift] = Value(sign) * c[v_gp_end_reached_mult].Get();
    c[v_gp_end_reached_timer] = 0;
    c[v_gp_reticle_bounds] = c[v_gp_reticle_bounds_dest].Get();
  });
}

// One move of the selection by dir rows; the highlight keeps a row of margin until the ends.
void MoveSelection(ksl::Context& ksl, int32_t dir, bool up, bool down) {
  auto& s = ksl.self;
  if (Num(ksl, v_held_frames) > 0) s[v_held_is_scrolling] = true;
  s[v_playlist_redraw_cooldown] = 0;
  ksl.With(kObjControl, [&] { ksl.self[v_gp_idle_timer] = ksl.self[v_gp_idle_timer_def].Get(); });
  bool tick = true;
  const double count = Num(ksl, v_track_count);
  // Held frames of 0 mean a new press. Wrapping round needs one, so a held key stops at the end of
  // the list instead of running through it.
  const bool fresh = Num(ksl, v_held_frames) == 0;
  double pos = Num(ksl, v_highlight_pos), sel = Num(ksl, v_track_select);
  if (dir < 0) {
    if (pos > 0) {
      pos += dir;
      // Row 0 is used only when the move reaches the first track. From place 1 on track 5, one
      // step up keeps place 1 and selects track 4, so the list scrolls; from track 1 it goes to
      // place 0 and track 0.
      if (pos < 1) pos = sel + dir <= 0 ? 0 : 1;
    } else if (up && fresh && sel - 1 < 0) {
      s[v_playlist_lerp_bypass] = true;
      // One past the end on purpose, because the step below is still added: with 50 tracks, sel
      // goes 50, then 49, and the list starts at 49 - 12 = 37.
      sel = count;
      pos = 12;
    } else {
      Bump(ksl, -1);
    }
    if (sel - 1 < 0) {
      tick = false;
    } else {
      s[v_highlight_anim_countdown] = s[v_highlight_anim_countdown_def].Get();
    }
    sel = std::max(0.0, sel + dir);
  } else {
    if (pos < 12) {
      pos += dir;
      // The mirror of the upward case: place 12 is reached only on the last track, otherwise the
      // highlight stays at 11 and the list scrolls.
      if (pos > 11) pos = sel + dir >= count - 1 ? 12 : 11;
    } else if (down && fresh && sel + 1 >= count) {
      s[v_playlist_lerp_bypass] = true;
      sel = -1;
      pos = 0;
    } else {
      Bump(ksl, 1);
    }
    if (sel + 1 > count - 1) {
      tick = false;
    } else {
      s[v_highlight_anim_countdown] = s[v_highlight_anim_countdown_def].Get();
    }
    sel = std::min(count - 1, sel + dir);
  }
  s[v_highlight_pos] = pos;
  // Compares with the old track_select, so it has to come before the new one is stored. Moves by
  // ten rows do not roll the wheel.
  if (s[v_pv_mode].Get().Truth() && (dir == 1 || dir == -1) && sel != Num(ksl, v_track_select)) {
    s[v_pv_yshift] = Value(double(dir)) * s[v_pv_yshift_def].Get();  // the wheel rolls by one row
  }
  s[v_track_select] = sel;
  s[v_playlist_start_pos] = sel - pos;
  if (Num(ksl, v_welcome_countdown) <= 0 && Flag(ksl, v_locked_message_shown) &&
      s[v_unlock_hp][int32_t(sel)].Get().Real() <= 0) {
    s[v_locked_message_shown] = false;
    s[v_ticker_a] = 0;
    s[v_ticker_should_update] = true;
  }
  if (tick) {
    ksl.Call(f_audio_stop_sound, kSoundTick);
    ksl.Call(f_audio_play_sound, kSoundTick, 80, false);
  }
  // Restarts the repeat count. It comes last because the scrolling and new-press tests above need
  // the old value.
  s[v_held_frames] = 0;
}

void ListMovement(ksl::Context& ksl, StepInput& in, bool blocked) {
  auto& s = ksl.self;
  auto dirHeld = [&](int32_t a) { return Held(ksl, a) || Pressed(ksl, a); };
  const bool up = dirHeld(kUp), down = dirHeld(kDown), left = dirHeld(kLeft), right = dirHeld(kRight);
  // Opposite directions cancel each other, and holding nothing ends up here too.
  if (blocked || (up == down && left == right)) {
    s[v_held_frames] = 0;
    s[v_held_is_scrolling] = false;
    return;
  }
  s[v_mouse_mode] = false;
  // Later lines win, so a jump of ten rows beats a single step: up and right together give 10.
  int32_t dir = 0;
  if (up) dir = -1;
  if (down) dir = 1;
  if (left) dir = -10;
  if (right) dir = 10;
  // A change of direction counts as a new press, so it moves in this same step, and clearing the
  // latch lets Bump sound again.
  if (dir != Num(ksl, v_held_dir_prev)) {
    s[v_held_frames] = 0;
    s[v_held_is_scrolling] = false;
    if (GamepadMode(ksl)) {
      ksl.With(kObjControl, [&] {
        ksl.self[v_gp_end_reached] = false;
        ksl.self[v_gp_end_reached_xshift] = 0;
        ksl.self[v_gp_end_reached_yshift] = 0;
      });
    }
  }
  s[v_held_dir_prev] = dir;
  const double held = Num(ksl, v_held_frames);
  const bool scrolling = Flag(ksl, v_held_is_scrolling);
  // With a first wait of 20 and a repeat wait of 4, the list moves at step 0, at step 20 and then
  // every 4 steps. The count is back at 1 at the end of each step that moves.
  if (held == 0 || (held == Num(ksl, v_hold_wait_first) && !scrolling) || (held == Num(ksl, v_hold_wait) && scrolling)) {
    MoveSelection(ksl, dir, up, down);
  }
  s[v_held_frames] = Num(ksl, v_held_frames) + 1;
  (void)in;
}

// The six pads: digit keys, clicks, and in the pad's drum-kit mode its buttons.
void RhythmPads(ksl::Context& ksl, StepInput& in, bool blocked) {
  struct Pad {
    int32_t key, first, second, padButton;
  };
  // Each entry holds the digit key, two actions and an extra gamepad button; -1 marks one that is
  // not there.
  constexpr Pad kPads[6] = {{49, kPad0, kDown, -1}, {50, kPad1, kLeft, -1}, {51, kPrev, -1, 32775},
                            {52, kNext, -1, 32776}, {53, kFade, kRight, -1}, {54, kLegend, kUp, -1}};
  auto& s = ksl.self;
  const Value volume = ksl.global[v_g_music_volume].Get() * Value(0.25);
  for (int32_t k = 0; k < 6; ++k) {
    const Pad& p = kPads[k];
    const bool byKeyOrClick = ksl.Call(f_keyboard_check_pressed, p.key).Truth() || PressedRow(ksl, kBtnPad0 + k);
    bool byFirst = false, bySecond = false;
    // The pad's actions play drums only in drum-kit mode; outside it they keep their usual
    // meaning, while digit keys and clicks work in both.
    if (blocked) {
      byFirst = Pressed(ksl, p.first) || (p.padButton > 0 && ksl.Call(f_gamepad_button_check_pressed, 0, p.padButton).Truth());
      bySecond = p.second >= 0 && Pressed(ksl, p.second);
    }
    if (!byKeyOrClick && !byFirst && !bySecond) continue;
    // Reports the first action if it fired or is the only one, otherwise the second, also for a
    // key or click. It is set before the stick test, so a pad counts as handled even when it stays
    // silent.
    in.handled = byFirst || p.second < 0 ? p.first : p.second;
    const bool still = ksl::TargetMember(kObjGp, v_analog_lh.Id()).Get() == Value(0) &&
                       ksl::TargetMember(kObjGp, v_analog_lv.Id()).Get() == Value(0);
    if (!still) continue;
    const int32_t sound = kPadSounds[size_t(k)];
    ksl.Call(f_audio_stop_sound, sound);
    // The playing sound is kept per pad, so that its gain can be set here and the drawing can
    // follow its position.
    s[v_arr_rhythm_snd][k] = ksl.Call(f_audio_play_sound, sound, 80, false);
    ksl.Call(f_audio_sound_gain, s[v_arr_rhythm_snd][k].Get(), volume, 0);
  }
}

// In the miniplayer: a click, or an action the miniplayer does not act on, wakes the interface.
void Wake(ksl::Context& ksl) {
  auto& s = ksl.self;
  bool wake = false;
  if (Flag(ksl, v_mouse_compatible) && ksl.Call(f_mouse_check_button_pressed, 1).Truth()) {
    wake = true;
  } else {
    const Value inputs = ksl::TargetMember(kObjGp, v_inputs.Id()).Get();
    const bool still = ksl::TargetMember(kObjGp, v_analog_lh.Id()).Get() == Value(0) &&
                       ksl::TargetMember(kObjGp, v_analog_lv.Id()).Get() == Value(0);
    constexpr int32_t kDirs[4] = {-1, 1, -10, 10};
    for (int32_t i = 0; i < kActionCount && !wake; ++i) {
      // These actions keep working in the miniplayer, so they must not bring the interface back.
      if (i == kPlay || (i >= kPad0 && i <= kNext) || i == kRepeat || i == 16 || i == 17) continue;
      if (!At(At(inputs, i), 1).Truth()) continue;
      if (i <= kRight) {
        if (!still) continue;
        // Makes the held direction look already acted on: ListMovement finds the same direction
        // with a count of 1 and does not move the selection at once. kDirs must therefore match
        // the steps that ListMovement uses.
        s[v_held_frames] = 1;
        s[v_held_is_scrolling] = false;
        s[v_held_dir_prev] = kDirs[i];
      }
      wake = true;
    }
  }
  if (!wake) return;
  Click(ksl);
  s[v_ui_is_shown] = true;
}

}  // namespace

void MousePhase(ksl::Context& ksl, StepInput& in) {
  auto& s = ksl.self;
  s[v_playlist_redraw_cooldown] = 0;
  const bool wasMouse = Flag(ksl, v_mouse_mode);
  const bool moved = in.mx != Num(ksl, v_mouse_xprev) || in.my != Num(ksl, v_mouse_yprev);
  for (int32_t r = 0; r < kBtnRows; ++r) {
    // Presses last one step, but hover flags stay while the pointer rests, because HoverWalk runs
    // only after a movement.
    SetCell(ksl, r, 3, false);
    if (moved || !wasMouse) SetCell(ksl, r, 4, false);
  }
  // Taken before Drag can change it. During a drag the pointer may cross buttons and rows, so the
  // hover walk is left out and the thumb stays lit.
  const bool dragging = Num(ksl, v_scrollbar_yselection) >= 0;
  if (dragging) SetCell(ksl, kBtnThumb, 4, true);
  if (moved && !dragging) {
    s[v_mouse_mode] = true;
    ksl.Call(f_window_set_cursor, kCursorArrow);
    s[v_highlight_is_visible] = false;
    if (Flag(ksl, v_back_hover)) ksl.Call(f_window_set_cursor, kCursorHand);
    HoverWalk(ksl, in.mx, in.my);
  }
  if (ksl.Call(f_mouse_check_button_pressed, 1).Truth()) {
    s[v_mouse_mode] = true;
    PressWalk(ksl, in.mx, in.my);
  }
  // Has to follow PressWalk, whose list press it may take back, and come before the wheel, which
  // is ignored while the thumb is held.
  Drag(ksl, in);
  if (!PressedRow(ksl, kBtnThumb)) {
    if (ksl.Call(f_mouse_wheel_up).Truth()) {
      s[v_mouse_mode] = true;
      s[v_playlist_start_pos] = Num(ksl, v_playlist_start_pos) - 2;
    } else if (ksl.Call(f_mouse_wheel_down).Truth()) {
      s[v_mouse_mode] = true;
      s[v_playlist_start_pos] = Num(ksl, v_playlist_start_pos) + 2;
    }
  }
  s[v_mouse_xprev] = in.mx;
  s[v_mouse_yprev] = in.my;
  // When the mouse has just taken over, a previous position of -1 makes the next step count as a
  // movement, so hover is worked out even if the pointer rests.
  if (Flag(ksl, v_mouse_mode) && !wasMouse) {
    s[v_mouse_xprev] = -1;
    s[v_mouse_yprev] = -1;
  }
}

void BackHoverSound(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool hover = HoveredRow(ksl, kBtnBack);
  // back_hover remembers the last step, so the sound plays once on entering. MousePhase also uses
  // it to keep the hand cursor.
  if (!Flag(ksl, v_back_hover) && hover) {
    s[v_back_hover] = true;
    ksl.Call(f_audio_stop_sound, kSoundTick);
    ksl.Call(ksl_Script_sound_play, kSoundHover);
  } else if (!hover) {
    s[v_back_hover] = false;
  }
}

void ControlPhase(ksl::Context& ksl, StepInput& in) {
  auto& s = ksl.self;
  const bool gamepad = GamepadMode(ksl);
  // Fixed for the whole step: switching drum-kit mode on or off further down affects the other
  // controls from the next step.
  const bool blocked = gamepad && Flag(ksl, v_drumkit_mode);
  // Not a plain test: a hit also marks the step as handled and leaves mouse mode. Callers
  // therefore put clicks and CodeClaims before it, so that it is skipped when those decide.
  auto pressedKey = [&](int32_t action) {
    if (blocked || !Pressed(ksl, action)) return false;
    Handled(ksl, in, action);
    return true;
  };
  for (auto [row, action, dir] : {std::tuple{kBtnPrev, int32_t(kPrev), -1}, std::tuple{kBtnNext, int32_t(kNext), 1}}) {
    const bool click = PressedRow(ksl, row);
    // Once set, the flag lives on only while the key is down; after a mere click it drops in the
    // next step.
    s[v_button_key_held][row] = s[v_button_key_held][row].Get().Truth() && Held(ksl, action);
    if (click || pressedKey(action)) {
      ShowPressed(ksl, row);
      s[v_button_key_held][row] = true;
      StepTrack(ksl, dir);
    }
  }
  in.stop = false;
  in.fade = false;
  const bool playClick = PressedRow(ksl, kBtnPlay), listClick = PressedRow(ksl, kBtnList);
  s[v_button_key_held][kBtnPlay] = s[v_button_key_held][kBtnPlay].Get().Truth() && Held(ksl, kPlay);
  if (playClick || listClick || (!CodeClaims(ksl, kPlay) && pressedKey(kPlay))) {
    // If both were clicked, the play button wins and the list click is not passed on.
    PlayRequest(ksl, in, playClick, listClick && !playClick);
  }
  // Read once, so hiding the interface below does not run Wake in the same step and bring it
  // straight back.
  const bool shown = Flag(ksl, v_ui_is_shown);
  if (!blocked) {
    if (pressedKey(kFade)) {
      in.fade = true;
      s[v_mus_fadeout_rate] = 1.5 * Num(ksl, v_mus_fadeout_rate_def);
    }
    const bool h = shown ? Held(ksl, kFade) : Pressed(ksl, kFade);
    if (h && (Num(ksl, v_track_cur) == Num(ksl, v_track_select) || Flag(ksl, v_mouse_mode)) &&
        Flag(ksl, v_mus_is_playing) && !listClick) {
      ShowPressed(ksl, kBtnPlay);
      s[v_button_key_held][kBtnPlay] = true;
    }
  }
  // Uses Pressed directly, since this control also has to work in drum-kit mode, where pressedKey
  // always answers false.
  if (Pressed(ksl, kRepeat) || PressedRow(ksl, kBtnRepeat)) {
    if (Pressed(ksl, kRepeat)) Handled(ksl, in, kRepeat);
    if (!Flag(ksl, v_drumkit_mode)) ShowPressed(ksl, kBtnRepeat);
    Click(ksl);
    s[v_mus_repeat] = !Flag(ksl, v_mus_repeat);
  }
  if (!shown && Pressed(ksl, kLegend)) {
    Handled(ksl, in, kLegend);
    // Each press moves on one stage: legend, then dark mode, then neither, then the legend again.
    if (Flag(ksl, v_miniplayer_legend)) {
      s[v_miniplayer_legend] = false;
      s[v_dark_mode] = true;
    } else if (Flag(ksl, v_dark_mode)) {
      s[v_dark_mode] = false;
    } else {
      s[v_miniplayer_legend] = true;
    }
    ksl.Call(ksl_Script_sound_play, kSoundPage);
  }
  if (shown) {
    ListMovement(ksl, in, blocked);
    if (PressedRow(ksl, kBtnBack) || (!CodeClaims(ksl, kLeave) && pressedKey(kLeave))) Leave(ksl, in);
    if (Pressed(ksl, kHide) || PressedRow(ksl, kBtnHide)) {
      if (Pressed(ksl, kHide)) Handled(ksl, in, kHide);
      if (!Flag(ksl, v_drumkit_mode)) ShowPressed(ksl, kBtnHide);
      Click(ksl);
      s[v_ui_is_shown] = false;
      s[v_bg_load_timer] = Num(ksl, v_bg_load_timer) + 1;
    }
    if (!gamepad) {
      s[v_drumkit_mode] = false;
    } else if (Flag(ksl, v_drumkit_mode) && (Pressed(ksl, kRepeat) || Pressed(ksl, kHide))) {
      s[v_drumkit_mode] = false;
    } else if (!Flag(ksl, v_drumkit_mode) && Held(ksl, kRepeat) && Held(ksl, kHide)) {
      s[v_ui_is_shown] = true;
      s[v_mus_repeat] = !Flag(ksl, v_mus_repeat);
      s[v_drumkit_mode] = true;
    }
    RhythmPads(ksl, in, blocked);
  } else {
    Wake(ksl);
  }
  // Runs last, when the stop and fade requests of this step are settled.
  FadeAndStop(ksl, in);
}

}  // namespace soundtest
