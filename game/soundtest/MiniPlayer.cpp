// The mini-player over the backdrop while the panels are away and a track plays: the engine's
// credit and the composer, the track's name, the repeat icon, a ten-bar mini meter, the legend
// of the channel kinds when switched on, and the dark mode's cover.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/setup/AssetIndices.h"
#include "game/soundtest/ScreenDraw.h"

// MiniPlayer turns intro_offset into one opacity and hands it to the drawing steps, laying the
// dark cover over them last. The levels come from the arrays LevelUpdate fills, and the legend and
// meter use the same channel groups and colours. Nothing here writes to the object's fields; only
// draw state changes, and alpha is put back to 1 after use so that later drawing isn't faded.
KV_VARIABLE(mus_is_playing);
KV_VARIABLE(intro_offset);
KV_VARIABLE(miniplayer_legend);
KV_VARIABLE(button_anim_countdown);
KV_VARIABLE(mus_repeat);
KV_VARIABLE(arr_vis_main);
KV_VARIABLE(arr_vis_hold);
KV_VARIABLE(arr_vis_channels_enabled);
KV_VARIABLE(mus_seeking);
KV_VARIABLE(fade_volume);
KV_VARIABLE(dark_mode);
KV_VARIABLE(dark_mode_alpha);
KV_VARIABLE(col_mp);
KV_VARIABLE(col_dk);
KV_VARIABLE(track_cur);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_get_alpha);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(string_height);
KV_FUNCTION(string_width);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);

