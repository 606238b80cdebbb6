// gp_find_btn_direction (h, v, x, y, from, skip_buildings): walks a probe from the side of `from`
// that faces the direction (or from (x, y)) in steps of 8 units, a quarter of the view's extent
// in that direction (a third while paused), and answers the first valid instance under a probe
// that the direction rules accept; -1 when none is found.
#include "game/cursor/Cursor.h"

KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(bbox_top);
KV_VARIABLE(bbox_bottom);
KV_GLOBAL(g_paused);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(ds_list_destroy);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(instance_position_list);
KV_DECLARE_SCRIPT(gp_get_bbox_center_x);
KV_DECLARE_SCRIPT(gp_get_bbox_center_y);
KV_DECLARE_SCRIPT(gp_is_valid_btn);
KV_DECLARE_SCRIPT(gp_is_direction_valid);
KV_DECLARE_SCRIPT(options_active);

namespace {

using namespace cursor;

constexpr double kStep = 8;
constexpr int32_t kMostProbes = 999;

// The first instance under the probe that may take the cursor, or -1.
Value Under(ksl::Context& ksl, double x, double y, double h, double v, const Value& from, bool skipBuildings,
            bool paused) {
  const Value list = ksl.Call(f_ds_list_create);
  ksl.Call(f_instance_position_list, x, y, paused ? kObjBtn : kObjSelectable, list, false);
  Value found = -1;
  const int32_t count = ksl.Call(f_ds_list_size, list).Int();
  for (int32_t i = 0; i < count; ++i) {
    const Value candidate = ksl.Call(f_ds_list_find_value, list, i);
    if (candidate == from) continue;
    if (!ksl.Call(ksl_Script_gp_is_valid_btn, candidate).Truth()) continue;
    if (!ksl.Call(ksl_Script_gp_is_direction_valid, h, v, x, y, candidate, false).Truth()) continue;
    if (skipBuildings && IsObject(ksl, candidate, kObjTownBuilding)) continue;
    found = candidate;
    break;
  }
  ksl.Call(f_ds_list_destroy, list);
  return found;
}

}  // namespace

KV_SCRIPT(gp_find_btn_direction) {
  const double h = NumberArg(args, 0), v = NumberArg(args, 1);
  double x = NumberArg(args, 2), y = NumberArg(args, 3);
  const Value from = args.Count() > 4 ? args[4] : Value(-1);
  const bool skipBuildings = args[5].Truth();
  if (h == 0 && v == 0) return -1;
  const bool paused = ksl.global[v_g_paused].Get().Truth();
  if (Live(ksl, from)) {
    const ksl::Target t = Of(from);
    if (h > 0 || (paused && ksl.Call(ksl_Script_options_active).Truth())) {
      x = t[v_bbox_right].Get().Real();
    } else if (h < 0) {
      x = t[v_bbox_left].Get().Real();
    } else {
      x = ksl.Call(ksl_Script_gp_get_bbox_center_x, from).Real();
    }
    if (v > 0) {
      y = t[v_bbox_bottom].Get().Real();
    } else if (v < 0) {
      y = t[v_bbox_top].Get().Real();
    } else {
      y = ksl.Call(ksl_Script_gp_get_bbox_center_y, from).Real();
    }
  }
  const double range = ((h != 0 ? kViewWidth : 0) + (v != 0 ? kViewHeight : 0)) / (paused ? 3 : 4);
  double travelled = 0;
  for (int32_t probe = 0; probe < kMostProbes; ++probe) {
    if (x < 0 || x > kViewWidth || y < 0 || y > kViewHeight || travelled > range) break;
    travelled += kStep;
    x += kStep * h;
    y += kStep * v;
    const Value found = Under(ksl, x, y, h, v, from, skipBuildings, paused);
    if (found != Value(-1)) return found;
  }
  return -1;
}
