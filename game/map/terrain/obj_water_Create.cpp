// obj_water, Create: a river cell. Its piece of the water sheet is chosen in the tile pass; it
// counts its own draws to animate; in the lava zone it lies over the lava.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(time);
KV_VARIABLE(crop_x);
KV_VARIABLE(crop_y);
KV_VARIABLE(depth);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_water, Create, 0) {
  ksl.Call(f_event_inherited);
  auto& self = ksl.self;
  self[v_time] = 0;
  self[v_crop_x] = 0;
  self[v_crop_y] = 0;
  if (ksl.global[v_g_current_zone].Get() == ksl::Value(2)) self[v_depth] = 40;
}
