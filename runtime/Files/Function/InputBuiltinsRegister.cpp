// The registration tables of the input built-ins, in their fixed order. The interaction group
// also holds the dialog and high-score functions; those join the table where the comments mark
// their rows when the dialogs are built.
#include <cstddef>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/InputBuiltinHandlers.h"
#include "runtime/Files/Function/InputBuiltins.h"

namespace {

struct InputBuiltin {
  const char* name;
  BuiltinFunctionHandler handler;
  int32_t argc;
};

const InputBuiltin kInteraction[] = {
    // show_message .. show_question_async: with the dialogs.
    {"show_error", F_ShowError, 2},
    {"show_info", F_ShowInfo, 0},
    {"load_info", F_LoadInfo, 1},
    // highscore_clear .. draw_highscore, get_integer .. get_save_filename_ext: with the dialogs.
    {"keyboard_get_numlock", F_KeyboardGetNumlock, 0},
    {"keyboard_set_numlock", F_KeyboardSetNumlock, 1},
    {"keyboard_key_press", F_KeyboardKeyPress, 1},
    {"keyboard_key_release", F_KeyboardKeyRelease, 1},
    {"keyboard_set_map", F_KeyboardSetMap, 2},
    {"keyboard_get_map", F_KeyboardGetMap, 1},
    {"keyboard_unset_map", F_KeyboardUnsetMap, 0},
    {"keyboard_check", F_KeyboardCheck, 1},
    {"keyboard_check_pressed", F_KeyboardCheckPressed, 1},
    {"keyboard_check_released", F_KeyboardCheckReleased, 1},
    {"keyboard_check_direct", F_KeyboardCheckDirect, 1},
    {"mouse_check_button", F_MouseCheckButton, 1},
    {"mouse_check_button_pressed", F_MouseCheckButtonPressed, 1},
    {"mouse_check_button_released", F_MouseCheckButtonReleased, 1},
    {"mouse_wheel_up", F_MouseWheelUp, 0},
    {"mouse_wheel_down", F_MouseWheelDown, 0},
    {"keyboard_virtual_show", F_InputNoEffect, 4},
    {"keyboard_virtual_hide", F_InputNoEffect, 0},
    {"keyboard_virtual_status", F_InputNoEffect, 0},
    {"keyboard_virtual_height", F_InputNoEffect, 0},
    {"keyboard_clear", F_KeyboardClear, 1},
    {"mouse_clear", F_MouseClear, 1},
    {"io_clear", F_IoClear, 0},
    {"device_mouse_dbclick_enable", F_DeviceMouseDbclickEnable, 0},
    {"browser_input_capture", F_InputNoEffect, 1},
};

const InputBuiltin kVexoInput[] = {
    {"virtual_key_add", F_VirtualKeyAdd, 5},
    {"Vexo_AddVirtualKey", F_VirtualKeyAdd, 5},
    {"virtual_key_delete", F_VirtualKeyDelete, 1},
    {"Vexo_DeleteVirtualKey", F_VirtualKeyDelete, 1},
    {"virtual_key_show", F_VirtualKeyShow, 1},
    {"Vexo_ShowVirtualKey", F_VirtualKeyShow, 1},
    {"virtual_key_hide", F_VirtualKeyHide, 1},
    {"Vexo_HideVirtualKey", F_VirtualKeyHide, 1},
    {"device_mouse_check_button", F_DeviceMouseCheckButton, 2},
    {"Vexo_MouseCheckButton", F_DeviceMouseCheckButton, 2},
    {"device_mouse_check_button_pressed", F_DeviceMouseCheckButtonPressed, 2},
    {"Vexo_MouseCheckButtonPressed", F_DeviceMouseCheckButtonPressed, 2},
    {"device_mouse_check_button_released", F_DeviceMouseCheckButtonReleased, 2},
    {"Vexo_MouseCheckButtonReleased", F_DeviceMouseCheckButtonReleased, 2},
    {"device_mouse_x", F_DeviceMouseX, 1},
    {"Vexo_MouseX", F_DeviceMouseX, 1},
    {"device_mouse_y", F_DeviceMouseY, 1},
    {"Vexo_MouseY", F_DeviceMouseY, 1},
};

template <size_t N>
void RegisterAll(const InputBuiltin (&table)[N]) {
  for (const InputBuiltin& b : table) Function_Register(b.name, b.handler, b.argc);
}

}  // namespace

void InteractionFunctions_Register() { RegisterAll(kInteraction); }

void VexoInputFunctions_Register() { RegisterAll(kVexoInput); }
