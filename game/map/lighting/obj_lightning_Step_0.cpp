// obj_lightning, Step: Shift+L switches the darkness off and on, in a development build only.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_debug_enabled);
KV_VARIABLE(lights);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);

namespace {

constexpr int32_t kShift = 16, kL = 76;

}  // namespace

KV_OBJECT_EVENT(obj_lightning, Step, 0) {
  if (!ksl.global[v_g_debug_enabled].Get().Truth()) return;
  if (ksl.Call(f_keyboard_check, kShift).Truth() && ksl.Call(f_keyboard_check_pressed, kL).Truth()) {
    ksl.self[v_lights] = !ksl.self[v_lights].Get().Truth();
  }
}
