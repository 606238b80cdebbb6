// obj_bg, Room End: the scene surface and the two layer caches are freed (a -1 handle is passed
// over). The handles stay as they are; the reset of the next Room Start sets them to -1.
#include "game/scenes/Scene.h"

KV_VARIABLE(surf_bg);
KV_VARIABLE(surf_layer);
KV_FUNCTION(surface_free);

KV_OBJECT_EVENT(obj_bg, Other, 5) {
  ksl.Call(f_surface_free, ksl.self[v_surf_bg].Get());
  ksl.Call(f_surface_free, ksl.self[v_surf_layer][0].Get());
  ksl.Call(f_surface_free, ksl.self[v_surf_layer][1].Get());
}
