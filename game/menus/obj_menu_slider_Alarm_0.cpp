// obj_menu_slider, Alarm 0: a slider on the pause menu's sound page takes the options knob,
// which is also what the pointer grabs.
#include "game/menus/PauseMenu.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(menu);
KV_VARIABLE(sprite_index);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);

namespace {
using namespace assets;
}

KV_OBJECT_EVENT(obj_menu_slider, Alarm, 0) {
  auto& s = ksl.self;
  if (s[v_menu].Get() != ksl::Value(210)) return;
  s[v_sprite_index] = kSprOptionsKnob;
  s[v_image_xscale] = 1;
  s[v_image_yscale] = 1;
}
