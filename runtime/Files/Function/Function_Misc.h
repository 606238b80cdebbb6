// The miscellaneous module: control of the garbage collector, debugging commands and debug
// output, queries of extension packages and their options, the legacy calls of functions in
// native libraries, and the game-speed setting. The handlers are thin: they read arguments, call
// the owning subsystem and shape the result. Misc_RegisterFunctions registers them together with
// the module's event, variable and date blocks, in the order that fixes their ids.
#pragma once
#include <cstdint>

#include "runtime/Files/Function/FunctionTable.h"

namespace misc_builtins {

// collector (Function_MiscGC.cpp)
KV_BUILTIN(F_GCCollect);
KV_BUILTIN(F_GCEnable);
KV_BUILTIN(F_GCIsEnabled);
KV_BUILTIN(F_GCGetStats);
KV_BUILTIN(F_GCTargetFrameTime);
KV_BUILTIN(F_GCGetTargetFrameTime);

// debug output (Function_MiscDebug.cpp)
KV_BUILTIN(F_ShowDebugMessage);
KV_BUILTIN(F_ShowDebugMessageExt);
KV_BUILTIN(F_ShowDebugOverlay);

// debug commands (Function_MiscDebugEvent.cpp)
KV_BUILTIN(F_DebugEvent);

// extensions and native libraries (Function_MiscExtension.cpp)
KV_BUILTIN(F_ExtensionExists);
KV_BUILTIN(F_ExtensionGetOptions);
KV_BUILTIN(F_ExtensionGetOptionCount);
KV_BUILTIN(F_ExtensionGetOptionNames);
KV_BUILTIN(F_ExtensionGetOptionValue);
KV_BUILTIN(F_ExternalDefine);
KV_BUILTIN(F_ExternalCall);
KV_BUILTIN(F_ExternalFree);

// game speed (Function_MiscSpeed.cpp)
KV_BUILTIN(F_GameSetSpeed);
KV_BUILTIN(F_GameGetSpeed);

}  // namespace misc_builtins

// Writes a text to the release console as show_debug_message does: texts above 1,024 bytes in
// pieces of 1,023, then the rest with a line feed; also queued for the remote debugger when the
// data file allows one.
void Debug_PrintText(const char* text, int32_t length);
// Sees every text of show_debug_message whole, before the console: a test's capture. Null in a
// normal run.
extern void (*g_DebugMessageSink)(const char* text, int32_t length);
// The text form of a value (a string's own text), printed as above.
void Debug_PrintValue(const RValue* value);

// debug_event "ResourceCounts": the counts as members of `result`; printed to the debug console
// unless quiet.
void Debug_ResourceCounts(KVObjectBase* result, bool quiet);

// Registers the module's built-ins once at start-up, in their fixed order.
void Misc_RegisterFunctions();
