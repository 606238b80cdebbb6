/*
 * Defines the process-wide debugger state that the runtime shares.
 */
#include "runtime/Files/Debug/DebuggerSeam.h"

VMDebugSwitches g_VMDebugSwitches;
DebugStringTable g_DebugStringTable;
VMDebugHooks g_VMDebugHooks;
