// The title intro's film, drawn by the clock of its music: the two boot logos, then comic panels
// that pan, slide and fade, light streaks and a glowing horizon, a tiled overlay, subtitles and
// the skip hint. Composed at 480 x 270 on the film's surface; the town panel draws straight on the
// room at twice that size.
#include <algorithm>
#include <cmath>

#include "game/menus/TitleSequence.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Each frame is worked out afresh from `timer` and the instance's time tables; among the drawing's
// positions only xprev and yprev carry over between frames. DrawFilm clears the surface, has Place
// turn the time into a Panel, then paints panel, streaks, overlay and fade in that order, with
// subtitles, logos and skip hint on top. The surface is still the draw target on return, so the
// caller has to reset it.
KV_VARIABLE(timer);
KV_VARIABLE(timer_s);
KV_VARIABLE(surf_screen);
KV_VARIABLE(arr_panels);
KV_VARIABLE(arr_fades);
KV_VARIABLE(arr_subtitles);
KV_VARIABLE(arr_subtitles_text);
KV_VARIABLE(xprev);
KV_VARIABLE(yprev);
KV_VARIABLE(subtitles_enabled);
KV_VARIABLE(click_countdown);
KV_VARIABLE(intro_is_ending);
KV_VARIABLE(room_width);
KV_VARIABLE(room_height);
KV_FUNCTION(array_get);
KV_FUNCTION(array_length);
KV_FUNCTION(gpu_set_blendenable);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_sprite_tiled_ext);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_text);
KV_FUNCTION(sprite_get_number);
KV_DECLARE_SCRIPT(draw_intro_town);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);

using ksl::Value;

