// obj_floor_corner, Create: a floor's inner-corner piece; only the islands zones have a picture
// for it (the caves' pieces mark a cell and draw nothing).
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(spr);
KV_VARIABLE(img);
KV_VARIABLE(tile);

namespace {

constexpr int32_t kOasisCorners = 285;
constexpr int32_t kLavaCorners = 778;

}  // namespace

KV_OBJECT_EVENT(obj_floor_corner, Create, 0) {
  const ksl::Value zone = ksl.global[v_g_current_zone].Get();
  ksl.self[v_spr] = zone == ksl::Value(1) ? kOasisCorners : zone == ksl::Value(2) ? kLavaCorners : -1;
  ksl.self[v_img] = -1;
  ksl.self[v_tile] = -1;
}
