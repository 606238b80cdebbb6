/*
 * Reads the room, the map's camera, button ids and arrays for the pause menu, falling back to 0 or
 * false when the thing asked about is absent.
 */
#include "game/menus/PauseMenu.h"

KV_VARIABLE(room);
KV_VARIABLE(camera);
KV_FUNCTION(instance_exists);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(is_array);
KV_FUNCTION(array_length);

namespace pause_menu {

int32_t Room() { return ksl::BuiltInVariable(v_room).Int(); }

bool Exists(ksl::Context& ksl, const ksl::Value& target) { return ksl.Call(f_instance_exists, target).Truth(); }

// The order counts: undefined is ruled out before a number is read, and 0 and -1 before the engine
// is asked.
bool Live(ksl::Context& ksl, const ksl::Value& id) {
  return !id.IsUndefined() && id.Real() > 0 && Exists(ksl, id);
}

namespace {
// Serves both axes; the map must exist before its camera member is read.
double View(ksl::Context& ksl, const ksl::Name& read) {
  if (Room() != kRoomMap || !Exists(ksl, kObjMap)) return 0;
  const ksl::Value camera = ksl::TargetMember(kObjMap, v_camera.Id()).Get();
  return ksl.Call(read, camera).Real();
}
}  // namespace

double ViewX(ksl::Context& ksl) { return View(ksl, f_camera_get_view_x); }
double ViewY(ksl::Context& ksl) { return View(ksl, f_camera_get_view_y); }

int32_t Length(ksl::Context& ksl, const ksl::Value& array) {
  return ksl.Call(f_is_array, array).Truth() ? ksl.Call(f_array_length, array).Int() : 0;
}

}  // namespace pause_menu
