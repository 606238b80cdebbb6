// Preview mode's wheel in place of the playlist: the selected track's number large in the
// middle, its neighbours above and below rolling in and out as the selection moves, and the
// wheel's three buttons.
#include <string>

#include "game/soundtest/ScreenDraw.h"

// TrackWheel draws five rows around track_select, with row 2 as the selection, and moves them by
// pv_yshift, which it shrinks on each call. Hover flags come from st_mouse_btn rows 14 to 18 and
// the press nudges from button_anim_countdown slots 6 to 10, so both arrays have to keep that
// layout.
KV_VARIABLE(pv_yshift);
KV_VARIABLE(pv_yshift_def);
KV_VARIABLE(pv_yshift_rate);
KV_VARIABLE(held_is_scrolling);
KV_VARIABLE(track_select);
KV_VARIABLE(track_count);
KV_VARIABLE(volmap_num);
KV_VARIABLE(st_mouse_btn);
KV_VARIABLE(button_anim_countdown);
KV_VARIABLE(mouse_count_dynamic);
KV_VARIABLE(col);
KV_VARIABLE(col_dk);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text);
KV_FUNCTION(make_colour_rgb);
KV_DECLARE_SCRIPT(font_set);

namespace soundtest {
namespace {

using ksl::Value;

constexpr int32_t kSprWheel = 218, kFirstRow = 14, kFirstAnim = 6;
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int32_t kHalignLeft = 0;

void Pixel(ksl::Context& ksl, double x, double y, double w, double h, const Value& colour, double alpha) {
  ksl.Call(f_draw_sprite_ext, kSprFill, 0, x, y, w, h, 0, colour, alpha);
}

void Button(ksl::Context& ksl, int32_t frame, double x, double y, double yscale, const Value& colour) {
  ksl.Call(f_draw_sprite_ext, kSprWheel, frame, x, y, 1, yscale, 0, colour, 1);
}

}  // namespace

// Takes a number counted from 1 and gives "--" outside 1 to track_count. With track_select 0 the
// five rows read "--", "--", "01", "02", "03".
std::string WheelNumber(ksl::Context& ksl, int32_t n) {
  if (n < 1 || n > ksl.self[v_track_count].Get().Int()) return "--";
  const int32_t number = ksl.self[v_volmap_num][n - 1].Get().Int();
  return (number <= 9 ? "0" : "") + std::to_string(number);
}

void TrackWheel(ksl::Context& ksl, const Offsets& o) {
  auto& s = ksl.self;
  const double prev = s[v_pv_yshift].Get().Real();
  const double def = s[v_pv_yshift_def].Get().Real();
  // This draw still uses the old shift and stores the smaller one: 16, 10.67, 7.11 at a rate of
  // 1.5, or 16, 5.33 while scrolling is held.
  s[v_pv_yshift] = prev / (s[v_pv_yshift_rate].Get().Real() * (s[v_held_is_scrolling].Get().Truth() ? 2 : 1));
  const double F = o.right;
  const Value yellow = At(s[v_col].Get(), 5), slate = At(s[v_col_dk].Get(), 5), rule = At(s[v_col_dk].Get(), 6);
  Pixel(ksl, 282, F + 94, 156, 84, kBlack, 0.5);
  Pixel(ksl, 281, F + 93, 158, 1, rule, 1);
  Pixel(ksl, 281, F + 180, 158, 1, rule, 1);
  Pixel(ksl, 280, F + 94, 1, 86, rule, 1);
  Pixel(ksl, 439, F + 94, 1, 86, rule, 1);
  const Value grey = ksl.Call(f_make_colour_rgb, 153, 153, 153);
  const int32_t select = s[v_track_select].Get().Int();
  const double x = 312;
  for (int32_t i = 0; i < 5; ++i) {
    double y = F + 54 + 32 * i;
    // A count of 3 lowers the row by one pixel for three draws.
    if (s[v_button_anim_countdown][kFirstAnim + i].Get().Real() > 0) {
      y += 1;
      s[v_button_anim_countdown][kFirstAnim + i] = s[v_button_anim_countdown][kFirstAnim + i].Get() - Value(1);
    }
    bool hovered = At(s[v_st_mouse_btn][kFirstRow + i].Get(), 4).Truth();
    Value tc = grey;
    if (hovered && (i == 1 || i == 3)) tc = yellow;
    if (i == 0) {
      hovered = hovered || Held(ksl, kUp) || Held(ksl, kLeft);
      Button(ksl, 0, x - 8, y, 1, hovered ? yellow : slate);
      Button(ksl, 2, x - 8, y, 1, kWhite);
    } else if (i == 2) {
      hovered = hovered || Held(ksl, kPlay);
      // With mouse_count_dynamic at 1 this is slot 3, the play button, so a press there nudges the
      // middle row too. That slot is only read here, not counted down.
      const int32_t play = s[v_mouse_count_dynamic].Get().Int() + 2;
      if (s[v_button_anim_countdown][play].Get().Real() > 0) y += 1;
      Button(ksl, 1, x - 8, y, 1, hovered ? yellow : Value(kWhite));
    } else if (i == 4) {
      hovered = hovered || Held(ksl, kDown) || Held(ksl, kRight);
      Button(ksl, 0, x - 8, y, 1, hovered ? yellow : slate);
      Button(ksl, 2, x - 8, y + 38, -1, kWhite);
    }
    const std::string text = WheelNumber(ksl, select + i - 1);
    ksl.Call(f_draw_set_halign, kHalignLeft);
    if (i == 2) {
      ksl.Call(ksl_Script_font_set, 0, true);
      ksl.Call(f_draw_set_colour, kWhite);
      ksl.Call(f_draw_text, x + 39, y + prev + 12, text.c_str());
      continue;
    }
    // At a shift of 16 the top row has opacity 1 and row 3 has 0; as the shift shrinks the top
    // fades out and row 3 fades in. A shift of -16 mirrors this with rows 4 and 1.
    const double a = i == 0 ? prev / def : i == 1 ? 1 - (-prev / def) : i == 3 ? 1 - prev / def : -prev / def;
    ksl.Call(ksl_Script_font_set, 5);
    ksl.Call(f_draw_set_colour, tc);
    ksl.Call(f_draw_set_alpha, a);
    // With shift and default both 16, the outer number starts 32 pixels lower, at the resting
    // place of row 1, and rolls on from there.
    if (i == 0 && prev > 0) y += 32 - def;
    if (i == 4 && prev < 0) y -= 32 - def;
    ksl.Call(f_draw_text, x + 42, y + prev + 12, text.c_str());
    // Opacity is global draw state; left changed, it would carry over to the middle number, which
    // sets none.
    ksl.Call(f_draw_set_alpha, 1);
  }
  ksl.Call(f_draw_set_colour, kWhite);
}

}  // namespace soundtest
