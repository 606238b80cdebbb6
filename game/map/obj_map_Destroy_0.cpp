// obj_map, Destroy: the controller's layers and tilemaps go with it, and the boss transit's
// captured screen when it was made.
#include <initializer_list>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_floor_tilemap);
KV_GLOBAL(g_deep_floor_tilemap);
KV_GLOBAL(g_wall_tilemap);
KV_VARIABLE(floor_layer);
KV_VARIABLE(deep_floor_layer);
KV_VARIABLE(wall_layer);
KV_VARIABLE(boss_transit_surface);
KV_FUNCTION(layer_destroy);
KV_FUNCTION(layer_tilemap_destroy);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_free);

KV_OBJECT_EVENT(obj_map, Destroy, 0) {
  for (const ksl::Name* layer : {&v_floor_layer, &v_deep_floor_layer, &v_wall_layer}) {
    ksl.Call(f_layer_destroy, ksl.self[*layer].Get());
  }
  for (const ksl::Name* tilemap : {&v_g_floor_tilemap, &v_g_deep_floor_tilemap, &v_g_wall_tilemap}) {
    ksl.Call(f_layer_tilemap_destroy, ksl.global[*tilemap].Get());
  }
  const ksl::Value surface = ksl.self[v_boss_transit_surface].Get();
  if (ksl.Call(f_surface_exists, surface).Truth()) ksl.Call(f_surface_free, surface);
}
