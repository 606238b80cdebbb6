// obj_map_object, Create: the fields every map tile carries. Its 16-pixel mask is scaled to
// cover one 24-pixel cell; the generator names the room (or two) the tile belongs to.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(tile);
KV_VARIABLE(can_hover);

KV_OBJECT_EVENT(obj_map_object, Create, 0) {
  auto& self = ksl.self;
  self[v_image_xscale] = 1.5;
  self[v_image_yscale] = 1.5;
  self[v_parent_room] = -1;
  self[v_second_parent_room] = -1;
  self[v_tile] = 0;
  self[v_can_hover] = false;
}
