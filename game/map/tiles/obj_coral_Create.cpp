// The corals of an oasis floor's walls: a base piece on the 12-pixel sub-grid, and its six
// numbered kinds, lower and top pieces in three colours.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(depth);
KV_VARIABLE(tile);
KV_VARIABLE(init);
KV_VARIABLE(top);
KV_VARIABLE(color);
KV_FUNCTION(event_inherited);

namespace {
void Colour(ksl::Context& ksl, int32_t colour) {
  ksl.Call(f_event_inherited);
  ksl.self[v_color] = colour;
}
}  // namespace

KV_OBJECT_EVENT(obj_coral, Create, 0) {
  auto& self = ksl.self;
  self[v_image_xscale] = 0.75;  // a 16-pixel mask over a 12-pixel piece
  self[v_image_yscale] = 0.75;
  self[v_depth] = 170;
  self[v_tile] = 0;
  self[v_init] = false;
  self[v_top] = false;
  self[v_color] = 0;
}
KV_OBJECT_EVENT(obj_coral_top, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_depth] = 160;
  ksl.self[v_top] = true;
}
KV_OBJECT_EVENT(obj_coral_1, Create, 0) { Colour(ksl, 0); }
KV_OBJECT_EVENT(obj_coral_2, Create, 0) { Colour(ksl, 1); }
KV_OBJECT_EVENT(obj_coral_3, Create, 0) { Colour(ksl, 2); }
KV_OBJECT_EVENT(obj_coral_top_1, Create, 0) { Colour(ksl, 0); }
KV_OBJECT_EVENT(obj_coral_top_2, Create, 0) { Colour(ksl, 1); }
KV_OBJECT_EVENT(obj_coral_top_3, Create, 0) { Colour(ksl, 2); }
