// obj_gp, Create: the single input-device instance's bindings and state, set once; a second
// instance destroys itself at once and leaves the first as it was. Two methods drive the one
// console whose controller support the game configures itself; elsewhere they never run.
#include <initializer_list>

#include "game/controller/InputDevices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(inputs);
KV_VARIABLE(force_release);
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
KV_VARIABLE(keyboard_active_check);
KV_VARIABLE(gp_icons_visible);
KV_VARIABLE(gp_mode_toggled);
KV_VARIABLE(dice_placed_no_left);
KV_VARIABLE(current_controller);
KV_VARIABLE(cont_count);
KV_VARIABLE(cont_count_prev);
KV_VARIABLE(cont_check_countdown_def);
KV_VARIABLE(cont_check_countdown);
KV_VARIABLE(get_current_controller_switch);
KV_VARIABLE(initialize_switch_controller);
KV_VARIABLE(os_type);
KV_VARIABLE(suppress_target);
KV_VARIABLE(suppress_volume);
KV_VARIABLE(player);
KV_VARIABLE(player_b);
KV_VARIABLE(player_c);
KV_GLOBAL(gp_ab_override);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(instance_number);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(array_create);
KV_FUNCTION(string);
KV_FUNCTION(gamepad_get_device_count);
KV_FUNCTION(gamepad_is_connected);
KV_FUNCTION(switch_controller_support_set_defaults);
KV_FUNCTION(switch_controller_support_set_maintain_connections);
KV_FUNCTION(switch_controller_set_supported_styles);
KV_FUNCTION(switch_controller_joycon_set_holdtype);
KV_FUNCTION(switch_controller_support_set_singleplayer_only);
KV_FUNCTION(switch_controller_support_set_show_explain_text);
KV_FUNCTION(switch_controller_support_set_left_justify);
KV_FUNCTION(switch_controller_support_set_player_min);
KV_FUNCTION(switch_controller_support_set_player_max);
KV_FUNCTION(switch_controller_support_show);
KV_FUNCTION(switch_controller_support_get_selected_id);

KV_DECLARE_SCRIPT(bgmh_set_gain);

