/*
 * Reads room, instance, gamepad and alarm state afresh from the runtime on each call, caching
 * nothing, and narrows a loosely typed button type to an integer.
 */
#include "game/ui/Buttons.h"

#include <climits>
#include <cmath>

KV_VARIABLE(room);
KV_VARIABLE(alarm);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_FUNCTION(instance_exists);

namespace buttons {

int32_t Room() { return ksl::BuiltInVariable(v_room).Int(); }

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }

bool GamepadMode(ksl::Context& ksl) { return ksl.global[v_g_gamepad_mode_enabled].Get().Truth(); }

ksl::Value AlarmOf(int32_t object, int32_t alarm) { return ksl::TargetMember(object, v_alarm.Id(), alarm).Get(); }

int32_t TypeOf(const ksl::Value& type) {
  const uint32_t kind = type.Kind();
  if (kind != KIND_NUMBER && kind != KIND_INT32 && kind != KIND_INT64) return INT32_MIN;
  const double real = type.Real();
  // NaN fails the floor test and infinities the range test, so the cast below stays defined; 3.5
  // is refused, and so is INT32_MIN itself, which marks failure.
  if (real != std::floor(real) || real < INT32_MIN + 1.0 || real > INT32_MAX) return INT32_MIN;
  return static_cast<int32_t>(real);
}

}  // namespace buttons
