// mouse_over_inventory(): 1 while the bar is shown and the pointer (the reticle on the pad) is
// inside one of its three parts, else 0; on the map the parts follow the view.
#include <cmath>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_bottom_bar_visible);
KV_VARIABLE(room);
KV_VARIABLE(camera);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);

KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);

namespace {

using namespace assets;

struct Box {
  double x0, x1, y0, y1;
};
// The centre strip, the left part and the right part; bounds exclusive.
constexpr Box kParts[] = {{126, 400, 231, 258}, {14, 106, 235, 254}, {429, 464, 234, 254}};

}  // namespace

KV_SCRIPT(mouse_over_inventory) {
  if (!ksl.global[v_g_bottom_bar_visible].Get().Truth()) return 0;
  double ox = 0, oy = 0;
  if (ksl::BuiltInVariable(v_room) == ksl::Value(kRoomMap)) {
    const ksl::Value camera = ksl.Instances(kObjMap)[v_camera].Get();
    ox = ksl.Call(f_camera_get_view_x, camera).Real();
    oy = ksl.Call(f_camera_get_view_y, camera).Real();
  }
  const double mx = std::floor(ksl.Call(ksl_Script_get_mouse_x).Real());
  const double my = std::floor(ksl.Call(ksl_Script_get_mouse_y).Real());
  for (const Box& b : kParts) {
    if (mx > b.x0 + ox && mx < b.x1 + ox && my > b.y0 + oy && my < b.y1 + oy) return 1;
  }
  return 0;
}
