/*
 * Two tables pair script names with argument counts, and registration walks them to bind each name
 * to one of two shared handlers. A handler reads none of its arguments: it writes 0 to the result
 * and logs one line if a console exists. Supporting another name of either model takes only a new
 * table row, because the counts follow the array sizes.
 */
#include "runtime/Files/Function/PlatformStubs.h"

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/Console.h"

// A row's number is the argument count given to Function_Register, so it must match how scripts
// call that name, even though the handler ignores the values.
const PlatformStubName kWindows8StubNames[] = {
    {"win8_livetile_tile_notification", 4},
    {"win8_livetile_tile_clear", 0},
    {"win8_livetile_badge_notification", 1},
    {"win8_livetile_badge_clear", 0},
    {"win8_livetile_queue_enable", 1},
    {"win8_appbar_enable", 1},
    {"win8_appbar_add_element", 6},
    {"win8_appbar_remove_element", 1},
    {"win8_share_image", 3},
    {"win8_share_screenshot", 2},
    {"win8_share_file", 3},
    {"win8_share_url", 3},
    {"win8_share_text", 3},
    {"win8_settingscharm_add_entry", 2},
    {"win8_settingscharm_add_html_entry", 3},
    {"win8_settingscharm_add_xaml_entry", 4},
    {"win8_settingscharm_set_xaml_property", 4},
    {"win8_settingscharm_get_xaml_property", 3},
    {"win8_settingscharm_remove_entry", 1},
    {"win8_search_enable", 1},
    {"win8_search_disable", 0},
    {"win8_search_add_suggestions", 1},
    {"win8_device_touchscreen_available", 0},
    {"win8_secondarytile_pin", 8},
    {"win8_secondarytile_delete", 1},
    {"win8_secondarytile_badge_notification", 2},
    {"win8_livetile_notification_begin", 1},
    {"win8_livetile_notification_secondary_begin", 2},
    {"win8_livetile_notification_expiry", 1},
    {"win8_livetile_notification_tag", 1},
    {"win8_livetile_notification_text_add", 1},
    {"win8_livetile_notification_image_add", 1},
    {"win8_livetile_notification_end", 0},
};
// Computed here because the header declares the array without a bound, so sizeof works only where
// the rows are visible. The 33 rows above give 33.
const int32_t kWindows8StubCount = int32_t(sizeof kWindows8StubNames / sizeof kWindows8StubNames[0]);

// Counts are not interchangeable with the first table: the app bar's add_element takes 7 arguments
// here and 6 there.
const PlatformStubName kWindowsUWPStubNames[] = {
    {"uwp_livetile_tile_clear", 0},
    {"uwp_livetile_badge_notification", 1},
    {"uwp_livetile_badge_clear", 0},
    {"uwp_livetile_queue_enable", 1},
    {"uwp_secondarytile_pin", 8},
    {"uwp_secondarytile_delete", 1},
    {"uwp_secondarytile_badge_notification", 2},
    {"uwp_secondarytile_tile_clear", 1},
    {"uwp_secondarytile_badge_clear", 1},
    {"uwp_livetile_notification_begin", 1},
    {"uwp_livetile_notification_secondary_begin", 2},
    {"uwp_livetile_notification_expiry", 1},
    {"uwp_livetile_notification_tag", 1},
    {"uwp_livetile_notification_text_add", 1},
    {"uwp_livetile_notification_image_add", 1},
    {"uwp_livetile_notification_end", 0},
    {"uwp_livetile_notification_template_add", 1},
    {"uwp_appbar_enable", 1},
    {"uwp_appbar_add_element", 7},
    {"uwp_appbar_remove_element", 1},
};
const int32_t kWindowsUWPStubCount =
    int32_t(sizeof kWindowsUWPStubNames / sizeof kWindowsUWPStubNames[0]);

// The result is written before the console test, so a script gets its 0 even when g_DebugConsole
// is null and nothing is logged.
void Stub_Windows8(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_AssignReal(result, 0.0);
  if (g_DebugConsole) g_DebugConsole->Output("Windows8 functionality not supported\n");
}

void Stub_WindowsUWP(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_AssignReal(result, 0.0);
  if (g_DebugConsole) g_DebugConsole->Output("Windows UWP functionality not supported\n");
}

// Registers 33 names and then 20; the position in the tables decides the order.
void Stubs_RegisterPlatformNames() {
  for (int32_t i = 0; i < kWindows8StubCount; ++i) {
    Function_Register(kWindows8StubNames[i].name, Stub_Windows8, kWindows8StubNames[i].argc);
  }
  for (int32_t i = 0; i < kWindowsUWPStubCount; ++i) {
    Function_Register(kWindowsUWPStubNames[i].name, Stub_WindowsUWP, kWindowsUWPStubNames[i].argc);
  }
}
