// sold_out(), run by the slot whose purchase emptied the trade container: the town controller's
// sold-out animation restarts and the stamp lands beside the slot (in view of the map's camera on
// the dungeon map).
#include "game/town/Town.h"

KV_VARIABLE(sold_out_anim);
KV_VARIABLE(camera);
KV_VARIABLE(y);
KV_VARIABLE(room);
KV_FUNCTION(camera_get_view_x);

KV_DECLARE_SCRIPT(vfx_create);

using ksl::Value;
using namespace town;

namespace {
constexpr double kStampX = 158;  // 26 pixels right of the list's left edge
constexpr int32_t kSpriteSoldOut = 323;
constexpr int32_t kStampSpeed = 3;
}  // namespace

KV_SCRIPT(sold_out) {
  ksl.With(kObjTown, [&] { ksl.self[v_sold_out_anim] = 0; });
  Value x = kStampX;
  if (ksl::BuiltInVariable(v_room) == Value(kRoomMap)) {
    Value camera;
    ksl.With(kObjMap, [&] { camera = ksl.self[v_camera].Get(); });
    x += ksl.Call(f_camera_get_view_x, camera);
  }
  ksl.Call(ksl_Script_vfx_create, x, ksl.self[v_y].Get() + Value(2), kSpriteSoldOut, kStampSpeed);
  return Value();
}
