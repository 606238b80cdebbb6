// obj_leaderboard_tab: one of the two tabs over the leaderboard panel (mode 0 top scores, 1 the
// friends). A click on the other board's tab switches the board, asks the store for its rows and
// restarts the panel's rise; the Draw rises with the board switch, slides with the main menu's
// page slide, and shows the selected tab raised and at full alpha. While a download runs (the
// controller's lb_loading_time) the tab draws nothing.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_leaderboard_mode);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_menu_current);
KV_VARIABLE(mode);
KV_VARIABLE(hover_sound);
KV_VARIABLE(active);
KV_VARIABLE(mouseover);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(lb_loading_time);
KV_VARIABLE(lb_page_timer);
KV_VARIABLE(lb_page_timer_max);
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_timer_max);
KV_FUNCTION(event_inherited);
KV_FUNCTION(instance_exists);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(string);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text);

KV_DECLARE_SCRIPT(update_leaderboard);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(ease_out_cubic);
KV_DECLARE_SCRIPT(ease_in_quad);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kTextCaption = 5588;  // + mode
constexpr double kBelowView = 270, kOffLeft = -287;

bool Loading(ksl::Context& ksl) {
  return ksl.Call(f_instance_exists, kObjControl).Truth() &&
         ksl.Instances(kObjControl)[v_lb_loading_time].Get() != Value(0);
}

// Whether the main menu's page slide shows the tabs.
bool Shown(ksl::Context& ksl, const Value& state) {
  const Value page = ksl.global[v_g_menu_current].Get();
  if (state == Value(1)) return false;
  if (state == Value(2)) return page == Value(205);
  if (state == Value(3)) return page == Value(207);
  return true;
}

}  // namespace

KV_OBJECT_EVENT(obj_leaderboard_tab, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_hover_sound] = kSoundHover;
}

// User event 0: the click.
KV_OBJECT_EVENT(obj_leaderboard_tab, Other, 10) {
  const Value mode = ksl.self[v_mode].Get();
  if (ksl.global[v_g_leaderboard_mode].Get() == mode) return;
  ksl.global[v_g_leaderboard_mode] = mode;
  ksl.Call(ksl_Script_update_leaderboard, false);
  ksl.Call(ksl_Script_sound_play, kSoundClick);
  ksl.Call(ksl_Script_sound_play, kSoundTurn);
  ksl.With(kObjMenu, [&] { ksl.self[v_lb_page_timer] = 0; });
}

KV_OBJECT_EVENT(obj_leaderboard_tab, Draw, 0) {
  if (Loading(ksl)) return;
  auto& s = ksl.self;
  const Value mode = s[v_mode].Get();
  const int32_t n = ksl.global[v_g_leaderboard_mode].Get() != mode ? 1 : 0;
  s[v_active] = ksl.global[v_g_gamepad_mode_enabled].Get().Truth() ? Value(true) : Value(n);
  Value x = s[v_x].Get(), y = s[v_y].Get();
  ksl.With(kObjMenu, [&] {
    const Value timer = ksl.self[v_lb_page_timer].Get(), most = ksl.self[v_lb_page_timer_max].Get();
    if (timer >= Value(0) && timer < most) y = ksl.Call(ksl_Script_ease_out_cubic, timer / most, kBelowView, y);
  });
  ksl.With(kObjMenu, [&] {
    const Value a = ksl.self[v_lb_anim_timer].Get() / ksl.self[v_lb_anim_timer_max].Get();
    x = Shown(ksl, ksl.self[v_lb_anim_state].Get()) ? ksl.Call(ksl_Script_ease_out_cubic, a, kOffLeft, x)
                                                     : ksl.Call(ksl_Script_ease_in_quad, a, x, kOffLeft);
  });
  const Value sprite = ksl.Call(f_asset_get_index, Value("spr_leaderboards_tab_") + ksl.Call(f_string, mode));
  ksl.Call(f_draw_sprite, sprite, n, x, y);
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  ksl.Call(f_draw_set_alpha, n == 0 || s[v_mouseover].Get().Truth() ? 1.0 : 0.7);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl.Call(f_draw_set_halign, 1);
  ksl.Call(f_draw_text, x + Value(30), y + Value(10 + n), ksl.Call(ksl_Script_gtxt, Value(kTextCaption) + mode));
  ksl.Call(f_draw_set_alpha, 1);
}