namespace soundtest {
namespace {

using ksl::Value;

using namespace assets;
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int32_t kHalignLeft = 0, kHalignRight = 2;

void Pixel(ksl::Context& ksl, double x, double y, double w, double h, const Value& colour, double alpha) {
  ksl.Call(f_draw_sprite_ext, kSprFill, 0, x, y, w, h, 0, colour, alpha);
}

bool On(const Value& enabled, int32_t ch) { return TruthAt(enabled, ch); }

void Legend(ksl::Context& ksl, double a) {
  const Value enabled = ksl.self[v_arr_vis_channels_enabled].Get();
  const Value mp = ksl.self[v_col_mp].Get(), dim = At(ksl.self[v_col_dk].Get(), 5);
  const struct {
    const char* label;
    int32_t colour;
    bool dimmed;
  } kRows[] = {{"FM", 1, false}, {"SSG", 2, !On(enabled, 6) && !On(enabled, 7) && !On(enabled, 8)}, {"ADPCM", 3, !On(enabled, 15)}};
  ksl.Call(ksl_Script_font_set, 3, true);
  ksl.Call(f_draw_set_halign, kHalignRight);
  const double x = 457;
  double y = 13;
  for (const auto& r : kRows) {
    const Value square = r.dimmed ? dim : At(mp, r.colour);
    const Value text = r.dimmed ? dim : Value(kWhite);
    // The black 7 by 7 square under the 5 by 5 one leaves a border one pixel wide.
    Pixel(ksl, x, y, 7, 7, kBlack, a);
    Pixel(ksl, x + 1, y + 1, 5, 5, square, a);
    // The outline script takes no alpha argument, so the global alpha is set around it, while
    // Pixel passes its own.
    ksl.Call(f_draw_set_alpha, a);
    ksl.Call(ksl_Script_draw_text_outline, x - 3, y + 1, kBlack, text, r.label);
    ksl.Call(f_draw_set_alpha, 1);
    y += 10;
  }
}

void CreditAndName(ksl::Context& ksl, double a) {
  auto& s = ksl.self;
  ksl.Call(ksl_Script_font_set, 3, true);
  ksl.Call(f_draw_set_halign, kHalignLeft);
  const double x = 16;
  const double h = ksl.Call(f_string_height, kCredit).Real();
  // The text block drops one pixel while the play button's timer runs. The timer is only read
  // here.
  const double b = s[v_button_anim_countdown][kBtnPlay].Get().Real() > 0 ? 1 : 0;
  // Anchored from the bottom: a credit 8 high starts at 250, or 251 during a press.
  double y = 270 - h - 12 + b;
  ksl.Call(f_draw_set_alpha, a);
  ksl.Call(ksl_Script_draw_text_outline, x, y, kBlack, kWhite, kCredit);
  double x2 = x + std::floor(ksl.Call(f_string_width, kCredit).Real());
  // The divider is drawn as a white line on a black one rather than as text. The string with " |"
  // is measured only to find where the composer starts.
  Pixel(ksl, x2 - 1, y - 2, 3, 9, kBlack, a);
  Pixel(ksl, x2, y - 1, 1, 7, kWhite, a);
  x2 = x + std::floor(ksl.Call(f_string_width, (std::string(kCredit) + " |").c_str()).Real());
  ksl.Call(ksl_Script_draw_text_outline, x2, y, kBlack, kWhite, kComposer);
  ksl.Call(ksl_Script_font_set, 2, true);
  y -= 15;
  ksl.Call(ksl_Script_draw_text_outline, 16, y, kBlack, kWhite, TrackName(ksl, s[v_track_cur].Get().Int()));
  if (s[v_mus_repeat].Get().Truth()) {
    const double rx = 135, ry = 236 + b;
    const double alpha = ksl.Call(f_draw_get_alpha).Real();
    // Four black copies, each one pixel off in one direction, form an outline under the plain
    // icon. draw_sprite_ext takes its alpha as an argument, hence the value read back above.
    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
      ksl.Call(f_draw_sprite_ext, kSprMedia, 7, rx + dx, ry + dy, 1, 1, 0, kBlack, alpha);
    }
    ksl.Call(f_draw_sprite, kSprMedia, 7, rx, ry);
  }
  ksl.Call(f_draw_set_alpha, 1);
}

void MiniMeter(ksl::Context& ksl, double a) {
  auto& s = ksl.self;
  // During a seek the bars stand at the levels LevelUpdate saved when it began, instead of racing
  // through the frames being caught up.
  const Value levels = (s[v_mus_seeking].Get().Truth() ? s[v_arr_vis_hold] : s[v_arr_vis_main]).Get();
  const Value enabled = s[v_arr_vis_channels_enabled].Get();
  const Value mp = s[v_col_mp].Get();
  const double volume = ksl::TargetMember(kObjMusic, v_fade_volume.Id()).Get().Real();
  constexpr double kH = 24, kY = 230;
  for (int32_t i = 0; i < 10; ++i) {
    // The tenth bar shows channel 15; the others match their index.
    const int32_t ch = i == 9 ? 15 : i;
    const int32_t kind = i == 9 ? 2 : i >= 6 ? 1 : 0;
    // A disabled channel leaves its slot empty, as x2 depends on i and the other bars stay put.
    if (!On(enabled, ch)) continue;
    const double x2 = 414 + 5 * i;
    // Level 64 at volume 1 gives t = 0.5, gap 12, height 12 and top 244. Level 0 is raised to
    // 0.01, where gap is 23 and one pixel remains. Bars share the bottom edge 256, since top +
    // height is constant.
    const double t = std::max(0.01, NumberAt(levels, ch) / 128 * volume);
    const double gap = std::floor(kH * (1 - t)), height = kH - gap, top = kY + 2 + gap;
    ksl.Call(f_draw_sprite_stretched_ext, kSprBlock, 0, x2 - 1, top - 1, 6, height + 2, kBlack, a);
    ksl.Call(f_draw_sprite_stretched_ext, kSprBlock, 0, x2, top, 4, height, At(mp, kind + 1), a);
  }
}

}  // namespace

void MiniPlayer(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double offset = s[v_intro_offset].Get().Real();
  // This exit skips the dark cover as well, so nothing is darkened here unless a track plays and
  // the offset is above 0.
  if (!s[v_mus_is_playing].Get().Truth() || offset <= 0) return;
  // An offset of 200 gives half opacity, 400 full.
  const double a = offset / 400;
  if (s[v_miniplayer_legend].Get().Truth()) Legend(ksl, a);
  CreditAndName(ksl, a);
  MiniMeter(ksl, a);
  // Comes last to darken the text and meter too. At a dark_mode_alpha of 1 a quarter of the
  // picture still shows through.
  if (s[v_dark_mode].Get().Truth()) Pixel(ksl, 0, 0, kViewW, kViewH, kBlack, 0.75 * s[v_dark_mode_alpha].Get().Real());
}

}  // namespace soundtest
