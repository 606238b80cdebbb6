// shop_surface_init(): the surface the list is drawn into (the view's size, so that it can be
// clipped to the window) exists again after a loss, and becomes the drawing target.
#include "game/town/TownScreen.h"

KV_GLOBAL(g_shop_surface);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);

using ksl::Value;

KV_SCRIPT(shop_surface_init) {
  if (!ksl.Call(f_surface_exists, ksl.global[v_g_shop_surface].Get()).Truth()) {
    ksl.global[v_g_shop_surface] = ksl.Call(f_surface_create, 480, 270);
  }
  ksl.Call(f_surface_set_target, ksl.global[v_g_shop_surface].Get());
  return Value();
}
