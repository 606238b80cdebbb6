// change_btn_text(text), on a button: sets its caption in the button font and fits the box to it,
// the caption's width plus the inset on both sides, 1.2 units high whatever `height` holds.
#include "game/menus/Menus.h"

KV_GLOBAL(change_btn_text);
KV_VARIABLE(type);
KV_VARIABLE(text);
KV_VARIABLE(width);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_GLOBAL(g_town_window);
KV_FUNCTION(string_width);

KV_DECLARE_SCRIPT(font_set);

namespace {
constexpr int32_t kButtonFont = 5;
// A list row's hover frame keeps room for the row's icon, except in the window that shows no icon.
constexpr int32_t kTypeRowHoverFrame = 131;
constexpr int32_t kTownWindowWithoutIcon = 3;
constexpr int32_t kTypeKeeper = 132;
}  // namespace

KV_SCRIPT(change_btn_text) {
  auto& s = ksl.self;
  ksl.Call(ksl_Script_font_set, kButtonFont);
  s[v_text] = args[0];
  if (s[v_type].Get() == ksl::Value(kTypeRowHoverFrame) &&
      ksl.global[v_g_town_window].Get() != ksl::Value(kTownWindowWithoutIcon)) {
    s[v_text] = s[v_text].Get() + ksl::Value("       ");
  }
  // The keeper's button keeps room on its left for the upgrade badge it shows there.
  if (s[v_type].Get() == ksl::Value(kTypeKeeper)) s[v_text] = ksl::Value("   ") + s[v_text].Get();
  s[v_width] = ksl.Call(f_string_width, s[v_text].Get());
  s[v_image_xscale] = (s[v_width].Get() + ksl::Value(2) * s[v_text_xoffset].Get()) / ksl::Value(16);
  s[v_image_yscale] = 1.2;
  return ksl::Value();
}

// The script file's body binds the script's name.
KV_GLOBAL_SCRIPT(change_btn_text) {
  ksl.self[v_change_btn_text] = ksl.Method(ksl_Script_change_btn_text, ksl.self.Object());
  return ksl::Value();
}
