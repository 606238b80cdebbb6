// obj_soundtest, Draw End: the screen, drawn and animated once a frame: its frame and backdrop,
// the panels, and the playlist's scroll that the Step's list movement relies on. The list's rows,
// the bars, the ticker and the buttons are not drawn yet.
#include <algorithm>
#include <cmath>

#include "game/soundtest/ScreenDraw.h"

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
KV_FUNCTION(draw_set_colour);

namespace soundtest {

// With fewer than 13 tracks the list cannot scroll: its first row stays 0.
void ScrollPlaylist(ksl::Context& ksl) {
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

}  // namespace soundtest

KV_OBJECT_EVENT(obj_soundtest, Draw, 73) {
  using namespace soundtest;
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  const Offsets o = SlideStep(ksl);
  DrawBehind(ksl, o);
  DrawPanels(ksl, o);
  DrawHeading(ksl, o);
  ScrollPlaylist(ksl);
}
