// Least stand-ins of the menus' button scripts (making a button, its default caption and the
// caption fitting), enough for the buttons to be made and captioned until the menus are built;
// the menus' issue replaces them in place.
#include "runtime/Files/Code/KSL.h"

// Makes a menu button or slider and fits it to its caption. create_btn rounds the position,
// creates the instance and then works in that instance's scope, where the type is stored first
// because the caption step reads it. Caption fitting sets text, width and scale together, and
// type-specific values go on top afterwards.
KV_VARIABLE(type);
KV_VARIABLE(text);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(menu_back);
KV_VARIABLE(value);
KV_VARIABLE(color);
KV_VARIABLE(room);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_sfx_volume);
KV_FUNCTION(round);
KV_FUNCTION(string_width);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(get_btn_text);
KV_DECLARE_SCRIPT(change_btn_text);

namespace {
constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjMenuSlider = 87;
constexpr int32_t kSprPortraits = 563;
}  // namespace

KV_SCRIPT(get_btn_text) { return ksl.Call(ksl_Script_gtxt, args[0]); }

KV_SCRIPT(change_btn_text) {
  auto& s = ksl.self;
  // string_width measures in the current font, so the font must be set before the width is taken.
  ksl.Call(ksl_Script_font_set, 5);
  s[v_text] = args[0];
  // The padding is added before measuring, so it widens the button too.
  if (s[v_type].Get() == ksl::Value(131) && ksl.global[v_g_town_window].Get() != ksl::Value(3)) {
    s[v_text] = s[v_text].Get() + ksl::Value("       ");
  }
  s[v_width] = ksl.Call(f_string_width, s[v_text].Get());
  // The offset counts once per side: a width of 100 with an offset of 6 gives 112 / 16 = 7.
  s[v_image_xscale] = (s[v_width].Get() + ksl::Value(2) * s[v_text_xoffset].Get()) / ksl::Value(16);
  s[v_image_yscale] = 1.2;
  return ksl::Value();
}

KV_SCRIPT(create_btn) {
  ksl::Value x = ksl.Call(f_round, args[0]);
  ksl::Value y = ksl.Call(f_round, args[1]);
  const ksl::Value type = args[2];
  const bool slider = type == ksl::Value(110) || type == ksl::Value(111);
  if (slider) {
    // In room 2 the slider is still created, only far off to the left, so the caller gets an
    // instance either way.
    if (ksl::BuiltInVariable(v_room) == ksl::Value(2)) x = -1000;
    y += 6;
  }
  const ksl::Value made = ksl.Call(ksl_Script_instance_create, x, y, slider ? kObjMenuSlider : kObjBtn);
  ksl.With(made, [&] {
    auto& s = ksl.self;
    s[v_type] = type;
    // The target is fixed at creation; later changes of the global menu values do not reach it.
    if (type == ksl::Value(109)) {
      s[v_menu_back] = ksl.global[v_g_menu_current].Get() == ksl::Value(208) ? ksl::Value(201)
                                                                              : ksl.global[v_g_menu_previous].Get();
    }
    ksl.Call(ksl_Script_change_btn_text, ksl.Call(ksl_Script_get_btn_text, type));
    // Must follow the caption fitting, which would otherwise overwrite this sprite-based size;
    // captioning the button again later does so.
    if (type == ksl::Value(154)) {
      s[v_width] = ksl.Call(f_sprite_get_width, kSprPortraits) + ksl::Value(9);
      s[v_height] = ksl.Call(f_sprite_get_height, kSprPortraits) + ksl::Value(8);
      s[v_image_xscale] = s[v_width].Get() / ksl::Value(16);
      s[v_image_yscale] = s[v_height].Get() / ksl::Value(16);
      s[v_text_xoffset] = 0;
    }
    if (type == ksl::Value(110)) s[v_value] = ksl.global[v_g_music_volume].Get();
    if (type == ksl::Value(111)) s[v_value] = ksl.global[v_g_sfx_volume].Get();
    // Without a fourth argument the instance keeps the colour it already has.
    if (args.Count() > 3) s[v_color] = args[3];
  });
  return made;
}
