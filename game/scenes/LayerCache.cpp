// The cache surfaces of the layer pass: obtain, refresh when due, show.
#include "game/scenes/LayerCache.h"

#include "game/scenes/Scene.h"

KV_VARIABLE(surf_layer);
KV_VARIABLE(surf_layer_redraw_cooldown);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_surface);

namespace scenes {

LayerCache::LayerCache(ksl::Context& ksl, int32_t slot, int32_t width, int32_t height) : ksl_(ksl), slot_(slot) {
  ksl::Member handle = ksl.self[v_surf_layer][slot];
  surface_ = handle.Get();
  if (!ksl.Call(f_surface_exists, surface_).Truth()) {
    surface_ = ksl.Call(f_surface_create, width, height);
    handle = surface_;
    // A new surface holds no picture yet; zeroing the countdown makes the next BeginRefresh due,
    // where a running one would let Show draw it unfilled.
    ksl.self[v_surf_layer_redraw_cooldown][slot] = 0;
  }
}

bool LayerCache::BeginRefresh() {
  // The countdown is only read here: while it stays 0, every call refreshes again.
  if (ksl_.self[v_surf_layer_redraw_cooldown][slot_].Get() != ksl::Value(0)) return false;
  ksl_.Call(f_surface_set_target, surface_);
  ksl_.Call(f_draw_clear_alpha, kWhite, 0);
  return true;
}

// Valid only after BeginRefresh returned true; otherwise it would take off a target that the
// caller had set.
void LayerCache::EndRefresh() { ksl_.Call(f_surface_reset_target); }

void LayerCache::Show(double x, double y) { ksl_.Call(f_draw_surface, surface_, x, y); }

}  // namespace scenes