namespace {

using controller::kActionCount;

using namespace assets;

// Per action: the Windows virtual key (0: none) and the pad button constant.
constexpr int32_t kKeys[kActionCount] = {38, 40, 37, 39, 90, 88, 90, 88, 67, 86, 65, 83, 8, 13, 0, 0, 81, 87};
// Both tables are indexed by action and must keep the same order. Actions 4 and 6 share a key and
// a button, as do 5 and 7, so one press sets both of a pair. Actions 14 and 15 have key 0 and can
// be reached only from the pad.
constexpr int32_t kButtons[kActionCount] = {32781, 32782, 32783, 32784, 32769, 32770, 32769, 32770, 32771,
                                            32772, 32773, 32774, 32777, 32778, 32779, 32780, 32775, 32776};

// The words looked for in a pad's description, with the family each one selects.
struct Family {
  // Has to be lower case, because Begin Step lowers the description before searching it.
  const char* word;
  int32_t family;
};
// The order matters, since the first word found decides. A pad described as "Sony DualShock" is
// searched as "sonydualshock" and matches "dualshock" before "sony" is tried; both give 3.
constexpr Family kFamilies[] = {{"microsoft", 1}, {"xbox", 1},        {"x360", 1},
                                {"nsw", 2},       {"switch", 2},      {"joycon", 2},
                                {"playstation", 3}, {"dualshock", 3}, {"sony", 3}};
constexpr int32_t kFamilyCount = int32_t(sizeof kFamilies / sizeof kFamilies[0]);

// The family of the running system: 1 Xbox, 2 Nintendo Switch, 3 PlayStation, 0 a computer.
int32_t SystemFamily(const ksl::Value& os) {
  if (os == ksl::Value(15) || os == ksl::Value(23)) return 1;
  if (os == ksl::Value(controller::kOsSwitch)) return 2;
  if (os == ksl::Value(14) || os == ksl::Value(22)) return 3;
  return 0;
}

// The parameter's type fixes the length, so a table of any other size does not compile.
void SetNumbers(ksl::Context& ksl, const ksl::Name& field, const int32_t (&numbers)[kActionCount]) {
  ksl.self[field] = ksl.Call(f_array_create, kActionCount, 0);
  for (int32_t i = 0; i < kActionCount; ++i) ksl.self[field][i] = numbers[i];
}

void SetBindingsAndState(ksl::Context& ksl) {
  ksl.self[v_inputs] = ksl.Call(f_array_create, kActionCount, 0);
  // Each action gets a row from its own array_create call, so that writing one action's held,
  // pressed and released flags cannot show up in another's.
  for (int32_t i = 0; i < kActionCount; ++i) ksl.self[v_inputs][i] = ksl.Call(f_array_create, 3, false);
  ksl.self[v_force_release] = ksl.Call(f_array_create, kActionCount, false);
  SetNumbers(ksl, v_eCont_kb, kKeys);
  SetNumbers(ksl, v_eCont_gp, kButtons);
  // Zeroed previous values make the stick count as centred before the first poll, so one already
  // pushed over then registers as a press.
  for (const ksl::Name* stick : {&v_analog_lh, &v_analog_lv, &v_analog_rh, &v_analog_rv, &v_analog_lh_prev,
                                 &v_analog_lv_prev, &v_analog_angle_l, &v_analog_angle_r}) {
    ksl.self[*stick] = 0;
  }
  // Outside menus the mean of both deflections is compared with this: 0.3 across and 0 down give
  // 0.15, which passes unscaled.
  ksl.self[v_analog_deadzone] = 0.1;
  // In menus each axis is tested alone and rescaled from the edge: 0.75 becomes (0.75 - 0.5) / (1
  // - 0.5) = 0.5.
  ksl.self[v_analog_deadzone_menu] = 0.5;
  ksl.self[v_analog_in_menu] = false;
}

void SetFamilies(ksl::Context& ksl, const ksl::Value& os) {
  const int32_t family = SystemFamily(os);
  // Stays 0 on a computer, which is what lets Begin Step search the pad's description; on a
  // console the family is settled here.
  ksl.self[v__platform] = family;
  // A computer starts with family 1 until a pad button is used and its description is searched, so
  // this field does not start at 0.
  ksl.self[v_gp_platform] = family == 0 ? 1 : family;
  ksl.self[v_gp_platform_string] = ksl.Call(f_array_create, kFamilyCount, "");
  ksl.self[v_gp_platform_val] = ksl.Call(f_array_create, kFamilyCount, 0);
  // The two arrays run in parallel: entry k of one holds the word, entry k of the other its
  // family.
  for (int32_t k = 0; k < kFamilyCount; ++k) {
    ksl.self[v_gp_platform_string][k] = kFamilies[k].word;
    ksl.self[v_gp_platform_val][k] = kFamilies[k].family;
  }
  bool swap = os == ksl::Value(controller::kOsSwitch);
  // The override inverts the system's default instead of forcing a swap: on the Switch it turns
  // swapping off, elsewhere it turns it on. It is read here once, so it must be set before this
  // instance is created.
  if (ksl.global[v_gp_ab_override].Get().Truth()) swap = !swap;
  ksl.self[v_swap_ab] = swap;
}

void SetFlagsAndPads(ksl::Context& ksl) {
  ksl.self[v_keyboard_active] = false;
  ksl.self[v_keyboard_active_check] = true;
  ksl.self[v_gp_icons_visible] = true;
  ksl.self[v_gp_mode_toggled] = false;
  ksl.self[v_dice_placed_no_left] = true;
  ksl.self[v_current_controller] = 0;
  // -1 stands for "not counted yet". On the Switch, initialize_switch_controller replaces it with
  // a real count during this same event.
  ksl.self[v_cont_count] = -1;
  ksl.self[v_cont_count_prev] = -1;
  ksl.self[v_cont_check_countdown_def] = 60;
  // Starting at 0 makes the Switch's first Begin Step count the pads at once; after that the
  // countdown restarts from 60.
  ksl.self[v_cont_check_countdown] = 0;
}

void Say(ksl::Context& ksl, const char* label, const ksl::Value& value) {
  // The value is turned into text first so that numbers can be joined to the label.
  ksl.Call(f_show_debug_message, ksl::Value(label) + ksl.Call(f_string, value));
}

}  // namespace

namespace controller {

int32_t CountConnectedPads(ksl::Context& ksl) {
  // This is the number of slots, not of pads, and connected pads may leave gaps: with 4 slots and
  // pads in 0 and 2 the result is 2. Every slot has to be asked.
  const int32_t slots = ksl.Call(f_gamepad_get_device_count).Int();
  int32_t connected = 0;
  for (int32_t slot = 0; slot < slots; ++slot) connected += ksl.Call(f_gamepad_is_connected, slot).Truth() ? 1 : 0;
  return connected;
}

}  // namespace controller

