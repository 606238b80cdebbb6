// obj_soundtest, Draw End: the screen's animations that the Step relies on. The panels slide in
// (a fifth of the way a frame) and out again, and once slid out on leaving the instance goes;
// the dark mode's cover fades; the playlist's first row stays in range and eases there, and the
// scrollbar's hit box follows it. The drawing of the panels themselves is not built yet.
#include <algorithm>
#include <cmath>

#include "game/soundtest/SoundTest.h"

KV_VARIABLE(intro_offset);
KV_VARIABLE(intro_offset_def);
KV_VARIABLE(ui_is_shown);
KV_VARIABLE(destroying);
KV_VARIABLE(dark_mode);
KV_VARIABLE(dark_mode_alpha);
KV_VARIABLE(bg_fade_rate);
KV_VARIABLE(playlist_start_pos);
KV_VARIABLE(playlist_ydest);
KV_VARIABLE(playlist_y);
KV_VARIABLE(playlist_lerp_rate);
KV_VARIABLE(playlist_lerp_bypass);
KV_VARIABLE(track_count);
KV_VARIABLE(scrollbar_h);
KV_VARIABLE(scrollbar_yselection);
KV_VARIABLE(scrollbar_yoffset);
KV_VARIABLE(st_mouse_btn);
KV_FUNCTION(instance_destroy);

namespace {

using namespace soundtest;

void Slide(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double offset = s[v_intro_offset].Get().Real();
  const bool destroying = s[v_destroying].Get().Truth();
  if (s[v_ui_is_shown].Get().Truth() && !destroying) {
    s[v_intro_offset] = std::floor(0.8 * offset);
    return;
  }
  const double out = std::floor(offset / 0.8) + 1;
  const double full = s[v_intro_offset_def].Get().Real();
  if (out <= full) {
    s[v_intro_offset] = out;
    return;
  }
  s[v_intro_offset] = full;
  if (destroying) ksl.Call(f_instance_destroy);
}

void DarkMode(ksl::Context& ksl) {
  auto& s = ksl.self;
  const bool rise = !s[v_ui_is_shown].Get().Truth() && s[v_dark_mode].Get().Truth() && !s[v_destroying].Get().Truth();
  const double rate = s[v_bg_fade_rate].Get().Real();
  const double alpha = s[v_dark_mode_alpha].Get().Real() + (rise ? rate : -rate);
  s[v_dark_mode_alpha] = std::clamp(alpha, 0.0, 1.0);
}

// With fewer than 13 tracks the list cannot scroll: its first row stays 0.
void Playlist(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double last = std::max(0.0, s[v_track_count].Get().Real() - kVisibleRows);
  const double start = std::clamp(s[v_playlist_start_pos].Get().Real(), 0.0, last);
  s[v_playlist_start_pos] = start;
  const double dest = -16 * start;
  s[v_playlist_ydest] = dest;
  double y = s[v_playlist_y].Get().Real();
  if (s[v_playlist_lerp_bypass].Get().Truth()) {
    y = dest;
  } else if (y > dest) {
    y = std::max(dest, y - (y - dest) * s[v_playlist_lerp_rate].Get().Real());
  } else {
    y = std::min(dest, y + (dest - y) * s[v_playlist_lerp_rate].Get().Real());
  }
  s[v_playlist_y] = y;
  if (s[v_scrollbar_yselection].Get().Real() >= 0) return;
  const double h = s[v_scrollbar_h].Get().Real();
  const double top = 5 + (-y / 16) * h / kVisibleRows;
  s[v_st_mouse_btn][kBtnThumb].SetInner(2, s[v_scrollbar_yoffset].Get() + ksl::Value(top));
}

}  // namespace

KV_OBJECT_EVENT(obj_soundtest, Draw, 73) {
  Slide(ksl);
  DarkMode(ksl);
  Playlist(ksl);
}
