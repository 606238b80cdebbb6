/*
 * Defines the shared debug globals; the hooks start out null.
 */
#include "runtime/Files/Code/VMDebugSeam.h"

VMDebugSwitches g_VMDebugSwitches;
DebugStringTable g_DebugStringTable;
VMDebugHooks g_VMDebugHooks;
