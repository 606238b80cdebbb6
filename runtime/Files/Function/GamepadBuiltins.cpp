// The gamepad built-ins. Argument 0 is the slot; a slot outside the table leaves the default
// result and does nothing else. Button codes are translated as buttons and axis codes as axes
// for the slot before the query. The queries of pad state warn once per run when the controller
// subsystem did not start.
#include <cstring>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/GamepadBuiltins.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Platform/Console.h"

namespace {

// One flag is shared by every query that warns, so whichever runs first uses up the notice for the
// others.
bool g_Warned = false;

// The once-per-run notice that pads cannot connect; the call then goes on.
void WarnUnsupported() {
  // The flag is set before the console is looked at, so a run without a console also counts as
  // warned. While the subsystem is supported the flag stays clear.
  if (Gamepad_IsSupported() || g_Warned) return;
  g_Warned = true;
  if (g_DebugConsole)
    g_DebugConsole->Output("!!!!! %s not found. Gamepad support disabled\n",
                           "SDL game controller subsystem");
}

// The result can be null for a slot number outside the table, so each caller tests it before
// touching the pad.
CGamepad* SlotArg(RValue* args) { return Gamepad_Slot(KVGI32(args, 0)); }

void SetReal(RValue* result, double value) { RValue_FromReal(result, value); }

// Button queries: the slot, then the code translated as a button.
template <bool (CGamepad::*Query)(int32_t) const>
void ButtonQuery(RValue* result, RValue* args) {
  // The default is written first, so a slot outside the table answers 0 without a branch of its
  // own.
  SetReal(result, 0);
  WarnUnsupported();
  // The slot number is kept, rather than going through SlotArg, because the translation needs it
  // as well as the pad. The pad's connected flag is not consulted here; the query method gets the
  // call either way.
  const int32_t slot = KVGI32(args, 0);
  const int32_t code = KVGI32(args, 1);
  if (CGamepad* pad = Gamepad_Slot(slot))
    SetReal(result, (pad->*Query)(Gamepad_TranslateButton(slot, code)) ? 1 : 0);
}

KV_BUILTIN(F_GamepadIsSupported) { SetReal(result, Gamepad_IsSupported() ? 1 : 0); }

KV_BUILTIN(F_GamepadGetDeviceCount) { SetReal(result, Gamepad_Count()); }

KV_BUILTIN(F_GamepadIsConnected) {
  CGamepad* pad = SlotArg(args);
  // The condition groups as (pad && pad->connected), so a null pad gives 0 and is never
  // dereferenced. The count built-ins below use the same form.
  SetReal(result, pad && pad->connected ? 1 : 0);
}

KV_BUILTIN(F_GamepadGetDescription) {
  CGamepad* pad = SlotArg(args);
  RValue_SetString(result, pad ? pad->description : "");
}

// A threshold or dead zone: 0..1, else the error and no change.
void SetUnitSetting(RValue* args, float CGamepad::*setting, const char* rangeError) {
  // The member pointer selects which float of the pad is written, so both setters share one range
  // rule. A slot outside the table returns before the range test and so raises no range error,
  // even for a bad value.
  CGamepad* pad = SlotArg(args);
  const float value = KVGF(args, 1);
  if (pad == nullptr) return;
  // Writing the test as a negated range also rejects NaN, for which both comparisons are false.
  // Both ends are accepted: 0 and 1 are stored, while 1.2 reports the error and leaves the old
  // setting.
  if (!(value >= 0.0f && value <= 1.0f)) {
    Error_Report("%s", rangeError);
    return;
  }
  pad->*setting = value;
}

KV_BUILTIN(F_GamepadGetButtonThreshold) {
  CGamepad* pad = SlotArg(args);
  // Thresholds and dead zones are answered for a pad that is not connected too, unlike the button,
  // axis and hat counts, which are then 0.
  SetReal(result, pad ? pad->buttonThreshold : 0);
}

KV_BUILTIN(F_GamepadSetButtonThreshold) {
  SetUnitSetting(args, &CGamepad::buttonThreshold, "Button threshold is outside the accepted range");
}

KV_BUILTIN(F_GamepadGetAxisDeadzone) {
  CGamepad* pad = SlotArg(args);
  SetReal(result, pad ? pad->axisDeadZone : 0);
}

KV_BUILTIN(F_GamepadSetAxisDeadzone) {
  SetUnitSetting(args, &CGamepad::axisDeadZone, "Axis dead zone is outside the accepted range");
}

KV_BUILTIN(F_GamepadButtonCount) {
  CGamepad* pad = SlotArg(args);
  SetReal(result, pad && pad->connected ? pad->buttonCount : 0);
}

KV_BUILTIN(F_GamepadButtonCheck) { ButtonQuery<&CGamepad::ButtonDown>(result, args); }
KV_BUILTIN(F_GamepadButtonCheckPressed) { ButtonQuery<&CGamepad::ButtonPressed>(result, args); }
KV_BUILTIN(F_GamepadButtonCheckReleased) { ButtonQuery<&CGamepad::ButtonReleased>(result, args); }

// This follows the same steps as ButtonQuery but passes on the number from ButtonValue instead of
// reducing it to 1 or 0.
KV_BUILTIN(F_GamepadButtonValue) {
  SetReal(result, 0);
  WarnUnsupported();
  const int32_t slot = KVGI32(args, 0);
  const int32_t code = KVGI32(args, 1);
  if (CGamepad* pad = Gamepad_Slot(slot))
    SetReal(result, pad->ButtonValue(Gamepad_TranslateButton(slot, code)));
}

KV_BUILTIN(F_GamepadAxisCount) {
  CGamepad* pad = SlotArg(args);
  SetReal(result, pad && pad->connected ? pad->axisCount : 0);
}

KV_BUILTIN(F_GamepadAxisValue) {
  SetReal(result, 0);
  WarnUnsupported();
  const int32_t slot = KVGI32(args, 0);
  const int32_t code = KVGI32(args, 1);
  // Axis codes need their own translation; sending one through Gamepad_TranslateButton would treat
  // it as a button code.
  if (CGamepad* pad = Gamepad_Slot(slot))
    SetReal(result, pad->AxisValue(Gamepad_TranslateAxis(slot, code)));
}

KV_BUILTIN(F_GamepadHatValue) {
  SetReal(result, 0);
  WarnUnsupported();
  CGamepad* pad = SlotArg(args);
  const int32_t hat = KVGI32(args, 1);
  // The hat number goes to the pad as given, with no translation for the slot.
  if (pad) SetReal(result, pad->HatValue(hat));
}

KV_BUILTIN(F_GamepadHatCount) {
  CGamepad* pad = SlotArg(args);
  SetReal(result, pad && pad->connected ? pad->hatCount : 0);
}

KV_BUILTIN(F_GamepadRemoveMapping) {
  if (CGamepad* pad = SlotArg(args)) pad->RemoveMapping();
}

KV_BUILTIN(F_GamepadTestMapping) {
  CGamepad* pad = SlotArg(args);
  const char* text = KVGS(args, 1);
  if (pad) pad->TestMapping(text);
}

KV_BUILTIN(F_GamepadGetMapping) {
  CGamepad* pad = SlotArg(args);
  // The two failure cases come back as ordinary strings, so a script has to compare the text to
  // tell them from a real mapping.
  if (pad == nullptr) {
    RValue_SetString(result, "device index out of range");
  } else if (pad->mapping == nullptr) {
    RValue_SetString(result, "no mapping");
  } else {
    // ToString returns a temporary buffer that lives until the end of this statement. Its data
    // pointer must not be stored and used later.
    RValue_SetString(result, pad->mapping->ToString().data());
  }
}

KV_BUILTIN(F_GamepadGetGuid) {
  CGamepad* pad = SlotArg(args);
  // The null test has to come first, since the second test reads the pad's guid. An empty guid is
  // reported as "none".
  RValue_SetString(result, pad == nullptr        ? "device index out of range"
                           : pad->guid[0] == 0 ? "none"
                                               : pad->guid);
}

KV_BUILTIN(F_GamepadSetVibration) {
  WarnUnsupported();
  CGamepad* pad = SlotArg(args);
  const float left = KVGF(args, 1);
  const float right = KVGF(args, 2);
  // The two strengths are passed on as read, with no range check here, and the script gets no
  // success value.
  if (pad) pad->SetVibration(left, right);
}

KV_BUILTIN(F_GamepadAddHardwareMappingFromString) {
  const char* text = KVGS(args, 0);
  // A string that cannot be parsed gives null, which is noted on the console only; no script error
  // is raised and the list is unchanged.
  if (CGamepadMapping* mapping = GamepadMapping_Parse(text)) {
    GamepadMapping_AddToList(mapping);
  } else if (g_DebugConsole) {
    g_DebugConsole->Output("Unable to parse mapping string - %s\n", text ? text : "");
  }
}

KV_BUILTIN(F_GamepadAddHardwareMappingFromFile) {
  SetReal(result, GamepadMapping_LoadFile(KVGS(args, 0)));
}

KV_BUILTIN(F_GamepadGetHardwareMappings) {
  std::vector<char> all;
  for (CGamepadMapping* m = GamepadMapping_First(); m != nullptr; m = m->next) {
    std::vector<char> line = m->ToString();
    // The last element of each line is its terminator, so it is dropped and a newline takes its
    // place. Two mappings "a" and "b" become "a\nb\n". The step back from end() requires that
    // ToString never returns an empty vector.
    all.insert(all.end(), line.begin(), line.end() - 1);
    all.push_back('\n');
  }
  // The terminator is added once, after the loop, so that the whole text reads as one C string. It
  // also gives data() something valid to point at when the list has no mappings.
  all.push_back(0);
  RValue_SetString(result, all.data());
}

KV_BUILTIN(F_GamepadSetColor) {
  // The answer is 0 for every slot, and neither argument is read.
  SetReal(result, 0);
  WarnUnsupported();
}

KV_BUILTIN(F_GamepadSetOption) {
  // The result stays false on every path. A valid slot only adds the console message, and the
  // third argument, the option's value, is not read.
  RValue_FromBool(result, 0);
  WarnUnsupported();
  const int32_t slot = KVGI32(args, 0);
  const char* name = KVGS(args, 1);
  // No pad has options on this platform.
  if (Gamepad_Slot(slot) && g_DebugConsole)
    g_DebugConsole->Output("Failed to set option '%s' for gamepad %d.\n", name ? name : "", slot);
}

KV_BUILTIN(F_GamepadGetOption) {
  // The answer is undefined on every path, so a script can tell a missing option from one that is
  // 0 or false.
  RValue_InitUndefined(result);
  WarnUnsupported();
  const int32_t slot = KVGI32(args, 0);
  const char* name = KVGS(args, 1);
  if (Gamepad_Slot(slot) && g_DebugConsole)
    g_DebugConsole->Output("Could not get option '%s' for gamepad %d.\n", name ? name : "", slot);
}

const BuiltinTableEntry kGamepad[] = {
    {"gamepad_is_supported", F_GamepadIsSupported, 0},
    {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0},
    {"gamepad_is_connected", F_GamepadIsConnected, 1},
    {"gamepad_get_description", F_GamepadGetDescription, 1},
    {"gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1},
    {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2},
    {"gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1},
    {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2},
    {"gamepad_button_count", F_GamepadButtonCount, 1},
    {"gamepad_button_check", F_GamepadButtonCheck, 2},
    {"gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2},
    {"gamepad_button_check_released", F_GamepadButtonCheckReleased, 2},
    {"gamepad_button_value", F_GamepadButtonValue, 2},
    {"gamepad_axis_count", F_GamepadAxisCount, 1},
    {"gamepad_axis_value", F_GamepadAxisValue, 2},
    {"gamepad_hat_value", F_GamepadHatValue, 2},
    {"gamepad_hat_count", F_GamepadHatCount, 1},
    {"gamepad_remove_mapping", F_GamepadRemoveMapping, 1},
    {"gamepad_test_mapping", F_GamepadTestMapping, 2},
    {"gamepad_get_mapping", F_GamepadGetMapping, 1},
    {"gamepad_get_guid", F_GamepadGetGuid, 1},
    {"gamepad_set_vibration", F_GamepadSetVibration, 3},
    {"gamepad_add_hardware_mapping_from_string", F_GamepadAddHardwareMappingFromString, 1},
    {"gamepad_add_hardware_mapping_from_file", F_GamepadAddHardwareMappingFromFile, 1},
    {"gamepad_get_hardware_mappings", F_GamepadGetHardwareMappings, 0},
    {"gamepad_set_color", F_GamepadSetColor, 2},
    {"gamepad_set_colour", F_GamepadSetColor, 2},
    {"gamepad_set_option", F_GamepadSetOption, 3},
    {"gamepad_get_option", F_GamepadGetOption, 2},
};

}  // namespace

// Clearing the flag here is what makes the notice once per run: registering the table again allows
// one more warning.
void GamepadFunctions_Register() {
  g_Warned = false;
  Function_RegisterTable(kGamepad);
}
