/*
 * Holds the one hook table; callers test a hook before calling it.
 */
#include "runtime/Files/Code/CodeExtensionSeam.h"

ExtensionHooks g_ExtensionHooks;
