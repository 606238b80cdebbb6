// The map buttons' depths while a panel lies over the map.
#include "game/map/MapOverlay.h"

KV_VARIABLE(object_index);
KV_VARIABLE(depth);
KV_VARIABLE(og_depth);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_FUNCTION(instance_exists);

using ksl::Value;

namespace map_screen {

void StepButtonsBehind(ksl::Context& ksl) {
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_object_index].Get() == Value(kObjHearts)) return;
    ksl.self[v_og_depth] = ksl.self[v_depth].Get();
    ksl.self[v_depth] = 2;
  });
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != Value(0)) return;
    ksl.self[v_og_depth] = ksl.self[v_depth].Get();
    ksl.self[v_depth] += 4;
  });
}

namespace {

// A button made while the panel was open never stepped behind: it keeps its depth.
void DepthBack(ksl::Context& ksl) {
  const Value kept = ksl.self[v_og_depth].Get();
  if (kept.IsNumber()) ksl.self[v_depth] = kept;
}

}  // namespace

void BringButtonsBack(ksl::Context& ksl) {
  const bool menuOpen = ksl.Call(f_instance_exists, kObjIngameMenu).Truth();
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_object_index].Get() == Value(kObjHearts)) return;
    if (menuOpen && ksl.self[v_type].Get() != Value(kMapButton)) return;
    DepthBack(ksl);
  });
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() == Value(0)) DepthBack(ksl);
  });
}

}  // namespace map_screen
