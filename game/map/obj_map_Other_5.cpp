// obj_map, Room End: the interface that follows the view goes back to its own places, and what
// lives only while the map room is current goes: the floor checks' scratch list, the surfaces of
// the boss transit and the room highlight, and a boss transit's countdown.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_taken_positions);
KV_VARIABLE(GUI);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(boss_transit_surface);
KV_VARIABLE(boss_transit_countdown);
KV_VARIABLE(hover_surf);
KV_FUNCTION(array_length);
KV_FUNCTION(ds_exists);
KV_FUNCTION(ds_list_destroy);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_free);

using ksl::Value;

namespace {

constexpr int32_t kDsList = 2;

void FreeSurface(ksl::Context& ksl, const ksl::Name& field) {
  const Value surface = ksl.self[field].Get();
  if (ksl.Call(f_surface_exists, surface).Truth()) ksl.Call(f_surface_free, surface);
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Other, 5) {
  const Value gui = ksl.self[v_GUI].Get();
  const int32_t count = ksl.Call(f_array_length, gui).Int();
  for (int32_t i = 0; i < count; ++i) {
    ksl.With(ksl.self[v_GUI][i].Get(), [&] {
      ksl.self[v_x] = ksl.self[v_xstart].Get();
      ksl.self[v_y] = ksl.self[v_ystart].Get();
    });
  }
  const Value taken = ksl.global[v_g_taken_positions].Get();
  if (taken.IsNumber() && taken.Real() >= 0 && ksl.Call(f_ds_exists, taken, kDsList).Truth()) {
    ksl.Call(f_ds_list_destroy, taken);
  }
  ksl.global[v_g_taken_positions] = -1;
  FreeSurface(ksl, v_boss_transit_surface);
  FreeSurface(ksl, v_hover_surf);
  ksl.self[v_boss_transit_countdown] = 0;
}
