// obj_flying_icon, Draw: an item's icon in its rarity's border, or the bare icon.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(item);
KV_VARIABLE(rarity);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_self);

KV_DECLARE_SCRIPT(get_items_border);

KV_OBJECT_EVENT(obj_flying_icon, Draw, 0) {
  auto& s = ksl.self;
  if (s[v_item].Get().Truth()) {
    ksl.Call(f_draw_sprite, ksl.Call(ksl_Script_get_items_border, s[v_rarity].Get()), 0, s[v_x] - ksl::Value(3),
             s[v_y] - ksl::Value(2));
  }
  ksl.Call(f_draw_self);
}
