// obj_map_decoration, Create: a still picture on the map (a room's prop, a waterfall piece);
// its maker gives it its sprite, sub-image, scale, depth and room.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(image_speed);
KV_VARIABLE(parent_room);

KV_OBJECT_EVENT(obj_map_decoration, Create, 0) {
  ksl.self[v_image_speed] = 0;
  ksl.self[v_parent_room] = -1;
}
