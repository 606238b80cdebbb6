/*
 * Asks for the view position of the camera held by the first map object; an undefined camera field
 * fails the number test.
 */
#include "game/controller/ControlDraw.h"

KV_VARIABLE(camera);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);

namespace controller {

MapView MapCameraView(ksl::Context& ksl) {
  const ksl::Value camera = FieldOf(ksl, kObjMap, v_camera);
  if (!camera.IsNumber()) return {};
  return {ksl.Call(f_camera_get_view_x, camera).Real(), ksl.Call(f_camera_get_view_y, camera).Real()};
}

}  // namespace controller
