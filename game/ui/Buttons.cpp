#include "game/ui/Buttons.h"

#include <climits>
#include <cmath>

#include "runtime/Files/Room/Room_Main.h"

KV_VARIABLE(alarm);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_FUNCTION(instance_exists);

namespace buttons {

// The running room's index, as the `room` variable answers it (-1 before the first room), read
// in place: every button asks it several times a step.
int32_t Room() { return g_CurrentRoomIndex; }

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }

bool GamepadMode(ksl::Context& ksl) { return ksl.global[v_g_gamepad_mode_enabled].Get().Truth(); }

ksl::Value AlarmOf(int32_t object, int32_t alarm) { return ksl::TargetMember(object, v_alarm.Id(), alarm).Get(); }

int32_t TypeOf(const ksl::Value& type) {
  const uint32_t kind = type.Kind();
  if (kind != KIND_NUMBER && kind != KIND_INT32 && kind != KIND_INT64) return INT32_MIN;
  const double real = type.Real();
  if (real != std::floor(real) || real < INT32_MIN + 1.0 || real > INT32_MAX) return INT32_MIN;
  return static_cast<int32_t>(real);
}

}  // namespace buttons
