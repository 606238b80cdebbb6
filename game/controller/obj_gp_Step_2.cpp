// obj_gp, End Step: in gamepad mode a left click on the in-game menu's game options page reaches
// the button that switches gamepad mode (whose own press would otherwise be taken by the cursor),
// unless that button has just switched it; the latch is cleared otherwise. The page is the one
// that holds the button, where the pointer shows the hand over it: a player who switched to the
// pad with the mouse switches back with it. Keyboard prompts are held back while Shift is held
// with debugging enabled.
#include <initializer_list>

#include "game/controller/Transitions.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(gp_mode_toggled);
KV_VARIABLE(keyboard_active_check);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(mouse_x);
KV_VARIABLE(mouse_y);
KV_VARIABLE(os_type);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_debug_enabled);
KV_FUNCTION(instance_exists);
KV_FUNCTION(mouse_check_button_pressed);
KV_FUNCTION(position_meeting);
KV_FUNCTION(event_user);
KV_FUNCTION(keyboard_check);

namespace {

using ksl::Value;

using namespace assets;
constexpr int32_t kGamepadModeButton = 199;
constexpr int32_t kMenuPageGamepad = 211;
constexpr int32_t kKeyShift = 16;

// The systems with a mouse: Windows, 1, 3, 4 and 6 (this one).
bool MouseSystem(const Value& os) {
  for (int32_t code : {0, 1, 3, 4, 6}) {
    if (os == Value(code)) return true;
  }
  return false;
}

bool ForwardsClick(ksl::Context& ksl) {
  return MouseSystem(ksl::BuiltInVariable(v_os_type)) && ksl.Call(f_instance_exists, kObjIngameMenu).Truth() &&
         ksl.global[v_g_menu_current].Get() == Value(kMenuPageGamepad) &&
         !ksl.self[v_gp_mode_toggled].Get().Truth() && ksl.Call(f_mouse_check_button_pressed, 1).Truth();
}

}  // namespace

KV_OBJECT_EVENT(obj_gp, Step, 2) {
  if (controller::CurrentRoom() == 0 || ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
    if (ForwardsClick(ksl)) {
      ksl.With(kObjBtn, [&] {
        if (ksl.self[v_type].Get() != Value(kGamepadModeButton)) return;
        const Value x = ksl::BuiltInVariable(v_mouse_x), y = ksl::BuiltInVariable(v_mouse_y);
        if (ksl.Call(f_position_meeting, x, y, ksl.self[v_id].Get()).Truth()) ksl.Call(f_event_user, 0);
      });
    } else {
      ksl.self[v_gp_mode_toggled] = false;
    }
  }
  ksl.self[v_keyboard_active_check] =
      !(ksl.global[v_g_debug_enabled].Get().Truth() && ksl.Call(f_keyboard_check, kKeyShift).Truth());
}
