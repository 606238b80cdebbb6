// The playlist on the right: thirteen rows at a time in a surface of their own, redrawn when the
// list or its highlight moves and otherwise every fifth frame, copied to the screen every frame;
// the selected row under a highlight box, the playing row yellow, locked rows grey with a lock;
// a thin scrollbar; and the gamepad reticle kept on the highlighted row.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/setup/AssetIndices.h"
#include "game/soundtest/ScreenDraw.h"

// Keeps the playlist in a surface and decides each frame whether it must be painted again.
// Playlist settles the scroll and eases the list towards it; Redraw then paints the highlight,
// rows and scrollbar in surface coordinates, while Reticle works in screen coordinates. The
// highlight moves only inside a redraw, so Playlist forces redraws for as long as it or the list
// is more than a pixel from its place. `playlist_lerp_bypass` makes both jump, and Highlight
// clears it once used.
KV_GLOBAL(g_ide_mode);
KV_GLOBAL(g_cc_green);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_blue);
KV_VARIABLE(surf_playlist);
KV_VARIABLE(playlist_start_pos);
KV_VARIABLE(playlist_ydest);
KV_VARIABLE(playlist_y);
KV_VARIABLE(playlist_lerp_rate);
KV_VARIABLE(playlist_lerp_bypass);
KV_VARIABLE(playlist_redraw_cooldown);
KV_VARIABLE(playlist_redraw_cooldown_def);
KV_VARIABLE(highlight_y);
KV_VARIABLE(highlight_ydest);
KV_VARIABLE(highlight_lerp_rate);
KV_VARIABLE(highlight_anim_countdown);
KV_VARIABLE(highlight_is_visible);
KV_VARIABLE(mouse_mode);
KV_VARIABLE(track_count);
KV_VARIABLE(track_select);
KV_VARIABLE(track_cur);
KV_VARIABLE(volmap_num);
KV_VARIABLE(volmap_name_pl);
KV_VARIABLE(volmap_a);
KV_VARIABLE(volmap_o);
KV_VARIABLE(volmap_v);
KV_VARIABLE(unlock_hp);
KV_VARIABLE(unlock_countdown);
KV_VARIABLE(unlock_fade_at);
KV_VARIABLE(scrollbar_h);
KV_VARIABLE(scrollbar_yselection);
KV_VARIABLE(scrollbar_yoffset);
KV_VARIABLE(st_mouse_btn);
KV_VARIABLE(pv_mode);
KV_VARIABLE(debug_enabled);
KV_VARIABLE(gp_btn);
KV_VARIABLE(col);
KV_VARIABLE(col_dk);
KV_VARIABLE(intro_offset);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(gp_reticle_bounds);
KV_VARIABLE(gp_reticle_bounds_dest);
KV_VARIABLE(gp_idle_timer);
KV_VARIABLE(gp_idle_timer_dur);
KV_VARIABLE(gp_end_reached_timer);
KV_VARIABLE(gp_end_reached_xshift);
KV_VARIABLE(gp_end_reached_yshift);
KV_FUNCTION(array_create);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text_color);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_surface_part);
KV_FUNCTION(string);
KV_FUNCTION(string_width);
KV_FUNCTION(instance_exists);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);

