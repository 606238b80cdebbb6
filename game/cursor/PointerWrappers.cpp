// get_mouse_x, get_mouse_y, mouse_btn, mouse_btn_pressed, mouse_btn_released: the pointer every
// screen reads. In gamepad mode it is the reticle (gp_x, gp_y), the left button the confirm
// action (4) and the right one the secondary action (8); other buttons stay the mouse's.
#include "game/cursor/Cursor.h"

KV_VARIABLE(mouse_x);
KV_VARIABLE(mouse_y);
KV_VARIABLE(force_release);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_GLOBAL(any_dragged);
KV_FUNCTION(mouse_check_button);
KV_FUNCTION(mouse_check_button_pressed);
KV_FUNCTION(mouse_check_button_released);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(input_released);

namespace {

using namespace cursor;

constexpr int32_t kConfirm = 4;
constexpr int32_t kSecondary = 8;

// The action a pad stands in with for mouse button 1 or 2; -1 for every other button.
int32_t ActionOf(const Value& button) {
  if (button == Value(1)) return kConfirm;
  if (button == Value(2)) return kSecondary;
  return -1;
}

}  // namespace

KV_SCRIPT(get_mouse_x) { return GamepadMode(ksl) ? ksl.global[v_gp_x].Get() : ksl::BuiltInVariable(v_mouse_x); }
KV_SCRIPT(get_mouse_y) { return GamepadMode(ksl) ? ksl.global[v_gp_y].Get() : ksl::BuiltInVariable(v_mouse_y); }

KV_SCRIPT(mouse_btn) {
  const int32_t action = ActionOf(args[0]);
  if (!GamepadMode(ksl) || action < 0) return ksl.Call(f_mouse_check_button, args[0]);
  return ksl.Call(ksl_Script_input, action);
}

// While something is dragged the pad's press is the drop (mouse_btn_released), not a new press.
KV_SCRIPT(mouse_btn_pressed) {
  const int32_t action = ActionOf(args[0]);
  if (!GamepadMode(ksl) || action < 0 || ksl.global[v_any_dragged].Get().Truth()) {
    return ksl.Call(f_mouse_check_button_pressed, args[0]);
  }
  return ksl.Call(ksl_Script_input_pressed, action);
}

// A forced release (a die put back by the cursor) answers once; while dragging, the confirm press
// ends the drag as letting go of the mouse button does.
KV_SCRIPT(mouse_btn_released) {
  const int32_t action = ActionOf(args[0]);
  if (!GamepadMode(ksl) || action < 0) return ksl.Call(f_mouse_check_button_released, args[0]);
  const ksl::TargetMember forced = ksl::Target(kObjGp)[v_force_release][action];
  if (forced.Get().Truth()) {
    ksl.With(kObjGp, [&] { ksl.self[v_force_release][action] = false; });
    return true;
  }
  if (ksl.global[v_any_dragged].Get().Truth()) return ksl.Call(ksl_Script_input_pressed, action);
  return ksl.Call(ksl_Script_input_released, action);
}
