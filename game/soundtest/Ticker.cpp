// The ticker under the channels: the track's name in a surface of its own, centred when it fits
// and scrolling in a loop with a pause when it does not; after playback stops, the welcome text
// slides in and fades; copied with softened side edges. The credit line stands under it.
#include <cmath>
#include <string>

#include "game/soundtest/ScreenDraw.h"

// Ticker redraws a 208 by 16 surface and copies it to the screen in five strips. While
// welcome_countdown is above 0 Welcome places the text, otherwise Name does; both leave the
// position in ticker_x and the opacity in ticker_a. The strips and Credit read those two fields
// afterwards, so the text step has to run first.
KV_VARIABLE(surf_ticker);
KV_VARIABLE(ticker_x);
KV_VARIABLE(ticker_hsp);
KV_VARIABLE(ticker_countdown);
KV_VARIABLE(ticker_countdown_def);
KV_VARIABLE(ticker_should_update);
KV_VARIABLE(ticker_a);
KV_VARIABLE(ticker_fade_length);
KV_VARIABLE(welcome_countdown);
KV_VARIABLE(welcome_countdown_def);
KV_VARIABLE(welcome_message);
KV_VARIABLE(volmap_name);
KV_VARIABLE(volmap_num);
KV_VARIABLE(track_cur);
KV_VARIABLE(pv_mode);
KV_VARIABLE(code_unlock);
KV_VARIABLE(vis_version);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text_color);
KV_FUNCTION(draw_surface_part_ext);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(string_width);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);

