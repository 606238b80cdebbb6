// gp_get_bbox_center_x, gp_get_bbox_center_y (target): the rounded middle of the instance's
// bounding box, the point the searches measure from; false for no instance.
#include "game/cursor/Cursor.h"

KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(bbox_top);
KV_VARIABLE(bbox_bottom);
KV_FUNCTION(round);

namespace {

using namespace cursor;

Value Centre(ksl::Context& ksl, const Value& target, const ksl::Name& low, const ksl::Name& high, const char* name) {
  if (!Live(ksl, target)) {
    Trace(ksl, name);
    return false;
  }
  const Value l = Of(target)[low].Get(), h = Of(target)[high].Get();
  return ksl.Call(f_round, l + (h - l) / Value(2));
}

}  // namespace

KV_SCRIPT(gp_get_bbox_center_x) {
  return Centre(ksl, args[0], v_bbox_left, v_bbox_right, "gp_get_bbox_center_x() -- not checking an actual object");
}
KV_SCRIPT(gp_get_bbox_center_y) {
  return Centre(ksl, args[0], v_bbox_top, v_bbox_bottom, "gp_get_bbox_center_y() -- not checking an actual object");
}
