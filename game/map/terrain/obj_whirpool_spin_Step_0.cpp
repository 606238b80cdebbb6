// obj_whirpool_spin, Step: the flight from the exit whirlpool to the hero's spot along the light
// curve, 40 steps; then the spin is gone and the map takes input again.
#include "game/map/terrain/Terrain.h"

KV_GLOBAL(g_light_curve);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(time);
KV_VARIABLE(in_sequence);
KV_VARIABLE(spinning);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(instance_destroy);

using ksl::Value;

KV_OBJECT_EVENT(obj_whirpool_spin, Step, 0) {
  auto& self = ksl.self;
  if (self[v_in_sequence].Get().Truth()) return;
  const Value t = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_light_curve].Get(), self[v_time].Get());
  const Value x0 = self[v_xstart].Get(), y0 = self[v_ystart].Get();
  self[v_x] = x0 + (self[v_target_x].Get() - x0) * t;
  self[v_y] = y0 + (self[v_target_y].Get() - y0) * t;
  self[v_time] = self[v_time].Get() + Value(0.025);
  if (self[v_time].Get() >= Value(1)) {
    ksl.Call(f_instance_destroy);
    ksl.With(map_terrain::kObjMap, [&] { ksl.self[v_spinning] = false; });
  }
}
