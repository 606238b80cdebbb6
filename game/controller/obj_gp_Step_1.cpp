// obj_gp, Begin Step: the keyboard, the polled pad's buttons and its two sticks become this
// step's eighteen actions, before any Step event reads them. Pad buttons come first, then the
// keys add to them (or decide alone when no button was used), then the left stick drives the
// four directions; `keyboard_active` follows whichever was used last. Outside the start-up room
// nothing is polled unless gamepad mode is on or the sound test runs: every field keeps its value.
#include <cmath>

#include "game/controller/InputDevices.h"
#include "game/controller/Transitions.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(inputs);
KV_VARIABLE(eCont_kb);
KV_VARIABLE(eCont_gp);
KV_VARIABLE(analog_lh);
KV_VARIABLE(analog_lv);
KV_VARIABLE(analog_rh);
KV_VARIABLE(analog_rv);
KV_VARIABLE(analog_lh_prev);
KV_VARIABLE(analog_lv_prev);
KV_VARIABLE(analog_angle_l);
KV_VARIABLE(analog_angle_r);
KV_VARIABLE(analog_deadzone);
KV_VARIABLE(analog_deadzone_menu);
KV_VARIABLE(analog_in_menu);
KV_VARIABLE(_platform);
KV_VARIABLE(gp_platform);
KV_VARIABLE(gp_platform_string);
KV_VARIABLE(gp_platform_val);
KV_VARIABLE(swap_ab);
KV_VARIABLE(keyboard_active);
KV_VARIABLE(current_controller);
KV_VARIABLE(cont_count);
KV_VARIABLE(cont_count_prev);
KV_VARIABLE(cont_check_countdown_def);
KV_VARIABLE(cont_check_countdown);
KV_VARIABLE(get_current_controller_switch);
KV_VARIABLE(os_type);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(DIP_keyboard_icons_enabled);
KV_FUNCTION(instance_exists);
KV_FUNCTION(gamepad_is_connected);
KV_FUNCTION(gamepad_get_description);
KV_FUNCTION(gamepad_axis_value);
KV_FUNCTION(gamepad_button_check);
KV_FUNCTION(gamepad_button_check_pressed);
KV_FUNCTION(gamepad_button_check_released);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(keyboard_check_released);
KV_FUNCTION(string_letters);
KV_FUNCTION(string_lower);
KV_FUNCTION(string_pos);
KV_FUNCTION(array_length);
KV_FUNCTION(point_direction);

