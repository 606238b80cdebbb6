// inv_move(): run by a slot button, its place in the row from its x. Without a slot width set
// there is no row to place it in, so nothing changes.
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(inv_move);
KV_GLOBAL(g_inv_xstep);
KV_VARIABLE(room);
KV_VARIABLE(camera);
KV_VARIABLE(x);
KV_VARIABLE(xstart);
KV_VARIABLE(pos);
KV_VARIABLE(alignment);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(get_inv_xstart);

namespace {
using namespace assets;
}  // namespace

KV_SCRIPT(inv_move) {
  const ksl::Value x = ksl.self[v_x];
  ksl::Value start = x;
  if (ksl::BuiltInVariable(v_room) == ksl::Value(kRoomMap) && ksl.Call(f_instance_exists, kObjMap).Truth()) {
    start = start - ksl.Call(f_camera_get_view_x, ksl.Instances(kObjMap)[v_camera].Get());
  }
  ksl.self[v_xstart] = start;
  const int64_t step = int64_t(std::trunc(ksl.global[v_g_inv_xstep].Get().Real()));
  if (step == 0) return ksl::Value();
  const int64_t offset = int64_t(std::trunc((x - ksl.Call(ksl_Script_get_inv_xstart, ksl.self[v_alignment].Get())).Real()));
  ksl.self[v_pos] = double(offset / step);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(inv_move) {
  ksl.self[v_inv_move] = ksl.Method(ksl_Script_inv_move, ksl.self.Object());
  return ksl::Value();
}
