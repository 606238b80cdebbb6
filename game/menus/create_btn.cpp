// create_btn(x, y, type, [color]): makes a button of the type at the rounded place, captioned with
// the type's text; the two volume types are sliders, 6 pixels lower and out of view in the town.
#include "game/menus/Menus.h"

KV_GLOBAL(create_btn);
KV_VARIABLE(type);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(menu_back);
KV_VARIABLE(value);
KV_VARIABLE(color);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_sfx_volume);
KV_FUNCTION(round);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(get_btn_text);
KV_DECLARE_SCRIPT(change_btn_text);

using namespace menus;

namespace {
constexpr int32_t kSprPortraits = 563;
}  // namespace

KV_SCRIPT(create_btn) {
  ksl::Value x = ksl.Call(f_round, args[0]);
  ksl::Value y = ksl.Call(f_round, args[1]);
  const ksl::Value type = args[2];
  const bool slider = IsOneOf(type, {kTypeMusicVolume, kTypeEffectsVolume});
  if (slider) {
    if (Room() == kRoomTown) x = -1000;
    y += 6;
  }
  const ksl::Value made = ksl.Call(ksl_Script_instance_create, x, y, slider ? kObjMenuSlider : kObjBtn);
  ksl.With(made, [&] {
    auto& s = ksl.self;
    s[v_type] = type;
    if (type == ksl::Value(kTypeBack)) {
      // The page builder has moved both globals on: previous is the page being left.
      s[v_menu_back] = ksl.global[v_g_menu_current].Get() == ksl::Value(kPageNewGame)
                           ? ksl::Value(kPageTop)
                           : ksl.global[v_g_menu_previous].Get();
    }
    ksl.Call(ksl_Script_change_btn_text, ksl.Call(ksl_Script_get_btn_text, type));
    if (type == ksl::Value(kTypeCharacter)) {
      s[v_width] = ksl.Call(f_sprite_get_width, kSprPortraits) + ksl::Value(9);
      s[v_height] = ksl.Call(f_sprite_get_height, kSprPortraits) + ksl::Value(8);
      s[v_image_xscale] = s[v_width].Get() / ksl::Value(16);
      s[v_image_yscale] = s[v_height].Get() / ksl::Value(16);
      s[v_text_xoffset] = 0;
    }
    if (type == ksl::Value(kTypeMusicVolume)) s[v_value] = ksl.global[v_g_music_volume].Get();
    if (type == ksl::Value(kTypeEffectsVolume)) s[v_value] = ksl.global[v_g_sfx_volume].Get();
    if (args.Count() > 3) s[v_color] = args[3];
  });
  return made;
}

// The script file's body binds the script's name.
KV_GLOBAL_SCRIPT(create_btn) {
  ksl.self[v_create_btn] = ksl.Method(ksl_Script_create_btn, ksl.self.Object());
  return ksl::Value();
}
