// The OS services' registration order: working names and stub names interleaved by topic,
// virtual keys first, the video names last before the console platforms, then the script-object
// intrinsics.
#include "runtime/Files/Buffer/HashBuiltins.h"
#include "runtime/Files/Code/Intrinsics.h"
#include "runtime/Files/Function/InputBuiltinHandlers.h"
#include "runtime/Files/Function/VexoBuiltins.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Function/VexoStubs.h"
#include "runtime/Files/Video/VideoPlayer.h"

namespace {

// Each row holds a script name, its handler and its argument count. Many handlers stand under two
// names, a plain one and one starting with "Vexo_", and both rows must keep the same handler and
// count or the two names would behave differently. Some handlers serve unrelated names because
// they only answer 0: F_DeviceTilt covers the three tilt axes, and Vexo_GetCPUDetails borrows
// F_DisplayGetOrientation.
constexpr BuiltinTableEntry kDevice[] = {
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
    {"device_mouse_x_to_gui", F_DeviceMouseXToGui, 1},
    {"device_mouse_y_to_gui", F_DeviceMouseYToGui, 1},
    {"device_mouse_raw_x", F_DeviceMouseRawX, 1},
    {"Vexo_MouseXRaw", F_DeviceMouseRawX, 1},
    {"device_mouse_raw_y", F_DeviceMouseRawY, 1},
    {"Vexo_MouseYRaw", F_DeviceMouseRawY, 1},
    {"device_get_tilt_x", F_DeviceTilt, 0},
    {"Vexo_GetTiltX", F_DeviceTilt, 0},
    {"device_get_tilt_y", F_DeviceTilt, 0},
    {"Vexo_GetTiltY", F_DeviceTilt, 0},
    {"device_get_tilt_z", F_DeviceTilt, 0},
    {"Vexo_GetTiltZ", F_DeviceTilt, 0},
    {"device_is_keypad_open", F_DeviceIsKeypadOpen, 0},
    {"Vexo_IsKeypadOpen", F_DeviceIsKeypadOpen, 0},
    {"get_timer", F_GetTimer, 0},
    {"Vexo_GetTimer", F_GetTimer, 0},
    {"os_get_config", F_OsGetConfig, 0},
    {"Vexo_GetConfig", F_OsGetConfig, 0},
    {"Vexo_GetDevice", F_VexoGetDevice, 0},
    {"Vexo_GetCPUDetails", F_DisplayGetOrientation, 0},
    {"pwt_input_playback", F_PwtInputPlayback, 1},
    {"pwt_record_input_playback", F_PwtRecordInputPlayback, 1},
    {"pwt_save_input_playback", F_PwtSaveInputPlayback, 1},
};

// These names have no second spelling. The three surface settings work directly on g_RoomDraw, so
// a change made by one call is seen by the next, while ksl_release_mode acts through
// g_ReleaseModeSwitch and does nothing until that is filled.
constexpr BuiltinTableEntry kApplication[] = {
    {"application_surface_enable", F_ApplicationSurfaceEnable, 1},
    {"application_surface_is_enabled", F_ApplicationSurfaceIsEnabled, 0},
    {"application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1},
    {"application_get_position", F_ApplicationGetPosition, 0},
    {"code_is_compiled", F_CodeIsCompiled, 0},
    {"ksl_release_mode", F_KslReleaseMode, 1},
};

// A count of -1 stands on the names whose handlers look at argc themselves:
// os_is_network_connected takes an optional mode, and the two spellings of
// display_set_gui_maximise take up to four optional values. The longer url_open names declare 2
// and 3 arguments, but their handler passes on just the first. The md5 and sha1 rows point at
// handlers from the hashing built-ins, so they bring no code of their own to this group.
constexpr BuiltinTableEntry kSystem[] = {
    {"os_get_info", F_OsGetInfo, 0},
    {"os_get_language", F_OsGetLanguage, 0},
    {"os_get_region", F_OsGetRegion, 0},
    {"os_is_network_connected", F_OsIsNetworkConnected, -1},
    {"os_is_paused", F_OsIsPaused, 0},
    {"window_has_focus", F_WindowHasFocusOs, 0},
    {"os_powersave_enable", F_OsPowersaveEnable, 1},
    {"os_lock_orientation", F_OsLockOrientation, 1},
    {"os_set_orientation_lock", F_OsSetOrientationLock, 2},
    {"display_get_dpi_x", F_DisplayGetDpiX, 0},
    {"display_get_dpi_y", F_DisplayGetDpiY, 0},
    {"display_get_gui_width", F_DisplayGetGuiWidth, 0},
    {"display_get_gui_height", F_DisplayGetGuiHeight, 0},
    {"display_set_gui_size", F_DisplaySetGuiSize, 2},
    {"display_set_gui_maximise", F_DisplaySetGuiMaximise, -1},
    {"display_set_gui_maximize", F_DisplaySetGuiMaximise, -1},
    {"url_open", F_UrlOpen, 1},
    {"Vexo_OpenURL", F_UrlOpen, 1},
    {"url_open_ext", F_UrlOpenFirst, 2},
    {"Vexo_OpenURL_ext", F_UrlOpenFirst, 2},
    {"url_open_full", F_UrlOpenFirst, 3},
    {"Vexo_OpenURL_full", F_UrlOpenFirst, 3},
    {"url_get_domain", F_UrlGetDomain, 1},
    {"base64_encode", F_Base64Encode, 1},
    {"base64_decode", F_Base64Decode, 1},
    {"md5_string_unicode", HashBuiltin_Md5StringUnicode, 1},
    {"md5_string_utf8", HashBuiltin_Md5StringUtf8, 1},
    {"md5_file", HashBuiltin_Md5File, 1},
    {"sha1_string_unicode", HashBuiltin_Sha1StringUnicode, 1},
    {"sha1_string_utf8", HashBuiltin_Sha1StringUtf8, 1},
    {"sha1_file", HashBuiltin_Sha1File, 1},
};

// The counts here tie in with checks inside the handlers: the two cloud saves declare 2, the one
// count CloudArgumentsSound accepts, and shop_leave_rating declares 4, the number of texts its
// handler reads at most. analytics_event_ext has -1 because the number of key and value pairs
// varies.
constexpr BuiltinTableEntry kServices[] = {
    {"analytics_event", F_AnalyticsEvent, 1},
    {"analytics_event_ext", F_AnalyticsEventExt, -1},
    {"cloud_file_save", F_CloudFileSave, 2},
    {"cloud_string_save", F_CloudStringSave, 2},
    {"cloud_synchronise", F_CloudSynchronise, 0},
    {"shop_leave_rating", F_ShopLeaveRating, 4},
    {"extension_stubfunc_string", F_ExtensionStubString, 0},
};

// Binds a whole list of names to one handler, so the names of a list can differ only in their
// argument counts. A count of 0 registers nothing.
void RegisterStubs(const VexoStubName* names, int32_t count, BuiltinFunctionHandler stub) {
  for (int32_t i = 0; i < count; ++i) Function_Register(names[i].name, stub, names[i].argc);
}

}  // namespace

void Vexo_Functions_Register() {
  // The tables are passed without a length and have no end row, so the size has to come from the
  // array type. Passing a plain pointer instead would lose it.
  Function_RegisterTable(kDevice);
  Function_RegisterTable(kApplication);
  Function_RegisterTable(kSystem);
  Function_RegisterTable(kServices);
  Video_RegisterBuiltins();
  // The stub names are split by the answer they give, 0 in one list and -1 in the other. Moving a
  // name between the lists changes what scripts receive. These lists carry explicit counts because
  // RegisterStubs takes a pointer, which does not know its length.
  RegisterStubs(kVexoZeroStubs, kVexoZeroStubCount, Stub_ReturnZero);
  RegisterStubs(kVexoMinusOneStubs, kVexoMinusOneStubCount, Stub_ReturnMinusOne);
  Intrinsics_Register();
}
