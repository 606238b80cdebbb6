// The registration of the miscellaneous module, in the order that fixes its built-ins' ids. The
// event, variable and date blocks are registered by their own tables at their places in the
// list; the clipboard and window-handle names follow in the window module's own slot of the
// group (runtime/StartupModules.cpp).
#include "runtime/Files/Debug/DebugCallStack.h"
#include "runtime/Files/Function/FunctionDate.h"
#include "runtime/Files/Function/FunctionEvent.h"
#include "runtime/Files/Function/FunctionGif.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionVariable.h"
#include "runtime/Files/Function/Function_Misc.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/LaunchSettings.h"

namespace {

using namespace misc_builtins;

constexpr BuiltinTableEntry kExternalBuiltins[] = {
    {"external_define", F_ExternalDefine, -1},
    {"external_call", F_ExternalCall, -1},
    {"external_free", F_ExternalFree, 1},
};

constexpr BuiltinTableEntry kDebugBuiltins[] = {
    {"show_debug_message", F_ShowDebugMessage, -1},
    {"show_debug_message_ext", F_ShowDebugMessageExt, 2},
    {"show_debug_overlay", F_ShowDebugOverlay, 1},
    {"debug_event", F_DebugEvent, -1},
    {"debug_get_callstack", F_DebugGetCallstack, 0},
};

constexpr BuiltinTableEntry kCollectorBuiltins[] = {
    {"gc_collect", F_GCCollect, 0},
    {"gc_enable", F_GCEnable, 1},
    {"gc_is_enabled", F_GCIsEnabled, 0},
    {"gc_get_stats", F_GCGetStats, 0},
    {"gc_target_frame_time", F_GCTargetFrameTime, 1},
    {"gc_get_target_frame_time", F_GCGetTargetFrameTime, 1},
};

constexpr BuiltinTableEntry kSpeedAndExtensionBuiltins[] = {
    {"game_set_speed", F_GameSetSpeed, 2},
    {"game_get_speed", F_GameGetSpeed, 2},
    {"extension_exists", F_ExtensionExists, 1},
    {"extension_get_options", F_ExtensionGetOptions, 1},
    {"extension_get_option_count", F_ExtensionGetOptionCount, 1},
    {"extension_get_option_names", F_ExtensionGetOptionNames, 1},
    {"extension_get_option_value", F_ExtensionGetOptionValue, 2},
};

// A store-platform build (header flag 0x1000 or "-steam") offers no native-library calls.
bool StorePlatform() { return g_WadHeader.storeBuild || g_LaunchSettings.storeBuild; }

}  // namespace

void Misc_RegisterFunctions() {
  FunctionEvent_Register();
  if (!StorePlatform()) Function_RegisterTable(kExternalBuiltins);
  // window_handle and window_device are registered by the window module.
  Function_RegisterTable(kDebugBuiltins);
  if (LayoutGeneration2) Gif_RegisterBuiltins();
  FunctionVariable_Register();
  if (LayoutGeneration2) Function_RegisterTable(kCollectorBuiltins);
  // clipboard_* are registered by the window module, after this list.
  FunctionDate_Register();
  Function_RegisterTable(kSpeedAndExtensionBuiltins);
  // tileset_get_info and tileset_get_name are registered with the layer built-ins.
}
