// The attract demo's overlays: the black bars that open the first scene like eyes, each scene's
// fade in and out, the hero's card after the fight (flash, letterbox bars, portrait and silhouette,
// headline, typed name line, the description typed out, nameplate), the pulsing start prompt and
// the skip hint that moves down with the top bar.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/menus/TitleDemo.h"
#include "game/menus/TitleSequence.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_language);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(scene);
KV_VARIABLE(scene_real);
KV_VARIABLE(scene_timer);
KV_VARIABLE(demo_scene_dur);
KV_VARIABLE(port_ind);
KV_VARIABLE(arr_bios_text);
KV_VARIABLE(box);
KV_VARIABLE(str_input);
KV_VARIABLE(intro_is_ending);
KV_VARIABLE(click_countdown);
KV_VARIABLE(keyboard_active);
KV_VARIABLE(bg_focus_side);
KV_VARIABLE(typewriter_in);
KV_VARIABLE(blend);
KV_VARIABLE(draw);
KV_FUNCTION(array_get);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_text_color);
KV_FUNCTION(string_width);
KV_FUNCTION(string_copy);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(draw_nameplate);

using ksl::Value;

namespace title {

namespace {

using namespace assets;
// Each demo hero's card shows that hero's own conversation portrait (scene order: Fleet, Slade,
// Artemis, Hamir), one emote a frame as the card's frame picks it: the sheet shared by the other
// three heroes, and the one the conversations give their companion, would show someone else.
constexpr int32_t kSprHeroPortrait[4] = {235, kSprStepping, 260, 268};
constexpr uint32_t kGrey = 0x999999;

void OpeningBars(ksl::Context& ksl, double timer) {
  const double d = 3 * timer;
  if (d >= 135 + 5 * 4) return;
  constexpr double kSoft[4] = {0.8, 0.6, 0.4, 0.2};
  Fill(ksl, 0, -d, kFilmWidth, 135, kBlack, 1);
  for (int32_t k = 0; k < 4; ++k) Fill(ksl, 0, 135 - d + 4 * k, kFilmWidth, 4, kBlack, kSoft[k]);
  Fill(ksl, 0, 135 + d, kFilmWidth, 135, kBlack, 1);
  for (int32_t k = 1; k <= 4; ++k) Fill(ksl, 0, 135 + d - 4 * k, kFilmWidth, 4, kBlack, kSoft[k - 1]);
}

// The description with a one-pixel black outline, typed out as the card runs.
void Description(ksl::Context& ksl, double x, double y) {
  const Value box = ksl.self[v_box].Get();
  buttons::CallOn(ksl, box, v_typewriter_in, 0.75, 0);
  buttons::CallOn(ksl, box, v_blend, double(kBlack), 1);
  buttons::CallOn(ksl, box, v_draw, x + 1, y + 1);
  constexpr double kOutline[7][2] = {{-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}};
  for (const auto& o : kOutline) buttons::CallOn(ksl, box, v_draw, x + o[0], y + o[1]);
  buttons::CallOn(ksl, box, v_blend, double(kWhite), 1);
  buttons::CallOn(ksl, box, v_draw, x, y);
}

// The hero's card after the fight; the scene's cover alpha (its fade to black near the end).
double Card(ksl::Context& ksl, double timer, double cover, double* bar) {
  auto s = ksl.self;
  const double t = timer - s[v_demo_scene_dur].Get().Real();
  const double q = std::min(t / 30, 1.0);
  ksl.With(Value(kObjBg), [&] { ksl.self[v_bg_focus_side] = -1; });
  const int32_t real = s[v_scene_real].Get().Int();
  const int32_t sprite = kSprHeroPortrait[std::clamp(real, 0, 3)];
  const Value headline = ksl.Call(f_array_get, s[v_arr_bios_text].Get(), std::min(2 * real, 6));
  if (t < 30) Fill(ksl, 0, 0, kFilmWidth, kFilmHeight, kWhite, 0.2 * (30 - t) / 30);
  *bar = q * 32;
  Fill(ksl, 0, *bar - 32, kFilmWidth, 32, kBlack, 1);
  Fill(ksl, 0, 0, kFilmWidth, kFilmHeight, kBlack, 0.25 * q);
  const double rest = real == 3 ? 100 : 130, y = 300 + (32 - *bar);
  const double frame = s[v_port_ind].Get().Real();
  ksl::DrawSpriteExt(ksl, sprite, frame, std::lerp(600 + 80, rest - 40, q), y, 1, 1, 0, kBlack, 0.6);
  ksl::DrawSpriteExt(ksl, sprite, frame, std::lerp(600.0, rest, q), y, 1, 1, 0, kWhite, 1);
  const double ty = 290 * (1 - q);
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(ksl_Script_font_set, 0);
  ksl.Call(f_draw_set_colour, double(kWhite));
  ksl.Call(ksl_Script_draw_text_outline, 240, 80 + ty, double(kBlack), double(kWhite), headline);
  ksl.Call(ksl_Script_font_set, 3);
  const double n = 0.75 * (t - 50);  // characters of the name line shown
  if (n >= 1) {
    const Value name = ksl.Call(f_string_copy, ksl.Call(ksl_Script_gtxt, 5807), 0, std::trunc(n));
    ksl.Call(ksl_Script_draw_text_outline, 240, 109 + ty, double(kBlack), double(kGrey), name);
    if (n > 3) ksl::DrawSprite(ksl, kSprIcons, real >= 1 && real <= 3 ? 30 : 32, 239, 118 + ty);
    const double dy = ksl.global[v_g_language].Get() == Value(1) ? -2 : 0;
    Description(ksl, 240, 120 + ty + dy);
  }
  Fill(ksl, 0, kFilmHeight - *bar, kFilmWidth, 32, kBlack, 1);
  ksl.Call(ksl_Script_font_set, 5);
  const Value plate = ksl.Call(ksl_Script_gtxt, 5806);
  ksl.Call(ksl_Script_draw_nameplate, kFilmWidth - ksl.Call(f_string_width, plate).Real() - 32, *bar - 17, plate, 1);
  return timer >= 800 - 60 ? (timer - 740) / 60 : cover;
}

void StartPrompt(ksl::Context& ksl, double timer) {
  const Value input = ksl.self[v_str_input].Get();
  const Value key = ksl.Call(f_array_get, input, 0), prompt = ksl.Call(f_array_get, input, 1);
  Value text = prompt + Value(" ") + key;
  const double alpha = 0.9 + 0.3 * std::sin(timer / 16);
  double x = 464;
  bool pad = true;
  ksl.With(Value(kObjGp), [&] {
    if (ksl.self[v_keyboard_active].Get().Truth()) pad = false;
  });
  const bool icon = ksl.global[v_g_gamepad_mode_enabled].Get().Truth() && pad;
  if (icon) {
    text = prompt;
    x -= 16;
  }
  ksl.Call(ksl_Script_font_set, 2, true);
  ksl.Call(f_draw_set_halign, 2);
  ksl.Call(ksl_Script_draw_text_outline, x, 248, double(kBlack), double(kBlack), text);
  ksl.Call(f_draw_text_color, x, 248, text, double(kWhite), double(kWhite), double(kWhite), double(kWhite), alpha);
  if (!icon) return;
  ksl.Call(f_draw_set_alpha, alpha);
  ksl.Call(ksl_Script_draw_cont_icon, x + 9, 252, 13, double(kBlack));
  ksl.Call(ksl_Script_draw_cont_icon, x + 9, 252, 13, double(kWhite));
  ksl.Call(f_draw_set_alpha, 1);
}

}  // namespace

void DrawDemoOverlays(ksl::Context& ksl) {
  auto s = ksl.self;
  const double timer = s[v_scene_timer].Get().Real();
  const bool ending = s[v_intro_is_ending].Get().Truth();
  double bar = 0;
  if (buttons::Exists(ksl, kObjBg)) {
    double cover = timer < 60 ? std::clamp((30 - timer) / 30, 0.0, 1.0) : 0;
    if (s[v_scene].Get() == Value(0)) OpeningBars(ksl, timer);
    if (timer >= s[v_demo_scene_dur].Get().Real()) cover = Card(ksl, timer, cover, &bar);
    if (!ending) StartPrompt(ksl, timer);
    ksl.Call(f_draw_set_halign, 0);
    Fill(ksl, 0, 0, kFilmWidth, kFilmHeight, kBlack, cover);
  }
  if (s[v_click_countdown].Get().Real() > 0 && !ending) DrawSkipHint(ksl, std::floor(16 + 0.75 * bar));
}

}  // namespace title
