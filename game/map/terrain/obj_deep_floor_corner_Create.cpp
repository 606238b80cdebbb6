// obj_deep_floor_corner, Create: a deep floor's inner-corner piece, drawn as a wall corner is;
// its sheet is the zone's (the lava zone's unless crypts or corrupted), its shape set by its maker.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(spr);
KV_VARIABLE(img);
KV_VARIABLE(tile);

namespace {

constexpr int32_t kSprLavaDeepCorners = 962;
constexpr int32_t kSprCryptsDeepCorners = 598;
constexpr int32_t kSprCorruptedDeepCorners = 265;

}  // namespace

KV_OBJECT_EVENT(obj_deep_floor_corner, Create, 0) {
  const ksl::Value zone = ksl.global[v_g_current_zone].Get();
  ksl.self[v_img] = -1;
  ksl.self[v_tile] = -1;
  ksl.self[v_spr] = zone == ksl::Value(4)   ? kSprCryptsDeepCorners
                    : zone == ksl::Value(5) ? kSprCorruptedDeepCorners
                                            : kSprLavaDeepCorners;
}
