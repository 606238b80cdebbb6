/*
 * Helpers shared by the journal's objects: one liveness test guards the removal of controls,
 * singly or by array, so -1 placeholders and dead instances are passed over, and the map view's
 * corner falls back to (0, 0).
 */
#include "game/journal/Journal.h"

#include "game/items/ItemRecord.h"

#include "game/ui/Buttons.h"

KV_GLOBAL(g_language);
KV_VARIABLE(camera);
KV_FUNCTION(instance_exists);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(array_length);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);

namespace journal {

bool Live(ksl::Context& ksl, const ksl::Value& instance) {
  // The two plain tests short-circuit, so instance_exists is asked only about a value that is
  // neither undefined nor -1.
  return instance.Kind() != KIND_UNDEFINED && !(instance == ksl::Value(-1)) &&
         ksl.Call(f_instance_exists, instance).Truth();
}

void DestroyIfLive(ksl::Context& ksl, const ksl::Value& instance) {
  if (Live(ksl, instance)) ksl.With(instance, [&] { ksl.Call(f_instance_destroy); });
}

void DestroyEach(ksl::Context& ksl, const ksl::Value& instances) {
  const int32_t n = ksl.Call(f_array_length, instances).Int();
  for (int32_t i = 0; i < n; ++i) DestroyIfLive(ksl, items::At(instances, i));
}

void MapView(ksl::Context& ksl, double* x, double* y) {
  *x = 0;
  *y = 0;
  // Both outputs are already zero here, so a caller can add them with no map present.
  if (!buttons::Exists(ksl, kObjMap)) return;
  const ksl::Value camera = buttons::Field(kObjMap, v_camera).Get();
  *x = ksl.Call(f_camera_get_view_x, camera).Real();
  *y = ksl.Call(f_camera_get_view_y, camera).Real();
}

bool Japanese(ksl::Context& ksl) { return ksl.global[v_g_language].Get() == ksl::Value(kJapanese); }

}  // namespace journal
