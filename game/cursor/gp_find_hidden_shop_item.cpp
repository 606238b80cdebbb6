// gp_find_hidden_shop_item (dir, slot): the shop slot scrolled out of view just above or below
// `slot` (8 px beyond its edge, or 20 px when nothing is there), so that the shop list can scroll
// onto it; -1 when there is none. A slot found by the farther probe marks a large gap.
#include "game/cursor/Cursor.h"

KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(active);
KV_VARIABLE(draw);
KV_VARIABLE(bbox_top);
KV_VARIABLE(bbox_bottom);
KV_VARIABLE(gp_shop_large_gap);
KV_FUNCTION(instance_position);
KV_DECLARE_SCRIPT(gp_get_bbox_center_x);

namespace {

using namespace cursor;

constexpr double kStep = 8;
constexpr double kFarStep = kStep * 2.5;

bool Own(const ksl::Target& t) { return t[v_player].Get().Truth() || t[v_equipable].Get().Truth(); }

}  // namespace

KV_SCRIPT(gp_find_hidden_shop_item) {
  const double dir = NumberArg(args, 0);
  const Value slot = args.Count() > 1 ? args[1] : Value(-1);
  if (dir == 0) return -1;
  if (!Live(ksl, slot)) {
    Trace(ksl, "gp_find_hidden_shop_item() -- not checking an actual object");
    return -1;
  }
  if (!IsObject(ksl, slot, kObjInvBtn) || Own(Of(slot))) return -1;
  const Value x = ksl.Call(ksl_Script_gp_get_bbox_center_x, slot);
  for (double step : {kStep, kFarStep}) {
    const double y = dir > 0 ? Of(slot)[v_bbox_bottom].Get().Real() + step : Of(slot)[v_bbox_top].Get().Real() - step;
    const Value s = ksl.Call(f_instance_position, x, y, kObjInvBtn);
    if (!Live(ksl, s)) continue;
    const ksl::Target t = Of(s);
    if (t[v_active].Get().Truth() || Own(t) || !t[v_draw].Get().Truth()) return -1;
    const bool far = step == kFarStep;
    ksl.With(kObjControl, [&] { ksl.self[v_gp_shop_large_gap] = far; });
    return s;
  }
  return -1;
}
