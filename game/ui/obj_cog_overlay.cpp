// obj_cog_overlay: the pause menu's cogs, drawn in front of everything at the menu's frame.
#include "game/ui/Buttons.h"

KV_VARIABLE(depth);
KV_VARIABLE(frame);
KV_VARIABLE(xx);
KV_VARIABLE(anim_yend);
KV_FUNCTION(draw_sprite);

KV_OBJECT_EVENT(obj_cog_overlay, Create, 0) { ksl.self[v_depth] = -10000002; }

KV_OBJECT_EVENT(obj_cog_overlay, Draw, 73) {
  using buttons::Field;
  using buttons::kObjIngameMenu;
  // The menu makes the overlay and destroys it with itself; without one there is nothing to follow.
  if (!buttons::Exists(ksl, kObjIngameMenu)) return;
  const ksl::Value frame = Field(kObjIngameMenu, v_frame).Get();
  const ksl::Value x = Field(kObjIngameMenu, v_xx).Get();
  const ksl::Value y = Field(kObjIngameMenu, v_anim_yend).Get();
  if (frame != ksl::Value(0)) ksl.Call(f_draw_sprite, 801, frame, x, y);
  ksl.Call(f_draw_sprite, 570, frame, x, y);
}
