// draw_light(grow): a filled circle for every light of a lit room, in view coordinates, its
// radius grown by `grow` (never below 0); the caller sets the target, colour, alpha and blend.
#include <algorithm>

#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(lit);
KV_VARIABLE(camera);
KV_VARIABLE(parent_room);
KV_VARIABLE(radius);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(draw_circle);

namespace {

using namespace assets;

}  // namespace

KV_SCRIPT(draw_light) {
  using ksl::Value;
  const double grow = args[0].Real();
  const Value camera = ksl.Instances(kObjMap)[v_camera].Get();
  const Value cx = ksl.Call(f_camera_get_view_x, camera), cy = ksl.Call(f_camera_get_view_y, camera);
  ksl.With(map_tiles::kObjLight, [&] {
    const Value room = ksl.self[v_parent_room].Get();
    if (room == Value(-1) || !map_tiles::Found(room) || !map_tiles::FieldOf(room, v_lit).Get().Truth()) return;
    const double r = std::max(0.0, ksl.self[v_radius].Get().Real() + grow);
    ksl.Call(f_draw_circle, ksl.self[v_x].Get() - cx, ksl.self[v_y].Get() - cy, r, false);
  });
  return Value();
}