// get_current_controller_switch: the music falls silent while the console's controller selection
// shows; the chosen slot becomes the polled one.
KV_SCRIPT(anon_ksl_Object_obj_gp_Create_0_2181167_ksl_Object_obj_gp_Create_0) {
  // Done before the selection is shown, so that the music is already silent when it appears.
  // Inside this block self is the music object, so the voices and suppress fields are its own;
  // afterwards self is obj_gp again.
  ksl.With(kObjMusic, [&] {
    ksl.self[v_suppress_target] = 0;
    ksl.self[v_suppress_volume] = 0;
    for (const ksl::Name* voice : {&v_player, &v_player_b, &v_player_c}) {
      ksl.Call(ksl_Script_bgmh_set_gain, ksl.self[*voice].Get(), 0);
    }
  });
  // Any result but 0 counts as failure and leaves current_controller as it was, so polling goes on
  // with the old slot.
  if (ksl.Call(f_switch_controller_support_show) != ksl::Value(0)) {
    ksl.Call(f_show_debug_message, "CONTROLLER SELECTION ERROR");
    return ksl::Value();
  }
  ksl.self[v_current_controller] = ksl.Call(f_switch_controller_support_get_selected_id);
  ksl.Call(f_show_debug_message, "selected controller");
  ksl.Call(f_show_debug_message, ksl.self[v_current_controller].Get());
  return ksl::Value();
}

// initialize_switch_controller: one player, every controller style, and a selection asked for
// unless exactly the polled pad is connected.
KV_SCRIPT(anon_ksl_Object_obj_gp_Create_0_2837168_ksl_Object_obj_gp_Create_0) {
  // The defaults come first because the calls after them adjust single settings, which a later
  // reset would discard.
  ksl.Call(f_switch_controller_support_set_defaults);
  ksl.Call(f_switch_controller_support_set_maintain_connections, true);
  ksl.Call(f_switch_controller_set_supported_styles, 31);
  ksl.Call(f_switch_controller_joycon_set_holdtype, 1);
  ksl.Call(f_switch_controller_support_set_singleplayer_only, true);
  ksl.Call(f_switch_controller_support_set_show_explain_text, false);
  ksl.Call(f_switch_controller_support_set_left_justify, true);
  ksl.Call(f_switch_controller_support_set_player_min, 1);
  ksl.Call(f_switch_controller_support_set_player_max, 1);
  // During Create this is slot 0, set by SetFlagsAndPads just before.
  const ksl::Value pad = ksl.self[v_current_controller].Get();
  Say(ksl, "gamepad_get_device_count---", ksl.Call(f_gamepad_get_device_count));
  Say(ksl, "gamepad_is_connected(current_controller)---", ksl.Call(f_gamepad_is_connected, pad));
  const int32_t connected = controller::CountConnectedPads(ksl);
  // Gives the pad watch in Begin Step its starting point: pads already connected now are not taken
  // for newly added ones.
  ksl.self[v_cont_count] = connected;
  Say(ksl, "connected_devices---", connected);
  // With the polled pad connected, at most one means exactly that one. No pad, a single pad in
  // another slot, or two pads of which one is polled all lead to the selection.
  if (connected <= 1 && ksl.Call(f_gamepad_is_connected, pad).Truth()) return ksl::Value();
  ksl.CallMethod(ksl.self[v_get_current_controller_switch].Get());
  return ksl::Value();
}

KV_OBJECT_EVENT(obj_gp, Create, 0) {
  ksl.Call(f_show_debug_message, "OBJ_GP IS CREATED");
  // The count includes the instance being created, so more than 1 means another was there before
  // it.
  if (ksl.Call(f_instance_number, controller::kObjGp).Int() > 1) {
    ksl.Call(f_instance_destroy);
    // Destroying an instance does not end its running event; without the return the doomed
    // instance would go on to set itself up and could open the controller selection.
    return;  // the instance that was there first keeps serving
  }
  const ksl::Value os = ksl::BuiltInVariable(v_os_type);
  SetBindingsAndState(ksl);
  SetFamilies(ksl, os);
  SetFlagsAndPads(ksl);
  // Both methods are bound to this instance, so the fields they touch are obj_gp's own wherever
  // they are called from.
  ksl.self[v_get_current_controller_switch] =
      ksl.Method(ksl_Script_anon_ksl_Object_obj_gp_Create_0_2181167_ksl_Object_obj_gp_Create_0, ksl.self.Object());
  ksl.self[v_initialize_switch_controller] =
      ksl.Method(ksl_Script_anon_ksl_Object_obj_gp_Create_0_2837168_ksl_Object_obj_gp_Create_0, ksl.self.Object());
  // Has to come last: it reads current_controller, calls the selection method through its field
  // and stores a pad count that SetFlagsAndPads would set back to -1.
  if (os == ksl::Value(controller::kOsSwitch)) ksl.CallMethod(ksl.self[v_initialize_switch_controller].Get());
}