namespace title {

namespace {

constexpr double kPanelWidth = 480, kPanSpan = -226;
constexpr int32_t kStreakRows = 4;

// A table of numbers (arr_panels, arr_subtitles) read once a frame.
struct Times {
  double at[12];
  int32_t count;
};

Times Read(ksl::Context& ksl, const Value& array) {
  Times t{};
  // The cap is the size of `at`: entries past the twelfth are ignored, and slots past the count
  // stay 0.
  t.count = std::min(int32_t(ksl.Call(f_array_length, array).Real()), 12);
  for (int32_t i = 0; i < t.count; ++i) t.at[i] = ksl.Call(f_array_get, array, i).Real();
  return t;
}

double Mod(double a, double b) { return std::fmod(a, b); }

// One frame's layout. `panel` is -1 before the first panel starts; `lastI` is the arr_panels entry
// that started it, `p` its progress from t0 to t1, and `fade` an index into arr_fades, or -1 for
// none.
struct Panel {
  int32_t panel = -1, lastI = 0;
  double p = 0, panX = 0, panY = 0, slideX = 0, slideY = 0, prevX0 = 0, slide = 0, t0 = 0, t1 = 0;
  int32_t fade = -1;
  int32_t sprite = kSprPanels;
};

Panel Place(const Times& panels, double timer) {
  Panel c;
  // Searching backwards finds the latest entry already reached; entry 0 never starts a panel. With
  // times 0, 6, 14 and timer 7, entry 1 matches, so panel 0 runs from 6 to 14.
  for (c.lastI = panels.count - 1; c.lastI >= 1; --c.lastI) {
    if (timer >= panels.at[c.lastI]) {
      c.panel = c.lastI - 1;
      break;
    }
  }
  if (c.lastI < 1) c.lastI = 0;
  // Has to precede the modulo: an empty table leaves here with panel -1 instead of dividing by n =
  // 0.
  if (c.panel < 0) return c;
  const int32_t n = panels.count;
  c.t0 = panels.at[(c.panel + 1) % n];
  c.t1 = panels.at[(c.panel + 2) % n];
  c.p = (timer - c.t0) / (c.t1 - c.t0);
  // The town panel keeps linear progress, which draw_intro_town receives as it is.
  if (c.panel != 3) c.p = Ease(c.p);
  constexpr double d = 1;  // the slide between the first two panels, in seconds
  switch (c.panel) {
    case 0:
      c.panX = c.p * kPanSpan;
      c.fade = 0;
      break;
    case 1: {
      // Falls from 1 at t0 through 0.5 half a second later to exactly 0 from t0 + 1 on, which
      // DrawFilm compares against. At t0 slideX is 480, so the old panel still sits at xprev and
      // the new one starts 480 to the right; both then move left together.
      c.slide = Ease(std::clamp(c.t0 + d - timer, 0.0, d) / d);
      c.prevX0 = kPanelWidth;
      c.slideX = c.slide * kPanelWidth;
      // The pan ends 2 s before the panel does. Without the cap at 1 it would run backwards, since
      // Ease is periodic.
      c.panX = Ease(std::min((timer - c.t0) / ((c.t1 - 2) - c.t0), 1.0)) * kPanSpan;
      c.fade = 1;
      // The panel rises off with growing speed during its last 1.8 s.
      if (timer > c.t1 - 1.8) c.slideY -= 10 * std::pow(timer - (c.t1 - 1.8), 2);
      break;
    }
    case 2:
      c.panX = (1 - c.p) * kPanSpan;
      // This panel uses two fades, pair 2 in its first half and pair 3 in its second.
      c.fade = timer < std::lerp(c.t0, c.t1, 0.5) ? 2 : 3;
      break;
    case 3:
      c.fade = 4;
      c.sprite = kSprTown;
      // Any value from 0 up passes DrawFilm's panel test; the sprite is what marks the town panel
      // there.
      c.panel = 0;
      break;
    default: break;
  }
  return c;
}

void Streaks(ksl::Context& ksl, const Panel& c, double timer) {
  // The streaks die out over the first tenth of panel 1's eased progress, and the glow below takes
  // up what they lose.
  const double a = std::clamp(c.panel == 1 ? 1 - c.p / 0.1 : 1.0, 0.0, 1.0);
  if (a > 0) {
    // 882 joins panel 0 to panel 1: the first ends at 1.25 * -226 + 882 = 599.5 and the second
    // starts at 1.25 * 480 = 600, so the streaks don't jump.
    const double o = 1.25 * (c.panX + c.slideX) + (c.panel == 0 ? 882 : 0);
    const double dir = c.lastI <= 2 ? -1 : 1;
    ksl.Call(f_gpu_set_blendmode, 1);
    for (int32_t y = 0; y < kFilmHeight; y += kStreakRows) {
      // Each 4-pixel band shifts one pixel from the one above, which slants the streaks. fmod
      // keeps the sign, so x lies between -480 and 480, and the copies a film width to either side
      // cover the wrap.
      const double x = Mod(240 + o + dir * std::floor(y / double(kStreakRows)), kFilmWidth);
      const double alpha = a * (kFilmHeight - y) / kFilmHeight;
      for (double at : {x, x - kFilmWidth, x + kFilmWidth}) {
        ksl::DrawSpriteExt(ksl, kSprStreak, 0, at, y, 1, kStreakRows, 0, 0x0D0D0D, alpha);
      }
    }
    ksl.Call(f_gpu_set_blendmode, 0);
  }
  double g = 1 - a;
  if (g > 0) {
    g += 0.2 * std::sin(48 * timer);
    ksl.Call(f_gpu_set_blendmode, 1);
    ksl::DrawSpriteExt(ksl, kSprGlow, 0, 0, 174, kFilmWidth, 3, 0, 51, g);
    ksl.Call(f_gpu_set_blendmode, 0);
  }
}

void Overlay(ksl::Context& ksl, const Panel& c) {
  const double x = 1.5 * (c.panX + c.slideX);
  if (c.panel == 0 || c.panel == 1) {
    const double y = c.slideY + kFilmHeight - 26;
    // 1060 does for the overlay what 882 does for the streaks: 1.5 * -226 + 1060 = 721 meets 1.5 *
    // 480 = 720.
    ksl.Call(f_draw_sprite_tiled_ext, kSprOverlay, 0, x + (c.panel == 0 ? 1060 : 0), y, 1, 1, double(kWhite), 1);
  } else if (c.panel == 2) {
    const double y = (c.panY + c.slideY) - 16;
    ksl::DrawSprite(ksl, kSprTown, 8, 0, y - 520);
    ksl.Call(f_draw_sprite_tiled_ext, kSprOverlay, 1, x, y, 1, 1, double(kWhite), 1);
  }
}

// A pair [f0, f1] with f1 < f0 fades in from black; with f0 < f1 it fades to black and stays.
void Fade(ksl::Context& ksl, int32_t fade, double timer) {
  const Value pair = ksl.Call(f_array_get, ksl.self[v_arr_fades].Get(), fade);
  const double f0 = ksl.Call(f_array_get, pair, 0).Real(), f1 = ksl.Call(f_array_get, pair, 1).Real();
  // For [2, 1], q is 1 just after 1, 0.5 at 1.5 and negative past 2, so nothing more is drawn. For
  // [5, 6], q is 0.5 at 5.5 and keeps growing past 6, which holds the black.
  const double q = (timer - f0) / (f1 - f0);
  const double alpha = timer > f0 || timer > f1 ? q : 0;
  if (alpha > 0) Fill(ksl, 0, 0, kFilmWidth, kFilmHeight, kBlack, alpha);
}

void Subtitles(ksl::Context& ksl, const Times& panels, double timer) {
  const Times times = Read(ksl, ksl.self[v_arr_subtitles].Get());
  if (times.count == 0) return;
  int32_t i = times.count - 1;
  for (; i >= 1; --i) {
    if (timer >= times.at[i]) break;
  }
  if (i < 1) i = 0;
  const Value text = i >= 1 ? ksl.Call(f_array_get, ksl.self[v_arr_subtitles_text].Get(), i) : Value("");
  constexpr double f = 0.25;
  const int32_t n = times.count;
  double a = 1;
  if (timer < times.at[i % n] + f) a = (timer - times.at[i % n]) / f;
  // A line from 4 to 7 has alpha 0.4 at both 4.1 and 6.9.
  if (timer > times.at[(i + 1) % n] - f) a = (times.at[(i + 1) % n] - timer) / f;
  const double e0 = panels.at[panels.count - 1] - 2;
  // Replaces the line's own fade: all subtitles go out over one second, starting 2 s before the
  // last arr_panels time.
  if (timer > e0) a = 1 - (timer - e0) / 1;
  if (!ksl.self[v_subtitles_enabled].Get().Truth() || a <= 0) return;
  ksl.Call(ksl_Script_font_set, 0);
  ksl.Call(f_draw_set_valign, 1);  // fa_middle
  ksl.Call(f_draw_set_halign, 1);  // fa_center
  ksl.Call(ksl_Script_draw_text_outline, 240, 230, double(kBlack), double(kBlack), text);
  ksl.Call(f_draw_set_alpha, a);
  ksl.Call(f_draw_set_colour, double(kWhite));
  ksl.Call(f_draw_text, 240, 230, text);
  ksl.Call(f_draw_set_alpha, 1);
}

// The first logo animates for 3 s; the second follows, a shine sweeping over it in its first second.
void Logos(ksl::Context& ksl, double timer) {
  constexpr double f = 0.5;
  const double lt = timer + ksl.self[v_timer_s].Get().Real();
  int32_t sprite = kSprLogoA;
  double a = 1, frame = 0, x = 240, y = 135;
  if (lt < 3) {
    const double n = ksl.Call(f_sprite_get_number, kSprLogoA).Real();
    // n cancels out, leaving one frame per 0.08 s; at 1 s that is frame 12 if the sprite has that
    // many. The last frame then holds.
    frame = std::min(std::floor(n * (lt / (n * 0.08))), n - 1);
    if (lt < f) a = lt / f;
    if (lt > 3 - f) a = (3 - lt) / f;
  } else {
    sprite = kSprLogoB;
    x -= 76;
    y -= 36;
    if (lt < 3 + f) a = (lt - 3) / f;
    if (lt > 6 - f) a = (6 - lt) / f;
  }
  ksl.Call(f_draw_set_alpha, a);
  ksl::DrawSpriteExt(ksl, sprite, frame, x, y, 1, 1, 0, kWhite, a);
  if (sprite == kSprLogoB) {
    // The same sx picks the 8-pixel strip in the sprite and places it, so the strip lands on its
    // own spot in the logo. lerp doesn't stop at 160, so the strip keeps moving right after the
    // first second.
    const double sx = std::lerp(-80.0, 160.0, (lt - 3) / 1);
    ksl.Call(f_draw_sprite_part_ext, kSprLogoB, 1, sx, 0, 8, 64, x + sx, y, 1, 1, double(kWhite), 0.5);
  }
}

}  // namespace

bool DrawFilm(ksl::Context& ksl) {
  auto s = ksl.self;
  s[v_room_width] = kShowWidth;
  s[v_room_height] = kShowHeight;
  const Value surface = s[v_surf_screen].Get();
  bool onSurface = true;
  ksl.Call(f_gpu_set_blendenable, true);
  ksl.Call(f_surface_set_target, surface);
  ksl.Call(f_draw_clear_alpha, double(kBlack), 0);
  const double timer = s[v_timer].Get().Real();
  const Times panels = Read(ksl, s[v_arr_panels].Get());
  const Panel c = Place(panels, timer);
  if (c.panel >= 0) {
    // Frozen during the slide, so the outgoing panel leaves from where its pan ended.
    if (c.slide == 0) {
      s[v_xprev] = c.panX;
      s[v_yprev] = c.panY;
    }
    if (c.sprite == kSprTown) {
      // The town panel goes to the room, so the surface is released first and targeted again
      // before the fade and subtitles.
      ksl.Call(f_surface_reset_target);
      onSurface = false;
      ksl.Call(ksl_Script_draw_intro_town, timer, c.t0, c.p);
    } else {
      const double xprev = s[v_xprev].Get().Real(), yprev = s[v_yprev].Get().Real();
      ksl::DrawSprite(ksl, c.sprite, c.panel - 1, xprev + c.slideX - c.prevX0, yprev + c.slideY);
      ksl::DrawSprite(ksl, c.sprite, c.panel, c.panX + c.slideX, c.panY + c.slideY);
    }
    if (!onSurface) {
      ksl.Call(f_surface_set_target, surface);
      onSurface = true;
    }
    if (c.sprite == kSprPanels) {
      Streaks(ksl, c, timer);
      Overlay(ksl, c);
    }
    if (c.fade >= 0) Fade(ksl, c.fade, timer);
  }
  Subtitles(ksl, panels, timer);
  if (timer > 0 && timer < 6) Logos(ksl, timer);
  if (s[v_click_countdown].Get().Real() > 0 && !s[v_intro_is_ending].Get().Truth()) DrawSkipHint(ksl, 16);
  return onSurface;
}

}  // namespace title