namespace soundtest {
namespace {

using ksl::Value;

constexpr int32_t kTickerW = 208, kTickerH = 16;
constexpr double kShortWidth = 200, kGap = 8, kPeriodGap = 24;
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int32_t kHalignLeft = 0, kHalignCentre = 1;

double Num(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }

void White(ksl::Context& ksl, double x, double y, const Value& text, double alpha) {
  ksl.Call(f_draw_text_color, x, y, text, kWhite, kWhite, kWhite, kWhite, alpha);
}

// The welcome phase: in from the right, then fading over its last frames.
void Welcome(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double countdown = Num(ksl, v_welcome_countdown), fade = Num(ksl, v_ticker_fade_length);
  // With a default of 300, counts above 290 hold the text 208 pixels right of centre; after that
  // it moves 3 pixels a draw and stands at 0 after 70 draws.
  if (countdown > Num(ksl, v_welcome_countdown_def) - 10) {
    s[v_ticker_x] = kTickerW;
  } else if (Num(ksl, v_ticker_x) > 0) {
    s[v_ticker_x] = std::max(0.0, Num(ksl, v_ticker_x) - 3);
  }
  // Over the last 30 counts the opacity drops by 1/30 a draw, so Name starts near 0 and fades the
  // track name in.
  if (countdown <= fade) s[v_ticker_a] = Num(ksl, v_ticker_a) - 1 / fade;
  White(ksl, 104 + Num(ksl, v_ticker_x), 4, s[v_welcome_message].Get(), 1);
}

void Name(ksl::Context& ksl, const Value& text) {
  auto& s = ksl.self;
  if (Num(ksl, v_ticker_a) < 1) s[v_ticker_a] = std::min(1.0, Num(ksl, v_ticker_a) + 1 / Num(ksl, v_ticker_fade_length));
  const double w = ksl.Call(f_string_width, text).Real();
  const double period = w + kPeriodGap;
  if (w <= kShortWidth) {
    s[v_ticker_x] = 0;
    s[v_ticker_countdown] = s[v_ticker_countdown_def].Get();
    White(ksl, 104, 4, text, 1);
    return;
  }
  if (s[v_ticker_should_update].Get().Truth()) {
    s[v_ticker_should_update] = false;
    // The wait shows the second copy: for a name 276 wide the period is 300, x is 308 and the
    // copies stand at 308 and 8.
    s[v_ticker_x] = kGap + period;
    s[v_ticker_countdown] = s[v_ticker_countdown_def].Get();
  }
  ksl.Call(f_draw_set_halign, kHalignLeft);
  if (Num(ksl, v_ticker_countdown) > 0) {
    s[v_ticker_countdown] = Num(ksl, v_ticker_countdown) - 1;
  } else {
    // Adding the period first keeps the dividend positive at a negative speed. With period 300 and
    // speed -0.5, 308 becomes 7.5 and 0 becomes 299.5, while the second copy stands at -0.5, so
    // the loop shows no jump.
    const double x = std::fmod(period + Num(ksl, v_ticker_x) + Num(ksl, v_ticker_hsp), period);
    s[v_ticker_x] = x;
    // The equality is exact, so the pause depends on x landing on 8: steps of 0.5 do so when the
    // period is a multiple of 0.5.
    if (x == kGap) s[v_ticker_countdown] = s[v_ticker_countdown_def].Get();
  }
  White(ksl, Num(ksl, v_ticker_x), 4, text, 1);
  White(ksl, Num(ksl, v_ticker_x) - period, 4, text, 1);
}

// Centres the line on 136, the middle of the strips from 32 to 240. During the welcome it stays
// empty until the text has arrived, then gives way to the version once the code was completed
// twice.
void Credit(ksl::Context& ksl, const Offsets& o) {
  auto& s = ksl.self;
  Value text = (std::string(kCredit) + "| " + kComposer).c_str();
  bool replaced = false;
  if (Num(ksl, v_welcome_countdown) > 0) {
    if (Num(ksl, v_ticker_x) > 0) {
      text = "";
      replaced = true;
    } else if (s[v_code_unlock].Get() == Value(2)) {
      text = s[v_vis_version].Get();
      replaced = true;
    }
  }
  ksl.Call(ksl_Script_font_set, 3, true);
  ksl.Call(f_draw_set_halign, kHalignLeft);
  const double x = 136, y = 175 + o.top;
  double x2 = x - std::floor(ksl.Call(f_string_width, text).Real() / 2);
  const double a = Num(ksl, v_ticker_a);
  White(ksl, x2, y, text, a);
  // The upright line is placed by the width of kCredit, which a replaced text does not contain.
  if (replaced) return;
  x2 += std::floor(ksl.Call(f_string_width, kCredit).Real());
  ksl.Call(f_draw_sprite_ext, kSprFill, 0, x2, y - 1, 1, 7, 0, kWhite, a);
}

}  // namespace

Value TrackName(ksl::Context& ksl, int32_t row) {
  auto& s = ksl.self;
  if (!s[v_pv_mode].Get().Truth()) return s[v_volmap_name][row].Get();
  const int32_t number = s[v_volmap_num][row].Get().Int();
  const std::string label = std::string(ksl.Call(ksl_Script_gtxt, 5803).Text()) + " #" + (number <= 9 ? "0" : "") +
                            std::to_string(number);
  return label.c_str();
}

void Ticker(ksl::Context& ksl, const Offsets& o) {
  auto& s = ksl.self;
  // Surfaces are volatile and can vanish at run time, so the handle is tested on each draw; the -1
  // set by Create also leads here.
  if (!ksl.Call(f_surface_exists, s[v_surf_ticker].Get()).Truth()) {
    s[v_surf_ticker] = ksl.Call(f_surface_create, kTickerW, kTickerH);
  }
  const Value surface = s[v_surf_ticker].Get();
  ksl.Call(f_surface_set_target, surface);
  ksl.Call(f_draw_clear_alpha, kBlack, 0);
  ksl.Call(ksl_Script_font_set, 2, true);
  ksl.Call(f_draw_set_halign, kHalignCentre);
  if (Num(ksl, v_welcome_countdown) > 0) {
    Welcome(ksl);
  } else {
    Name(ksl, TrackName(ksl, s[v_track_cur].Get().Int()));
  }
  // The strips must go to the screen, not into the surface they are read from.
  ksl.Call(f_surface_reset_target);
  const double a = Num(ksl, v_ticker_a), y = 156 + o.top;
  const struct {
    double from, width, x, share;
  } kStrips[] = {{0, 2, 32, 0.33}, {2, 2, 34, 0.66}, {4, 200, 36, 1}, {204, 2, 236, 0.66}, {206, 2, 238, 0.33}};
  for (const auto& strip : kStrips) {
    ksl.Call(f_draw_surface_part_ext, surface, strip.from, 0, strip.width, kTickerH, strip.x, y, 1, 1, kWhite, strip.share * a);
  }
  Credit(ksl, o);
}

}  // namespace soundtest
