// The registration table of the interaction group, in its fixed order: the dialogs and the
// high-score table among the keyboard and mouse built-ins.
#include <cstddef>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/DialogBuiltins.h"
#include "runtime/Files/Function/InputBuiltinHandlers.h"
#include "runtime/Files/Function/InputBuiltins.h"

namespace {

// Binds the script names of the interaction group to their handlers and registers them one by one.
// Each row pairs a name with a handler and its argument count, and a single loop passes the rows
// to Function_Register from top to bottom. The order of the rows is thus the order of
// registration, so a new row in the middle shifts those after it.
struct InputBuiltin {
  // The names are string literals, so the pointers stay valid for the whole run of the program.
  const char* name;
  BuiltinFunctionHandler handler;
  // Many handlers read their arguments without testing argc, so the count has to cover the highest
  // index read: keyboard_set_map reads arguments 0 and 1 and is listed with 2.
  int32_t argc;
};

// Rows that name F_InputNoEffect keep the script function known, with its own argument count,
// while a call does nothing.
const InputBuiltin kInteraction[] = {
    {"show_message", F_ShowMessage, 1},
    {"show_question", F_ShowQuestion, 1},
    {"show_message_async", F_ShowMessageAsync, 1},
    {"show_question_async", F_ShowQuestionAsync, 1},
    {"show_error", F_ShowError, 2},
    {"show_info", F_ShowInfo, 0},
    {"load_info", F_LoadInfo, 1},
    {"highscore_clear", F_HighscoreClear, 0},
    {"highscore_add", F_HighscoreAdd, 2},
    {"highscore_value", F_HighscoreValue, 1},
    {"highscore_name", F_HighscoreName, 1},
    {"draw_highscore", F_DrawHighscore, 4},
    {"get_integer", F_GetInteger, 2},
    {"get_integer_async", F_GetIntegerAsync, 2},
    {"get_string", F_GetString, 2},
    {"get_string_async", F_GetStringAsync, 2},
    {"get_login_async", F_GetLoginAsync, 2},
    {"get_open_filename", F_GetOpenFilename, 2},
    {"get_save_filename", F_GetSaveFilename, 2},
    {"get_open_filename_ext", F_GetOpenFilenameExt, 4},
    {"get_save_filename_ext", F_GetSaveFilenameExt, 4},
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

// The row count N is deduced from the array, so adding a row needs no separate count to be
// updated.
template <size_t N>
void RegisterAll(const InputBuiltin (&table)[N]) {
  for (const InputBuiltin& b : table) Function_Register(b.name, b.handler, b.argc);
}

}  // namespace

void InteractionFunctions_Register() { RegisterAll(kInteraction); }