namespace {

using namespace controller;
using ksl::Value;

using namespace assets;
constexpr int32_t kAxisLeftH = 32785;
constexpr int32_t kAxisLeftV = 32786;
constexpr int32_t kAxisRightH = 32787;
constexpr int32_t kAxisRightV = 32788;
constexpr int32_t kActionUp = 0;
constexpr int32_t kActionDown = 1;
constexpr int32_t kActionLeft = 2;
constexpr int32_t kActionRight = 3;

// This step's actions, written into `inputs` once at the end.
using Actions = bool[kActionCount][3];

struct Stick {
  double h = 0, v = 0;
};

bool Zero(double x) { return Value(x) == Value(0); }

// The pad's console watch: the pads are counted every 61 steps and the selection shown again
// when one was added or the polled one went away.
void WatchConsolePads(ksl::Context& ksl) {
  ksl.self[v_cont_count_prev] = ksl.self[v_cont_count].Get();
  if (ksl.self[v_cont_check_countdown].Get() <= Value(0) || ksl.self[v_cont_count_prev].Get() == Value(-1)) {
    const int32_t connected = CountConnectedPads(ksl);
    if (ksl.self[v_cont_count_prev].Get() == Value(-1)) ksl.self[v_cont_count_prev] = connected;
    ksl.self[v_cont_count] = connected;
  }
  if (ksl.self[v_cont_count].Get() > ksl.self[v_cont_count_prev].Get() ||
      !ksl.Call(f_gamepad_is_connected, ksl.self[v_current_controller].Get()).Truth()) {
    ksl.CallMethod(ksl.self[v_get_current_controller_switch].Get());
    ksl.self[v_cont_count_prev] = -1;
  }
  ksl.self[v_cont_check_countdown] -= 1;
  if (ksl.self[v_cont_check_countdown].Get() < Value(0)) {
    ksl.self[v_cont_check_countdown] = ksl.self[v_cont_check_countdown_def].Get();
  }
}

bool Polled(ksl::Context& ksl) {
  return CurrentRoom() == 0 || ksl.global[v_g_gamepad_mode_enabled].Get().Truth() ||
         ksl.Call(f_instance_exists, kObjSoundTest).Truth();
}

// The pad's description as the family search sees it: its letters only (a console's own pad
// always counts as described).
Value Description(ksl::Context& ksl, const Value& pad) {
  if (ksl.self[v__platform].Get() != Value(0)) return "controller";
  return ksl.Call(f_string_letters, ksl.Call(f_gamepad_get_description, pad));
}

// A menu axis: 0 inside the dead zone, outside it rescaled to start from 0 at its edge.
double MenuAxis(double value, double deadzone) {
  if (Value(value) < Value(-deadzone)) return (value + deadzone) / (1 - deadzone);
  if (Value(value) > Value(deadzone)) return (value - deadzone) / (1 - deadzone);
  return 0;
}

// A whole stick passes unscaled when the mean of its two deflections reaches the dead zone.
bool Deflected(double h, double v, double deadzone) {
  return Value((std::abs(h) + std::abs(v)) / 2 - deadzone) >= Value(0);
}

// Reads both sticks into the analog fields (0 when the pad cannot be read); the left one
// is returned with its values of the previous polled step.
void ReadSticks(ksl::Context& ksl, const Value& pad, bool readable, Stick* left, Stick* leftBefore) {
  leftBefore->v = ksl.self[v_analog_lv].Get().Real();
  leftBefore->h = ksl.self[v_analog_lh].Get().Real();
  ksl.self[v_analog_lv_prev] = leftBefore->v;
  ksl.self[v_analog_lh_prev] = leftBefore->h;
  Stick right;
  if (readable) {
    const double lv = ksl.Call(f_gamepad_axis_value, pad, kAxisLeftV).Real();
    const double lh = ksl.Call(f_gamepad_axis_value, pad, kAxisLeftH).Real();
    const double rv = ksl.Call(f_gamepad_axis_value, pad, kAxisRightV).Real();
    const double rh = ksl.Call(f_gamepad_axis_value, pad, kAxisRightH).Real();
    const bool inMenu = ksl.self[v_analog_in_menu].Get().Truth();
    const double deadzone = ksl.self[inMenu ? v_analog_deadzone_menu : v_analog_deadzone].Get().Real();
    if (inMenu) {
      *left = {MenuAxis(lh, deadzone), MenuAxis(lv, deadzone)};
    } else if (Deflected(lh, lv, deadzone)) {
      *left = {lh, lv};
    }
    if (Deflected(rh, rv, deadzone)) right = {rh, rv};
    if (inMenu) {  // the left stick keeps its dominant axis only
      const Value h(std::abs(left->h)), v(std::abs(left->v));
      if (v > h && v > Value(0)) {
        left->h = 0;
      } else if (h > v && h > Value(0)) {
        left->v = 0;
      }
    }
  }
  ksl.self[v_analog_lh] = left->h;
  ksl.self[v_analog_lv] = left->v;
  ksl.self[v_analog_rh] = right.h;
  ksl.self[v_analog_rv] = right.v;
}

// The family whose word first occurs in the description; 1 when none does.
void FindFamily(ksl::Context& ksl, const Value& description) {
  ksl.self[v_gp_platform] = 0;
  const Value text = ksl.Call(f_string_lower, description);
  const int32_t words = ksl.Call(f_array_length, ksl.self[v_gp_platform_string].Get()).Int();
  for (int32_t k = 0; k < words; ++k) {
    if (ksl.Call(f_string_pos, ksl.self[v_gp_platform_string][k].Get(), text) > Value(0)) {
      ksl.self[v_gp_platform] = ksl.self[v_gp_platform_val][k].Get();
      return;
    }
  }
  ksl.self[v_gp_platform] = 1;
}

// The pad's buttons set their actions; true when one was held or released.
bool ReadButtons(ksl::Context& ksl, const Value& pad, const Value& description, Actions& actions) {
  const bool swap = ksl.self[v_swap_ab].Get().Truth();
  bool used = false;
  for (int32_t i = 0; i < kActionCount; ++i) {
    int32_t slot = i;
    if (swap && i == kActionConfirmA) slot = kActionCancelB;
    if (swap && i == kActionCancelB) slot = kActionConfirmA;
    const Value button = ksl.self[v_eCont_gp][slot].Get();
    if (button == Value(0)) continue;
    const bool held = ksl.Call(f_gamepad_button_check, pad, button).Truth();
    const bool released = ksl.Call(f_gamepad_button_check_released, pad, button).Truth();
    actions[i][kInputHeld] |= held;
    actions[i][kInputPressed] |= ksl.Call(f_gamepad_button_check_pressed, pad, button).Truth();
    actions[i][kInputReleased] |= released;
    if ((held || released) && !used) {
      used = true;
      ksl.self[v_keyboard_active] = false;
      if (ksl.self[v__platform].Get() == Value(0)) FindFamily(ksl, description);
    }
  }
  return used;
}

// The bound keys: added to what the pad set, or alone when no pad button was used.
void ReadKeys(ksl::Context& ksl, bool padUsed, Actions& actions) {
  const bool icons = ksl.global[v_DIP_keyboard_icons_enabled].Get().Truth();
  bool keysUsed = false;
  for (int32_t i = 0; i < kActionCount; ++i) {
    const Value key = ksl.self[v_eCont_kb][i].Get();
    if (key == Value(0)) continue;
    const bool held = ksl.Call(f_keyboard_check, key).Truth();
    const bool pressed = ksl.Call(f_keyboard_check_pressed, key).Truth();
    const bool released = ksl.Call(f_keyboard_check_released, key).Truth();
    bool* action = actions[i];
    if (padUsed) {
      action[kInputHeld] |= held;
      action[kInputPressed] |= pressed;
      // A key let go while a button still holds the action releases nothing.
      action[kInputReleased] |= released && !action[kInputHeld];
    } else {
      action[kInputHeld] = held;
      action[kInputPressed] = pressed;
      action[kInputReleased] = released;
    }
    if (!keysUsed && held && icons) {
      keysUsed = true;
      ksl.self[v_keyboard_active] = true;
    }
  }
}

// The left stick off-centre holds its direction (pressed only when it was centred before);
// back at the centre it releases both directions of that axis.
void StickDirections(ksl::Context& ksl, const Stick& stick, const Stick& before, Actions& actions) {
  bool moved = false;
  auto hold = [&](int32_t action, double previous) {
    actions[action][kInputHeld] = true;
    actions[action][kInputPressed] = Zero(previous);
    moved = true;
  };
  if (Value(stick.v) < Value(0)) hold(kActionUp, before.v);
  if (Value(stick.v) > Value(0)) hold(kActionDown, before.v);
  if (Value(stick.h) < Value(0)) hold(kActionLeft, before.h);
  if (Value(stick.h) > Value(0)) hold(kActionRight, before.h);
  if (Zero(stick.v) && !Zero(before.v)) {
    actions[kActionUp][kInputReleased] = actions[kActionDown][kInputReleased] = true;
    moved = true;
  }
  if (Zero(stick.h) && !Zero(before.h)) {
    actions[kActionLeft][kInputReleased] = actions[kActionRight][kInputReleased] = true;
    moved = true;
  }
  if (moved) ksl.self[v_keyboard_active] = false;
}

void WriteActions(ksl::Context& ksl, const Actions& actions) {
  for (int32_t i = 0; i < kActionCount; ++i) {
    const ksl::Member row = ksl.self[v_inputs][i];
    for (int32_t j = 0; j < 3; ++j) row.SetInner(j, actions[i][j]);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_gp, Step, 1) {
  if (ksl::BuiltInVariable(v_os_type) == Value(kOsSwitch)) WatchConsolePads(ksl);
  if (!Polled(ksl)) return;

  const Value pad = ksl.self[v_current_controller].Get();
  const Value description = Description(ksl, pad);
  const bool readable = ksl.Call(f_gamepad_is_connected, pad).Truth() && description.Text()[0] != '\0';
  Stick left, leftBefore;
  ReadSticks(ksl, pad, readable, &left, &leftBefore);

  Actions actions = {};
  const bool padUsed = readable && ReadButtons(ksl, pad, description, actions);
  ReadKeys(ksl, padUsed, actions);
  StickDirections(ksl, left, leftBefore, actions);
  WriteActions(ksl, actions);

  // Directions of the horizontally mirrored sticks, as the cursor's sectors expect them.
  ksl.self[v_analog_angle_l] = ksl.Call(f_point_direction, 0, 0, -left.h, left.v);
  ksl.self[v_analog_angle_r] =
      ksl.Call(f_point_direction, 0, 0, -ksl.self[v_analog_rh].Get().Real(), ksl.self[v_analog_rv].Get().Real());
}
