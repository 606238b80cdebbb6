// The options pages of the pause menu: which page is an options page, the row of submenu names,
// the panel with the page's title and the option names beside their buttons, and whether the
// sound test, the language and the difficulty may be changed now.
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_buttons);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(arr_languages_enabled);
KV_VARIABLE(submenus);
KV_VARIABLE(x);
KV_VARIABLE(x_offset);
KV_VARIABLE(pause_x);
KV_VARIABLE(header_text_xoffset);
KV_VARIABLE(height_per_item);
KV_FUNCTION(array_length);
KV_FUNCTION(string_upper);
KV_FUNCTION(string_width);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(is_array);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(stt_ok);
KV_DECLARE_SCRIPT(lang_ok);
KV_DECLARE_SCRIPT(diff_ok);

namespace {

using buttons::Room;
using ksl::Value;

constexpr double kWhite = 16777215;
constexpr double kGrey = 8421504;
constexpr double kUnselected = 153 + 256 * 153 + 65536 * 153;
constexpr int32_t kSprOptionsPanel = 337;
using namespace assets;

// The options pages and their title texts.
constexpr int32_t kPages[][2] = {{209, 5537}, {210, 5538}, {211, 5536}, {215, 5539}};

// The title of an options page; "" for any other page.
Value PageTitle(ksl::Context& ksl, const Value& page) {
  for (const auto& p : kPages) {
    if (page == Value(p[0])) return ksl.Call(ksl_Script_gtxt, p[1]);
  }
  return "";
}

struct Label {
  int32_t button;
  int32_t text;
};
constexpr Label kLabels[] = {{113, 93},   {112, 92},  {170, 5541}, {199, 5542}, {118, 5539},
                             {119, 5540}, {189, 189}, {198, 5804}, {197, 5810}, {156, 156}};

// An option button's name and its colour: grey while the option cannot change now.
Value OptionLabel(ksl::Context& ksl, const Value& button, double* colour) {
  *colour = kWhite;
  for (const Label& l : kLabels) {
    if (button != Value(l.button)) continue;
    const CompiledScriptFunction ok = l.button == 198   ? ksl_Script_stt_ok
                                      : l.button == 197 ? ksl_Script_lang_ok
                                      : l.button == 156 ? ksl_Script_diff_ok
                                                        : nullptr;
    if (ok != nullptr && !ksl.Call(ok).Truth()) *colour = kGrey;
    return ksl.Call(ksl_Script_gtxt, l.text);
  }
  return "";
}

bool TakesNoRow(const Value& button) { return button == Value(167) || button == Value(168) || button == Value(169); }

}  // namespace

// options_active(): whether the menu shows one of the options pages.
KV_SCRIPT(options_active) {
  const Value page = ksl.global[v_g_menu_current].Get();
  for (const auto& p : kPages) {
    if (page == Value(p[0])) return true;
  }
  return false;
}

// draw_submenu_names(x, y): the submenus' names in upper case, centred on x, the current white.
KV_SCRIPT(draw_submenu_names) {
  Value subs;
  ksl.With(buttons::kObjIngameMenu, [&] { subs = ksl.self[v_submenus].Get(); });
  if (!ksl.Call(f_is_array, subs).Truth()) return Value();
  const int32_t n = ksl.Call(f_array_length, subs).Int();
  Value row = "";
  for (int32_t i = 0; i < n; ++i) {
    row = row + ksl.Call(f_string_upper, PageTitle(ksl, items::At(subs, i)));
    if (i + 1 < n) row = row + Value("  ");
  }
  ksl.Call(ksl_Script_font_set, kFontDialog);
  double x = std::floor(args[0].Real() - ksl.Call(f_string_width, row).Real() / 2);
  const Value page = ksl.global[v_g_menu_current].Get();
  for (int32_t i = 0; i < n; ++i) {
    const Value sub = items::At(subs, i);
    const double colour = sub == page ? kWhite : kUnselected;
    const Value name = ksl.Call(f_string_upper, PageTitle(ksl, sub));
    ksl.Call(ksl_Script_draw_text_outline, x, args[1], 0, colour, name);
    x += ksl.Call(f_string_width, name + Value("  ")).Real();
  }
  return Value();
}

// draw_options_labels(x, y, tx, ty): the panel, the page's title centred on tx and the name of
// each option on its button's row; run as the pause menu.
KV_SCRIPT(draw_options_labels) {
  auto& menu = ksl.self;
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl::DrawSprite(ksl, kSprOptionsPanel, 0, args[0].Real(), args[1].Real());
  const Value page = ksl.global[v_g_menu_current].Get();
  const Value title = PageTitle(ksl, page);
  const double tx = args[2].Real();
  double ty = args[3].Real();
  const double title_x =
      std::round(tx - ksl.Call(f_string_width, title).Real() / 2 + menu[v_header_text_xoffset].Get().Real());
  ksl.Call(ksl_Script_draw_text_outline, title_x, ty, 0, kWhite, title);
  const double lx = menu[v_pause_x].Get().Real() - menu[v_x].Get().Real() - menu[v_x_offset].Get().Real();
  const Value list = ksl.global[v_g_menu_buttons][page.Int()].Get();
  const int32_t n = ksl.Call(f_array_length, list).Int();
  const double step = menu[v_height_per_item].Get().Real();
  if (n == 3) ty += 0.375 * step;
  if (n == 2) ty += 0.75 * step;
  if (n == 1) ty += step;
  for (int32_t i = 0; i < n; ++i) {
    const Value button = items::At(list, i);
    if (TakesNoRow(button)) continue;
    ty += step;
    double colour = kWhite;
    const Value label = OptionLabel(ksl, button, &colour);
    if (!(label == Value(""))) ksl.Call(ksl_Script_draw_text_outline, lx, ty, 0, colour, label);
  }
  return Value();
}

// stt_ok(): the sound test opens from the title menu's options only.
KV_SCRIPT(stt_ok) { return Room() == buttons::kRoomMenu ? 1 : 0; }

// lang_ok(): the language changes in the title menu, when there is more than one to choose.
KV_SCRIPT(lang_ok) {
  if (Room() != buttons::kRoomMenu) return 0;
  const Value enabled = ksl.global[v_arr_languages_enabled].Get();
  return ksl.Call(f_is_array, enabled).Truth() && ksl.Call(f_array_length, enabled) > Value(1) ? 1 : 0;
}

// diff_ok(): the difficulty changes in the game's rooms outside challenge runs, not from the
// title menu's pause menu.
KV_SCRIPT(diff_ok) {
  if (ksl.global[v_g_challenge_mode].Get().Truth()) return 0;
  const int32_t room = Room();
  if (buttons::Exists(ksl, buttons::kObjIngameMenu) && room == buttons::kRoomMenu) return 0;
  return room != 0 ? 1 : 0;
}
