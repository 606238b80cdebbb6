// get_inv_xstart(c): the x of the first slot button of container c on the current screen; the map
// screen scrolls, so there the camera's view x is added.
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(get_inv_xstart);
KV_GLOBAL(g_town_window);
KV_VARIABLE(room);
KV_VARIABLE(camera);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(instance_exists);

namespace {
using namespace assets;
}  // namespace

KV_SCRIPT(get_inv_xstart) {
  const ksl::Value room = ksl::BuiltInVariable(v_room);
  ksl::Value x;
  if (args[0] == ksl::Value(1)) {
    x = ksl.global[v_g_town_window].Get() == ksl::Value(1) ? 144 : 160;
  } else if (args[0] > ksl::Value(5)) {
    x = 160;
  } else {
    x = room == ksl::Value(kRoomBattle) ? 183 : 207;
  }
  if (room == ksl::Value(kRoomMap) && ksl.Call(f_instance_exists, kObjMap).Truth()) {
    x = x + ksl.Call(f_camera_get_view_x, ksl.Instances(kObjMap)[v_camera].Get());
  }
  return x;
}

KV_GLOBAL_SCRIPT(get_inv_xstart) {
  ksl.self[v_get_inv_xstart] = ksl.Method(ksl_Script_get_inv_xstart, ksl.self.Object());
  return ksl::Value();
}
