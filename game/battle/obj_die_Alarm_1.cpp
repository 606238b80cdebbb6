// obj_die, Alarm 1: the first half of a change of colour: its effect, and the change itself in
// six steps.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(alarm);
KV_VARIABLE(x);
KV_VARIABLE(y);

KV_DECLARE_SCRIPT(vfx_create);

namespace {

constexpr int32_t kChangeSprite = 253;
constexpr int32_t kChangeSpeed = 2;

}  // namespace

KV_OBJECT_EVENT(obj_die, Alarm, 1) {
  ksl.self[v_alarm][2] = 3 * kChangeSpeed;
  ksl.Call(ksl_Script_vfx_create, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kChangeSprite, kChangeSpeed);
}
