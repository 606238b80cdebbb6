// The credits' closing screen: after the full credits, two lines and the journal's completion line
// over rising stars that come in with the closing music; after the short credits one line and the
// prompt that says how to leave.
#include <algorithm>
#include <cmath>

#include "game/scenes/Credits.h"
#include "game/scenes/StarField.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Prompts.h"

KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(full_credits);
KV_VARIABLE(thankyou_started);
KV_VARIABLE(percent_text);
KV_VARIABLE(end0_wait);
KV_VARIABLE(end0_len);
KV_VARIABLE(end1_wait);
KV_VARIABLE(end1_len);
KV_VARIABLE(percent_wait);
KV_VARIABLE(percent_len);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_text);
KV_FUNCTION(string_width);
KV_FUNCTION(string_upper);
KV_FUNCTION(string_copy);

KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(get_sec);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_cont_icon);

namespace {

using ksl::Value;
using namespace credits;

constexpr int32_t kFontFirst = 0;
using namespace assets;
constexpr int32_t kTextFirst = 5968, kTextSecond = 5969, kTextPrompt = 109;
constexpr int32_t kAlignLeft = 0, kAlignCentre = 1;
constexpr int32_t kActConfirm = 4, kActBack = 5, kActLeaveKey = 12;
constexpr double kBackShown = 4;  // seconds into the screen when the way back starts to show

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Real(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
double FadeIn(ksl::Context& ksl, double t, const ksl::Name& wait, const ksl::Name& length) {
  return Clamp01((t - Real(ksl, wait)) / Real(ksl, length));
}
void Outlined(ksl::Context& ksl, double x, double y, uint32_t colour, const Value& text) {
  ksl.Call(ksl_Script_draw_text_outline, x, y, double(kBlack), double(colour), text);
}

// A line whose text is fully there before its black outline is.
void OutlineAfter(ksl::Context& ksl, double x, double y, const Value& colour, const Value& text, double shown) {
  ksl.Call(f_draw_set_colour, colour);
  ksl.Call(f_draw_set_alpha, std::pow(shown, 4));
  ksl.Call(ksl_Script_draw_text_outline, x, y, double(kBlack), colour, text);
  ksl.Call(f_draw_set_alpha, shown);
  ksl.Call(f_draw_set_colour, colour);
  ksl.Call(f_draw_text, x, y, text);
}

void Stars(ksl::Context& ksl, double t) {
  const double visibility = Clamp01((t - 15) / 5);
  if (!(visibility > 0)) return;
  if (!ksl.self[v_thankyou_started].Get().Truth()) {
    ksl.Call(ksl_Script_bgm_play, kThankYouMusic, true);
    ksl.self[v_thankyou_started] = true;
  }
  const Value clock = ksl.Call(ksl_Script_get_sec);
  stars::DrawAndRise(ksl, visibility, 0.5 * (clock.IsNumber() ? clock.Real() : 0));
}

// The short credits' way back, at the screen's bottom right: its word, and 10 pixels left of it
// the prompt of what leaves: the pad's back button, the key that leaves, or the mouse's click.
struct BackPrompt {
  Value words;
  double wordsX, iconX, iconY;
  int32_t action;
};

BackPrompt PlaceBack(ksl::Context& ksl) {
  ksl.Call(ksl_Script_font_set, kFontDialog);
  const Value text = ksl.Call(ksl_Script_gtxt, kTextPrompt);
  const Value words = ksl.Call(f_string_upper, ksl.Call(f_string_copy, text, 1, 1)) + ksl.Call(f_string_copy, text, 2, 99);
  const double width = ksl.Call(f_string_width, words).Real();
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  // Without the pad the prompt is the mouse's click, or, while the keys were used last, the key
  // that leaves (the confirm key does nothing here).
  const int32_t action = gamepad ? kActBack : prompts::KeyboardActive(ksl, false) ? kActLeaveKey : kActConfirm;
  return {words, kScreenW - 12 - width, kScreenW - 22 - width, gamepad ? 254.0 : 253.0, action};
}

void ShortPrompt(ksl::Context& ksl, double t) {
  const BackPrompt back = PlaceBack(ksl);
  ksl.Call(f_draw_set_halign, kAlignLeft);
  ksl.Call(f_draw_set_alpha, Clamp01((t - kBackShown) / 3));
  Outlined(ksl, back.wordsX, kScreenH - 16, kWhite, back.words);
  ksl.Call(ksl_Script_draw_cont_icon, back.iconX, back.iconY, back.action);
}

}  // namespace

bool credits::OnTheWayBack(ksl::Context& ksl, double t, double x, double y) {
  if (ksl.self[v_full_credits].Get().Truth() || t <= kBackShown) return false;
  const BackPrompt back = PlaceBack(ksl);
  const double right = back.wordsX + ksl.Call(f_string_width, back.words).Real();
  return x >= back.iconX - 8 && x <= right + 2 && y >= kScreenH - 26 && y <= kScreenH - 6;
}

void credits::DrawThankYou(ksl::Context& ksl, double t) {
  const bool full = ksl.self[v_full_credits].Get().Truth();
  if (full) Fill(ksl, 0, 0, kScreenW, kScreenH, kBlack, 1);
  Stars(ksl, t);
  ksl.Call(ksl_Script_font_set, kFontFirst, true);
  ksl.Call(f_draw_set_colour, double(kWhite));
  ksl.Call(f_draw_set_valign, kAlignCentre);
  ksl.Call(f_draw_set_halign, kAlignCentre);
  const Value second = ksl.Call(ksl_Script_gtxt, kTextSecond);
  const Value first = full ? ksl.Call(ksl_Script_gtxt, kTextFirst) : second;
  ksl.Call(f_draw_set_alpha, FadeIn(ksl, t, v_end0_wait, v_end0_len));
  const double offset = full ? 12 : 0;
  Outlined(ksl, kScreenW / 2, kScreenH / 2 - offset, kWhite, first);
  if (full) {
    ksl.Call(ksl_Script_font_set, kFontDialog, true);
    const Value yellow = ksl.global[v_g_cc_yellow].Get();
    OutlineAfter(ksl, kScreenW / 2, kScreenH / 2 + offset, yellow, second, FadeIn(ksl, t, v_end1_wait, v_end1_len));
    ksl.Call(ksl_Script_font_set, kFontDialog);
    const double y = std::floor(3 * kScreenH / 4 + offset / 2);
    OutlineAfter(ksl, kScreenW / 2, y, Value(double(kWhite)), ksl.self[v_percent_text].Get(),
                 FadeIn(ksl, t, v_percent_wait, v_percent_len));
  } else {
    ShortPrompt(ksl, t);
  }
  ksl.Call(f_draw_set_alpha, 1);
}