namespace soundtest {
namespace {

using ksl::Value;

constexpr int32_t kSurfaceW = 192, kSurfaceH = 220;
constexpr int32_t kListX = 264, kListY = 38;
using namespace assets;
constexpr int32_t kGrey = 0x808080, kPaleGrey = 0xC0C0C0, kWhite = 0xFFFFFF, kBlack = 0;
constexpr int32_t kHalignLeft = 0, kHalignCentre = 1, kHalignRight = 2;

double Num(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }

void Stretched(ksl::Context& ksl, double x, double y, double w, double h, const Value& colour, double alpha) {
  ksl.Call(f_draw_sprite_ext, kSprFill, 0, x, y, w, h, 0, colour, alpha);
}

void Text(ksl::Context& ksl, double x, double y, const Value& text, const Value& colour, double alpha) {
  ksl.Call(f_draw_text_color, x, y, text, colour, colour, colour, colour, alpha);
}

// `from` eased towards `to` by a share of the distance, never past it.
double Eased(double from, double to, double rate) {
  return from > to ? std::max(to, from - (from - to) * rate) : std::min(to, from + (to - from) * rate);
}

void Highlight(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  // The box grows by one pixel on each side for every three counts left: at 9, p is 3, so x is 1,
  // the width 187 and the height 21, and the top rises by 3 to keep the box centred on its row.
  const double p = std::ceil(Num(ksl, v_highlight_anim_countdown) / 3);
  const double x = 4 - p, w = 181 + 2 * p, h = 15 + 2 * p;
  // Kept in list coordinates, without the scroll; `playlist_y` is added only for drawing. Row 2 at
  // rest gives 5 + 32 = 37.
  s[v_highlight_ydest] = 5 + 16 * i - p;
  if (Flag(ksl, v_playlist_lerp_bypass) || Flag(ksl, v_mouse_mode)) {
    s[v_highlight_y] = s[v_highlight_ydest].Get();
    // Cleared only after Playlist has used it for the list's own position in the same frame, so
    // list and highlight jump together.
    s[v_playlist_lerp_bypass] = false;
  } else {
    s[v_highlight_y] = Eased(Num(ksl, v_highlight_y), Num(ksl, v_highlight_ydest), Num(ksl, v_highlight_lerp_rate));
  }
  ksl.Call(f_gpu_set_blendmode, 1);
  const double y = Num(ksl, v_highlight_y) + Num(ksl, v_playlist_y);
  Stretched(ksl, x, y, w, h, kWhite, 0.5);
  // The two side strips are a pixel wide and two pixels shorter than the box, which leaves its
  // corners cut.
  Stretched(ksl, x - 1, y + 1, 1, h - 2, kWhite, 0.5);
  Stretched(ksl, x + w, y + 1, 1, h - 2, kWhite, 0.5);
  // Put back to 0 so that the row text drawn next does not blend as the box does.
  ksl.Call(f_gpu_set_blendmode, 0);
}

void Row(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  const bool playing = i == s[v_track_cur].Get().Int();
  const Value yellow = At(s[v_col].Get(), 5);
  const double hp = s[v_unlock_hp][i].Get().Real();
  Value colour = playing ? yellow : Value(kWhite);
  // A lock outranks the playing colour, so a locked row stays grey even when it is current.
  if (hp > 0) {
    colour = kGrey;
  } else if (hp == 0) {
    colour = playing ? yellow : Value(kPaleGrey);
  }
  const double listY = Num(ksl, v_playlist_y);
  const double y = 10 + 16 * i + listY;
  ksl.Call(f_draw_set_halign, kHalignCentre);
  Text(ksl, 10, y, ksl.Call(f_string, s[v_volmap_num][i].Get()), colour, 1);
  // The hits still needed are shown only for the last five, at the right edge of the row.
  if (hp > 0 && hp <= 5) {
    ksl.Call(f_draw_set_halign, kHalignRight);
    const double fadeAt = Num(ksl, v_unlock_fade_at), countdown = Num(ksl, v_unlock_countdown);
    // Fades the number out before Countdowns refills the lock. With `unlock_fade_at` at 20, a
    // countdown of 20 gives 0.95, 10 gives 0.45 and 1 gives 0.
    const double a = countdown <= fadeAt ? 1 - (1 / fadeAt) * (fadeAt - countdown + 1) : 1;
    Text(ksl, 185, y, ksl.Call(f_string, hp), kWhite, a);
    ksl.Call(f_draw_set_halign, kHalignCentre);
  }
  std::string title = s[v_volmap_name_pl][i].Get().Text();
  if (hp > 0) {
    ksl.Call(f_draw_sprite_ext, kSprCountIcon, 1, 20, y, 1, 1, 0, colour, 1);
    // A locked row keeps its title hidden outside preview mode. The empty string holds no tilde,
    // so the split below is passed over.
    if (!Flag(ksl, v_pv_mode)) title.clear();
  }
  const size_t tilde = title.find('~');
  double restX = 20;  // where the title's words after its tilde go on
  if (tilde != std::string::npos) {
    const std::string first = title.substr(0, tilde);
    // Measured before the font changes to 2 for the tilde, since the words on both sides are drawn
    // in font 3.
    const double w1 = ksl.Call(f_string_width, first.c_str()).Real() + 3;
    restX += ksl.Call(f_string_width, (first + "  ").c_str()).Real();
    ksl.Call(ksl_Script_font_set, 2, true);
    // The alignment is still centred here, so x is the middle of the tilde and not its left edge.
    // If the first words are 40 wide, it is centred at 20 + 43 = 63.
    Text(ksl, 20 + w1, 11 + 16 * i - 2 + listY, "~", colour, 1);
    // The tilde stands in a gap of two blanks: the words before and after it are drawn apart, where
    // the title with the blanks in would put them.
    ksl.Call(ksl_Script_font_set, 3, true);
    ksl.Call(f_draw_set_halign, kHalignLeft);
    Text(ksl, 20, y, first.c_str(), colour, 1);
    // Takes off the first words and the tilde, so the common drawing below prints only the rest,
    // starting at `restX`.
    title.erase(0, tilde + 1);
  }
  ksl.Call(ksl_Script_font_set, 3, true);
  ksl.Call(f_draw_set_halign, kHalignLeft);
  Text(ksl, restX, y, title.c_str(), colour, 1);
  // The marks are for debugging and need both the global IDE mode and this instance's debug flag.
  if (!ksl.global[v_g_ide_mode].Get().Truth() || !Flag(ksl, v_debug_enabled)) return;
  const struct {
    const ksl::Name& flag;
    const ksl::Name& colour;
    double x;
    const char* mark;
  } kMarks[] = {{v_volmap_a, v_g_cc_green, 173, "A"}, {v_volmap_o, v_g_cc_yellow, 167, "O"}, {v_volmap_v, v_g_cc_blue, 161, "V"}};
  for (const auto& m : kMarks) {
    if (s[m.flag][i].Get().Truth()) ksl.Call(ksl_Script_draw_text_outline, m.x, y, kBlack, ksl.global[m.colour].Get(), m.mark);
  }
}

void Scrollbar(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double h = Num(ksl, v_scrollbar_h);
  // The scroll in pixels is turned into rows and then into a share of the thumb's height: 160
  // pixels are 10 rows, and a thumb of 65 gives 5 + 10 * 65 / 13 = 55.
  double y = 5 + (-Num(ksl, v_playlist_y) / 16) * h / kVisibleRows;
  const Value thumb = s[v_st_mouse_btn][kBtnThumb].Get();
  const Value colour = At(thumb, 4).Truth() ? Value(kWhite) : At(s[v_col_dk].Get(), 4);
  // While the thumb is held, its position comes from the button's entry. Otherwise the entry
  // follows the list, so that the button stays where the thumb is drawn.
  if (Num(ksl, v_scrollbar_yselection) >= 0) {
    y = At(thumb, 2).Real() - Num(ksl, v_scrollbar_yoffset);
  } else {
    s[v_st_mouse_btn][kBtnThumb].SetInner(2, Num(ksl, v_scrollbar_yoffset) + y);
  }
  Stretched(ksl, 188, y, 2, h, colour, 1);
}

void Redraw(ksl::Context& ksl) {
  ksl.Call(f_surface_set_target, ksl.self[v_surf_playlist].Get());
  // Cleared to full transparency, so the backdrop shows between the rows once the surface is
  // copied to the screen.
  ksl.Call(f_draw_clear_alpha, kBlack, 0);
  ksl.Call(ksl_Script_font_set, 3, true);
  const int32_t select = ksl.self[v_track_select].Get().Int();
  // Only the rows the surface shows are drawn: the rest would fall outside it.
  const double listY = Num(ksl, v_playlist_y);
  for (int32_t i = 0, n = int32_t(Num(ksl, v_track_count)); i < n; ++i) {
    // Painted before its own row so that the text lies on top. It is not skipped for a row out of
    // view, because the call also moves `highlight_y`.
    if (i == select && (Flag(ksl, v_highlight_is_visible) || !Flag(ksl, v_mouse_mode))) Highlight(ksl, i);
    const double y = 10 + 16 * i + listY;
    // A row partly above the top edge still counts: scrolled by 16, row 0 has its text at -6 and
    // is drawn.
    if (y > -16 && y < kSurfaceH) Row(ksl, i);
  }
  Scrollbar(ksl);
  ksl.Call(f_surface_reset_target);
}

void Reticle(ksl::Context& ksl) {
  auto& s = ksl.self;
  constexpr double kPad = 2, kListH = kSurfaceH - 4;
  // These are read before the With blocks, inside which `ksl.self` is another instance.
  const double hy = Num(ksl, v_highlight_y), listY = Num(ksl, v_playlist_y);
  // True only on the way down by more than 2 pixels; the button is then set 2 pixels lower.
  const bool easing = Num(ksl, v_highlight_ydest) - hy > 2;
  const double offset = Num(ksl, v_intro_offset);
  const Value target = s[v_gp_btn].Get();
  ksl.With(target, [&] {
    ksl.self[v_x] = 267;
    // The constants come to 36, the same shift the surface copy gives: a highlight at 5 in an
    // unscrolled list lands at 41 on the screen. The clamp keeps the button within the list, from
    // 40 to 237, before the slide is added.
    double y = hy + listY + 1 + kListY - kPad - 1 + (easing ? 2 : 0);
    ksl.self[v_y] = std::clamp(y, kListY + kPad, kListY + kListH - kPad - 15) + offset;
  });
  // Without the button there is no position to build the bounds from, and the reticle is left as
  // it is.
  if (!ksl.Call(f_instance_exists, target).Truth()) return;
  double tx = 0, ty = 0;
  ksl.With(target, [&] {
    tx = ksl.self[v_x].Get().Real();
    ty = ksl.self[v_y].Get().Real();
  });
  ksl.With(kObjControl, [&] {
    auto& c = ksl.self;
    // The order is left, right, top, bottom.
    double b[4] = {tx, tx + 184, ty, ty + 15};
    if (c[v_gp_idle_timer].Get().Real() >= 0) {
      // The idle pulse widens the frame by 1, 2 and 1 pixels for six counts each, then rests until
      // the timer comes round `gp_idle_timer_dur`. A negative timer means no pulse.
      const double t = std::fmod(c[v_gp_idle_timer].Get().Real(), c[v_gp_idle_timer_dur].Get().Real()) - 1;
      const double f = t >= 0 && t < 6 ? 1 : t >= 6 && t < 12 ? 2 : t >= 12 && t < 18 ? 1 : 0;
      b[0] -= f, b[1] += f, b[2] -= f, b[3] += f;
    }
    // At the end of the list the frame shakes by up to 2 pixels for a shift of 1. Opposite edges
    // move alike, so its size does not change.
    if (c[v_gp_end_reached_timer].Get().Real() > -1) {
      const double a = c[v_gp_end_reached_timer].Get().Real() * 0.75;
      const double dx = std::round(c[v_gp_end_reached_xshift].Get().Real() * 2 * std::cos(a));
      const double dy = std::round(c[v_gp_end_reached_yshift].Get().Real() * 2 * std::cos(a));
      b[0] += dx, b[1] += dx, b[2] += dy, b[3] += dy;
    }
    Value bounds = ksl.Call(f_array_create, 4, 0);
    c[v_gp_reticle_bounds] = bounds;
    for (int32_t k = 0; k < 4; ++k) c[v_gp_reticle_bounds][k] = b[k];
    c[v_gp_reticle_bounds_dest] = c[v_gp_reticle_bounds].Get();
  });
}

}  // namespace

void Playlist(ksl::Context& ksl, const Offsets& o) {
  auto& s = ksl.self;
  if (!ksl.Call(f_surface_exists, s[v_surf_playlist].Get()).Truth()) {
    // A new surface is blank, so the redraw is forced in the same frame, before the surface is
    // copied out.
    s[v_playlist_redraw_cooldown] = 0;
    s[v_surf_playlist] = ksl.Call(f_surface_create, kSurfaceW, kSurfaceH);
  }
  // With fewer than 13 tracks the list cannot scroll: its first row stays 0.
  const double last = std::max(0.0, Num(ksl, v_track_count) - kVisibleRows);
  // With 40 tracks and 13 visible rows, the last start position is 27, which puts the final row at
  // the bottom.
  s[v_playlist_start_pos] = std::clamp(Num(ksl, v_playlist_start_pos), 0.0, last);
  s[v_playlist_ydest] = -16 * Num(ksl, v_playlist_start_pos);
  s[v_playlist_y] = Flag(ksl, v_playlist_lerp_bypass)
                        ? Num(ksl, v_playlist_ydest)
                        : Eased(Num(ksl, v_playlist_y), Num(ksl, v_playlist_ydest), Num(ksl, v_playlist_lerp_rate));
  // Eased covers only a share of the distance each time, so the last pixel is left out of the
  // test; otherwise redraws could go on long after the movement can be seen.
  if (std::fabs(Num(ksl, v_playlist_y) - Num(ksl, v_playlist_ydest)) > 1 ||
      std::fabs(Num(ksl, v_highlight_y) - Num(ksl, v_highlight_ydest)) > 1) {
    s[v_playlist_redraw_cooldown] = 0;
  }
  // The box's size depends on this countdown, so each count needs a redraw. It is lowered first,
  // so a countdown set to 9 is first drawn at 8, which still gives the full 3 pixels.
  if (Num(ksl, v_highlight_anim_countdown) > 0) {
    s[v_playlist_redraw_cooldown] = 0;
    s[v_highlight_anim_countdown] = Num(ksl, v_highlight_anim_countdown) - 1;
  }
  if (Num(ksl, v_playlist_redraw_cooldown) <= 0) {
    Redraw(ksl);
    s[v_playlist_redraw_cooldown] = s[v_playlist_redraw_cooldown_def].Get();
  } else {
    s[v_playlist_redraw_cooldown] = Num(ksl, v_playlist_redraw_cooldown) - 1;
  }
  // Preview mode shows the wheel instead, but the scroll and surface above are kept up to date all
  // the same.
  if (Flag(ksl, v_pv_mode)) {
    TrackWheel(ksl, o);
    return;
  }
  Reticle(ksl);
  // The copy starts 2 pixels down in the surface and leaves 2 off at the bottom, so surface row y
  // appears at y + 36 plus the slide.
  ksl.Call(f_draw_surface_part, s[v_surf_playlist].Get(), 0, 2, kSurfaceW, kSurfaceH - 4, kListX, kListY + o.right);
}

}  // namespace soundtest
