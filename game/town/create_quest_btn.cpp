// create_quest_btn(x, y, box [, slot]): a quest box of the quest board, a button of type 144
// showing the sprite "spr_quest_box_<box>" ("_<slot + 1>" after it for a slot), sized to it with
// a margin and drawn above the window; its click reads the slot from `subimage`.
#include <string>

#include "game/town/TownScreen.h"

KV_VARIABLE(image);
KV_VARIABLE(subimage);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(depth);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(text_xoffset);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);

KV_DECLARE_SCRIPT(create_btn);

using ksl::Value;
using namespace town;

KV_SCRIPT(create_quest_btn) {
  const Value button = ksl.Call(ksl_Script_create_btn, args[0], args[1], kBtnQuestBox);
  std::string name = "spr_quest_box_" + std::to_string(args[2].Int());
  const bool slotted = args.Count() > 3;
  if (slotted) name += "_" + std::to_string(args[3].Int() + 1);
  const Value sprite = ksl.Call(f_asset_get_index, name.c_str());
  ksl.With(button, [&] {
    auto& s = ksl.self;
    s[v_image] = sprite;
    s[v_subimage] = slotted ? args[3] : Value(0);
    s[v_width] = ksl.Call(f_sprite_get_width, sprite) + Value(9);
    s[v_height] = ksl.Call(f_sprite_get_height, sprite) + Value(8);
    s[v_depth] = -1;
    s[v_image_xscale] = s[v_width].Get() / Value(16);
    s[v_image_yscale] = s[v_height].Get() / Value(16);
    s[v_text_xoffset] = 0;
  });
  return button;
}
